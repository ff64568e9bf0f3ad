#pragma once
// The limits of a theme and of a theme file. docs/spelthema.md gives the same
// numbers to people who write such files by other means.

#include <QtGlobal>

namespace tobbelwerk::themefile {

// A theme.
constexpr int kMinWords = 1;
constexpr int kMaxWords = 19;              // one word button each
constexpr int kMaxWordLetters = 20;
constexpr int kMaxNameLength = 40;         // characters, after trimming
constexpr double kDefaultStarX = 0.85;     // fractions of the picture's width
constexpr double kDefaultStarY = 0.15;     // and height, from the top left

// The file.
constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
constexpr int kMaxEntries = 60;
constexpr qint64 kMaxEntryBytes = 3 * 1024 * 1024;  // once decompressed
constexpr qint64 kMaxJsonBytes = 64 * 1024;
constexpr int kFormatVersion = 1;

// Pictures: stored and shown at most this long on the long side.
constexpr int kMaxPictureSide = 1024;
// A picture's header may claim at most this many pixels and this long a side;
// a larger claim is refused before anything is decoded.
constexpr qint64 kMaxSourcePixels = 40'000'000;
constexpr int kMaxSourceSide = 16384;
// Memory a picture may take while it is decoded at full size (formats that
// cannot be scaled while decoding).
constexpr qint64 kMaxDecodeBytes = 160 * 1024 * 1024;

// Sounds: PCM, 16 bits, one channel.
constexpr int kMaxSoundMilliseconds = 5000;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 48000;

}  // namespace tobbelwerk::themefile
