#include "creditsscreen.h"

#include "marquee.h"

#include "platform/fonts.h"
#include "platform/navigator.h"

#include <QFontMetrics>

namespace tobbelwerk {

namespace {

// Client area in twips and colours, 0x00BBGGRR.
constexpr int kClientWidth = 10185;
constexpr int kClientHeight = 5925;
constexpr unsigned int kBackColour = 0x006F6F6F;
constexpr unsigned int kFrameColour = 0x00C0FFFF;
constexpr unsigned int kWhite = 0x00FFFFFF;
constexpr unsigned int kNavy = 0x00800000;
constexpr unsigned int kBlack = 0x00000000;

// The countdown: the progress bar runs from 0 to 150, one step a tick, and
// the tick after the last step ends the program.
constexpr int kLastStep = 150;
constexpr int kTickMilliseconds = 75;

// The status-bar part that the progress bar covers, zero-based: panel 2.
constexpr int kPartUnderBar = 1;

const QString kWebAddress = QStringLiteral("https://www.example.org/tobbelwerk");
const QString kMarqueeText = QStringLiteral("Tobbelwerk,educatieve software voor de basisschool");

// Labels inside Frame1, on the frame's background in the default text
// colour; positions from the frame's top-left corner.
struct LabelRow {
    const char *name;
    const char *text;  // UTF-8
    TwipsRect geometry;
    double points;  // "Arial"
    bool bold;
    Qt::Alignment alignment;
};

const LabelRow kFrameLabels[] = {
    {"lblmemo", "Voor jou gemaakt door ", {2355, 720, 3255, 330}, 14.25, true, Qt::AlignLeft},
    {"lblinstituut", "TOBBELWERK ", {2520, 1440, 4245, 660}, 27.75, true, Qt::AlignLeft},
    {"lblmening", "software om te trainen", {3480, 2340, 3375, 360}, 15.75, true, Qt::AlignRight},
    // About the makers: their work and roles, where and when they began,
    // their teaching qualification, and their name.
    {"lbladres1",
     "Leerkrachten en ontwikkelaars van Tobbelwerk, tot 2026",
     {2640, 3240, 4335, 255},
     8.25,
     false,
     Qt::AlignLeft},
    {"Lblwebinfo", "Begonnen in Nederland, 2024", {4680, 3480, 2295, 255}, 8.25, false, Qt::AlignLeft},
    {"lblmail", "Lesbevoegd voor het basisonderwijs", {3840, 3720, 3135, 255}, 8.25, false, Qt::AlignLeft},
    {"Lblidee", "Tobbelwerk", {840, 3720, 1095, 255}, 9.75, false, Qt::AlignLeft},
};

// A picture with a tooltip has to see the mouse.
void setPictureToolTip(PictureBox *box, const QString &text)
{
    box->setToolTip(text);
    box->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

}  // namespace

CreditsScreen::CreditsScreen(Navigator &navigator, QWidget *clientArea)
    : Screen(Kind::Inner, kClientWidth, kClientHeight, clientArea), m_navigator(navigator)
{
    setObjectName(QStringLiteral("frminfo"));
    // The screen's own font is the default "MS Sans Serif" 8.25 pt. The
    // marquee measures a space in it, so it is set here from the embedded
    // faces rather than left to the fonts of the computer.
    registerFonts();
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setBackColour(client(), kBackColour);
    buildControls();

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CreditsScreen::Timer1_Timer);
}

// Creation order is drawing order; nothing here overlaps except the sun,
// which lies behind the labels beside it.
void CreditsScreen::buildControls()
{
    QWidget *c = client();

    m_frame1 = new QFrame(c);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frame1->setAutoFillBackground(true);
    setBackColour(m_frame1, kFrameColour);
    setTwipsGeometry(m_frame1, TwipsRect{1560, 360, 7080, 4050});

    makePictureBox(m_frame1, "Imgzon", PictureId::SunCloud, 0, 720);
    for (const LabelRow &row : kFrameLabels) {
        QLabel *label = makeLabel(m_frame1, QString::fromUtf8(row.text), row.geometry,
                                  designFont(QStringLiteral("Arial"), row.points, row.bold),
                                  row.alignment | Qt::AlignTop, kFrameColour, kBlack);
        label->setObjectName(QLatin1StringView(row.name));
        label->setWordWrap(true);
    }
    setPictureToolTip(makePictureBox(m_frame1, "imgauteur", PictureId::Author, 240, 3480),
                      QStringLiteral("Het Tobbelwerk-team"));

    // Two lines, written by Form_Load.
    m_lblgeld = makeLabel(c, QString(), TwipsRect{1560, 4440, 7080, 735}, designFont(QStringLiteral("Arial"), 14.25),
                          Qt::AlignHCenter | Qt::AlignTop, kNavy, kWhite);
    m_lblgeld->setObjectName(QStringLiteral("lblgeld"));
    m_lblgeld->setWordWrap(true);

    setPictureToolTip(makePictureBox(c, "Image4", PictureId::RunningDog, 120, 4080), kWebAddress);
    setPictureToolTip(makePictureBox(c, "Image3", PictureId::RunningDog, 8760, 4080), kWebAddress);

    // Its place until the first DockProgressBar(true) lays it over panel 2.
    m_progressBar = new QProgressBar(c);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setTextVisible(false);
    setTwipsGeometry(m_progressBar, TwipsRect{3240, 5280, 2775, 255});

    // Along the bottom edge, full width. Its panels add up to 10700 twips,
    // so the right end of the last one is cut off.
    m_statusBar = new StatusBar(c);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));
    setTwipsGeometry(m_statusBar, TwipsRect{0, 5550, 10185, 375});
    m_statusBar->addPanel(StatusBar::PanelKind::Text, 2000);  // the marquee
    m_statusBar->addPanel(StatusBar::PanelKind::Text, 3500);  // under the progress bar
    m_statusBar->addPanel(StatusBar::PanelKind::Date, 1200);
    m_statusBar->addPanel(StatusBar::PanelKind::Time, 1000);
    m_statusBar->addPanel(StatusBar::PanelKind::Text, 3000, QStringLiteral("Gratis software"));
}

double CreditsScreen::spaceWidthTwips() const
{
    return QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')) * kTwipsPerPixel;
}

void CreditsScreen::Form_Load()
{
    m_lblgeld->setText(QStringLiteral(" Gratis sinds de eerste verjaardag van Tobbelwerk\n"
                                      " Te vinden op www.example.org/tobbelwerk "));
    m_progressBar->setRange(0, kLastStep);
    DockProgressBar(true);
    m_timer.start();
    m_statusBar->setPanelText(1, kMarqueeText);
    m_statusBar->setPanelFullText(1, QString());
    CentreOnScreen(*this);
}

void CreditsScreen::Form_Activate()
{
    m_progressBar->setRange(0, kLastStep);
    DockProgressBar(true);
    if (!m_timer.isActive())
        m_timer.start();
}

void CreditsScreen::DockProgressBar(bool dock)
{
    if (!dock) {
        setParentWindow(m_progressBar, client());
        m_progressBar->setVisible(false);
        return;
    }

    // The rectangle of panel 2 in pixels, relative to the status bar, as
    // left, top, right, bottom with right and bottom just outside it. It
    // stays all zeros if the status bar has no such panel.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QRect part;
    if (m_statusBar->partRect(kPartUnderBar, part)) {
        left = part.left();
        top = part.top();
        right = part.left() + part.width();
        bottom = part.top() + part.height();
    }

    // To twips; bottom and right become height and width, using the top and
    // left already converted.
    top = static_cast<int>(roundHalfEven(top * static_cast<double>(kTwipsPerPixel)));
    left = static_cast<int>(roundHalfEven(left * static_cast<double>(kTwipsPerPixel)));
    bottom = static_cast<int>(roundHalfEven(bottom * static_cast<double>(kTwipsPerPixel) - top));
    right = static_cast<int>(roundHalfEven(right * static_cast<double>(kTwipsPerPixel) - left));

    setParentWindow(m_progressBar, m_statusBar);
    setTwipsGeometry(m_progressBar, TwipsRect{left, top, right, bottom});
    m_progressBar->setVisible(true);
    m_progressBar->setValue(0);
}

void CreditsScreen::Timer1_Timer()
{
    const StatusBar::Panel &panel = m_statusBar->panel(1);
    const MarqueeText next = marqueeTick({panel.text, panel.fullText}, panel.width, spaceWidthTwips());
    m_statusBar->setPanelFullText(1, next.fullText);
    m_statusBar->setPanelText(1, next.text);

    ++m_tickCount;
    if (m_tickCount > kLastStep) {
        m_timer.stop();
        DockProgressBar(false);
        m_tickCount = 0;
        Hide();
        m_navigator.endProgram();
        return;
    }
    m_progressBar->setValue(m_tickCount);
}

}  // namespace tobbelwerk
