#include "themechooser.h"

#include "platform/fonts.h"
#include "platform/navigator.h"

#include <QApplication>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace tobbelwerk {

namespace {

// Client area in twips and colours, 0x00BBGGRR.
constexpr int kClientWidth = 8085;
constexpr int kClientHeight = 4695;
constexpr unsigned int kBackColour = 0x00C00000;
constexpr unsigned int kWhite = 0x00FFFFFF;
constexpr unsigned int kRed = 0x000000FF;
constexpr unsigned int kExitFace = 0x00000080;
constexpr unsigned int kButtonFace = 0x00C0C0C0;

// Every button is 1215 x 975 twips (81 x 65 pixels), smaller than its
// picture, so it shows the middle of the picture above its caption.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 975;

// The teacher's themes: a white frame as wide as Frame1, 120 twips below it,
// with the buttons on the columns of the design's grid (a column every 1380
// twips from 480, a row every 1200 twips) and 240 twips of white above and
// below them.
constexpr int kFrame1Left = 360;
constexpr int kFrame1Top = 240;
constexpr int kFrame1Width = 7320;
constexpr int kFrame1Height = 4170;
constexpr int kOwnFrameTop = kFrame1Top + kFrame1Height + 120;
constexpr int kOwnColumns = 5;
constexpr int kColumnStep = 1380;
constexpr int kRowStep = 1200;
constexpr int kOwnMargin = 240;

}  // namespace

ThemeChooser::ThemeChooser(Navigator &navigator, QWidget *clientArea)
    : Screen(Kind::Inner, kClientWidth, kClientHeight, clientArea), m_navigator(navigator)
{
    setObjectName(QStringLiteral("frmSplash"));
    setBackColour(client(), kBackColour);
    buildControls();

    // Like any window, the chooser gives the focus back to the button that
    // last had it when it becomes active again; the first time, "familie".
    m_focus = m_cmdvervoer;
    m_focusTracking = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            m_focus = now;
    });
    connect(this, &Screen::activated, this, [this] {
        markAvailableThemes();
        if (m_focus)
            m_focus->setFocus();
    });
}

ThemeChooser::~ThemeChooser()
{
    // Deleting the buttons may move the focus; by then m_focus is gone.
    disconnect(m_focusTracking);
}

// Creation order is drawing order: imgLogo lies behind everything, the label
// "kies hier" in front of its lower part, the buttons on top.
void ThemeChooser::buildControls()
{
    m_frame1 = new QFrame(client());
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frame1->setAutoFillBackground(true);
    setBackColour(m_frame1, kWhite);
    setTwipsGeometry(m_frame1, TwipsRect{360, 240, 7320, 4170});

    // The logo's 365 x 234 picture is stretched to fill 465 x 255 pixels.
    m_imgLogo = new PictureBox(m_frame1);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setPicture(PictureId::Logo, true);
    setTwipsGeometry(m_imgLogo, TwipsRect{120, 120, 6975, 3825});

    QLabel *product =
        makeLabel(m_frame1, QStringLiteral("kies hier"), TwipsRect{360, 3120, 4095, 765},
                  designFont(QStringLiteral("Arial"), 32.25, true), Qt::AlignHCenter | Qt::AlignTop, kRed, kWhite);
    product->setObjectName(QStringLiteral("lblProductName"));

    struct ButtonRow {
        PictureButton *ThemeChooser::*control;
        const char *name;
        const char *caption;  // empty: picture only
        PictureId picture;
        int left;
        int top;
        int tabIndex;
        void (ThemeChooser::*handler)();
    };
    // Two rows of three: "familie", "zee", "tuin" above; "lente", "pasen"
    // and the exit button below.
    const ButtonRow rows[] = {
        {&ThemeChooser::m_cmdvervoer, "cmdvervoer", "familie", PictureId::FamKind, 480, 480, 2,
         &ThemeChooser::cmdvervoer_Click},
        {&ThemeChooser::m_cmdhuis, "cmdhuis", "zee", PictureId::VakZon, 1860, 480, 3, &ThemeChooser::cmdhuis_Click},
        {&ThemeChooser::m_cmdtuin, "cmdtuin", "tuin", PictureId::TuinVlinder, 3240, 480, 7,
         &ThemeChooser::cmdtuin_Click},
        {&ThemeChooser::m_cmdik, "cmdik", "lente", PictureId::LenTak, 480, 1680, 5, &ThemeChooser::cmdik_Click},
        {&ThemeChooser::m_cmdcarnaval, "cmdcarnaval", "pasen", PictureId::PasHaas, 1920, 1680, 6,
         &ThemeChooser::cmdcarnaval_Click},
        {&ThemeChooser::m_command1, "Command1", "", PictureId::Stop, 3240, 1680, 4, &ThemeChooser::Command1_Click},
    };

    const QFont captionFont = designFont(QStringLiteral("MS Sans Serif"), 13.5, true);
    std::vector<std::pair<int, PictureButton *>> tabOrder;
    for (const ButtonRow &row : rows) {
        auto *button = new PictureButton(m_frame1);
        button->setObjectName(QLatin1StringView(row.name));
        const QString caption = QString::fromLatin1(row.caption);
        if (caption.isEmpty()) {
            // The exit button: the 32-pixel image of the stop sign.
            button->setPicture(row.picture, 32);
            button->setFaceColour(kExitFace);
            button->setAccessibleName(QStringLiteral("Stoppen"));
        } else {
            button->setPicture(row.picture);
            button->setFaceColour(kButtonFace);
            button->setText(caption);
            button->setFont(captionFont);
        }
        setTwipsGeometry(button, TwipsRect{row.left, row.top, kButtonWidth, kButtonHeight});
        connect(button, &QAbstractButton::clicked, this, row.handler);
        this->*row.control = button;
        tabOrder.emplace_back(row.tabIndex, button);
    }
    // What a screen reader adds to a caption: the theme the button opens,
    // since "zee" and "lente" name their themes only in part.
    m_cmdvervoer->setAccessibleDescription(QStringLiteral("Opent het thema familie"));
    m_cmdhuis->setAccessibleDescription(QStringLiteral("Opent het thema vakantie"));
    m_cmdtuin->setAccessibleDescription(QStringLiteral("Opent het thema tuin"));
    m_cmdik->setAccessibleDescription(QStringLiteral("Opent het thema lente en water"));
    m_cmdcarnaval->setAccessibleDescription(QStringLiteral("Opent het thema Pasen"));
    m_command1->setAccessibleDescription(QStringLiteral("Naar het einde van het programma"));

    std::sort(tabOrder.begin(), tabOrder.end());
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

void ThemeChooser::Form_Load()
{
    CentreOnScreen(*this);
}

void ThemeChooser::setOwnThemes(const QList<ChooserTheme> &themes)
{
    const QList<ChooserTheme> shown = themes.mid(0, kMaxOwnThemes);
    const auto sameButtons = [&] {
        if (shown.size() != m_ownThemes.size())
            return false;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i].key != m_ownThemes[i].key || shown[i].name != m_ownThemes[i].name
                || shown[i].picture != m_ownThemes[i].picture)
                return false;
        }
        return true;
    };
    if (sameButtons())
        return;
    m_ownThemes = shown;

    // The focus must not be left on a button that is about to go.
    const bool focusInside = m_frameEigen && m_frameEigen->isAncestorOf(QApplication::focusWidget());
    if (m_focus && m_frameEigen && m_frameEigen->isAncestorOf(m_focus))
        m_focus = m_cmdvervoer;
    if (focusInside)
        m_cmdvervoer->setFocus();
    qDeleteAll(m_ownButtons);
    m_ownButtons.clear();

    const int rows = (int(shown.size()) + kOwnColumns - 1) / kOwnColumns;
    const int oldHeight = clientHeight();
    if (rows == 0) {
        if (m_frameEigen)
            m_frameEigen->hide();
        setClientSize(kClientWidth, kClientHeight);
    } else {
        if (!m_frameEigen) {
            m_frameEigen = new QFrame(client());
            m_frameEigen->setObjectName(QStringLiteral("FrameEigen"));
            m_frameEigen->setFrameStyle(QFrame::Box | QFrame::Sunken);
            m_frameEigen->setAutoFillBackground(true);
            setBackColour(m_frameEigen, kWhite);
            m_frameEigen->setAccessibleName(QStringLiteral("Eigen thema's"));
        }
        const int frameHeight = 2 * kOwnMargin + (rows - 1) * kRowStep + kButtonHeight;
        setTwipsGeometry(m_frameEigen, TwipsRect{kFrame1Left, kOwnFrameTop, kFrame1Width, frameHeight});
        setClientSize(kClientWidth, kOwnFrameTop + frameHeight + kFrame1Top);
        m_frameEigen->show();

        const QFont captionFont = designFont(QStringLiteral("Arial"), 9, true);
        QWidget *previous = m_cmdtuin;  // the last of the design's tab order
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const ChooserTheme &theme = shown[i];
            auto *button = new PictureButton(m_frameEigen);
            button->setObjectName(QStringLiteral("cmdeigen%1").arg(i));
            button->setImage(theme.picture);
            button->setFaceColour(kButtonFace);
            button->setText(theme.name);
            button->setFont(captionFont);
            // A tooltip shows rich text when it looks like some: the name is
            // turned into rich text that shows exactly its characters.
            button->setToolTip(Qt::convertFromPlainText(theme.name, Qt::WhiteSpaceNoWrap));
            button->setAccessibleName(theme.name);
            button->setAccessibleDescription(QStringLiteral("Opent het eigen thema %1").arg(theme.name));
            const int column = int(i) % kOwnColumns;
            const int row = int(i) / kOwnColumns;
            setTwipsGeometry(button, TwipsRect{480 + column * kColumnStep, kOwnMargin + row * kRowStep, kButtonWidth,
                                               kButtonHeight});
            const QString key = theme.key;
            connect(button, &QAbstractButton::clicked, this, [this, key] { emit ownThemeChosen(key); });
            button->show();
            QWidget::setTabOrder(previous, button);
            previous = button;
            m_ownButtons.append(button);
        }
    }
    // A chooser that changed its height is centred again, as when it was
    // first shown; its width never changes.
    if (isLoaded() && clientHeight() != oldHeight)
        CentreOnScreen(*this);
}

// A theme that has nothing to play in the chosen exercise is greyed, with
// the reason as its tooltip, instead of opening an empty screen.
void ThemeChooser::markAvailableThemes()
{
    const std::pair<PictureButton *, ThemeId> buttons[] = {
        {m_cmdvervoer, ThemeId::Familie}, {m_cmdhuis, ThemeId::Vakantie},  {m_cmdtuin, ThemeId::Tuin},
        {m_cmdik, ThemeId::Lente},        {m_cmdcarnaval, ThemeId::Pasen},
    };
    for (const auto &[button, id] : buttons) {
        const bool available = m_navigator.exerciseAvailable(id);
        button->setEnabled(available);
        button->setToolTip(available ? QString()
                                     : QStringLiteral("In dit thema zijn nog geen woorden met alleen klanken die de "
                                                      "klas al kent."));
    }
}

void ThemeChooser::openTheme(ThemeId id)
{
    m_navigator.setFrameEnabled(false);
    m_navigator.exerciseScreen(id).Show();
    Hide();
}

void ThemeChooser::cmdvervoer_Click()
{
    openTheme(ThemeId::Familie);
}
void ThemeChooser::cmdhuis_Click()
{
    openTheme(ThemeId::Vakantie);
}
void ThemeChooser::cmdtuin_Click()
{
    openTheme(ThemeId::Tuin);
}
void ThemeChooser::cmdik_Click()
{
    openTheme(ThemeId::Lente);
}
void ThemeChooser::cmdcarnaval_Click()
{
    openTheme(ThemeId::Pasen);
}

void ThemeChooser::Command1_Click()
{
    m_navigator.setFrameEnabled(true);
    m_navigator.screenAfterChooser().Show();
    Hide();
}

}  // namespace tobbelwerk
