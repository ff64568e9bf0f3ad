/*
 * Builds a grid with one row for each introduction group: a "Tot en met stap N" button in the
 * first column, then one checkbox for each unit, with the unit kept as the box's "unit" property.
 * A box opens ticked when its unit is in `known`. knownUnits reads the ticked boxes in grid order,
 * tickUpToGroup resets every box from klanken's list for a group, and unitBox looks a box up by
 * unit. Ok accepts and Cancel rejects; the caller reads knownUnits afterwards.
 */
#include "knownsoundsdialog.h"

#include "klanken/klanken.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobbelwerk {

KnownSoundsDialog::KnownSoundsDialog(const QStringList &known, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bekendeKlanken"));
    setWindowTitle(QStringLiteral("Bekende klanken"));

    auto *intro =
        new QLabel(QStringLiteral("Vink de klanken aan die de klas al kent. Hakken, Plakken en Welke letter hoor je? "
                                  "gebruiken dan alleen woorden en klanken die de klas kent."),
                   this);
    intro->setWordWrap(true);

    auto *grid = new QGridLayout;
    const QList<QStringList> &groups = klanken::introductionGroups();
    for (int group = 0; group < groups.size(); ++group) {
        // A step of the usual order, not a "groep": that is a school year.
        auto *button = new QPushButton(QStringLiteral("Tot en met stap %1").arg(group + 1), this);
        button->setObjectName(QStringLiteral("totStap%1").arg(group + 1));
        // This keeps Enter from pressing a step button instead of Ok.
        button->setAutoDefault(false);
        button->setToolTip(QStringLiteral("Vinkt de klanken van stap 1 tot en met %1 aan, de rest uit").arg(group + 1));
        // `group` is captured by value, so each button ticks up to its own row.
        connect(button, &QAbstractButton::clicked, this, [this, group] { tickUpToGroup(group); });
        grid->addWidget(button, group, 0);
        m_groupButtons << button;
        int column = 1;
        for (const QString &unit : groups.at(group)) {
            auto *box = new QCheckBox(unit, this);
            box->setProperty("unit", unit);
            // A unit in `known` that stands in no group gets no box, so knownUnits no longer
            // returns it.
            box->setChecked(known.contains(unit));
            grid->addWidget(box, group, column++);
            m_units << box;
        }
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QStringList KnownSoundsDialog::knownUnits() const
{
    QStringList units;
    for (const QCheckBox *box : m_units) {
        if (box->isChecked())
            units << box->property("unit").toString();
    }
    return units;
}

void KnownSoundsDialog::tickUpToGroup(int group)
{
    const QStringList known = klanken::unitsUpToGroup(group);
    // Every box is set, ticked or not, so ticks the teacher made by hand are overwritten.
    for (QCheckBox *box : std::as_const(m_units))
        box->setChecked(known.contains(box->property("unit").toString()));
}

QCheckBox *KnownSoundsDialog::unitBox(const QString &unit) const
{
    // This compares the stored property, not the box text, and returns the first match, or nullptr
    // when no box holds that unit.
    for (QCheckBox *box : m_units) {
        if (box->property("unit").toString() == unit)
            return box;
    }
    return nullptr;
}

}  // namespace tobbelwerk
