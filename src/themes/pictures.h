#pragma once
// The picture catalogue: every picture the program shows, built into the
// program and looked up by id. Pictures are drawn from embedded vector
// drawings the first time they are needed, at the device pixel ratio asked
// for, and kept for the rest of the run; a picture nobody shows is never
// drawn. At a ratio of 1 the picture comes from a bitmap drawn from the same
// drawing at build time, which is quicker to show than drawing it.

#include "picturelist.h"

#include <QPixmap>
#include <QIcon>
#include <QSize>

#include <optional>
#include <string_view>

namespace tobbelwerk {

enum class PictureId : unsigned char {
#define TOBBELWERK_PICTURE_ENUM(id, name, w, h, transparent, kind) id,
    TOBBELWERK_PICTURES(TOBBELWERK_PICTURE_ENUM)
#undef TOBBELWERK_PICTURE_ENUM
};

enum class PictureKind : unsigned char { Word, Icon, Image };

struct PictureInfo {
    PictureId id;
    const char *name;  // resource base name, ":/pictures/<name>.svg"
    int width;         // pixels at 100 % (15 twips per pixel)
    int height;
    bool transparent;  // false: every pixel is opaque
    PictureKind kind;
    QSize size() const { return {width, height}; }
};

constexpr int kPictureCount = 0
#define TOBBELWERK_PICTURE_COUNT(id, name, w, h, transparent, kind) +1
    TOBBELWERK_PICTURES(TOBBELWERK_PICTURE_COUNT)
#undef TOBBELWERK_PICTURE_COUNT
    ;

const PictureInfo &pictureInfo(PictureId id);
// The picture whose resource name is `name` ("fam_hond"); nothing when none is.
std::optional<PictureId> pictureNamed(std::string_view name);

// The picture at its own pixel size, drawn for the given device pixel ratio
// (the returned pixmap carries that ratio, so it paints at info.size()
// logical pixels). Icons are drawn at `iconSize` (16 or 32) when given.
QPixmap picture(PictureId id, qreal devicePixelRatio = 1.0, int iconSize = 0);

// The picture drawn from its vector drawing, as picture() draws it for
// ratios other than 1; not kept. A picture without a drawing gets its
// stand-in.
QPixmap pictureFromDrawing(PictureId id, qreal devicePixelRatio = 1.0, int iconSize = 0);

// An icon holding the 16 and 32 pixel images of an Icon-kind picture.
QIcon pictureIcon(PictureId id);

// True when the picture's embedded drawing exists; false means the catalogue
// falls back to a plain stand-in of the right size.
bool hasDrawing(PictureId id);

}  // namespace tobbelwerk
