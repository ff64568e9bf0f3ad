#pragma once
// "Bekende klanken": the teacher ticks the sound units her class knows. The
// units stand in the groups in which a class usually meets them; the button
// before a group ticks that group and all before it and unticks the rest,
// and each unit can then be ticked or unticked by itself. "Hakken" and
// "Plakken" use only words whose units are all ticked.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;

namespace tobbelwerk {

class KnownSoundsDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens with `known` ticked.
    explicit KnownSoundsDialog(const QStringList &known, QWidget *parent = nullptr);

    // The ticked units, in the order of the groups.
    QStringList knownUnits() const;
    // Ticks the groups 0 .. `group` and unticks the later ones.
    void tickUpToGroup(int group);

    QCheckBox *unitBox(const QString &unit) const;
    // The button before group `group` (0 ..).
    QPushButton *groupButton(int group) const { return m_groupButtons.value(group); }

private:
    QList<QCheckBox *> m_units;  // in the order of the groups
    QList<QPushButton *> m_groupButtons;
};

}  // namespace tobbelwerk
