#pragma once
// The teacher's window for making a worksheet: the theme, which words, how
// many words per page and tracing or copying, with a live print preview;
// it prints through the system's print dialog or saves a PDF file. It paints
// with the same function as the command line, so both make the same pages.

#include "worksheet/worksheet.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tobbelwerk {

class WorksheetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WorksheetDialog(QWidget *parent = nullptr);
    ~WorksheetDialog() override;

    // The worksheet as the dialog's choices make it now.
    WorksheetContent content() const;
    WorksheetOptions options() const;

    QComboBox *themeBox() const { return m_theme; }
    QListWidget *wordList() const { return m_words; }
    QComboBox *perPageBox() const { return m_perPage; }
    QRadioButton *traceButton() const { return m_trace; }
    QRadioButton *copyButton() const { return m_copy; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }

private:
    void fillWords();
    void setAllWords(bool checked);
    void choicesChanged();
    void paintPreview(QPrinter *printer);
    void print();
    void printChosen();
    void saveAsPdf();
    void writePdf(const QString &path);
    void warn(const QString &message);

    QComboBox *m_theme = nullptr;
    QListWidget *m_words = nullptr;
    QComboBox *m_perPage = nullptr;
    QRadioButton *m_trace = nullptr;
    QRadioButton *m_copy = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    // Kept between prints, so the printer and its settings stay chosen.
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tobbelwerk
