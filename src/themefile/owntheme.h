#pragma once
// A theme a teacher made: her own words, each with a picture, a star
// position and optionally a recording and the program's voice. Everything in
// it has passed the checks of checkTheme(); the reader hands out only such
// themes.

#include "limits.h"

#include "sound/clip.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobbelwerk {

enum class PictureFormat { Png, Jpeg };

// A picture as the theme shows and stores it.
struct OwnPicture {
    // What the child sees: orientation applied, at most kMaxPictureSide
    // pixels on the long side; exactly what `data` decodes to.
    QImage image;
    // The bytes the theme file holds: a PNG or JPEG that carries nothing but
    // the picture (no location, camera, comments or thumbnails).
    QByteArray data;
    PictureFormat format = PictureFormat::Png;

    // "png" or "jpg", the file name extension in a theme file.
    QString extension() const;
    friend bool operator==(const OwnPicture &a, const OwnPicture &b);
};

struct OwnWord {
    QString word;  // a..z only, 1..kMaxWordLetters letters
    OwnPicture picture;
    // The star's centre as fractions of the picture's width and height,
    // 0..1 from the top left.
    QPointF star{themefile::kDefaultStarX, themefile::kDefaultStarY};
    // The teacher's own recording of the word, said when the word is chosen:
    // 16-bit mono at kMinSampleRate..kMaxSampleRate, at most
    // kMaxSoundMilliseconds (checkSound()); the file holds it as a plain WAV.
    std::optional<Clip> sound;
    // The program's voice saying the word, made when the theme was saved or
    // imported, so that a word without a recording is spoken too and playing
    // never has to make a voice. Said only when there is no recording.
    std::optional<Clip> voice;
    // The teacher's correction of how the word falls apart into sound units
    // ("kerstboom" k e r s t b oo m); none: the program's own splitting.
    // Kept only where it differs from that splitting.
    std::optional<QStringList> units;

    friend bool operator==(const OwnWord &a, const OwnWord &b) = default;
};

struct OwnTheme {
    QString name;                      // shown in the menu and the caption
    std::optional<QColor> background;  // none: the screen's calm default
    QList<OwnWord> words;              // kMinWords..kMaxWords, no two the same

    friend bool operator==(const OwnTheme &a, const OwnTheme &b) = default;
};

}  // namespace tobbelwerk
