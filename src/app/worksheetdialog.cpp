#include "worksheetdialog.h"

#include "themefile/themestore.h"
#include "worksheet/worksheetpainter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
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

bool sameTheme(const WorksheetTheme &a, const WorksheetTheme &b)
{
    return a.builtIn == b.builtIn && a.path == b.path;
}

}  // namespace

WorksheetDialog::WorksheetDialog(const ThemeStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("worksheetDialog"));
    setWindowTitle(QStringLiteral("Werkblad maken"));

    createChoices();
    createButtons();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Thema:"), m_theme);
    auto *wordsLabel = new QLabel(QStringLiteral("&Woorden:"));
    wordsLabel->setBuddy(m_words);
    auto *all = new QPushButton(QStringLiteral("A&lle woorden"));
    auto *none = new QPushButton(QStringLiteral("&Geen woord"));
    auto *wordButtons = new QHBoxLayout;
    wordButtons->addWidget(all);
    wordButtons->addWidget(none);
    wordButtons->addStretch();
    auto *wordColumn = new QVBoxLayout;
    wordColumn->addWidget(m_problem);
    wordColumn->addWidget(m_words);
    wordColumn->addLayout(wordButtons);
    form->addRow(wordsLabel, wordColumn);
    form->addRow(QStringLiteral("Woorden per &blad:"), m_perPage);
    auto *styles = new QHBoxLayout;
    for (QRadioButton *button : std::as_const(m_styles))
        styles->addWidget(button);
    styles->addStretch();
    form->addRow(QStringLiteral("Schrijven:"), styles);

    auto *close = new QPushButton(QStringLiteral("&Sluiten"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_save);
    buttons->addWidget(close);

    auto *choices = new QVBoxLayout;
    choices->addLayout(form);
    choices->addLayout(buttons);
    choices->addWidget(m_status);

    m_preview = new QPrintPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(360, 480);
    m_preview->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(choices, 0);
    layout->addWidget(m_preview, 1);

    connect(m_theme, &QComboBox::currentIndexChanged, this, &WorksheetDialog::themeChosen);
    connect(m_words, &QListWidget::itemChanged, this, &WorksheetDialog::choicesChanged);
    connect(all, &QPushButton::clicked, this, [this] { setAllWords(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllWords(false); });
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &WorksheetDialog::choicesChanged);
    for (QRadioButton *button : std::as_const(m_styles)) {
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                choicesChanged();
        });
    }
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &WorksheetDialog::paintPreview);
    connect(m_print, &QPushButton::clicked, this, &WorksheetDialog::print);
    connect(m_save, &QPushButton::clicked, this, &WorksheetDialog::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    fillThemes();
    themeChosen();
}

WorksheetDialog::~WorksheetDialog()
{
    // An open print dialog uses the printer: it goes first.
    qDeleteAll(findChildren<QPrintDialog *>(Qt::FindDirectChildrenOnly));
}

void WorksheetDialog::createChoices()
{
    m_theme = new QComboBox;
    m_theme->setObjectName(QStringLiteral("theme"));

    m_words = new QListWidget;
    m_words->setObjectName(QStringLiteral("words"));
    m_words->setAccessibleName(QStringLiteral("Woorden"));
    // Why an own theme has no words to choose from.
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();

    m_perPage = new QComboBox;
    m_perPage->setObjectName(QStringLiteral("perPage"));
    for (int n : kWordsPerPageChoices)
        m_perPage->addItem(QString::number(n), n);
    m_perPage->setCurrentIndex(m_perPage->findData(WorksheetOptions{}.wordsPerPage));

    // The writing styles in the order of their table.
    auto *styleGroup = new QButtonGroup(this);
    for (const WritingStyleChoice &choice : kWritingStyles) {
        auto *button = new QRadioButton(QString::fromUtf8(choice.label));
        button->setObjectName(QLatin1String(choice.option));
        button->setToolTip(QString::fromUtf8(choice.help));
        button->setChecked(choice.style == WorksheetOptions{}.style);
        styleGroup->addButton(button);
        m_styles << button;
    }
}

void WorksheetDialog::createButtons()
{
    m_print = new QPushButton(QStringLiteral("&Afdrukken"));
    m_print->setObjectName(QStringLiteral("print"));
    m_save = new QPushButton(QStringLiteral("Bewaar als &PDF…"));
    m_save->setObjectName(QStringLiteral("savePdf"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The line keeps its room, two lines high, whether it says something or
    // not, and a long path never widens the column: nothing beside or above
    // it moves under the teacher's pointer when a message comes or goes.
    // The whole message is also in its tooltip.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing() + 2 * m_status->margin());
}

void WorksheetDialog::fillThemes()
{
    const QSignalBlocker quiet(m_theme);
    m_theme->clear();
    m_themes = worksheetThemes(m_store);
    for (const WorksheetTheme &theme : std::as_const(m_themes))
        m_theme->addItem(theme.label);
}

void WorksheetDialog::refreshThemes()
{
    const std::optional<WorksheetTheme> chosen =
        m_theme->currentIndex() >= 0 ? std::optional(m_themes.value(m_theme->currentIndex())) : std::nullopt;
    fillThemes();
    int index = 0;
    for (qsizetype i = 0; chosen && i < m_themes.size(); ++i) {
        if (sameTheme(m_themes[i], *chosen))
            index = int(i);
    }
    {
        const QSignalBlocker quiet(m_theme);
        m_theme->setCurrentIndex(index);
    }
    // The chosen theme may be the one just saved: read it again.
    themeChosen();
}

bool WorksheetDialog::chooseTheme(const QString &name)
{
    for (qsizetype i = 0; i < m_themes.size(); ++i) {
        const WorksheetTheme &theme = m_themes[i];
        const bool match = theme.builtIn ? name == builtInWorksheetName(*theme.builtIn)
                                         : theme.label.compare(name, Qt::CaseInsensitive) == 0;
        if (match) {
            m_theme->setCurrentIndex(int(i));
            return true;
        }
    }
    return false;
}

void WorksheetDialog::themeChosen()
{
    const int index = m_theme->currentIndex();
    m_content = index >= 0 && index < m_themes.size() ? readWorksheetContent(m_themes[index], m_store)
                                                      : Checked<WorksheetContent>(WorksheetContent{});
    m_problem->setText(m_content.reason());
    m_problem->setVisible(!m_content);
    fillWords();
    choicesChanged();
}

void WorksheetDialog::fillWords()
{
    const QSignalBlocker quiet(m_words);
    m_words->clear();
    if (!m_content)
        return;
    for (const WorksheetWord &word : m_content.value().words) {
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
    if (!m_content)
        return {};
    QStringList chosen;
    for (int i = 0; i < m_words->count(); ++i) {
        if (m_words->item(i)->checkState() == Qt::Checked)
            chosen << m_words->item(i)->text();
    }
    return selectWords(m_content.value(), chosen);
}

QRadioButton *WorksheetDialog::styleButton(WritingStyle style) const
{
    for (std::size_t i = 0; i < kWritingStyles.size(); ++i) {
        if (kWritingStyles[i].style == style)
            return m_styles.value(qsizetype(i));
    }
    return nullptr;
}

WorksheetOptions WorksheetDialog::options() const
{
    WorksheetOptions options;
    options.wordsPerPage = m_perPage->currentData().toInt();
    for (std::size_t i = 0; i < kWritingStyles.size(); ++i) {
        if (m_styles.at(qsizetype(i))->isChecked())
            options.style = kWritingStyles[i].style;
    }
    return options;
}

void WorksheetDialog::choicesChanged()
{
    const bool anyWord = !content().words.isEmpty();
    m_print->setEnabled(anyWord);
    m_save->setEnabled(anyWord);
    m_status->clear();
    m_status->setToolTip(QString());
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
    const WorksheetTheme chosen = m_themes.value(m_theme->currentIndex());
    const QString name =
        chosen.builtIn ? builtInWorksheetName(*chosen.builtIn) : QFileInfo(chosen.path).completeBaseName();
    const QString suggested = QStringLiteral("%1/werkblad-%2.pdf").arg(folder, name);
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
    if (!writeWorksheetPdf(path, content(), options(), &error)) {
        m_status->clear();
        m_status->setToolTip(QString());
        warn(error);
        return;
    }
    m_status->setText(QStringLiteral("Het werkblad is bewaard: %1").arg(QDir::toNativeSeparators(path)));
    m_status->setToolTip(m_status->text());
}

void WorksheetDialog::warn(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("worksheetWarning"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace tobbelwerk
