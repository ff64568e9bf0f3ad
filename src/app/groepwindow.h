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

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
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

    // Reads the class and its records again and shows them.
    void reload();
    const ClassOverview &overview() const { return m_overview; }

    // The teacher's actions without their dialogs: each returns the Dutch
    // reason it failed, or an empty string; the window is read again after.
    QString addChild(const QString &name, const QString &sign = {}, const QString &number = {});
    QString changeChild(const QString &id, const QString &name, const QString &sign, const QString &number);
    QString removeChild(const QString &id);
    QString importFile(const QString &path);
    QString eraseBefore(QDate day, int *removed = nullptr);
    // The teacher's own choice of class folder, kept in the settings.
    QString chooseFolder(const QString &path);
    bool writeOverviewPdf(const QString &path, QString *error);
    bool writeChildPdf(const QString &childId, const QString &path, QString *error);

    // What the window asks and tells; message boxes unless replaced.
    std::function<bool(const QString &question, const QString &yes)> askTeacher;
    std::function<void(const QString &message)> tellTeacher;

    QTabWidget *tabs() const { return m_tabs; }
    QTableWidget *childrenTable() const { return m_children; }
    QTableWidget *overviewTable() const { return m_overviewTable; }
    QLabel *queueLabel() const { return m_queue; }
    QLabel *folderLabel() const { return m_folder; }
    QLabel *problemsLabel() const { return m_problems; }
    QPushButton *removeButton() const { return m_removeButton; }
    // The page of a child as shown (her name first).
    QStringList childPage(const QString &childId) const;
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
    QLabel *m_problems = nullptr;
    QPushButton *m_removeButton = nullptr;
};

}  // namespace tobbelwerk
