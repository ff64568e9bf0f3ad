/*
 * Builds the worksheet dialog's form and live preview, and keeps them in step with the teacher's
 * choices. Choosing a theme reads its content into m_content, and fillWords lists its words, all
 * checked. After that, choicesChanged rebuilds content() from the checked items, enables printing
 * and saving when a word is left, and asks the preview to repaint, which comes back through
 * paintPreview. With a class, choosing a child instead reads every theme once into m_allThemes,
 * picks words through groep::childSheetWords and builds a sheet under her name. Printing and
 * saving open the system's dialogs without waiting; their answers return through printChosen and
 * writePdf.
 */
#include "worksheetdialog.h"

#include "groep/sheetwords.h"
#include "platform/pdffile.h"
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

// Two entries are the same theme when both their built-in marker and their path are equal; the
// label is not compared, so a relabelled entry at the same path still matches.
bool sameTheme(const WorksheetTheme &a, const WorksheetTheme &b)
{
    return a.builtIn == b.builtIn && a.path == b.path;
}

// "oe", "oe en ui", "oe, ui en ng"
QString dutchList(const QStringList &items)
{
    // Zero items give an empty string through value(0), and one item gives itself. Otherwise all
    // but the last are joined by commas and the last by "en": {"oe","ui","ng"} gives "oe, ui en
    // ng".
    if (items.size() < 2)
        return items.value(0);
    return QStringLiteral("%1 en %2").arg(items.first(items.size() - 1).join(QStringLiteral(", ")), items.last());
}

// What the status line says of a child's sheet: whose units its words hold,
// or why they are words of units the class knows.
QString childSheetText(const QString &name, const groep::SheetChoice &choice)
{
    // The Practising basis returns here. Every other basis builds a reason first and then adds
    // whether words with only known units were found, so a child without records and with no such
    // words gets "… heeft nog geen resultaten, en geen woord heeft alleen bekende klanken."
    if (choice.basis == groep::SheetBasis::Practising)
        return QStringLiteral("%1 oefent %2: woorden uit alle thema\u2019s met die klanken.")
            .arg(name, dutchList(choice.units));
    QString why;
    switch (choice.basis) {
    case groep::SheetBasis::NoRecords:
        why = QStringLiteral("%1 heeft nog geen resultaten").arg(name);
        break;
    case groep::SheetBasis::NothingToPractise:
        why = QStringLiteral("%1 oefent nu geen klank").arg(name);
        break;
    case groep::SheetBasis::NoWordWithUnits:
    case groep::SheetBasis::Practising:
        why = QStringLiteral("Geen woord heeft wat %1 oefent (%2)").arg(name, dutchList(choice.units));
        break;
    }
    // An empty word list means that even the words with known units gave nothing, so the sheet
    // will have no words.
    return choice.words.isEmpty() ? QStringLiteral("%1, en geen woord heeft alleen bekende klanken.").arg(why)
                                  : QStringLiteral("%1: woorden met bekende klanken.").arg(why);
}

}  // namespace

// The widgets are made before the layout because its rows take them. The signals are connected
// before fillThemes, which blocks the theme box's signals, so the explicit themeChosen at the end
// fills the word list and the preview for the first theme.
WorksheetDialog::WorksheetDialog(const ThemeStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("worksheetDialog"));
    setWindowTitle(QStringLiteral("Werkblad maken"));

    createChoices();
    createButtons();

    auto *form = m_form = new QFormLayout;
    form->addRow(QStringLiteral("&Thema:"), m_theme);
    form->addRow(m_childLabel, m_child);
    // Hidden until setClass brings a class with at least one child.
    form->setRowVisible(m_child, false);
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
    connect(m_child, &QComboBox::currentIndexChanged, this, &WorksheetDialog::childChosen);
    // itemChanged fires for each single check toggled by the teacher; setAllWords blocks it and
    // calls choicesChanged once for the whole list.
    connect(m_words, &QListWidget::itemChanged, this, &WorksheetDialog::choicesChanged);
    connect(all, &QPushButton::clicked, this, [this] { setAllWords(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllWords(false); });
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &WorksheetDialog::choicesChanged);
    for (QRadioButton *button : std::as_const(m_styles)) {
        // toggled fires both for the button turning off and for the one turning on; only the
        // checked one refreshes, so a switch of style repaints once.
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                choicesChanged();
        });
    }
    // The preview asks for its pages through paintRequested, so a change only has to call
    // updatePreview and the pages are painted from content() and options() at that moment.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &WorksheetDialog::paintPreview);
    connect(m_print, &QPushButton::clicked, this, &WorksheetDialog::print);
    connect(m_save, &QPushButton::clicked, this, &WorksheetDialog::saveAsPdf);
    // The dialog is only ever rejected; there is no accepting button.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    fillThemes();
    themeChosen();
}

// Only direct children are searched, which is where print() parents its dialogs; m_printer, a
// member, is freed only after this body has run.
WorksheetDialog::~WorksheetDialog()
{
    // An open print dialog uses the printer: it goes first.
    qDeleteAll(findChildren<QPrintDialog *>(Qt::FindDirectChildrenOnly));
}

void WorksheetDialog::createChoices()
{
    m_theme = new QComboBox;
    m_theme->setObjectName(QStringLiteral("theme"));

    // Shown only with a class.
    m_child = new QComboBox;
    m_child->setObjectName(QStringLiteral("child"));
    m_childLabel = new QLabel(QStringLiteral("&Voor een kind:"));
    m_childLabel->setBuddy(m_child);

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
    // Each entry shows its number and keeps it as item data, which options() reads back through
    // currentData; the default count of WorksheetOptions is found among that data to start
    // selected.
    for (int n : kWordsPerPageChoices)
        m_perPage->addItem(QString::number(n), n);
    m_perPage->setCurrentIndex(m_perPage->findData(WorksheetOptions{}.wordsPerPage));

    // The writing styles in the order of their table.
    auto *styleGroup = new QButtonGroup(this);
    // The buttons join one exclusive group and are appended to m_styles in table order, so
    // m_styles[i] belongs to kWritingStyles[i] in styleButton and options(); the one matching the
    // default style starts checked.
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
    // Room for exactly two lines of text, plus the margin above and below.
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing() + 2 * m_status->margin());
}

void WorksheetDialog::fillThemes()
{
    // Blocked so that clearing and refilling does not run themeChosen for every passing index;
    // each caller chooses the index and refreshes itself afterwards.
    const QSignalBlocker quiet(m_theme);
    m_theme->clear();
    m_themes = worksheetThemes(m_store);
    for (const WorksheetTheme &theme : std::as_const(m_themes))
        m_theme->addItem(theme.label);
}

void WorksheetDialog::refreshThemes()
{
    // The chosen theme is kept by value before the list is replaced, because adding or removing a
    // theme can shift the indexes.
    const std::optional<WorksheetTheme> chosen =
        m_theme->currentIndex() >= 0 ? std::optional(m_themes.value(m_theme->currentIndex())) : std::nullopt;
    fillThemes();
    int index = 0;
    // Index 0 is kept when nothing was chosen or the chosen theme is gone; if several entries
    // match, the last one wins.
    for (qsizetype i = 0; chosen && i < m_themes.size(); ++i) {
        if (sameTheme(m_themes[i], *chosen))
            index = int(i);
    }
    {
        const QSignalBlocker quiet(m_theme);
        m_theme->setCurrentIndex(index);
    }
    // The chosen theme may be the one just saved: read it again.
    m_allThemes.reset();
    // With a child chosen, childChosen reads every theme again because m_allThemes was just reset;
    // otherwise only the chosen theme is read.
    if (chosenChild())
        childChosen();
    else
        themeChosen();
}

bool WorksheetDialog::chooseTheme(const QString &name)
{
    for (qsizetype i = 0; i < m_themes.size(); ++i) {
        const WorksheetTheme &theme = m_themes[i];
        // A built-in theme must match its short name exactly, an own theme its label ignoring
        // case; the first match is taken, and its index fires themeChosen through the connected
        // signal when it differs from the current one.
        const bool match = theme.builtIn ? name == builtInWorksheetName(*theme.builtIn)
                                         : theme.label.compare(name, Qt::CaseInsensitive) == 0;
        if (match) {
            m_theme->setCurrentIndex(int(i));
            return true;
        }
    }
    return false;
}

void WorksheetDialog::setClass(std::optional<WorksheetClass> group)
{
    // The id is taken before m_class is replaced, because chosenChild points into the old list of
    // children.
    const groep::Child *before = chosenChild();
    const QString chosenId = before ? before->id : QString();
    m_class = std::move(group);
    const bool any = m_class && !m_class->children.isEmpty();
    {
        const QSignalBlocker quiet(m_child);
        m_child->clear();
        // Entry 0 is the theme's own sheet, so child i sits at index i + 1, which chosenChild
        // takes back off. The child with the remembered id is selected again while signals are
        // blocked; if she is gone, the first entry added stays current.
        if (any) {
            m_child->addItem(QStringLiteral("Nee, een blad van het thema"));
            for (const groep::Child &child : std::as_const(m_class->children)) {
                m_child->addItem(child.name, child.id);
                if (child.id == chosenId)
                    m_child->setCurrentIndex(m_child->count() - 1);
            }
        }
    }
    m_form->setRowVisible(m_child, any);
    // Only when a child was chosen before is the sheet rebuilt: for her again with freshly read
    // records, or, if she left the class, for the theme through themeChosen, which also enables
    // the theme box again.
    if (!chosenId.isEmpty())
        childChosen();
}

const groep::Child *WorksheetDialog::chosenChild() const
{
    const int index = m_child->currentIndex();
    // Index 0, the theme's sheet, and -1, an empty box, both give no child, as does any index past
    // the list.
    if (!m_class || index < 1 || index > m_class->children.size())
        return nullptr;
    return &m_class->children.at(index - 1);
}

void WorksheetDialog::childChosen()
{
    const groep::Child *child = chosenChild();
    // The theme box is disabled while a child is chosen, since her words come from all themes
    // rather than the chosen one.
    m_theme->setEnabled(child == nullptr);
    m_childNote.clear();
    if (!child) {
        themeChosen();
        return;
    }
    // All themes are read only on the first child chosen after a listing; refreshThemes resets
    // this so saved changes are read again.
    if (!m_allThemes) {
        m_allThemes.emplace();
        for (const WorksheetTheme &theme : std::as_const(m_themes)) {
            // An own theme that cannot be read gives no words; its reason
            // shows when it is chosen as a theme.
            const Checked<WorksheetContent> read = readWorksheetContent(theme, m_store);
            if (read)
                m_allThemes->append(read.value());
        }
    }
    // Every word of every readable theme becomes a candidate with its units, including the same
    // word found in several themes.
    QList<groep::SheetCandidate> candidates;
    for (const WorksheetContent &theme : std::as_const(*m_allThemes)) {
        for (const WorksheetWord &word : theme.words)
            candidates.append({word.text, word.units});
    }
    const groep::SheetChoice choice =
        groep::childSheetWords(m_class->history ? m_class->history(*child) : QList<groep::CheckRecord>{}, candidates,
                               m_class->knownUnits, kWordCount);
    // The sheet is titled with the child's name and starts without words; the loop below adds them
    // in the order childSheetWords chose them.
    WorksheetContent sheet{child->name, {}};
    for (const QString &text : choice.words) {
        // The word with the picture of the first theme that holds it.
        const auto holds = [&text](const WorksheetWord &word) { return word.text == text; };
        for (const WorksheetContent &theme : std::as_const(*m_allThemes)) {
            if (const auto it = std::find_if(theme.words.cbegin(), theme.words.cend(), holds);
                it != theme.words.cend()) {
                sheet.words.append(*it);
                break;
            }
        }
    }
    // The child's sheet is always a valid content, so the theme's problem line is hidden.
    m_content = sheet;
    m_childNote = childSheetText(child->name, choice);
    m_problem->hide();
    fillWords();
    choicesChanged();
}

void WorksheetDialog::themeChosen()
{
    // For a child the theme is not used (and stays as it was for later).
    if (chosenChild())
        return;
    // An index outside the list, such as -1 for an empty box, gives an empty but valid content
    // rather than an error.
    const int index = m_theme->currentIndex();
    m_content = index >= 0 && index < m_themes.size() ? readWorksheetContent(m_themes[index], m_store)
                                                      : Checked<WorksheetContent>(WorksheetContent{});
    // On a failed read the reason shows above the word list, and fillWords leaves the list empty,
    // which disables printing and saving.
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
    // Row 0 is made current so the list has a keyboard position; on an empty list no row becomes
    // current.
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
    // A failed read gives an empty worksheet; otherwise the texts of the checked rows go to
    // selectWords, so unchecking every word gives a sheet without words.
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
    // Finds the style's index in the table and returns the button at the same index in m_styles; a
    // style not in the table gives nullptr.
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
    // The exclusive group leaves at most one button checked; if none is, the default style of
    // WorksheetOptions stays.
    for (std::size_t i = 0; i < kWritingStyles.size(); ++i) {
        if (m_styles.at(qsizetype(i))->isChecked())
            options.style = kWritingStyles[i].style;
    }
    return options;
}

void WorksheetDialog::choicesChanged()
{
    // Print and save are enabled only while content() holds at least one word.
    const bool anyWord = !content().words.isEmpty();
    m_print->setEnabled(anyWord);
    m_save->setEnabled(anyWord);
    // Sets the child's note again, which also replaces a message about a previous save; for a
    // theme's sheet the note is empty.
    m_status->setText(m_childNote);
    m_status->setToolTip(m_childNote);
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
    // Made on the first print only, so later prints reuse the printer and settings chosen before.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(QStringLiteral("Werkblad %1").arg(content().title));
    auto *dialog = new QPrintDialog(m_printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Werkblad afdrukken"));
    // accepted fires only when the teacher confirms; printChosen then paints onto the printer she
    // set up.
    connect(dialog, &QDialog::accepted, this, &WorksheetDialog::printChosen);
    dialog->open();
}

void WorksheetDialog::printChosen()
{
    // A false result from paintWorksheet is reported in a warning box.
    if (!paintWorksheet(*m_printer, content(), options()))
        warn(QStringLiteral("Het werkblad kon niet worden afgedrukt."));
}

QString WorksheetDialog::suggestedPdfName(QDate day) const
{
    // A child's sheet by her name and the day, as her page is.
    if (const groep::Child *child = chosenChild())
        return QStringLiteral("werkblad-%1-%2.pdf")
            .arg(safeFileNamePart(child->name), day.toString(QStringLiteral("yyyy-MM-dd")));
    // A built-in theme is named by its short name, an own theme by its file.
    const WorksheetTheme chosen = m_themes.value(m_theme->currentIndex());
    // completeBaseName drops only the last suffix, so an own theme in "boerderij.json" gives
    // "werkblad-boerderij.pdf"; a child's sheet adds her name made safe for a file and the day as
    // yyyy-MM-dd.
    const QString name =
        chosen.builtIn ? builtInWorksheetName(*chosen.builtIn) : QFileInfo(chosen.path).completeBaseName();
    return QStringLiteral("werkblad-%1.pdf").arg(name);
}

void WorksheetDialog::saveAsPdf()
{
    // The save dialog starts in the documents folder with the proposed name; the default suffix
    // adds ".pdf" when the teacher types a name without one.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(suggestedPdfName(QDate::currentDate()));
    auto *dialog = new QFileDialog(this, QStringLiteral("Bewaar het werkblad"), suggested,
                                   QStringLiteral("PDF-bestanden (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // fileSelected fires only when a file is accepted, so cancelling writes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, &WorksheetDialog::writePdf);
    dialog->open();
}

void WorksheetDialog::writePdf(const QString &path)
{
    QString error;
    // On failure the status line goes back to the child's note, so no earlier save message remains
    // next to the warning.
    if (!writeWorksheetPdf(path, content(), options(), &error)) {
        m_status->setText(m_childNote);
        m_status->setToolTip(m_childNote);
        warn(error);
        return;
    }
    m_status->setText(QStringLiteral("Het werkblad is bewaard: %1").arg(QDir::toNativeSeparators(path)));
    m_status->setToolTip(m_status->text());
}

void WorksheetDialog::warn(const QString &message)
{
    // The box opens without blocking, is deleted when closed, and shows the message as plain text
    // so characters in a path or error are not read as markup.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("worksheetWarning"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace tobbelwerk
