#pragma once
// The teacher's window of the class, "Groep en voortgang" (OPENEN → "Groep
// en voortgang…"): ordinary Qt widgets, reachable by keyboard and screen
// reader. Tab "Kinderen": the class with each child's picture, name and
// pupil number; add, change, remove, import from a spreadsheet, erase old
// results, choose the class folder, and how many records wait for it. Tab
// "Overzicht": a row a child, a column a sound unit in the class's order in
// three colours, for writing or for hearing, with the rule on screen; a
// child's page; who needs help; printed or saved as PDF through the
// program's one PDF road.
//
// Every change goes to the class folder at once; the window shows the
// folder as read after it. Names come from the folder (outside text): shown
// as plain text only.

#include "groepreport.h"

#include <QDate>
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tobbelwerk {
namespace groep {
class ClassSession;
}

class GroepWindow : public QDialog
{
    Q_OBJECT
public:
    GroepWindow(groep::ClassSession &session, QWidget *parent = nullptr);
    ~GroepWindow() override;

    // Reads the class and its records again, on a thread of its own ("Even
    // geduld", with "Stoppen"), and shows them; false when stopped, and
    // the window then shows what it had.
    bool reload();
    const ClassOverview &overview() const { return m_overview; }

    // The teacher's actions without their dialogs: each returns the Dutch
    // reason it failed, or an empty string; the window is read again after.
    QString addChild(const QString &name, const QString &sign = {}, const QString &number = {});
    QString changeChild(const QString &id, const QString &name, const QString &sign, const QString &number);
    QString removeChild(const QString &id);
    // `summary` gets what happened ("3 kinderen toegevoegd; 22 stonden al
    // in de groep.").
    QString importFile(const QString &path, QString *summary = nullptr);
    QString eraseBefore(QDate day, int *removed = nullptr);
    // How many readable results are dated before `day` (what erasing takes).
    int resultsBefore(QDate day);
    // The teacher's own choice of class folder, kept in the settings.
    QString chooseFolder(const QString &path);
    // What another folder holds, in one sentence ("In deze map staat een
    // groep van 12 kinderen.", "Deze map is leeg."); `children` gets how
    // many children, -1 when there is no class, and `reachable` whether the
    // folder can be read at all.
    QString describeFolder(const QString &path, int *children = nullptr, bool *reachable = nullptr);
    // Copies this class (kinderen/ and verwijderd/, plain files only) to
    // `target`, which must hold no class, whole or not at all; then makes
    // it the class folder.
    QString copyClassTo(const QString &target);
    // "Resultaten bewaren…": the export of --groep-export written to `path`;
    // `done` gets the sentence saying where.
    QString saveResults(const QString &path, QString *done = nullptr);
    // "resultaten-<class folder's name>-<JJJJ-MM-DD>.csv" in the home folder.
    QString suggestedResultsPath(QDate day = QDate::currentDate()) const;
    bool writeOverviewPdf(const QString &path, QString *error);
    bool writeChildPdf(const QString &childId, const QString &path, QString *error);

    // What the window asks and tells; message boxes and file dialogs
    // unless replaced. askTeacher's default answer is "Annuleren".
    std::function<bool(const QString &question, const QString &yes)> askTeacher;
    // A question with several answers, the last "Annuleren" (the default,
    // and Escape): the index chosen.
    std::function<int(const QString &question, const QStringList &answers)> askChoice;
    std::function<void(const QString &message)> tellTeacher;    // a warning
    std::function<void(const QString &message)> informTeacher;  // done: an information icon
    // The path chosen, or empty when cancelled.
    std::function<QString(const QString &title, const QString &suggestedPath, const QString &filter)> chooseSaveFile;
    std::function<QString(const QString &title, const QString &folder, const QString &filter)> chooseOpenFile;
    std::function<QString(const QString &title, const QString &folder)> chooseDirectory;
    // The day "Oude resultaten wissen" erases before; nothing when cancelled.
    std::function<std::optional<QDate>()> chooseEraseDay;
    // Runs on the reading thread after each child's records are read.
    std::function<void(const std::atomic<bool> &stop)> betweenChildren;

    QTabWidget *tabs() const { return m_tabs; }
    QTableWidget *childrenTable() const { return m_children; }
    QTableWidget *overviewTable() const { return m_overviewTable; }
    QLabel *queueLabel() const { return m_queue; }
    QLabel *folderLabel() const { return m_folder; }
    QListWidget *problemsList() const { return m_problems; }
    QPushButton *removeButton() const { return m_removeButton; }
    // The page of a child as shown (the name first).
    QStringList childPage(const QString &childId) const;
    // The file name a child's page is offered as: "<naam>-<JJJJ-MM-DD>.pdf",
    // the name made safe for a file name.
    static QString childPdfName(const QString &name, QDate day);
    // The date dialog of "Oude resultaten wissen" ("Annuleren" the default).
    std::unique_ptr<QDialog> makeEraseDialog(QDate proposed);
    // "Wie heeft hulp nodig?" for the view shown: the rule, then a line per unit.
    QStringList helpPage() const;
    // What the overview shows: the units for writing or for hearing.
    groep::UnitView overviewView() const;
    void setOverviewView(groep::UnitView view);

signals:
    // The class was changed here (a child added, changed or removed).
    void classChanged();
    // The teacher chose another class folder.
    void folderChanged();

private:
    QWidget *createChildrenTab();
    QWidget *createOverviewTab();
    void fillChildren();
    void fillOverview();
    QString selectedChildId(const QTableWidget *table) const;
    void editChild(const QString &id);
    void askRemove();
    void askImport();
    void askErase();
    void askFolder();
    void askSaveResults();
    void fitToScreen();
    void showEvent(QShowEvent *event) override;
    void showChildPage(const QString &id);
    void showHelpPage();
    void print(const std::function<bool(QPrinter &)> &paint, const QString &title);
    void savePdf(const QString &suggestedName, const std::function<bool(const QString &, QString *)> &write);
    void changed(const QString &reason);

    groep::ClassSession &m_session;
    ClassOverview m_overview;
    std::unique_ptr<QPrinter> m_printer;

    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_children = nullptr;
    QTableWidget *m_overviewTable = nullptr;
    QComboBox *m_overviewView = nullptr;
    QLabel *m_viewText = nullptr;
    QLabel *m_folder = nullptr;
    QLabel *m_queue = nullptr;
    QListWidget *m_problems = nullptr;
    QPushButton *m_removeButton = nullptr;
};

}  // namespace tobbelwerk
