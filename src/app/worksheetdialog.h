#pragma once
// The teacher's window for making a worksheet: the theme, which words, how
// many words per page and tracing or copying, with a live print preview;
// it prints through the system's print dialog or saves a PDF file. It paints
// with the same function as the command line, so both make the same pages.
//
// The themes are the built-in ones and the own themes of the store it is
// given; a chosen own theme is read once, and each click only filters its
// words.
//
// With a class, a sheet can also be made for one child ("Voor een kind"):
// its words come from all themes and hold the sound units she is
// practising (groep/sheetwords.h), and her name is the sheet's title.

#include "groep/checkrecord.h"
#include "groep/classlist.h"
#include "themefile/checked.h"
#include "worksheet/worksheetcontent.h"
#include "worksheet/worksheetoptions.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tobbelwerk {

class ThemeStore;

// The class whose children a sheet can be made for.
struct WorksheetClass {
    QList<groep::Child> children;  // in the order the teacher sees them
    // A child's records, read when she is chosen.
    std::function<QList<groep::CheckRecord>(const groep::Child &)> history;
    QStringList knownUnits;  // the units the class knows
};

class WorksheetDialog : public QDialog
{
    Q_OBJECT
public:
    // The store must outlive the dialog.
    explicit WorksheetDialog(const ThemeStore &store, QWidget *parent = nullptr);
    ~WorksheetDialog() override;

    // Lists the themes afresh (an own theme was saved, added or removed),
    // keeping the chosen one where it still exists.
    void refreshThemes();
    // Chooses a theme by a built-in theme's short name or an own theme's
    // name (capitals do not matter); false when there is none.
    bool chooseTheme(const QString &name);
    // The class as it is now, or none: then (and for a class without
    // children) there is no choice of a child. A child still in the class
    // stays chosen, her records read again.
    void setClass(std::optional<WorksheetClass> group);

    // The worksheet as the dialog's choices make it now.
    WorksheetContent content() const;
    WorksheetOptions options() const;

    QComboBox *themeBox() const { return m_theme; }
    QListWidget *wordList() const { return m_words; }
    QComboBox *perPageBox() const { return m_perPage; }
    // "Voor een kind": first the theme's sheet, then the children.
    QComboBox *childBox() const { return m_child; }
    // The writing styles' buttons, in the order of their table.
    QRadioButton *styleButton(WritingStyle style) const;
    QRadioButton *traceButton() const { return styleButton(WritingStyle::Trace); }
    QRadioButton *copyButton() const { return styleButton(WritingStyle::Copy); }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    // The file name a PDF is proposed under, on `day`.
    QString suggestedPdfName(QDate day) const;
    // What the last save did: where the file went, in a short sentence; for
    // a child, whose units the words hold until something is saved.
    QLabel *statusLabel() const { return m_status; }

private:
    void createChoices();
    void createButtons();
    void fillThemes();
    void themeChosen();
    void childChosen();
    const groep::Child *chosenChild() const;
    void fillWords();
    void setAllWords(bool checked);
    void choicesChanged();
    void paintPreview(QPrinter *printer);
    void print();
    void printChosen();
    void saveAsPdf();
    void writePdf(const QString &path);
    void warn(const QString &message);

    const ThemeStore &m_store;
    QList<WorksheetTheme> m_themes;                            // as m_theme lists them
    Checked<WorksheetContent> m_content = WorksheetContent{};  // of the chosen theme, or the child's
    std::optional<WorksheetClass> m_class;
    // Every theme's words, read when a child is first chosen; the themes
    // listed again read them again.
    std::optional<QList<WorksheetContent>> m_allThemes;
    QString m_childNote;  // what the status line says of the child's words

    QFormLayout *m_form = nullptr;
    QComboBox *m_theme = nullptr;
    QComboBox *m_child = nullptr;
    QLabel *m_childLabel = nullptr;
    QListWidget *m_words = nullptr;
    QComboBox *m_perPage = nullptr;
    QList<QRadioButton *> m_styles;  // as kWritingStyles lists them
    QPrintPreviewWidget *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_problem = nullptr;
    // Kept between prints, so the printer and its settings stay chosen.
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tobbelwerk
