#include "teacherchoices.h"

#include "exercisekinds.h"
#include "exercisewindows.h"
#include "klanken/klanken.h"
#include "knownsoundsdialog.h"
#include "platform/settings.h"
#include "sound/speaker.h"

#include <QAction>
#include <QActionGroup>
#include <QSettings>
#include <QWidget>

namespace tobbelwerk {

namespace {
// The settings key of "Geluid": true (the default) or false.
const QString kSoundKey = QStringLiteral("geluid");

// The settings key of "Klanken na een goed antwoord": true (the default) or
// false.
const QString kSoundsAfterRightKey = QStringLiteral("klankenNaGoedAntwoord");

// The settings key of "Oefening": the key of a row of the table of exercise
// kinds; anything else means the word exercise (the default).
const QString kExerciseKindKey = QStringLiteral("oefening");

// The settings key of "Hakken zonder aantal vakjes": true or false (the
// default).
const QString kHakkenHarderKey = QStringLiteral("hakkenZonderAantal");

// A yes-or-no setting whose default is yes. A missing, unreadable or
// damaged settings file, or a value that is not a yes or no, means yes.
bool onUnlessOff(const QString &key)
{
    const QString text = QSettings().value(key).toString().trimmed().toLower();
    return !(text == u"false" || text == u"0");
}

QAction *checkable(const QString &text, const QString &name, bool checked, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}
}  // namespace

TeacherChoices::TeacherChoices(Speaker &speaker, ExerciseWindows &windows, QWidget *frame)
    : m_speaker(speaker), m_windows(windows), m_frame(frame)
{
    m_geluid = checkable(QStringLiteral("&Geluid"), QStringLiteral("geluid"), onUnlessOff(kSoundKey), frame);
    m_speaker.setMuted(!m_geluid->isChecked());
    // Only the teacher's choice in the menu is remembered, not --stil.
    connect(m_geluid, &QAction::triggered, this, [this](bool checked) {
        m_speaker.setMuted(!checked);
        keep(kSoundKey, checked);
    });

    m_klanken = checkable(QStringLiteral("&Klanken na een goed antwoord"), QStringLiteral("klankenNaGoedAntwoord"),
                          onUnlessOff(kSoundsAfterRightKey), frame);
    connect(m_klanken, &QAction::toggled, this, &TeacherChoices::optionsChanged);
    connect(m_klanken, &QAction::triggered, this, [this](bool checked) { keep(kSoundsAfterRightKey, checked); });

    auto *kinds = new QActionGroup(frame);
    const QString chosen = exerciseKind(QSettings().value(kExerciseKindKey).toString()).key;
    for (const ExerciseKind &kind : exerciseKinds()) {
        QAction *item = kinds->addAction(kind.menuText);
        item->setObjectName(kind.actionName);
        item->setData(kind.key);
        item->setCheckable(true);
        item->setChecked(kind.key == chosen);
        m_kindActions << item;
    }
    connect(kinds, &QActionGroup::triggered, this,
            [this](QAction *kind) { keep(kExerciseKindKey, kind->data().toString()); });

    m_hakkenHarder = checkable(QStringLiteral("Hakken &zonder aantal vakjes"), QStringLiteral("hakkenZonderAantal"),
                               QSettings().value(kHakkenHarderKey).toString() == u"true", frame);
    connect(m_hakkenHarder, &QAction::toggled, this, &TeacherChoices::optionsChanged);
    connect(m_hakkenHarder, &QAction::triggered, this, [this](bool checked) { keep(kHakkenHarderKey, checked); });

    // Names in the settings that are no unit (a file from an older or a
    // damaged program) are passed over.
    m_knownUnits = klanken::allUnits();
    if (const std::optional<QStringList> known = knownSoundUnits())
        m_knownUnits = *known;
    m_knownUnits.removeIf([](const QString &unit) { return !klanken::isUnit(unit); });
    optionsChanged();
    m_knownSounds = new QAction(QStringLiteral("Bekende k&lanken\u2026"), frame);
    m_knownSounds->setObjectName(QStringLiteral("bekendeKlanken"));
    connect(m_knownSounds, &QAction::triggered, this, [this] {
        if (!m_frame->isEnabled())
            return;
        KnownSoundsDialog dialog(m_knownUnits, m_frame);
        if (dialog.exec() == QDialog::Accepted)
            setKnownUnits(dialog.knownUnits());
    });
}

QAction *TeacherChoices::kindAction(const QString &key) const
{
    for (QAction *item : m_kindActions) {
        if (item->data().toString() == key)
            return item;
    }
    return nullptr;
}

const ExerciseKind &TeacherChoices::currentKind() const
{
    for (QAction *item : m_kindActions) {
        if (item->isChecked())
            return exerciseKind(item->data().toString());
    }
    return exerciseKinds().constFirst();
}

void TeacherChoices::startSilent()
{
    m_geluid->setChecked(false);
    m_speaker.setMuted(true);
}

void TeacherChoices::setKnownUnits(const QStringList &units)
{
    m_knownUnits = units;
    optionsChanged();
    if (!setKnownSoundUnits(units))
        tell(settingNotKeptMessage());
}

void TeacherChoices::optionsChanged()
{
    ExerciseOptions options;
    options.knownUnits = m_knownUnits;
    options.soundsAfterRight = m_klanken->isChecked();
    options.showsBoxCount = !m_hakkenHarder->isChecked();
    m_windows.setOptions(options);
}

void TeacherChoices::keep(const QString &key, const QVariant &value)
{
    if (!writeSetting(key, value))
        tell(settingNotKeptMessage());
}

}  // namespace tobbelwerk
