#pragma once
// The limits of a theme and of a theme file, each with the reason for its
// number. docs/spelthema.md gives the same numbers to people who write such
// files by other means.

#include <QtGlobal>

namespace tobbelwerk::themefile {

// A theme.
constexpr int kMinWords = 1;
constexpr int kMaxWords = 19;        // the exercise screen has 19 word buttons
constexpr int kMaxWordLetters = 20;  // the longest word that still fits its button
constexpr int kMaxNameLength = 40;   // characters, after trimming: fits the menu and a worksheet header
// Combining marks on one letter: a real letter has one or two (an accent,
// a cedilla); a tower of marks only makes the name unreadable.
constexpr int kMaxMarksPerLetter = 3;
constexpr double kDefaultStarX = 0.85;  // fractions of the picture's width
constexpr double kDefaultStarY = 0.15;  // and height, from the top left

// The file.
// 19 photos of up to 1 MB each, as this program stores them, with room for
// recordings; far more than a theme needs, small enough for an e-mail.
constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
// thema.json, then per word a picture, a recording and a voice (19 × 3),
// then the three folders plaatjes/, geluiden/ and stemmen/: 61. Another 19
// leave room for a writer that adds a folder per word or keeps a spare.
constexpr int kMaxEntries = 1 + kMaxWords * 3 + 3 + kMaxWords;
// One picture or recording once unpacked: a 5-second recording at 48 kHz
// is 469 KB; a 1024-pixel PNG rarely passes 3 MB.
constexpr qint64 kMaxEntryBytes = 3 * 1024 * 1024;
// thema.json of 19 words takes about 4 KB; 64 KB leaves room for any
// indentation and long entry names.
constexpr qint64 kMaxJsonBytes = 64 * 1024;
constexpr int kFormatVersion = 1;

// Pictures: stored and shown at most this long on the long side (a word
// button's picture on the largest screen).
constexpr int kMaxPictureSide = 1024;
// A picture's header may claim at most this many pixels and this long a side;
// a larger claim is refused before anything is decoded. 40 million pixels
// holds any phone photo and an A4 page scanned at 600 dpi (35 million).
constexpr qint64 kMaxSourcePixels = 40'000'000;
constexpr int kMaxSourceSide = 16384;
// Memory one decode may take. A PNG is decoded at full size before it is
// scaled down, so its pixels × bytes per decoded pixel must fit: 8-bit grey
// and palette pictures up to the 40 million pixels above, 8-bit colour up to
// 25.1 million, 16 bits per channel up to 12.5 million. A progressive or CMYK
// JPEG keeps every coefficient (2 bytes per pixel per colour channel)
// whatever size it is decoded at: colour up to 16.7 million pixels, CMYK up
// to 12.5 million. Together with what the rest of the read holds this keeps a
// theme's read under 200 MB.
constexpr qint64 kMaxDecodeBytes = 96 * 1024 * 1024;
// Scans of one JPEG. A baseline JPEG has one (or one per colour channel), a
// progressive one about ten; each scan passes over every coefficient again,
// so a file that repeats a scan thousands of times takes minutes to decode.
constexpr int kMaxJpegScans = 32;
// The work of decoding one theme's pictures, all together (a picture that
// several words share counted once), in bytes the decoders go through: a PNG
// its pixels × bytes per decoded pixel (at least 2), a progressive or CMYK
// JPEG its coefficients (pixels × 2 × channels), a baseline JPEG, decoded
// scaled down, pixels × channels ÷ 16. Measured on this project's 2-core
// machine, decoding goes through about 80 MB of that a second, so 160 MB
// keeps any theme's read near 2 s; 19 phone photos of 12 million pixels
// count 43 MB.
constexpr qint64 kMaxThemeDecodeWork = 160 * 1024 * 1024;

// Sounds: PCM, 16 bits, one channel.
constexpr int kMaxSoundMilliseconds = 5000;  // a word, said slowly
constexpr int kMinSampleRate = 8000;         // telephone quality; less is not clear speech
constexpr int kMaxSampleRate = 48000;        // what sound cards record at most by default

}  // namespace tobbelwerk::themefile
