#include "welcomescreen.h"

#include "platform/fonts.h"
#include "platform/navigator.h"

namespace tobbelwerk {

namespace {

// Client area in twips and colours, 0x00BBGGRR.
constexpr int kClientWidth = 11160;
constexpr int kClientHeight = 6720;
constexpr unsigned int kBackColour = 0x006D6570;
constexpr unsigned int kFrameColour = 0x00C0FFFF;
constexpr unsigned int kShapeColour = 0x0080FFFF;
constexpr unsigned int kWhite = 0x00FFFFFF;
constexpr unsigned int kNavy = 0x00800000;
constexpr unsigned int kBlack = 0x00000000;

// Labels inside Frame1; positions from its top-left corner. Text is centred
// across the label, from its top edge down.
struct LabelRow {
    const char *name;
    const char *text;  // UTF-8
    TwipsRect geometry;
    const char *family;
    double points;
    bool bold;
    unsigned int back;
    unsigned int fore;
};

const LabelRow kLabels[] = {
    {"Label11",
     "Educatieve software voor de  basisschool.",
     {1320, 360, 8415, 255},
     "Arial",
     11.25,
     true,
     kFrameColour,
     kBlack},
    {"lblpartner2", "Tobbelwerk ", {1920, 4920, 7455, 615}, "MS Sans Serif", 24, false, kNavy, kWhite},
    {"Label4", "Gratis te verspreiden software", {1920, 5520, 7455, 495}, "MS Sans Serif", 13.5, false, kNavy, kWhite},
    {"Label5",
     "Gemaakt door het Tobbelwerk-team, 2024 – 2026",
     {0, 6120, 11415, 375},
     "MS Sans Serif",
     13.5,
     false,
     kNavy,
     kWhite},
};

// Image1(0) to Image1(3): the emblem at the left and right edges, the
// running dog in the two lower corners. Each is its picture's size.
struct ImageRow {
    PictureId picture;
    int left;
    int top;
};

const ImageRow kImages[] = {
    {PictureId::SchoolEmblem, 120, 3960},
    {PictureId::SchoolEmblem, 9480, 3960},
    {PictureId::RunningDog, 10560, 5640},
    {PictureId::RunningDog, 0, 5640},
};

}  // namespace

WelcomeScreen::WelcomeScreen(Navigator &navigator, QWidget *clientArea)
    : Screen(Kind::Inner, kClientWidth, kClientHeight, clientArea), m_navigator(navigator)
{
    setObjectName(QStringLiteral("frmmecenaat1"));
    setWindowIcon(pictureIcon(PictureId::Wizard));
    setBackColour(client(), kBackColour);
    buildControls();
    // The start button is the only control that takes the focus, so it has
    // it whenever the screen is the active one: space or Enter starts.
    connect(this, &Screen::activated, m_cmdkombinnen, [this] { m_cmdkombinnen->setFocus(); });
}

// Creation order is drawing order: Shape3 lies behind everything, the
// pictures and labels above it, the start button on top.
void WelcomeScreen::buildControls()
{
    // Frame1 is larger than the client area and is cut off at its right and
    // bottom edges.
    m_frame1 = new QFrame(client());
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setProperty("Index", 1);
    m_frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frame1->setAutoFillBackground(true);
    setBackColour(m_frame1, kFrameColour);
    setTwipsGeometry(m_frame1, TwipsRect{0, 0, 11520, 19530});

    auto *shape3 = new ShapeBox(kShapeColour, kBlack, 1, m_frame1);
    shape3->setObjectName(QStringLiteral("Shape3"));
    setTwipsGeometry(shape3, TwipsRect{1920, 720, 7455, 4215});

    for (std::size_t i = 0; i < m_image1.size(); ++i) {
        const ImageRow &row = kImages[i];
        PictureBox *image = makePictureBox(m_frame1, "Image1", row.picture, row.left, row.top);
        image->setProperty("Index", static_cast<int>(i));
        m_image1[i] = image;
    }

    for (const LabelRow &row : kLabels) {
        QLabel *label = makeLabel(m_frame1, QString::fromUtf8(row.text), row.geometry,
                                  designFont(QLatin1StringView(row.family), row.points, row.bold),
                                  Qt::AlignHCenter | Qt::AlignTop, row.back, row.fore);
        label->setObjectName(QLatin1StringView(row.name));
        label->setWordWrap(true);
    }

    m_cmdkombinnen = new PictureButton(m_frame1);
    m_cmdkombinnen->setObjectName(QStringLiteral("cmdkombinnen"));
    m_cmdkombinnen->setText(QStringLiteral("Klik hier en start !"));
    m_cmdkombinnen->setPicture(PictureId::Shield);
    m_cmdkombinnen->setFaceColour(kWhite);
    m_cmdkombinnen->setFont(designFont(QStringLiteral("MS Sans Serif"), 18, true));
    m_cmdkombinnen->setAccessibleDescription(QStringLiteral("Naar de thema's"));
    setTwipsGeometry(m_cmdkombinnen, TwipsRect{3600, 1080, 3855, 3495});
    connect(m_cmdkombinnen, &QAbstractButton::clicked, this, &WelcomeScreen::cmdkombinnen_Click);
}

void WelcomeScreen::Form_Load()
{
    CentreOnScreen(*this);
    m_frame1->setVisible(true);
}

void WelcomeScreen::Form_Activate()
{
    CentreOnScreen(*this);
    m_frame1->setVisible(true);
}

void WelcomeScreen::cmdkombinnen_Click()
{
    m_navigator.setFrameEnabled(true);
    Hide();
    m_navigator.screenAfterWelcome().Show();
}

}  // namespace tobbelwerk
