#pragma once
// The program's voice for words it has no clip of: espeak-ng, run as a
// program of its own with the same voice and the same finishing touches as
// the built-in clips (clips.txt), so that a teacher's word sounds like the
// program's own words. Making a word takes some tens of milliseconds, so it
// is done when a theme is saved or imported, never while a child plays.

#include "clip.h"

#include <QString>
#include <QStringList>

namespace tobbelwerk {

// The word said by the program's voice: silence trimmed, faded out, at
// -1 dBFS, with the clips' lead and tail of silence. Only words of the
// letters a..z are spoken. An empty clip when espeak-ng is not installed,
// fails, or takes longer than `timeoutMs`.
Clip synthesiseWord(const QString &word, int timeoutMs = 10000);

// The program's voice saying a word of an own theme: its built-in clip when
// the program says the word already (pronounced as checked; espeak-ng gets a
// few words wrong on its own), else synthesiseWord(); an empty clip when the
// voice cannot be made on this machine.
Clip programVoice(const QString &word);

// Whether the voice can be made on this machine (espeak-ng is installed).
bool canSynthesise();

// How espeak-ng is started: the program, and the arguments that come before
// the voice's own.
struct EspeakCommand {
    QString program;
    QStringList arguments;
};

// The espeak-ng installed with the program on Windows, in the folder
// espeak-ng beside it: espeak-ng.exe and its data in espeak-ng-data, told
// with --path. An empty program when it is not there whole.
EspeakCommand shippedEspeak(const QString &programFolder);

// The finishing touches on a clip as espeak-ng made it; for tests.
Clip finishVoice(const Clip &raw);

}  // namespace tobbelwerk
