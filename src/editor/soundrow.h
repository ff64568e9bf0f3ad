#pragma once
// The theme editor's sound row for the chosen word: "Opnemen" (while
// recording "Stoppen"), "Afspelen", "Wissen", and what the word has: the
// teacher's own recording, the program's voice, nothing, and whether there is
// a microphone at all. A recording belongs to the word it was started for;
// it is kept only when that word is still chosen, unchanged, and something
// was heard.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tobbelwerk {

struct Clip;
class Recorder;
class Speaker;
class ThemeDocument;

class SoundRow : public QWidget
{
    Q_OBJECT
public:
    // Records with `recorder` and plays through `speaker`; both outlive it.
    SoundRow(ThemeDocument &document, Recorder &recorder, Speaker &speaker, QWidget *parent = nullptr);

    // The chosen word's row (-1: none), and how the teacher is told.
    std::function<int()> currentWord;
    std::function<void(const QString &message)> tell;

    // Starts recording at most kRecordingMilliseconds into the chosen word,
    // or stops the recording under way.
    void toggleRecording();
    // Drops a recording under way.
    void cancelRecording();
    // The chosen word's own recording, or the program's voice.
    bool playRecording();
    // Shows the chosen word's sound; a recording for another word ends.
    void refresh();

    static constexpr int kRecordingMilliseconds = 3000;

private:
    void keepRecording(const Clip &clip);

    ThemeDocument &m_document;
    Recorder &m_recorder;
    Speaker &m_speaker;
    // The word a recording under way is for: its row and its letters.
    int m_recordingRow = -1;
    QString m_recordingWord;
    QLabel *m_state = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_clear = nullptr;
};

}  // namespace tobbelwerk
