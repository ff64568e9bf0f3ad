#include "worksheetdialog.h"

#include "themefile/themestore.h"

#include <QFileInfo>

#include "worksheet/worksheetcommand.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tobbelwerk {

namespace {

// The built-in themes as the list shows them, with their command-line names.
struct ThemeChoice {
    const char *label;
    const char *name;
};
constexpr ThemeChoice kThemeChoices[] = {
    {"familie", "familie"}, {"vakantie", "vakantie"}, {"lente en water", "lente"}, {"Pasen", "pasen"}, {"tuin", "tuin"},
};

}  // namespace

WorksheetDialog::WorksheetDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("worksheetDialog"));
    setWindowTitle(QStringLiteral("Werkblad maken"));

    m_theme = new QComboBox;
    m_theme->setObjectName(QStringLiteral("theme"));
    for (const ThemeChoice &choice : kThemeChoices)
        m_theme->addItem(QString::fromUtf8(choice.label), QString::fromLatin1(choice.name));
    // The teacher's own themes and the school's, by their files.
    for (const StoredTheme &stored : ThemeStore::standard().list()) {
        if (stored.usable())
            m_theme->addItem(stored.name, stored.path);
    }

    m_words = new QListWidget;
    m_words->setObjectName(QStringLiteral("words"));
    m_words->setAccessibleName(QStringLiteral("Woorden"));
    auto *all = new QPushButton(QStringLiteral("A&lle woorden"));
    auto *none = new QPushButton(QStringLiteral("&Geen woord"));
    auto *wordButtons = new QHBoxLayout;
    wordButtons->addWidget(all);
    wordButtons->addWidget(none);
    wordButtons->addStretch();
    auto *wordColumn = new QVBoxLayout;
    wordColumn->addWidget(m_words);
    wordColumn->addLayout(wordButtons);

    m_perPage = new QComboBox;
    m_perPage->setObjectName(QStringLiteral("perPage"));
    for (int n : kWordsPerPageChoices)
        m_perPage->addItem(QString::number(n), n);
    m_perPage->setCurrentIndex(m_perPage->findData(WorksheetOptions{}.wordsPerPage));

    m_trace = new QRadioButton(QStringLiteral("&Overtrekken"));
    m_trace->setObjectName(QStringLiteral("trace"));
    m_copy = new QRadioButton(QStringLiteral("&Naschrijven"));
    m_copy->setObjectName(QStringLiteral("copy"));
    m_trace->setChecked(true);
    auto *styleGroup = new QButtonGroup(this);
    styleGroup->addButton(m_trace);
    styleGroup->addButton(m_copy);
    auto *styles = new QHBoxLayout;
    styles->addWidget(m_trace);
    styles->addWidget(m_copy);
    styles->addStretch();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Thema:"), m_theme);
    auto *wordsLabel = new QLabel(QStringLiteral("&Woorden:"));
    wordsLabel->setBuddy(m_words);
    form->addRow(wordsLabel, wordColumn);
    form->addRow(QStringLiteral("Woorden per &blad:"), m_perPage);
    form->addRow(QStringLiteral("Schrijven:"), styles);

    m_print = new QPushButton(QStringLiteral("&Afdrukken"));
    m_print->setObjectName(QStringLiteral("print"));
    m_save = new QPushButton(QStringLiteral("Bewaar als &PDF…"));
    m_save->setObjectName(QStringLiteral("savePdf"));
    auto *close = new QPushButton(QStringLiteral("&Sluiten"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_save);
    buttons->addWidget(close);

    auto *choices = new QVBoxLayout;
    choices->addLayout(form);
    choices->addLayout(buttons);

    m_preview = new QPrintPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(360, 480);
    m_preview->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(choices, 0);
    layout->addWidget(m_preview, 1);

    connect(m_theme, &QComboBox::currentIndexChanged, this, [this] {
        fillWords();
        choicesChanged();
    });
    connect(m_words, &QListWidget::itemChanged, this, &WorksheetDialog::choicesChanged);
    connect(all, &QPushButton::clicked, this, [this] { setAllWords(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllWords(false); });
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &WorksheetDialog::choicesChanged);
    connect(m_trace, &QRadioButton::toggled, this, &WorksheetDialog::choicesChanged);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &WorksheetDialog::paintPreview);
    connect(m_print, &QPushButton::clicked, this, &WorksheetDialog::print);
    connect(m_save, &QPushButton::clicked, this, &WorksheetDialog::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);


    fillWords();
    choicesChanged();
}

WorksheetDialog::~WorksheetDialog()
{
    // An open print dialog uses the printer: it goes first.
    qDeleteAll(findChildren<QPrintDialog *>(Qt::FindDirectChildrenOnly));
}

void WorksheetDialog::fillWords()
{
    const QSignalBlocker quiet(m_words);
    m_words->clear();
    const std::optional<WorksheetContent> theme = findWorksheetTheme(m_theme->currentData().toString());
    if (!theme)
        return;
    for (const WorksheetWord &word : theme->words) {
        auto *item = new QListWidgetItem(word.text, m_words);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_words->setCurrentRow(0);
}

void WorksheetDialog::setAllWords(bool checked)
{
    {
        const QSignalBlocker quiet(m_words);
        for (int i = 0; i < m_words->count(); ++i)
            m_words->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    choicesChanged();
}

WorksheetContent WorksheetDialog::content() const
{
    const std::optional<WorksheetContent> theme = findWorksheetTheme(m_theme->currentData().toString());
    if (!theme)
        return {};
    QStringList chosen;
    for (int i = 0; i < m_words->count(); ++i) {
        if (m_words->item(i)->checkState() == Qt::Checked)
            chosen << m_words->item(i)->text();
    }
    return selectWords(*theme, chosen);
}

WorksheetOptions WorksheetDialog::options() const
{
    WorksheetOptions options;
    options.wordsPerPage = m_perPage->currentData().toInt();
    options.style = m_copy->isChecked() ? WritingStyle::Copy : WritingStyle::Trace;
    return options;
}

void WorksheetDialog::choicesChanged()
{
    const bool anyWord = !content().words.isEmpty();
    m_print->setEnabled(anyWord);
    m_save->setEnabled(anyWord);
    m_preview->updatePreview();
}

void WorksheetDialog::paintPreview(QPrinter *printer)
{
    paintWorksheet(*printer, content(), options());
}

// The system's dialogs are opened, not run: no nested event loop, and the
// program's other windows keep going while the teacher chooses.
void WorksheetDialog::print()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(QStringLiteral("Werkblad %1").arg(content().title));
    auto *dialog = new QPrintDialog(m_printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Werkblad afdrukken"));
    connect(dialog, &QDialog::accepted, this, &WorksheetDialog::printChosen);
    dialog->open();
}

void WorksheetDialog::printChosen()
{
    if (!paintWorksheet(*m_printer, content(), options()))
        warn(QStringLiteral("Het werkblad kon niet worden afgedrukt."));
}

void WorksheetDialog::saveAsPdf()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A built-in theme is named by its short name, an own theme by its file.
    const QString theme = QFileInfo(m_theme->currentData().toString()).completeBaseName();
    const QString suggested = QStringLiteral("%1/werkblad-%2.pdf").arg(folder, theme);
    auto *dialog = new QFileDialog(this, QStringLiteral("Bewaar het werkblad"), suggested,
                                   QStringLiteral("PDF-bestanden (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    connect(dialog, &QFileDialog::fileSelected, this, &WorksheetDialog::writePdf);
    dialog->open();
}

void WorksheetDialog::writePdf(const QString &path)
{
    QString error;
    if (!writeWorksheetPdf(path, content(), options(), &error))
        warn(error);
}

void WorksheetDialog::warn(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace tobbelwerk
