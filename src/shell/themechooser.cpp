#include "themechooser.h"

#include "platform/fonts.h"
#include "platform/navigator.h"

#include <QApplication>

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

    QLabel *product = makeLabel(m_frame1, QStringLiteral("kies hier"), TwipsRect{360, 3120, 4095, 765},
                                designFont(QStringLiteral("Arial"), 32.25, true),
                                Qt::AlignHCenter | Qt::AlignTop, kRed, kWhite);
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
        {&ThemeChooser::m_cmdhuis, "cmdhuis", "zee", PictureId::VakZon, 1860, 480, 3,
         &ThemeChooser::cmdhuis_Click},
        {&ThemeChooser::m_cmdtuin, "cmdtuin", "tuin", PictureId::TuinVlinder, 3240, 480, 7,
         &ThemeChooser::cmdtuin_Click},
        {&ThemeChooser::m_cmdik, "cmdik", "lente", PictureId::LenTak, 480, 1680, 5,
         &ThemeChooser::cmdik_Click},
        {&ThemeChooser::m_cmdcarnaval, "cmdcarnaval", "pasen", PictureId::PasHaas, 1920, 1680, 6,
         &ThemeChooser::cmdcarnaval_Click},
        {&ThemeChooser::m_command1, "Command1", "", PictureId::Stop, 3240, 1680, 4,
         &ThemeChooser::Command1_Click},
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

void ThemeChooser::openTheme(ThemeId id)
{
    m_navigator.setFrameEnabled(false);
    m_navigator.exerciseScreen(id).Show();
    Hide();
}

void ThemeChooser::cmdvervoer_Click() { openTheme(ThemeId::Familie); }
void ThemeChooser::cmdhuis_Click() { openTheme(ThemeId::Vakantie); }
void ThemeChooser::cmdtuin_Click() { openTheme(ThemeId::Tuin); }
void ThemeChooser::cmdik_Click() { openTheme(ThemeId::Lente); }
void ThemeChooser::cmdcarnaval_Click() { openTheme(ThemeId::Pasen); }

void ThemeChooser::Command1_Click()
{
    m_navigator.setFrameEnabled(true);
    m_navigator.creditsScreen().Show();
    Hide();
}

}  // namespace tobbelwerk
