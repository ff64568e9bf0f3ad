#pragma once
// What the own-theme and editor tests start from: plain pictures, the theme
// "Herfst" of three words, and the program's frame with its own folders.

#include "app/mainframe.h"
#include "themefile/owntheme.h"
#include "themefile/picture.h"
#include "themefile/themestore.h"

#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace tobbelwerk::testing {

// A picture of one colour with a black frame, of the given size.
inline OwnPicture pictureOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.end();
    Checked<OwnPicture> picture = makePicture(image);
    return picture.value();
}

// Three words of different shapes: wide, tall and small.
inline OwnTheme herfst()
{
    OwnTheme theme;
    theme.name = QStringLiteral("Herfst");
    theme.background = QColor(QStringLiteral("#ffcc88"));
    theme.words = {
        {QStringLiteral("blad"), pictureOf({400, 300}, Qt::red), QPointF(0.5, 0.4), std::nullopt, std::nullopt,
         std::nullopt},
        {QStringLiteral("eikel"), pictureOf({120, 600}, Qt::green), QPointF(0.0, 1.0), std::nullopt, std::nullopt,
         std::nullopt},
        {QStringLiteral("paddenstoel"), pictureOf({50, 40}, Qt::blue), QPointF(0.85, 0.15), std::nullopt, std::nullopt,
         std::nullopt},
    };
    return theme;
}

// The program's frame, started, with the teacher's themes in "eigen" and the
// school's in "school" of a folder of its own; ending it ends nothing.
struct Frame {
    Frame()
    {
        frame->setThemeStore(std::make_unique<ThemeStore>(dir.filePath(QStringLiteral("eigen")),
                                                          QStringList{dir.filePath(QStringLiteral("school"))}));
        frame->setEndHandler([] {});
        frame->start();
    }
    QTemporaryDir dir;
    std::unique_ptr<MainFrame> frame = std::make_unique<MainFrame>();
};

}  // namespace tobbelwerk::testing
