/*
 * Builds the theme editor's top row: a combo box of the teacher's themes and drafts, and undo and
 * redo buttons bound to the editor's QUndoStack. fill lists the entries with the box's signals
 * blocked. chosen is emitted only when the teacher picks an entry, and carries that entry's file
 * path.
 */
#include "themechoicerow.h"

#include "themefile/drafts.h"
#include "themefile/themestore.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace tobbelwerk {

ThemeChoiceRow::ThemeChoiceRow(QUndoStack &stack, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_choice = new QComboBox;
    m_choice->setObjectName(QStringLiteral("themaKeuze"));
    m_choice->setAccessibleName(QStringLiteral("Thema om te wijzigen"));
    auto *label = new QLabel(QStringLiteral("&Thema:"));
    label->setBuddy(m_choice);
    row->addWidget(label);
    row->addWidget(m_choice, 1);
    auto *undoButton = new QToolButton;
    undoButton->setObjectName(QStringLiteral("ongedaanMaken"));
    auto *redoButton = new QToolButton;
    redoButton->setObjectName(QStringLiteral("opnieuw"));
    row->addWidget(undoButton);
    row->addWidget(redoButton);
    // activated comes only from the teacher, not from fill; the first entry has no data, so it
    // gives an empty path.
    connect(m_choice, &QComboBox::activated, this,
            [this](int index) { emit chosen(m_choice->itemData(index).toString()); });

    // Fixed button texts; what a click undoes or redoes is in the tooltip.
    auto *undo = new QAction(QStringLiteral("Ongedaan maken"), this);
    undo->setObjectName(QStringLiteral("ongedaanMakenActie"));
    undo->setShortcut(QKeySequence::Undo);
    // The action stays off until the stack reports it can undo; canUndoChanged keeps it in step
    // after that.
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString &what) {
        undo->setToolTip(what.isEmpty() ? QString() : QStringLiteral("Ongedaan maken: %1").arg(what));
    });
    auto *redo = new QAction(QStringLiteral("Opnieuw"), this);
    redo->setObjectName(QStringLiteral("opnieuwActie"));
    // Both usual redo keys are bound, Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString &what) {
        redo->setToolTip(what.isEmpty() ? QString() : QStringLiteral("Opnieuw: %1").arg(what));
    });
    for (QAction *action : {undo, redo}) {
        // Added to this widget with window context, the shortcuts work anywhere in its window, not
        // only when the row has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    undoButton->setDefaultAction(undo);
    redoButton->setDefaultAction(redo);
}

void ThemeChoiceRow::fill(const ThemeStore &store, const QString &current)
{
    QSignalBlocker block(m_choice);
    m_choice->clear();
    m_choice->addItem(QStringLiteral("(nieuw thema)"));
    for (const StoredTheme &stored : store.list()) {
        // Themes for the whole school and themes that are not usable are not offered for editing.
        if (stored.schoolWide || !stored.usable())
            continue;
        m_choice->addItem(stored.name, stored.path);
    }
    for (const StoredDraft &draft : listDrafts(store)) {
        // Drafts with a problem are left out; the others show what they still lack.
        if (!draft.problem.isEmpty())
            continue;
        m_choice->addItem(QStringLiteral("%1 (nog niet klaar: %2)").arg(draft.name, draft.missing), draft.path);
    }
    const int index = current.isEmpty() ? 0 : m_choice->findData(current);
    // An empty current picks the new-theme entry; a path that is not listed gives findData -1,
    // which max turns into 0 as well.
    m_choice->setCurrentIndex(std::max(0, index));
}

}  // namespace tobbelwerk
