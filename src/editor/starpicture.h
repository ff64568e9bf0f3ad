#pragma once
// The picture of the chosen word in the theme editor, with its star.

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace tobbelwerk {

// The picture of the chosen word with its star; a click or the arrow keys
// put the star where the child should look.
class StarPicture : public QWidget
{
    Q_OBJECT
public:
    explicit StarPicture(QWidget *parent = nullptr);
    void setPicture(const QImage &image, QPointF star);
    QPointF star() const { return m_star; }
    // Where the picture is drawn inside the widget.
    QRectF pictureRect() const;

signals:
    void starMoved(QPointF fraction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QSize sizeHint() const override { return {360, 270}; }

private:
    QImage m_image;
    QPointF m_star;
};

}  // namespace tobbelwerk
