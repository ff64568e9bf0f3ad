#pragma once
// The theme editor's top row: which of the teacher's themes and drafts is
// open ("(nieuw thema)" for a new one), and undo and redo, on their buttons
// and from the keyboard as in every editor.

#include <QWidget>

class QComboBox;
class QUndoStack;

namespace tobbelwerk {

class ThemeStore;

class ThemeChoiceRow : public QWidget
{
    Q_OBJECT
public:
    explicit ThemeChoiceRow(QUndoStack &stack, QWidget *parent = nullptr);

    QComboBox *choice() const { return m_choice; }
    // Lists the teacher's usable themes and drafts, with `current` (a
    // file; empty for a new theme) chosen.
    void fill(const ThemeStore &store, const QString &current);

signals:
    // The teacher chose another entry: its file, empty for a new theme.
    void chosen(const QString &path);

private:
    QComboBox *m_choice = nullptr;
};

}  // namespace tobbelwerk
