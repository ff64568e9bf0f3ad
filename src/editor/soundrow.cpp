/*
 * Runs the theme editor's record, play and clear buttons for the chosen word, with a label that
 * says what sound the word has. The Recorder's signals drive it: microphoneChanged refreshes,
 * recorded goes to keepRecording, and failed drops the recording and tells why. m_recordingRow and
 * m_recordingWord tie a recording under way to one word; refresh cancels it once that word is no
 * longer chosen or has other letters, and keepRecording checks the same before storing. Each
 * change to a word's sound goes through ThemeDocument::setSound. currentWord and tell are called
 * without a check, so they must be set before the row is used.
 */
#include "soundrow.h"

#include "editorprompts.h"
#include "themedocument.h"

#include "sound/clip.h"
#include "sound/recorder.h"
#include "sound/speaker.h"
#include "themefile/recording.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace tobbelwerk {

using editor::makeButton;

SoundRow::SoundRow(ThemeDocument &document, Recorder &recorder, Speaker &speaker, QWidget *parent)
    : QWidget(parent), m_document(document), m_recorder(recorder), m_speaker(speaker)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_record = makeButton(QStringLiteral("Opnemen"), "opnemen");
    m_play = makeButton(QStringLiteral("A&fspelen"), "afspelen",
                        QStringLiteral("Speel het woord af zoals het kind het hoort"));
    m_clear = makeButton(QStringLiteral("Wissen"), "wissen", QStringLiteral("Wis de eigen opname van het woord"));
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("geluidStand"));
    // Wraps rather than widening the window past a small screen.
    m_state->setWordWrap(true);
    row->addWidget(m_record);
    row->addWidget(m_play);
    row->addWidget(m_clear);
    row->addWidget(m_state, 1);
    connect(m_record, &QPushButton::clicked, this, &SoundRow::toggleRecording);
    connect(m_play, &QPushButton::clicked, this, &SoundRow::playRecording);
    // The button is enabled by refresh only when the word has its own recording and none is under
    // way.
    connect(m_clear, &QPushButton::clicked, this, [this] { m_document.setSound(currentWord(), std::nullopt); });

    connect(&m_recorder, &Recorder::microphoneChanged, this, &SoundRow::refresh);
    connect(&m_recorder, &Recorder::recorded, this, &SoundRow::keepRecording);
    connect(&m_recorder, &Recorder::failed, this, [this](const QString &reason) {
        // The recording state is dropped before refresh, or refresh would still show "Stoppen".
        m_recordingRow = -1;
        refresh();
        tell(QStringLiteral("De opname is mislukt. %1").arg(reason));
    });
}

// What the chosen word has, whether a recording is under way and whether
// there is a microphone at all.
void SoundRow::refresh()
{
    const int row = currentWord();
    // In the check below, words[row] is only read when row equals m_recordingRow, which is then 0
    // or more, so row -1 is never used as an index.
    const QList<OwnWord> &words = m_document.theme().words;
    // A recording belongs to the word it was started for; once another word
    // is chosen, or this one is renamed or moved, it is not wanted any more.
    if (m_recordingRow >= 0 && (row != m_recordingRow || words[row].word != m_recordingWord))
        cancelRecording();
    const bool recording = m_recordingRow >= 0;
    const bool hasSound = row >= 0 && words[row].sound.has_value();
    // The program's voice, made when the theme was saved: what the child
    // hears when there is no recording.
    const bool hasVoice = row >= 0 && words[row].voice.has_value();
    const Recorder::Microphone microphone = m_recorder.microphone();

    QString state;
    if (recording) {
        state = QStringLiteral("Bezig met opnemen…");
    } else if (hasSound) {
        // Milliseconds become seconds with one decimal and a Dutch comma: 2340 ms shows as "Eigen
        // opname (2,3 s)".
        const double seconds = words[row].sound->milliseconds() / 1000.0;
        state = QStringLiteral("Eigen opname (%1 s)").arg(QLocale(QLocale::Dutch).toString(seconds, 'f', 1));
    } else if (hasVoice) {
        state = QStringLiteral("Stem van het programma");
    } else if (row >= 0) {
        state = QStringLiteral("Geen opname");
    }
    // A missing microphone is added to whatever state there is, joined with a middle dot.
    if (microphone == Recorder::Microphone::Missing) {
        const QString missing = QStringLiteral("Geen microfoon gevonden");
        state = state.isEmpty() ? missing : QStringLiteral("%1 · %2").arg(state, missing);
    }
    m_state->setText(state);

    m_record->setText(recording ? QStringLiteral("Stoppen") : QStringLiteral("Opnemen"));
    // Stopping stays possible whatever the microphone; starting needs a chosen word and a found
    // microphone.
    m_record->setEnabled(recording || (row >= 0 && microphone == Recorder::Microphone::Found));
    QString hint;
    switch (microphone) {
    case Recorder::Microphone::Unknown:
        hint = QStringLiteral("De microfoon wordt gezocht…");
        break;
    case Recorder::Microphone::Missing:
        hint = QStringLiteral("Geen microfoon gevonden");
        break;
    case Recorder::Microphone::Found:
        // 3000 / 1000 puts "3 seconden" in the tooltip.
        hint = recording ? QStringLiteral("Stop de opname")
                         : QStringLiteral("Neem het woord op met de microfoon (hoogstens %1 seconden)")
                               .arg(kRecordingMilliseconds / 1000);
        break;
    }
    m_record->setToolTip(hint);
    m_record->setAccessibleDescription(hint);
    m_play->setEnabled((hasSound || hasVoice) && !recording);
    m_clear->setEnabled(hasSound && !recording);
}

void SoundRow::toggleRecording()
{
    if (m_recordingRow >= 0) {
        m_recorder.stop();
        return;
    }
    const int row = currentWord();
    // When the recorder does not start, nothing is marked, so the row keeps showing no recording.
    if (row < 0 || !m_recorder.start(kRecordingMilliseconds))
        return;
    m_recordingRow = row;
    // The letters are kept besides the row, so a rename at the same row also counts as another
    // word.
    m_recordingWord = m_document.theme().words[row].word;
    refresh();
}

void SoundRow::cancelRecording()
{
    if (m_recordingRow < 0)
        return;
    m_recordingRow = -1;
    m_recordingWord.clear();
    m_recorder.cancel();
}

void SoundRow::keepRecording(const Clip &clip)
{
    const int row = m_recordingRow;
    // The state is taken and cleared first, so the refresh calls below see no recording under way
    // and do not cancel anything.
    const QString word = std::exchange(m_recordingWord, QString());
    m_recordingRow = -1;
    // A clip is kept only for the word it was started for, still chosen and with the same letters;
    // otherwise it is dropped without a message.
    if (row < 0 || row != currentWord() || m_document.theme().words[row].word != word) {
        refresh();
        return;
    }
    // Silence is trimmed first, and both the check and the stored clip use the trimmed one.
    const Clip heard = withoutSilence(clip);
    if (heard.isEmpty()) {
        refresh();
        tell(QStringLiteral("Er was niets te horen, dus de opname is niet bewaard. Zeg het woord dicht bij de "
                            "microfoon en probeer het nog eens."));
        return;
    }
    if (const auto problem = checkSound(heard)) {
        refresh();
        tell(QStringLiteral("De opname is niet bewaard. %1").arg(*problem));
        return;
    }
    m_document.setSound(row, heard);
}

bool SoundRow::playRecording()
{
    const int row = currentWord();
    if (row < 0 || m_recordingRow >= 0)
        return false;
    const OwnWord &w = m_document.theme().words[row];
    // The teacher's own recording wins over the program's voice.
    const std::optional<Clip> &said = w.sound ? w.sound : w.voice;
    if (!said)
        return false;
    if (m_speaker.isMuted()) {
        tell(QStringLiteral("Het geluid staat uit. Zet \u201cGeluid\u201d in het menu aan om de opname te horen."));
        return false;
    }
    Clip clip = *said;
    // The name tells which one is played, for example "eigen/boom" or "stem/boom".
    clip.name = QStringLiteral("%1/%2").arg(w.sound ? QStringLiteral("eigen") : QStringLiteral("stem"), w.word);
    m_speaker.say(clip);
    return true;
}

}  // namespace tobbelwerk
