#include "groepwindow.h"

#include "groep/classsession.h"
#include "groep/csvimport.h"
#include "groep/limits.h"
#include "groep/signs.h"
#include "platform/plaintext.h"
#include "platform/settings.h"
#include "themes/pictures.h"
#include "worksheet/worksheetpainter.h"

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
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tobbelwerk {

namespace {

const QString kTitle = QStringLiteral("Groep en voortgang");
constexpr int kSignIconSide = 40;  // pixels, in the class list

QIcon signIcon(const QString &sign, qreal ratio)
{
    const std::optional<groep::Sign> found = groep::signForWord(sign);
    const std::optional<PictureId> id = found ? pictureNamed(found->pictureName) : std::optional<PictureId>();
    if (!id)
        return {};
    const QPixmap full = picture(*id, ratio);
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
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Enter in a table opens the selected row, as a double click does.
class RowOpener : public QObject
{
public:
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
                return true;
            }
        }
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
    setModal(false);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("groepTabs"));
    m_tabs->addTab(createChildrenTab(), QStringLiteral("&Kinderen"));
    m_tabs->addTab(createOverviewTab(), QStringLiteral("Over&zicht"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Sluiten"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // Room for a name and all 26 letters without scrolling sideways.
    resize(920, 600);

    // Messages hold names from outside: always plain text.
    askTeacher = [this](const QString &question, const QString &yes) {
        return askPlain(this, kTitle, question, {yes, QStringLiteral("Annuleren")}, 1, 1) == 0;
    };
    tellTeacher = [this](const QString &message) { tellPlain(this, kTitle, message); };
}

GroepWindow::~GroepWindow() = default;

QWidget *GroepWindow::createChildrenTab()
{
    auto *page = new QWidget;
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
    m_children->verticalHeader()->setDefaultSectionSize(kSignIconSide + 6);
    m_children->horizontalHeader()->setStretchLastSection(true);
    m_children->setColumnWidth(0, 120);
    m_children->setColumnWidth(1, 220);
    m_children->setTabKeyNavigation(false);
    connect(m_children, &QTableWidget::cellDoubleClicked, this, [this] { editChild(selectedChildId(m_children)); });
    new RowOpener(m_children, [this] { editChild(selectedChildId(m_children)); });

    auto button = [page](const QString &text, const char *name) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QLatin1StringView(name));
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
    connect(add, &QPushButton::clicked, this, [this] { editChild(QString()); });
    connect(change, &QPushButton::clicked, this, [this] { editChild(selectedChildId(m_children)); });
    connect(m_removeButton, &QPushButton::clicked, this, &GroepWindow::askRemove);
    connect(import, &QPushButton::clicked, this, &GroepWindow::askImport);
    connect(erase, &QPushButton::clicked, this, &GroepWindow::askErase);
    connect(folder, &QPushButton::clicked, this, &GroepWindow::askFolder);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {add, change, m_removeButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton *b : {import, erase, folder})
        buttons->addWidget(b);
    buttons->addStretch();

    m_folder = new QLabel(page);
    m_folder->setObjectName(QStringLiteral("groepMap"));
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setWordWrap(true);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_queue = new QLabel(page);
    m_queue->setObjectName(QStringLiteral("wachtrij"));
    m_queue->setTextFormat(Qt::PlainText);
    m_problems = new QLabel(page);
    m_problems->setObjectName(QStringLiteral("problemen"));
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_children, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(m_folder);
    layout->addWidget(m_queue);
    layout->addWidget(m_problems);
    QWidget::setTabOrder(m_children, add);
    QWidget::setTabOrder(add, change);
    QWidget::setTabOrder(change, m_removeButton);
    QWidget::setTabOrder(m_removeButton, import);
    QWidget::setTabOrder(import, erase);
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

    auto *legend = new QHBoxLayout;
    for (groep::LetterState state :
         {groep::LetterState::NotPractised, groep::LetterState::Practising, groep::LetterState::Mastered}) {
        auto *swatch = new QLabel(stateMark(state), page);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setFixedSize(22, 22);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, stateColour(state));
        palette.setColor(QPalette::WindowText, Qt::black);
        swatch->setPalette(palette);
        swatch->setAccessibleName(stateName(state));
        legend->addWidget(swatch);
        auto *text = new QLabel(stateName(state), page);
        legend->addWidget(text);
        legend->addSpacing(16);
    }
    legend->addStretch();

    m_overviewTable = new QTableWidget(0, 26, page);
    m_overviewTable->setObjectName(QStringLiteral("overzicht"));
    m_overviewTable->setAccessibleName(QStringLiteral("Overzicht van de letters per kind"));
    QStringList letters;
    for (int letter = 0; letter < 26; ++letter)
        letters << QString(QChar(u'a' + letter));
    m_overviewTable->setHorizontalHeaderLabels(letters);
    m_overviewTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_overviewTable->horizontalHeader()->setDefaultSectionSize(22);
    m_overviewTable->horizontalHeader()->setMinimumSectionSize(22);
    m_overviewTable->verticalHeader()->setDefaultSectionSize(24);
    m_overviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_overviewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_overviewTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_overviewTable->setTabKeyNavigation(false);
    // The chosen row is tinted, never painted over: its colours stay readable.
    QPalette tint = m_overviewTable->palette();
    tint.setColor(QPalette::Highlight, QColor(30, 80, 200, 60));
    tint.setColor(QPalette::HighlightedText, Qt::black);
    m_overviewTable->setPalette(tint);
    connect(m_overviewTable, &QTableWidget::cellDoubleClicked, this,
            [this] { showChildPage(selectedChildId(m_overviewTable)); });
    new RowOpener(m_overviewTable, [this] { showChildPage(selectedChildId(m_overviewTable)); });

    auto *open = new QPushButton(QStringLiteral("&Bekijk kind\u2026"), page);
    open->setObjectName(QStringLiteral("bekijkKind"));
    auto *print = new QPushButton(QStringLiteral("&Afdrukken\u2026"), page);
    print->setObjectName(QStringLiteral("overzichtAfdrukken"));
    auto *pdf = new QPushButton(QStringLiteral("Opslaan als &PDF\u2026"), page);
    pdf->setObjectName(QStringLiteral("overzichtPdf"));
    for (QPushButton *b : {open, print, pdf})
        b->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, [this] { showChildPage(selectedChildId(m_overviewTable)); });
    connect(print, &QPushButton::clicked, this, [this] {
        this->print([this](QPrinter &printer) { return paintOverview(printer, m_overview); },
                    QStringLiteral("Overzicht van de groep"));
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        savePdf(QStringLiteral("overzicht-groep.pdf"),
                [this](const QString &path, QString *error) { return writeOverviewPdf(path, error); });
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(rule);
    layout->addLayout(legend);
    layout->addWidget(m_overviewTable, 1);
    layout->addLayout(buttons);
    return page;
}

void GroepWindow::reload()
{
    groep::ClassFolder folder = m_session.folder();
    groep::ClassRead read = folder.readClass();
    const groep::RecordsRead records = folder.readRecords(read.list);
    m_overview = makeOverview(std::move(read.list), records.records);
    m_overview.problems = read.problems + records.problems;
    fillChildren();
    fillOverview();
    m_folder->setText(QStringLiteral("Map van de groep: %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(folder.path()).absoluteFilePath())));
    const int waiting = m_session.hasClass() || m_session.hasRecorder() ? m_session.waitingRecords() : 0;
    m_queue->setText(waiting == 0 ? QStringLiteral("Er wachten geen resultaten op de map van de groep.")
                     : waiting == 1
                         ? QStringLiteral("Er wacht 1 resultaat op de map van de groep; het wordt bewaard zodra de map "
                                          "er weer is.")
                         : QStringLiteral("Er wachten %1 resultaten op de map van de groep; ze worden bewaard zodra de "
                                          "map er weer is.")
                               .arg(waiting));
    m_problems->setText(m_overview.problems.join(u'\n'));
    m_problems->setVisible(!m_overview.problems.isEmpty());
}

void GroepWindow::fillChildren()
{
    const QString selected = selectedChildId(m_children);
    const QList<groep::Child> &children = m_overview.list.children();
    m_children->setRowCount(int(children.size()));
    for (int row = 0; row < children.size(); ++row) {
        const groep::Child &child = children.at(row);
        QTableWidgetItem *sign = textItem(child.sign);
        sign->setIcon(signIcon(child.sign, devicePixelRatioF()));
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
    QStringList names;
    for (int row = 0; row < children.size(); ++row) {
        const groep::Child &child = children.at(row);
        names << child.name;
        const groep::LetterStates states = m_overview.states.value(child.id);
        for (int letter = 0; letter < 26; ++letter) {
            const groep::LetterState state = states[std::size_t(letter)];
            QTableWidgetItem *cell = textItem(stateMark(state));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(stateColour(state));
            cell->setForeground(Qt::black);
            cell->setData(Qt::UserRole, child.id);
            cell->setData(Qt::AccessibleTextRole,
                          QStringLiteral("%1, letter %2: %3").arg(child.name, QChar(u'a' + letter), stateName(state)));
            m_overviewTable->setItem(row, letter, cell);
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
    return items.first()->data(Qt::UserRole).toString();
}

QStringList GroepWindow::childPage(const QString &childId) const
{
    const groep::Child *child = m_overview.list.find(childId);
    if (!child)
        return {};
    return childPageLines(*child, m_overview.summaries.value(childId), m_overview.states.value(childId));
}

void GroepWindow::changed(const QString &reason)
{
    reload();
    if (reason.isEmpty())
        emit classChanged();
}

QString GroepWindow::addChild(const QString &name, const QString &sign, const QString &number)
{
    groep::ClassFolder folder = m_session.folder();
    groep::ClassList list = folder.readClass().list;
    groep::Child child{groep::newChildId(), name, sign, number};
    if (QString reason = list.add(child); !reason.isEmpty())
        return reason;
    // The class as kept is the one the rules just made (trimmed, a sign
    // proposed): the last child of the list.
    child = list.children().last();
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
    const groep::Child was = *before;
    for (const QString &reason : {list.rename(id, name), list.setSign(id, sign), list.setNumber(id, number)}) {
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

QString GroepWindow::importFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(QFileInfo(path).fileName());
    const QByteArray bytes = file.read(groep::kMaxImportBytes + 1);
    groep::ClassFolder folder = m_session.folder();
    const groep::ClassList list = folder.readClass().list;
    const Checked<QList<groep::Child>> children = groep::readClassCsv(bytes, list);
    if (!children)
        return QStringLiteral("%1: %2 Er is niets veranderd.").arg(QFileInfo(path).fileName(), children.reason());
    const QString reason = folder.addChildren(children.value());
    changed(reason);
    return reason;
}

QString GroepWindow::eraseBefore(QDate day, int *removed)
{
    const QString reason = m_session.folder().eraseResultsBefore(day, removed);
    reload();
    return reason;
}

QString GroepWindow::chooseFolder(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return QStringLiteral("De map %1 bestaat niet.").arg(QDir::toNativeSeparators(path));
    if (!writeSetting(QStringLiteral("groep/map"), QDir::cleanPath(path)))
        return settingNotKeptMessage();
    emit folderChanged();
    reload();
    emit classChanged();
    return {};
}

bool GroepWindow::writeOverviewPdf(const QString &path, QString *error)
{
    return writePdfFile(
        path, QStringLiteral("Overzicht van de groep"),
        [this](QPagedPaintDevice &device) { return paintOverview(device, m_overview); },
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
    const groep::Child copy = *child;
    return writePdfFile(
        path, copy.name, [this, copy](QPagedPaintDevice &device) { return paintChildPage(device, copy, m_overview); },
        QStringLiteral("De bladzijde kan niet worden getekend."), error);
}

// --- the dialogs ---------------------------------------------------------

void GroepWindow::editChild(const QString &id)
{
    const groep::Child *existing = id.isEmpty() ? nullptr : m_overview.list.find(id);
    if (!id.isEmpty() && !existing)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(existing ? QStringLiteral("Kind wijzigen") : QStringLiteral("Kind toevoegen"));
    auto *name = new QLineEdit(existing ? existing->name : QString(), &dialog);
    name->setObjectName(QStringLiteral("naam"));
    name->setMaxLength(groep::kMaxNameLength + 10);
    auto *sign = new QComboBox(&dialog);
    sign->setObjectName(QStringLiteral("plaatje"));
    sign->setIconSize(QSize(kSignIconSide, kSignIconSide));
    const QStringList taken = m_overview.list.takenSigns(id);
    // A different picture for each child: the first free one is proposed.
    const QString current = existing
                                ? existing->sign
                                : groep::proposeSign(taken).value_or(QString::fromLatin1(groep::signs().first().word));
    for (const groep::Sign &entry : groep::signs()) {
        const QString word = QString::fromLatin1(entry.word);
        QString text = word;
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
    const QString name = child->name;
    if (!askTeacher(QStringLiteral("Wil je %1 uit de groep verwijderen? Al haar resultaten op alle computers worden "
                                   "dan gewist; dat kan niet ongedaan worden gemaakt.")
                        .arg(name),
                    QStringLiteral("Kind verwijderen")))
        return;
    if (const QString reason = removeChild(id); !reason.isEmpty())
        tellTeacher(reason);
}

void GroepWindow::askImport()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Kinderen importeren"), QDir::homePath(),
                                                      QStringLiteral("CSV-bestanden (*.csv *.txt)"));
    if (path.isEmpty())
        return;
    const int before = m_overview.list.size();
    if (const QString reason = importFile(path); !reason.isEmpty()) {
        tellTeacher(reason);
        return;
    }
    const int added = m_overview.list.size() - before;
    tellTeacher(added == 1 ? QStringLiteral("Er is 1 kind toegevoegd.")
                           : QStringLiteral("Er zijn %1 kinderen toegevoegd.").arg(added));
}

void GroepWindow::askErase()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Oude resultaten wissen"));
    auto *date = new QDateEdit(QDate::currentDate().addMonths(-6), &dialog);
    date->setObjectName(QStringLiteral("wisVoor"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("d-M-yyyy"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Wis alle resultaten van &v\u00f3\u00f3r:"), date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Wissen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("De resultaten worden van alle computers gewist. Doe dit als er "
                                                "niemand speelt."),
                                 &dialog));
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int removed = 0;
    const QString reason = eraseBefore(date->date(), &removed);
    tellTeacher(!reason.isEmpty() ? reason
                : removed == 1    ? QStringLiteral("Er is 1 resultaat gewist.")
                                  : QStringLiteral("Er zijn %1 resultaten gewist.").arg(removed));
}

void GroepWindow::askFolder()
{
    const QString path =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Map van de groep"), m_session.folderPath());
    if (path.isEmpty())
        return;
    if (const QString reason = chooseFolder(path); !reason.isEmpty())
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
    const QString childId = child->id;
    const QStringList lines = childPage(childId);
    QDialog dialog(this);
    dialog.setWindowTitle(lines.first());
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("kindPagina"));
    // Plain text: her name and her words come from the folder.
    text->setPlainText(lines.join(QStringLiteral("\n\n")));
    auto *print = new QPushButton(QStringLiteral("&Afdrukken\u2026"), &dialog);
    auto *pdf = new QPushButton(QStringLiteral("Opslaan als &PDF\u2026"), &dialog);
    auto *close = new QPushButton(QStringLiteral("&Sluiten"), &dialog);
    connect(print, &QPushButton::clicked, &dialog, [this, childId, &lines] {
        const groep::Child *shown = m_overview.list.find(childId);
        if (!shown)
            return;
        const groep::Child copy = *shown;
        this->print([this, copy](QPrinter &printer) { return paintChildPage(printer, copy, m_overview); },
                    lines.first());
    });
    connect(pdf, &QPushButton::clicked, &dialog, [this, childId] {
        savePdf(QStringLiteral("kind.pdf"),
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

void GroepWindow::print(const std::function<bool(QPrinter &)> &paint, const QString &title)
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(title);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Afdrukken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!paint(*m_printer))
        tellTeacher(QStringLiteral("Het kon niet worden afgedrukt."));
}

void GroepWindow::savePdf(const QString &suggestedName, const std::function<bool(const QString &, QString *)> &write)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Opslaan als PDF"), QDir(folder).filePath(suggestedName),
                                     QStringLiteral("PDF-bestanden (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!write(path, &error))
        tellTeacher(error);
    else
        tellTeacher(QStringLiteral("Opgeslagen als %1.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace tobbelwerk
