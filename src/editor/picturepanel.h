#pragma once
// The theme editor's "Plaatje en ster" for the chosen word: the picture with
// the star the teacher places by clicking, and where a picture comes from
// (a file, the clipboard, one of the program's own). A picture that cannot
// be used is refused with the reason, and the word keeps the one it had.

#include "themefile/checked.h"

#include <QGroupBox>

#include <functional>

namespace tobbelwerk {

class StarPicture;
class ThemeDocument;
struct OwnPicture;

class PicturePanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit PicturePanel(ThemeDocument &document, QWidget *parent = nullptr);

    StarPicture *star() const { return m_star; }

    // The chosen word's row (-1: none); how the teacher is told; the file
    // she picks with `filter` (empty: cancelled).
    std::function<int()> currentWord;
    std::function<void(const QString &message)> tell;
    std::function<QString(const QString &filter)> chooseFile;

    // Each true when the chosen word took it.
    bool setPictureFromFile(const QString &file);
    bool setPictureFromBytes(const QByteArray &bytes, const QString &what);
    bool setPictureFromImage(const QImage &image);
    bool setStar(QPointF fraction);

    // Shows the chosen word's picture and star.
    void refresh();

private:
    bool setPicture(Checked<OwnPicture> picture);
    void choosePicture();
    void pastePicture();
    void chooseOwnPicture();

    ThemeDocument &m_document;
    StarPicture *m_star = nullptr;
};

}  // namespace tobbelwerk
