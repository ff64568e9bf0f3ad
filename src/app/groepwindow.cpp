/*
 * The teacher's window of the class: a non-modal dialog with a Kinderen tab to edit the class list
 * and its folder, and an Overzicht tab of every child's unit states for writing or hearing. reload
 * reads the whole class on a stoppable background run into m_overview. fillChildren and
 * fillOverview then rebuild both tables from it. Each change goes through the session's folder and
 * then changed(), which reloads and emits classChanged when no reason came back. Questions and
 * file choices go through the std::function members set in the constructor. The working methods
 * (addChild, copyClassTo and the like) return a Dutch reason, which is empty on success.
 */
#include "groepwindow.h"

#include "groep/classsession.h"
#include "groep/csvimport.h"
#include "groep/groepexport.h"
#include "groep/limits.h"
#include "groep/signs.h"
#include "klanken/klanken.h"
#include "platform/background.h"
#include "platform/plaintext.h"
#include "platform/settings.h"
#include "themes/pictures.h"
#include "platform/pdffile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Used as the window title, its accessible name and the title of every message.
const QString kTitle = QStringLiteral("Groep en voortgang");
constexpr int kSignIconSide = 40;  // pixels, in the class list

// Returns an empty icon when the word is no known sign, or when its picture cannot be found.
QIcon signIcon(const QString &sign, qreal ratio)
{
    const std::optional<groep::Sign> found = groep::signForWord(sign);
    const std::optional<PictureId> id = found ? pictureNamed(found->pictureName) : std::optional<PictureId>();
    if (!id)
        return {};
    const QPixmap full = picture(*id, ratio);
    // Scaled to 40 x 40 logical pixels times the screen ratio, then marked with that ratio. At
    // ratio 2 the pixmap is 80 x 80 but shows as 40 x 40, sharp.
    QPixmap fitted =
        full.scaled(QSize(kSignIconSide, kSignIconSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    return QIcon(fitted);
}

// A table item that shows outside text as it is: an item's text is never
// read as markup.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable, so the cell can be selected but never typed over.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString isoDate(QDate day)
{
    // Year, month, day with leading zeros; used in file names, so they sort by date.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The bounds of a class copied to another folder: a class of 40 children
// with a few hundred removed, each with the files of 100 computers.
constexpr int kMaxCopiedFiles = 100'000;
constexpr int kMaxCopyDepth = 2;  // kinderen/<kind>/<file>

// Copies the plain files below `from` to `to` (made), following no link
// and leaving out whatever is not a plain file or folder; false with the
// reason when something could not be copied.
bool copyTree(const QString &from, const QString &to, int depth, int *files, QString *reason)
{
    // mkpath makes `to` and any missing parents; an existing folder also counts as success.
    if (!QDir().mkpath(to)) {
        *reason = QStringLiteral("De map %1 kon niet worden gemaakt.").arg(QDir::toNativeSeparators(to));
        return false;
    }
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A link is skipped, whether it points to a file or a folder.
        if (entry.isSymLink())
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            // copyClassTo starts at depth 1 with kinderen. A child's folder is entered at depth 2,
            // and a folder found there is left out with no error.
            if (depth < kMaxCopyDepth && !copyTree(entry.filePath(), target, depth + 1, files, reason))
                return false;
        } else if (entry.isFile()) {
            // `files` is shared by every call, so the 100,000 counts files across both trees. One
            // file over kMaxResultsFileBytes also stops the whole copy.
            if (++*files > kMaxCopiedFiles || entry.size() > groep::kMaxResultsFileBytes) {
                *reason = QStringLiteral("De groep is te groot om te kopi\u00ebren.");
                return false;
            }
            // QFile::copy does not overwrite an existing file; here the targets are new, inside
            // the staging folder.
            if (!QFile::copy(entry.filePath(), target)) {
                *reason = QStringLiteral("Het bestand %1 kon niet worden gekopieerd.")
                              .arg(QDir::toNativeSeparators(entry.filePath()));
                return false;
            }
        }
    }
    return true;
}

// A name as typed, as it is kept: NFC, trimmed.
QString keptName(const QString &name)
{
    // Composed first, then cleaned, so a name typed in decomposed form is kept and compared like
    // the composed one.
    return groep::cleanName(name.normalized(QString::NormalizationForm_C));
}

// Why a name would not show as the teacher typed it, as a sentence; empty
// when it is fine.
QString shownNameReason(const QString &name)
{
    // Raises the first letter so the reason reads as a sentence; an empty reason stays empty.
    QString reason = groep::unsafeNameReason(name);
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return reason;
}

// Enter in a table opens the selected row, as a double click does.
class RowOpener : public QObject
{
public:
    // Parented to the table, so it is deleted with the table.
    RowOpener(QTableWidget *table, std::function<void()> open) : QObject(table), m_open(std::move(open))
    {
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_open();
                // Consumed, so the key does not also reach the dialog and press its default
                // button.
                return true;
            }
        }
        // Every other event goes on as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

}  // namespace

GroepWindow::GroepWindow(groep::ClassSession &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("groepVenster"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    // Not modal, so the rest of the program can be used while it is open.
    setModal(false);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("groepTabs"));
    m_tabs->addTab(createChildrenTab(), QStringLiteral("&Kinderen"));
    m_tabs->addTab(createOverviewTab(), QStringLiteral("Over&zicht"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Sluiten"));
    // Sluiten rejects, which hides the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // Room for a name and all 26 letters without scrolling sideways, where
    // the screen has it.
    resize(920, 600);
    fitToScreen();

    // Messages hold names from outside: always plain text.
    askTeacher = [this](const QString &question, const QString &yes) {
        // True only when the first answer, `yes`, is chosen.
        return askPlain(this, kTitle, question, {yes, QStringLiteral("Annuleren")}, 1, 1) == 0;
    };
    askChoice = [this](const QString &question, const QStringList &answers) {
        // Every caller in this window lists Annuleren last; that last index is what is passed to
        // askPlain.
        const int last = int(answers.size()) - 1;
        return askPlain(this, kTitle, question, answers, last, last);
    };
    tellTeacher = [this](const QString &message) { tellPlain(this, kTitle, message); };
    informTeacher = [this](const QString &message) {
        // The box is deleted when this returns.
        const std::unique_ptr<QMessageBox> box = plainMessageBox(this, QMessageBox::Information, kTitle, message);
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->exec();
    };
    chooseSaveFile = [this](const QString &title, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(this, title, suggested, filter);
    };
    chooseOpenFile = [this](const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    chooseDirectory = [this](const QString &title, const QString &folder) {
        return QFileDialog::getExistingDirectory(this, title, folder);
    };
    // Proposes the day six months back. The date is found by the object name "wisVoor", which
    // makeEraseDialog sets; the two must match.
    chooseEraseDay = [this]() -> std::optional<QDate> {
        const std::unique_ptr<QDialog> dialog = makeEraseDialog(QDate::currentDate().addMonths(-6));
        if (dialog->exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog->findChild<QDateEdit *>(QStringLiteral("wisVoor"))->date();
    };
}

void GroepWindow::fitToScreen()
{
    const QScreen *shown = screen();
    // Without a screen, nothing is changed.
    if (!shown)
        return;
    // The frame's own edges and title bar are outside the widget.
    const QSize frame = frameGeometry().size() - geometry().size();
    // expandedTo keeps a negative difference from making the room larger than the screen.
    const QSize room = shown->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
    // Set as the maximum, so the window never grows past the screen.
    setMaximumSize(room);
    resize(size().boundedTo(room));
    const QRect available = shown->availableGeometry();
    // Moved only when it is shown and sticks out of the available area.
    if (isVisible() && !available.contains(frameGeometry()))
        move(available.topLeft());
}

void GroepWindow::showEvent(QShowEvent *event)
{
    // Before the base class shows it, so it is sized for the screen it is about to appear on.
    fitToScreen();
    QDialog::showEvent(event);
}

GroepWindow::~GroepWindow() = default;

QWidget *GroepWindow::createChildrenTab()
{
    auto *page = new QWidget;
    // Three columns: the picture's word with its icon, the name, and the pupil number.
    m_children = new QTableWidget(0, 3, page);
    m_children->setObjectName(QStringLiteral("kinderen"));
    m_children->setAccessibleName(QStringLiteral("Kinderen van de groep"));
    m_children->setHorizontalHeaderLabels(
        {QStringLiteral("Plaatje"), QStringLiteral("Naam"), QStringLiteral("Leerlingnummer")});
    m_children->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_children->setSelectionMode(QAbstractItemView::SingleSelection);
    m_children->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_children->setIconSize(QSize(kSignIconSide, kSignIconSide));
    m_children->verticalHeader()->setVisible(false);
    // Row height is the 40-pixel icon plus 6, so the icons never touch.
    m_children->verticalHeader()->setDefaultSectionSize(kSignIconSide + 6);
    m_children->horizontalHeader()->setStretchLastSection(true);
    m_children->setColumnWidth(0, 120);
    m_children->setColumnWidth(1, 220);
    // Tab leaves the table for the buttons instead of moving from cell to cell.
    m_children->setTabKeyNavigation(false);
    // Double click and Enter both edit the child of the selected row.
    connect(m_children, &QTableWidget::cellDoubleClicked, this, [this] { editChild(selectedChildId(m_children)); });
    new RowOpener(m_children, [this] { editChild(selectedChildId(m_children)); });

    auto button = [page](const QString &text, const char *name) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QLatin1StringView(name));
        // Off, so a focused button does not become the default button that Enter presses.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *add = button(QStringLiteral("&Toevoegen\u2026"), "kindToevoegen");
    QPushButton *change = button(QStringLiteral("&Wijzigen\u2026"), "kindWijzigen");
    change->setToolTip(QStringLiteral("Naam, plaatje of leerlingnummer van het gekozen kind"));
    m_removeButton = button(QStringLiteral("Kind &verwijderen\u2026"), "kindVerwijderen");
    QPushButton *import = button(QStringLiteral("&Importeren\u2026"), "importeren");
    import->setToolTip(QStringLiteral("Kinderen uit een CSV-bestand: naam;plaatje;nummer"));
    QPushButton *erase = button(QStringLiteral("&Oude resultaten wissen\u2026"), "oudeResultatenWissen");
    QPushButton *folder = button(QStringLiteral("&Map van de groep\u2026"), "mapVanDeGroep");
    QPushButton *save = button(QStringLiteral("&Resultaten bewaren\u2026"), "resultatenBewaren");
    save->setToolTip(QStringLiteral("Alle resultaten als CSV-bestand voor een rekenblad"));
    connect(add, &QPushButton::clicked, this, [this] { editChild(QString()); });
    connect(change, &QPushButton::clicked, this, [this] { editChild(selectedChildId(m_children)); });
    connect(m_removeButton, &QPushButton::clicked, this, &GroepWindow::askRemove);
    connect(import, &QPushButton::clicked, this, &GroepWindow::askImport);
    connect(erase, &QPushButton::clicked, this, &GroepWindow::askErase);
    connect(folder, &QPushButton::clicked, this, &GroepWindow::askFolder);
    connect(save, &QPushButton::clicked, this, &GroepWindow::askSaveResults);

    auto *buttons = new QVBoxLayout;
    // Changes to the list first, then the folder's own actions after a gap.
    for (QPushButton *b : {add, change, m_removeButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton *b : {import, save, erase, folder})
        buttons->addWidget(b);
    buttons->addStretch();

    m_folder = new QLabel(page);
    m_folder->setObjectName(QStringLiteral("groepMap"));
    // Plain text: the path comes from outside.
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setWordWrap(true);
    // Selectable, so the teacher can copy the path.
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_queue = new QLabel(page);
    m_queue->setObjectName(QStringLiteral("wachtrij"));
    m_queue->setTextFormat(Qt::PlainText);
    // However many problems the folder has, the list scrolls: the window
    // never grows past the screen.
    m_problems = new QListWidget(page);
    m_problems->setObjectName(QStringLiteral("problemen"));
    m_problems->setAccessibleName(QStringLiteral("Problemen in de map van de groep"));
    m_problems->setWordWrap(true);
    m_problems->setSelectionMode(QAbstractItemView::NoSelection);
    // About five lines high; more problems scroll.
    m_problems->setMaximumHeight(m_problems->fontMetrics().lineSpacing() * 5 + 8);

    auto *top = new QHBoxLayout;
    top->addWidget(m_children, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(m_folder);
    layout->addWidget(m_queue);
    layout->addWidget(m_problems);
    // Tab goes from the table down the buttons in the order they are shown.
    QWidget::setTabOrder(m_children, add);
    QWidget::setTabOrder(add, change);
    QWidget::setTabOrder(change, m_removeButton);
    QWidget::setTabOrder(m_removeButton, import);
    QWidget::setTabOrder(import, save);
    QWidget::setTabOrder(save, erase);
    QWidget::setTabOrder(erase, folder);
    return page;
}

QWidget *GroepWindow::createOverviewTab()
{
    auto *page = new QWidget;
    auto *rule = new QLabel(groep::masteryRuleText(), page);
    rule->setObjectName(QStringLiteral("regel"));
    rule->setWordWrap(true);
    rule->setTextFormat(Qt::PlainText);
    // Writing or hearing: one table, the teacher switches what it shows.
    m_overviewView = new QComboBox(page);
    m_overviewView->setObjectName(QStringLiteral("overzichtWeergave"));
    // Each item carries its view as an int; overviewView() reads it back.
    m_overviewView->addItem(viewName(groep::UnitView::Writing), int(groep::UnitView::Writing));
    m_overviewView->addItem(viewName(groep::UnitView::Hearing), int(groep::UnitView::Hearing));
    auto *viewLabel = new QLabel(QStringLiteral("&Laat zien:"), page);
    viewLabel->setBuddy(m_overviewView);
    m_viewText = new QLabel(viewText(groep::UnitView::Writing), page);
    m_viewText->setObjectName(QStringLiteral("weergaveUitleg"));
    m_viewText->setWordWrap(true);
    m_viewText->setTextFormat(Qt::PlainText);
    // Switching the view changes the explanation and rebuilds every cell.
    connect(m_overviewView, &QComboBox::currentIndexChanged, this, [this] {
        m_viewText->setText(viewText(overviewView()));
        fillOverview();
    });
    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(viewLabel);
    viewRow->addWidget(m_overviewView);
    viewRow->addWidget(m_viewText, 1);

    auto *legend = new QHBoxLayout;
    for (groep::UnitState state :
         {groep::UnitState::NotPractised, groep::UnitState::Practising, groep::UnitState::Mastered}) {
        auto *swatch = new QLabel(stateMark(state), page);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setFixedSize(22, 22);
        // Needed for the Window colour of the palette to paint the label's background.
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, stateColour(state));
        palette.setColor(QPalette::WindowText, Qt::black);
        swatch->setPalette(palette);
        // A screen reader hears the state's name instead of the mark.
        swatch->setAccessibleName(stateName(state));
        legend->addWidget(swatch);
        auto *text = new QLabel(stateName(state), page);
        legend->addWidget(text);
        legend->addSpacing(16);
    }
    legend->addStretch();

    // The columns are the class's units, set by fillOverview().
    m_overviewTable = new QTableWidget(0, 0, page);
    m_overviewTable->setObjectName(QStringLiteral("overzicht"));
    m_overviewTable->setAccessibleName(QStringLiteral("Overzicht van de klanken per kind"));
    // Fixed 30-pixel columns, so a class with many units keeps one narrow grid.
    m_overviewTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_overviewTable->horizontalHeader()->setDefaultSectionSize(30);
    m_overviewTable->horizontalHeader()->setMinimumSectionSize(22);
    m_overviewTable->verticalHeader()->setDefaultSectionSize(24);
    m_overviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_overviewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_overviewTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_overviewTable->setTabKeyNavigation(false);
    // The chosen row is tinted, never painted over: its colours stay readable.
    QPalette tint = m_overviewTable->palette();
    // A translucent blue, so a selected cell's state colour still shows through.
    tint.setColor(QPalette::Highlight, QColor(30, 80, 200, 60));
    tint.setColor(QPalette::HighlightedText, Qt::black);
    m_overviewTable->setPalette(tint);
    // Double click, Enter and "Bekijk kind" all open the page of the selected row's child.
    connect(m_overviewTable, &QTableWidget::cellDoubleClicked, this,
            [this] { showChildPage(selectedChildId(m_overviewTable)); });
    new RowOpener(m_overviewTable, [this] { showChildPage(selectedChildId(m_overviewTable)); });

    auto *open = new QPushButton(QStringLiteral("&Bekijk kind\u2026"), page);
    open->setObjectName(QStringLiteral("bekijkKind"));
    auto *print = new QPushButton(QStringLiteral("&Afdrukken\u2026"), page);
    print->setObjectName(QStringLiteral("overzichtAfdrukken"));
    auto *pdf = new QPushButton(QStringLiteral("Opslaan als &PDF\u2026"), page);
    pdf->setObjectName(QStringLiteral("overzichtPdf"));
    auto *help = new QPushButton(QStringLiteral("Wie heeft &hulp nodig?\u2026"), page);
    help->setObjectName(QStringLiteral("wieHeeftHulpNodig"));
    for (QPushButton *b : {open, help, print, pdf})
        b->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, [this] { showChildPage(selectedChildId(m_overviewTable)); });
    connect(help, &QPushButton::clicked, this, &GroepWindow::showHelpPage);
    connect(print, &QPushButton::clicked, this, [this] {
        // The view is taken at the click, so the printout matches the table on show.
        const groep::UnitView view = overviewView();
        this->print([this, view](QPrinter &printer) { return paintOverview(printer, m_overview, view); },
                    QStringLiteral("Overzicht van de groep"));
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        savePdf(QStringLiteral("overzicht-groep.pdf"),
                [this](const QString &path, QString *error) { return writeOverviewPdf(path, error); });
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(rule);
    layout->addLayout(viewRow);
    layout->addLayout(legend);
    layout->addWidget(m_overviewTable, 1);
    layout->addLayout(buttons);
    return page;
}

bool GroepWindow::reload()
{
    const groep::ClassFolder folder = m_session.folder();
    // The class's units as chosen under Bekende klanken on this computer.
    QStringList known = knownSoundUnits().value_or(klanken::allUnits());
    known.removeIf([](const QString &unit) { return !klanken::isUnit(unit); });
    std::optional<ClassOverview> read;
    // A copy of betweenChildren; the reading run calls the copy, with its stop flag.
    const auto step = betweenChildren;
    // The class is read away from the window, and the teacher can stop it. A stopped or failed
    // read returns false and leaves m_overview and the tables as they were.
    const bool done = runStoppable(this, QStringLiteral("De groep wordt gelezen\u2026"),
                                   [&folder, &known, &read, &step](const std::atomic<bool> &stop) {
                                       read = readOverview(folder, known, stop, [&stop, &step] {
                                           if (step)
                                               step(stop);
                                       });
                                   });
    if (!done || !read)
        return false;
    m_overview = std::move(*read);
    fillChildren();
    fillOverview();
    // The folder as an absolute path, with the system's separators.
    m_folder->setText(QStringLiteral("Map van de groep: %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(folder.path()).absoluteFilePath())));
    // The session is asked for waiting records only when it has a class or a recorder; otherwise
    // the count is 0.
    const int waiting = m_session.hasClass() || m_session.hasRecorder() ? m_session.waitingRecords() : 0;
    m_queue->setText(waiting == 0 ? QStringLiteral("Er wachten geen resultaten op de map van de groep.")
                     : waiting == 1
                         ? QStringLiteral("Er wacht 1 resultaat op de map van de groep; het wordt bewaard zodra de map "
                                          "er weer is.")
                         : QStringLiteral("Er wachten %1 resultaten op de map van de groep; ze worden bewaard zodra de "
                                          "map er weer is.")
                               .arg(waiting));
    // Why records wait, when the folder refused them (no permission, not a
    // plain file): the teacher is told, not only the queue counted.
    QStringList problems = m_overview.problems;
    // The recorder's last problem goes first, but only while records are waiting.
    if (waiting > 0 && m_session.hasRecorder()) {
        if (const QString why = m_session.recorder().lastProblem(); !why.isEmpty())
            problems.prepend(why);
    }
    m_problems->clear();
    for (const QString &problem : std::as_const(problems)) {
        auto *item = new QListWidgetItem(problem, m_problems);
        // The tooltip holds the full text, in case the list cuts it off.
        item->setToolTip(plainToolTip(problem));
    }
    // The list is hidden when the folder has no problems.
    m_problems->setVisible(!problems.isEmpty());
    return true;
}

void GroepWindow::fillChildren()
{
    // The selected child is remembered by id and selected again after the rows are rebuilt, so the
    // selection follows the child when the order changes.
    const QString selected = selectedChildId(m_children);
    const QList<groep::Child> &children = m_overview.list.children();
    m_children->setRowCount(int(children.size()));
    for (int row = 0; row < children.size(); ++row) {
        const groep::Child &child = children.at(row);
        QTableWidgetItem *sign = textItem(child.sign);
        sign->setIcon(signIcon(child.sign, devicePixelRatioF()));
        // The child's id is kept in the first column.
        sign->setData(Qt::UserRole, child.id);
        m_children->setItem(row, 0, sign);
        m_children->setItem(row, 1, textItem(child.name));
        m_children->setItem(row, 2, textItem(child.number));
        if (child.id == selected)
            m_children->selectRow(row);
    }
}

void GroepWindow::fillOverview()
{
    const QList<groep::Child> &children = m_overview.list.children();
    m_overviewTable->setRowCount(int(children.size()));
    const QStringList &units = m_overview.units;
    const groep::UnitView view = overviewView();
    const QString where = view == groep::UnitView::Writing ? QStringLiteral("schrijven") : QStringLiteral("horen");
    // Columns are set from the overview's units on every fill, so a reload can add or drop units.
    m_overviewTable->setColumnCount(int(units.size()));
    m_overviewTable->setHorizontalHeaderLabels(units);
    QStringList names;
    for (int row = 0; row < children.size(); ++row) {
        const groep::Child &child = children.at(row);
        names << child.name;
        const groep::ChildProgress progress = m_overview.progress.value(child.id);
        for (int column = 0; column < units.size(); ++column) {
            const groep::UnitState state = progress.state(view, units.at(column));
            QTableWidgetItem *cell = textItem(stateMark(state));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(stateColour(state));
            cell->setForeground(Qt::black);
            // Every cell carries the child's id, so any selected cell gives the child.
            cell->setData(Qt::UserRole, child.id);
            cell->setData(
                Qt::AccessibleTextRole,
                QStringLiteral("%1, klank %2 bij %3: %4").arg(child.name, units.at(column), where, stateName(state)));
            m_overviewTable->setItem(row, column, cell);
        }
    }
    // Header texts are plain: a header never reads markup.
    m_overviewTable->setVerticalHeaderLabels(names);
}

QString GroepWindow::selectedChildId(const QTableWidget *table) const
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    if (items.isEmpty())
        return {};
    // The first selected item's id; empty when nothing is selected or the item holds no id.
    return items.first()->data(Qt::UserRole).toString();
}

QStringList GroepWindow::childPage(const QString &childId) const
{
    const groep::Child *child = m_overview.list.find(childId);
    // An unknown id gives no lines.
    if (!child)
        return {};
    return childPageLines(*child, m_overview);
}

QStringList GroepWindow::helpPage() const
{
    return helpLines(m_overview, overviewView());
}

groep::UnitView GroepWindow::overviewView() const
{
    // Before the combo box exists, the view is Writing.
    return m_overviewView && m_overviewView->currentData().toInt() == int(groep::UnitView::Hearing)
               ? groep::UnitView::Hearing
               : groep::UnitView::Writing;
}

void GroepWindow::setOverviewView(groep::UnitView view)
{
    // Through the combo box, so its change signal refills the table; choosing the view already
    // shown changes nothing.
    m_overviewView->setCurrentIndex(m_overviewView->findData(int(view)));
}

void GroepWindow::changed(const QString &reason)
{
    // Always reloads, even after a failed write, so the tables show the folder as it is. Only a
    // change without a reason tells the rest of the program.
    reload();
    if (reason.isEmpty())
        emit classChanged();
}

QString GroepWindow::addChild(const QString &name, const QString &sign, const QString &number)
{
    // The name is checked in the form it will be kept.
    const QString kept = keptName(name);
    if (const QString reason = shownNameReason(kept); !reason.isEmpty())
        return reason;
    groep::ClassFolder folder = m_session.folder();
    // The list is read again from the folder, not taken from m_overview, so the rules check the
    // class as it is now.
    groep::ClassList list = folder.readClass().list;
    groep::Child child{groep::newChildId(), kept, sign, number};
    // A refusal from the list's rules is returned, and nothing is written.
    if (QString reason = list.add(child); !reason.isEmpty())
        return reason;
    // The class as kept is the one the rules just made (trimmed, a sign
    // proposed): the last child of the list.
    child = list.children().last();
    // Only the new child is written.
    const QString reason = folder.addChildren({child});
    changed(reason);
    return reason;
}

QString GroepWindow::changeChild(const QString &id, const QString &name, const QString &sign, const QString &number)
{
    groep::ClassFolder folder = m_session.folder();
    groep::ClassList list = folder.readClass().list;
    const groep::Child *before = list.find(id);
    if (!before)
        return QStringLiteral("Dit kind staat niet (meer) in de groep.");
    const QString kept = keptName(name);
    if (const QString reason = shownNameReason(kept); !reason.isEmpty())
        return reason;
    // Copied before the list is changed; writeChange gets the child before and after.
    const groep::Child was = *before;
    // All three changes are made to the list, in this order, before the loop. The first refusal is
    // returned and nothing is written.
    for (const QString &reason : {list.rename(id, kept), list.setSign(id, sign), list.setNumber(id, number)}) {
        if (!reason.isEmpty())
            return reason;
    }
    const QString reason = folder.writeChange(was, *list.find(id));
    changed(reason);
    return reason;
}

QString GroepWindow::removeChild(const QString &id)
{
    const QString reason = m_session.folder().removeChild(id);
    changed(reason);
    return reason;
}

QString GroepWindow::importFile(const QString &path, QString *summary)
{
    QFile file(path);
    // Something that is no plain file, or cannot be opened, gets the file name in its message.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(QFileInfo(path).fileName());
    // At most one byte past the limit is read, so a file over the limit arrives longer than the
    // limit instead of cut exactly at it.
    const QByteArray bytes = file.read(groep::kMaxImportBytes + 1);
    groep::ClassFolder folder = m_session.folder();
    const groep::ClassList list = folder.readClass().list;
    // Read against the current list, which the import is compared with.
    const Checked<groep::ClassImport> children = groep::readClassCsv(bytes, list);
    if (!children)
        return QStringLiteral("%1: %2 Er is niets veranderd.").arg(QFileInfo(path).fileName(), children.reason());
    if (summary)
        *summary = groep::importSummary(children.value());
    // When nobody is new, nothing is written and nothing reloaded, but the summary is still given.
    if (children.value().added.isEmpty())
        return {};
    const QString reason = folder.addChildren(children.value().added);
    changed(reason);
    return reason;
}

int GroepWindow::resultsBefore(QDate day)
{
    const groep::ClassFolder folder = m_session.folder();
    const groep::ClassRead read = folder.readClass();
    // Reads every record of the class, to count them.
    const groep::RecordsRead records = folder.readRecords(read.list);
    // Strictly before `day`: records made on that day itself are kept.
    return int(std::count_if(records.records.begin(), records.records.end(),
                             [day](const groep::CheckRecord &r) { return r.when.date() < day; }));
}

QString GroepWindow::describeFolder(const QString &path, int *children, bool *reachable)
{
    const QFileInfo info(path);
    const bool canRead = info.isDir() && QDir(path).isReadable();
    // Out-parameters may be null. `children` stays -1 unless a class was found and read.
    if (reachable)
        *reachable = canRead;
    if (children)
        *children = -1;
    if (!canRead)
        return QStringLiteral("De map %1 is niet te bereiken.").arg(QDir::toNativeSeparators(path));
    if (!groep::ClassFolder::hasClass(path)) {
        // Any entry at all, hidden ones too, makes the folder count as not empty.
        const bool empty = QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        return empty ? QStringLiteral("Deze map is leeg.") : QStringLiteral("In deze map staat geen groep.");
    }
    // The other folder is opened with this computer's name from the session.
    const groep::ClassFolder other(path, m_session.folder().computer());
    const int count = other.readClass().list.size();
    if (children)
        *children = count;
    // A class with no readable child still gives 0, not -1, so askFolder treats the folder as a
    // class.
    if (count == 0)
        return QStringLiteral("In deze map staat een groep, maar geen kind is te lezen.");
    return count == 1 ? QStringLiteral("In deze map staat een groep van 1 kind.")
                      : QStringLiteral("In deze map staat een groep van %1 kinderen.").arg(count);
}

QString GroepWindow::copyClassTo(const QString &target)
{
    if (!QFileInfo(target).isDir())
        return QStringLiteral("De map %1 is niet te bereiken.").arg(QDir::toNativeSeparators(target));
    // Never copies over a class that is already there.
    if (groep::ClassFolder::hasClass(target))
        return QStringLiteral("In de map %1 staat al een groep; er is niets gekopieerd.")
            .arg(QDir::toNativeSeparators(target));
    const QString source = m_session.folderPath();
    if (!groep::ClassFolder::hasClass(source))
        return QStringLiteral("De map van de groep is niet te bereiken; er is niets gekopieerd.");
    // Copied first into a folder of its own beside the class, then moved in
    // place: a copy cut short leaves nothing that looks like a class.
    QTemporaryDir stage(QDir(target).filePath(QStringLiteral(".tobbelwerk-kopie-XXXXXX")));
    // The staging folder is removed when this returns, along with anything not moved out of it.
    if (!stage.isValid())
        return QStringLiteral("In de map %1 kan niet worden geschreven.").arg(QDir::toNativeSeparators(target));
    // Only these two trees are copied; anything else in the class's folder stays behind.
    const QStringList trees = {QStringLiteral("kinderen"), QStringLiteral("verwijderd")};
    int files = 0;
    QString reason;
    QStringList copied;
    for (const QString &tree : trees) {
        const QFileInfo from(QDir(source).filePath(tree));
        // A tree that is missing or is a link is skipped, not an error.
        if (from.isSymLink() || !from.isDir())
            continue;
        // Started at depth 1, so copyTree goes down one more level.
        if (!copyTree(from.filePath(), stage.filePath(tree), 1, &files, &reason))
            return reason + QStringLiteral(" Er is niets gekopieerd.");
        copied << tree;
    }
    QStringList moved;
    for (const QString &tree : copied) {
        const QString place = QDir(target).filePath(tree);
        // rmdir only removes an empty folder, so a folder with content stays and the rename below
        // fails.
        QDir().rmdir(place);  // an empty folder of that name would be in the way
        // A rename inside the same folder, not a second copy.
        if (!QDir().rename(stage.filePath(tree), place)) {
            // The trees already moved go back into the staging folder, which is then removed, so
            // the target is left as it was.
            for (const QString &back : moved)
                QDir().rename(QDir(target).filePath(back), stage.filePath(back));
            return QStringLiteral("In de map %1 kan niet worden geschreven; er is niets gekopieerd.")
                .arg(QDir::toNativeSeparators(target));
        }
        moved << tree;
    }
    // On success the program switches to the copy.
    return chooseFolder(target);
}

QString GroepWindow::saveResults(const QString &path, QString *done)
{
    // The session's folder and the path go to groep::writeExportFile; any error text is returned
    // unchanged.
    const groep::ExportWritten written = groep::writeExportFile(m_session.folder(), path);
    if (!written.error.isEmpty())
        return written.error;
    if (done)
        *done = groep::exportDoneText(written, path);
    return {};
}

QString GroepWindow::suggestedResultsPath(QDate day) const
{
    const QString folderName = QFileInfo(QDir::cleanPath(m_session.folderPath())).fileName();
    // In the home folder, for example resultaten-<folder name>-<yyyy-MM-dd>.csv, with the folder
    // name made safe for a file name.
    return QDir(QDir::homePath())
        .filePath(QStringLiteral("resultaten-%1-%2.csv").arg(safeFileNamePart(folderName), isoDate(day)));
}

QString GroepWindow::childPdfName(const QString &name, QDate day)
{
    return QStringLiteral("%1-%2.pdf").arg(safeFileNamePart(name), isoDate(day));
}

QString GroepWindow::eraseBefore(QDate day, int *removed)
{
    // Reloads without classChanged; only the results change, not the children.
    const QString reason = m_session.folder().eraseResultsBefore(day, removed);
    reload();
    return reason;
}

QString GroepWindow::chooseFolder(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return QStringLiteral("De map %1 bestaat niet.").arg(QDir::toNativeSeparators(path));
    // The folder is kept cleaned. When the setting cannot be written, nothing else happens.
    if (!writeSetting(QStringLiteral("groep/map"), QDir::cleanPath(path)))
        return settingNotKeptMessage();
    // Emitted before reload, which reads the folder through the session, and before classChanged.
    emit folderChanged();
    reload();
    emit classChanged();
    return {};
}

bool GroepWindow::writeOverviewPdf(const QString &path, QString *error)
{
    // The view is taken now, not when the PDF is painted.
    return writePdfFile(
        path, QStringLiteral("Overzicht van de groep"),
        [this, view = overviewView()](QPagedPaintDevice &device) { return paintOverview(device, m_overview, view); },
        QStringLiteral("Het overzicht kan niet worden getekend."), error);
}

bool GroepWindow::writeChildPdf(const QString &childId, const QString &path, QString *error)
{
    const groep::Child *child = m_overview.list.find(childId);
    if (!child) {
        if (error)
            *error = QStringLiteral("Dit kind staat niet (meer) in de groep.");
        return false;
    }
    // The lambda holds its own copy of the child, not a pointer into m_overview's list.
    const groep::Child copy = *child;
    return writePdfFile(
        path, copy.name, [this, copy](QPagedPaintDevice &device) { return paintChildPage(device, copy, m_overview); },
        QStringLiteral("De bladzijde kan niet worden getekend."), error);
}

// --- the dialogs ---------------------------------------------------------

void GroepWindow::editChild(const QString &id)
{
    // An empty id adds a child; an id no longer in the list does nothing.
    const groep::Child *existing = id.isEmpty() ? nullptr : m_overview.list.find(id);
    if (!id.isEmpty() && !existing)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(existing ? QStringLiteral("Kind wijzigen") : QStringLiteral("Kind toevoegen"));
    auto *name = new QLineEdit(existing ? existing->name : QString(), &dialog);
    name->setObjectName(QStringLiteral("naam"));
    // Up to ten characters past kMaxNameLength can be typed; the length itself is left to addChild
    // and changeChild to judge.
    name->setMaxLength(groep::kMaxNameLength + 10);
    auto *sign = new QComboBox(&dialog);
    sign->setObjectName(QStringLiteral("plaatje"));
    sign->setIconSize(QSize(kSignIconSide, kSignIconSide));
    // The signs of every other child; this child's own sign is not counted as taken.
    const QStringList taken = m_overview.list.takenSigns(id);
    // A different picture for each child: the first free one is proposed.
    const QString current = existing
                                ? existing->sign
                                : groep::proposeSign(taken).value_or(QString::fromLatin1(groep::signs().first().word));
    for (const groep::Sign &entry : groep::signs()) {
        const QString word = QString::fromLatin1(entry.word);
        QString text = word;
        // A sign already in use stays selectable but says whose it is.
        for (const groep::Child &other : m_overview.list.children()) {
            if (other.sign == word && other.id != id)
                text = QStringLiteral("%1 (al van %2)").arg(word, other.name);
        }
        sign->addItem(signIcon(word, devicePixelRatioF()), text, word);
    }
    sign->setCurrentIndex(sign->findData(current));
    auto *number = new QLineEdit(existing ? existing->number : QString(), &dialog);
    number->setObjectName(QStringLiteral("nummer"));
    number->setMaxLength(groep::kMaxNumberLength);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Naam:"), name);
    form->addRow(QStringLiteral("&Plaatje:"), sign);
    form->addRow(QStringLiteral("&Leerlingnummer (mag leeg):"), number);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(existing ? QStringLiteral("Bewaren") : QStringLiteral("Toevoegen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog closes only on success. A reason is shown and the entries stay, so the teacher
    // can correct them.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString chosen = sign->currentData().toString();
        const QString reason = existing ? changeChild(id, name->text(), chosen, number->text())
                                        : addChild(name->text(), chosen, number->text());
        if (reason.isEmpty())
            dialog.accept();
        else
            tellTeacher(reason);
    });
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog.exec();
}

void GroepWindow::askRemove()
{
    const QString id = selectedChildId(m_children);
    const groep::Child *child = m_overview.list.find(id);
    if (!child)
        return;
    // The name is copied before the child is removed.
    const QString name = child->name;
    if (!askTeacher(QStringLiteral("Wil je %1 uit de groep verwijderen? Alle resultaten van %1 op alle computers "
                                   "worden dan gewist; dat kan niet ongedaan worden gemaakt.")
                        .arg(name),
                    QStringLiteral("Kind verwijderen")))
        return;
    if (const QString reason = removeChild(id); !reason.isEmpty())
        tellTeacher(reason);
}

void GroepWindow::askImport()
{
    const QString path = chooseOpenFile(QStringLiteral("Kinderen importeren"), QDir::homePath(),
                                        QStringLiteral("CSV-bestanden (*.csv *.txt)"));
    if (path.isEmpty())
        return;
    QString summary;
    // A refusal is told as a problem; otherwise the summary is shown, even when nobody was added.
    if (const QString reason = importFile(path, &summary); !reason.isEmpty()) {
        tellTeacher(reason);
        return;
    }
    informTeacher(summary);
}

void GroepWindow::askSaveResults()
{
    const QString path = chooseSaveFile(QStringLiteral("Resultaten bewaren"), suggestedResultsPath(),
                                        QStringLiteral("CSV-bestanden (*.csv)"));
    if (path.isEmpty())
        return;
    QString done;
    if (const QString reason = saveResults(path, &done); !reason.isEmpty())
        tellTeacher(reason);
    else
        informTeacher(done);
}

std::unique_ptr<QDialog> GroepWindow::makeEraseDialog(QDate proposed)
{
    // Returned as a unique_ptr with this window as parent; everything in it is parented to the
    // dialog.
    auto dialog = std::make_unique<QDialog>(this);
    dialog->setWindowTitle(QStringLiteral("Oude resultaten wissen"));
    auto *date = new QDateEdit(proposed, dialog.get());
    date->setObjectName(QStringLiteral("wisVoor"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("d-M-yyyy"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Wis alle resultaten van &v\u00f3\u00f3r:"), date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    QPushButton *erase = buttons->button(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    erase->setText(QStringLiteral("Wissen\u2026"));
    cancel->setText(QStringLiteral("Annuleren"));
    // Enter erases nothing: "Annuleren" is the default.
    erase->setAutoDefault(false);
    erase->setDefault(false);
    cancel->setAutoDefault(true);
    // Annuleren is the default button, so Enter cancels.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("De resultaten worden van alle computers gewist. Doe dit als er "
                                                "niemand speelt."),
                                 dialog.get()));
    layout->addLayout(form);
    layout->addWidget(buttons);
    return dialog;
}

void GroepWindow::askErase()
{
    const std::optional<QDate> day = chooseEraseDay();
    if (!day)
        return;
    const QString dayText = QLocale(QLocale::Dutch, QLocale::Netherlands).toString(*day, QStringLiteral("d MMMM yyyy"));
    // Counted before asking. When there is nothing to erase, nothing is asked and nothing erased.
    const int count = resultsBefore(*day);
    if (count == 0) {
        informTeacher(QStringLiteral("Er zijn geen resultaten van v\u00f3\u00f3r %1.").arg(dayText));
        return;
    }
    const QString question =
        (count == 1 ? QStringLiteral("Er wordt 1 resultaat van v\u00f3\u00f3r %1 gewist.").arg(dayText)
                    : QStringLiteral("Er worden %1 resultaten van v\u00f3\u00f3r %2 gewist.").arg(count).arg(dayText))
        + QStringLiteral(" Dat kan niet ongedaan worden gemaakt.");
    // The question repeats the count, so the teacher sees how many will go.
    if (!askTeacher(question, QStringLiteral("Wissen")))
        return;
    int removed = 0;
    if (const QString reason = eraseBefore(*day, &removed); !reason.isEmpty())
        tellTeacher(reason);
    else
        informTeacher(removed == 1 ? QStringLiteral("Er is 1 resultaat gewist.")
                                   : QStringLiteral("Er zijn %1 resultaten gewist.").arg(removed));
}

void GroepWindow::askFolder()
{
    const QString path = chooseDirectory(QStringLiteral("Map van de groep"), m_session.folderPath());
    if (path.isEmpty())
        return;
    // Compared after cleaning, so the same folder written with a trailing separator still counts
    // as the same.
    if (QDir::cleanPath(path) == QDir::cleanPath(m_session.folderPath())) {
        informTeacher(QStringLiteral("Dit is al de map van de groep."));
        return;
    }
    int children = -1;
    bool reachable = false;
    const QString what = describeFolder(path, &children, &reachable);
    // An unreachable folder is only reported.
    if (!reachable) {
        tellTeacher(what);
        return;
    }
    const QString cancel = QStringLiteral("Annuleren");
    QString reason;
    // A class is there (even one with no readable child), so it can only be used.
    if (children >= 0) {
        if (askChoice(what, {QStringLiteral("Die groep gebruiken"), cancel}) != 0)
            return;
        reason = chooseFolder(path);
    } else if (!m_overview.list.isEmpty()) {
        const int chosen = askChoice(what, {QStringLiteral("Huidige groep hierheen kopi\u00ebren"),
                                            QStringLiteral("Lege map gebruiken"), cancel});
        if (chosen == 0)
            reason = copyClassTo(path);
        else if (chosen == 1)
            reason = chooseFolder(path);
        else
            return;
    } else {
        if (askChoice(what, {QStringLiteral("Lege map gebruiken"), cancel}) != 0)
            return;
        reason = chooseFolder(path);
    }
    if (!reason.isEmpty())
        tellTeacher(reason);
    else if (QDir::cleanPath(m_session.folderPath()) != QDir::cleanPath(path))
        tellTeacher(QStringLiteral("De map is bewaard, maar deze keer is het programma gestart met een andere map "
                                   "(--groep-map); de nieuwe map geldt vanaf de volgende start."));
}

void GroepWindow::showChildPage(const QString &id)
{
    const groep::Child *child = m_overview.list.find(id);
    if (!child)
        return;
    // The id is copied, so the buttons find the child again on their own.
    const QString childId = child->id;
    const QStringList lines = childPage(childId);
    QDialog dialog(this);
    // The first line is her name.
    dialog.setWindowTitle(lines.first());
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("kindPagina"));
    // Plain text: her name and her words come from the folder.
    text->setPlainText(lines.join(QStringLiteral("\n\n")));
    auto *print = new QPushButton(QStringLiteral("&Afdrukken\u2026"), &dialog);
    auto *pdf = new QPushButton(QStringLiteral("Opslaan als &PDF\u2026"), &dialog);
    auto *close = new QPushButton(QStringLiteral("&Sluiten"), &dialog);
    // `lines` is captured by reference; it outlives the dialog, because exec() returns before this
    // method does.
    connect(print, &QPushButton::clicked, &dialog, [this, childId, &lines] {
        // Looked up again at the click, in case the class changed meanwhile.
        const groep::Child *shown = m_overview.list.find(childId);
        if (!shown)
            return;
        const groep::Child copy = *shown;
        this->print([this, copy](QPrinter &printer) { return paintChildPage(printer, copy, m_overview); },
                    lines.first());
    });
    connect(pdf, &QPushButton::clicked, &dialog, [this, childId] {
        const groep::Child *shown = m_overview.list.find(childId);
        // A child no longer in the list gives an empty name part in the suggested file name.
        savePdf(childPdfName(shown ? shown->name : QString(), QDate::currentDate()),
                [this, childId](const QString &path, QString *error) { return writeChildPdf(childId, path, error); });
    });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);
    dialog.resize(560, 420);
    dialog.exec();
}

void GroepWindow::showHelpPage()
{
    const groep::UnitView view = overviewView();
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Wie heeft hulp nodig? (%1)").arg(viewName(view).toLower()));
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("hulpPagina"));
    // Plain text: the children's names come from the folder.
    text->setPlainText(helpPage().join(QStringLiteral("\n\n")));
    auto *close = new QPushButton(QStringLiteral("&Sluiten"), &dialog);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);
    dialog.resize(560, 420);
    dialog.exec();
}

void GroepWindow::print(const std::function<bool(QPrinter &)> &paint, const QString &title)
{
    // Made once and kept, so the printer and settings chosen stay for the next print.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(title);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Afdrukken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A painting that cannot begin is reported; a cancelled print dialog is not.
    if (!paint(*m_printer))
        tellTeacher(QStringLiteral("Het kon niet worden afgedrukt."));
}

void GroepWindow::savePdf(const QString &suggestedName, const std::function<bool(const QString &, QString *)> &write)
{
    // The suggested file goes in the Documents folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = chooseSaveFile(QStringLiteral("Opslaan als PDF"), QDir(folder).filePath(suggestedName),
                                        QStringLiteral("PDF-bestanden (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    // The write function's error text is shown as it is.
    if (!write(path, &error))
        tellTeacher(error);
    else
        informTeacher(QStringLiteral("Opgeslagen als %1.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace tobbelwerk
