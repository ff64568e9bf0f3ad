#pragma once
// "Wie ben jij?" (frmWieBenJij): with a class, the screen between the
// welcome screen and the theme chooser where a child finds herself by her
// own picture (the one on her coat peg). One large picture button a child,
// her name small below it for the teacher; one touch chooses her. A child
// never has to read or type here.
//
// The player badge is the chosen child's picture, small, in a corner of the
// frame while she plays; touching it leads back here for the next child.

#include "platform/screen.h"
#include "themes/pictures.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

class QLabel;

namespace tobbelwerk {

class Navigator;

// A child as this screen shows her.
struct ChildSign {
    QString id;         // handed back by childChosen()
    QString name;       // outside text: shown as plain text only
    PictureId picture;  // her sign
};

// A button that shows one picture whole, as large as fits, on a white face.
class SignButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SignButton(QWidget *parent = nullptr);
    void setPicture(PictureId id);
    PictureId pictureId() const { return m_id; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PictureId m_id = PictureId::Star;
};

class WieBenJijScreen : public Screen
{
    Q_OBJECT
public:
    // clientArea: the main frame's client area, inside which the screen lies.
    WieBenJijScreen(Navigator &navigator, QWidget *clientArea);

    // The class, in the order shown (rows from left to right); at most
    // kMaxChildren. The screen grows or shrinks to fit them.
    void setChildren(const QList<ChildSign> &children);
    static constexpr int kMaxChildren = 40;

    const QList<SignButton *> &signButtons() const { return m_buttons; }
    const QList<QLabel *> &nameLabels() const { return m_names; }
    QLabel *title() const { return m_title; }

signals:
    // A child touched her picture; the frame notes who plays and shows the
    // theme chooser.
    void childChosen(const QString &id);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    Navigator &m_navigator;
    QLabel *m_title = nullptr;
    QList<SignButton *> m_buttons;
    QList<QLabel *> m_names;
    QList<QString> m_ids;
};

// The chosen child's picture, small, with her name below; a touch leads
// back to "Wie ben jij?".
class PlayerBadge : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerBadge(QWidget *parent);
    void setChild(const ChildSign &child);
    SignButton *button() const { return m_button; }
    QLabel *nameLabel() const { return m_name; }

signals:
    void clicked();

private:
    SignButton *m_button = nullptr;
    QLabel *m_name = nullptr;
};

}  // namespace tobbelwerk
