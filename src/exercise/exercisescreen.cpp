#include "exercisescreen.h"

#include "platform/fonts.h"
#include "platform/navigator.h"
#include "wordsounds.h"
#include "sound/builtinclips.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <chrono>
#include <random>

namespace tobbelwerk {

namespace {

std::function<quint64()> &rewardClock()
{
    static std::function<quint64()> clock = [] {
        return static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count());
    };
    return clock;
}

PictureBox *makePicture(QWidget *parent, PictureId id, QPoint topLeft, const char *name, bool visible)
{
    PictureBox *box = makePictureBox(parent, name, id, topLeft.x(), topLeft.y());
    box->setVisible(visible);
    return box;
}

// What a screen reader says about the answer box besides its name; a check
// replaces it with its result until the box is cleared.
const QString kAnswerHint = QStringLiteral("Schrijf hier het woord");

// Removes leading and trailing space characters (only U+0020).
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The praise clips, one of which is said at random after a right answer.
const QStringList &praiseKeys()
{
    static const QStringList keys = builtInClipKeys(QStringLiteral("praise"));
    return keys;
}

}  // namespace

void ExerciseScreen::setRewardClock(std::function<quint64()> clock)
{
    rewardClock() = std::move(clock);
}

ExerciseScreen::ExerciseScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker)
    : Screen(Kind::TopLevel, kExerciseClientWidth, kExerciseClientHeight), m_theme(theme), m_layout(layout),
      m_navigator(navigator), m_speaker(speaker)
{
    setObjectName(QLatin1StringView(theme.screenName));
    setWindowTitle(QString::fromUtf8(theme.caption.data(), static_cast<qsizetype>(theme.caption.size())));
    setFont(designFont(QStringLiteral("Tahoma"), 8.25, true));
    setBackColour(client(), layout.backColour);
    buildControls();
}

// Creates every control in its state at creation. Creation order is drawing
// order: later controls lie above earlier ones. Shape2 is the bottom layer;
// all pictures lie above the shapes; the stars and the two animals that
// overlap the picture panel lie above the word pictures; buttons and text
// boxes lie above everything.
void ExerciseScreen::buildControls()
{
    QWidget *c = client();
    const ExerciseLayout &L = m_layout;

    m_shape2 = new ShapeBox(kWhite, kPanelBorder, kPanelBorderPixels, c);
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    setTwipsGeometry(m_shape2, L.shape2);
    m_shape3 = new ShapeBox(kPanelBorder, kPanelBorder, 1, c);
    m_shape3->setObjectName(QStringLiteral("Shape3"));
    setTwipsGeometry(m_shape3, L.shape3);
    m_shape1 = new ShapeBox(kDesktopColour, kDesktopColour, 1, c);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    setTwipsGeometry(m_shape1, L.shape1);
    m_shape1->setVisible(false);

    m_image2 = makePicture(c, PictureId::RunningDog, {L.image2.left, L.image2.top}, "Image2", true);
    m_image2->setToolTip(QStringLiteral("https://www.example.org/tobbelwerk"));
    m_image2->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (L.barPicture != BarPicture::None) {
        m_bar = makePicture(c, PictureId::Triangle, {L.barRect.left, L.barRect.top},
                            L.barPicture == BarPicture::Image1 ? "Image1" : "imgpijl", true);
    }
    for (int i = 0; i < kWordCount; ++i) {
        const PictureSlot &slot = L.pictureSlots[i];
        if (slot.image) {
            m_imgkijk[i] = new PictureBox(c);
            m_imgkijk[i]->setObjectName(QStringLiteral("imgkijk"));
            m_imgkijk[i]->setImage(*slot.image);
            setTwipsGeometry(m_imgkijk[i], slot.picture);
            m_imgkijk[i]->setVisible(false);
        } else {
            m_imgkijk[i] = makePicture(c, slot.pictureId, {slot.picture.left, slot.picture.top}, "imgkijk", false);
        }
        m_imgkijk[i]->setProperty("Index", i);
    }
    // The horse and the cow overlap the picture panel: they are made after
    // the word pictures so that they lie above them.
    for (int n = 0; n < kRewardCount; ++n) {
        m_rewards[n] = makePicture(c, kRewardPictures[n], L.rewards[n], kRewardNames[n], false);
    }
    for (int i = 0; i < kWordCount; ++i) {
        const PictureSlot &slot = L.pictureSlots[i];
        m_imgpin[i] = makePicture(c, PictureId::Star, {slot.starLeft, slot.starTop}, "imgpin", false);
        m_imgpin[i]->setProperty("Index", i);
    }

    const QFont boxFont = designFont(QStringLiteral("Century Gothic"), 24, true);
    m_txttest = new TextBox(c);
    m_txttest->setObjectName(QStringLiteral("txttest"));
    m_txttest->setFont(boxFont);
    m_txttest->setAccessibleName(QStringLiteral("Jouw antwoord"));
    m_txttest->setAccessibleDescription(kAnswerHint);
    setTwipsGeometry(m_txttest, L.txttest);

    m_txthok = new TextBox(c);
    m_txthok->setObjectName(QStringLiteral("txthok"));
    m_txthok->setFont(boxFont);
    m_txthok->setEnabled(false);
    m_txthok->setFocusPolicy(Qt::NoFocus);
    m_txthok->setAccessibleName(QStringLiteral("Het woord"));
    setTwipsGeometry(m_txthok, L.txthok);

    m_cmdCreate = makePictureButton(c, "cmdCreate", L.cmdCreate, kCreateFace, PictureId::Pencil,
                                    QStringLiteral("Maak de woordknoppen"));
    m_cmdcontrole = makePictureButton(c, "cmdcontrole", L.cmdcontrole, kCheckFace, PictureId::Question,
                                      QStringLiteral("Controleer"));
    m_cmdcontrole->setAccessibleDescription(QStringLiteral("Kijk of het woord goed is"));
    m_cmdcontrole->setVisible(false);
    m_cmdExit = makePictureButton(c, "cmdExit", L.cmdExit, kExitFace, PictureId::Stop,
                                  QStringLiteral("Stop, terug naar de thema's"));
    m_cmdExit->setVisible(false);

    auto *kies0 =
        makePictureButton(c, "cmdkies", L.cmdkies0, kWordButtonFace, PictureId::Butterfly, QStringLiteral("Woordknop"));
    kies0->setFont(designFont(QStringLiteral("Arial"), 15.75, true));
    kies0->setVisible(false);
    m_cmdkies.setElement0(kies0);

    auto *chr0 = new PushButton(QStringLiteral("a"), c);
    chr0->setObjectName(QStringLiteral("cmdCHR"));
    chr0->setFont(designFont(QStringLiteral("Century Gothic"), 14.25, true));
    chr0->setAutoDefault(false);
    chr0->setFocusPolicy(Qt::StrongFocus);
    setTwipsGeometry(chr0, L.cmdCHR0);
    chr0->setVisible(false);
    m_cmdCHR.setElement0(chr0);

    // Tab order of the designed controls, lowest first.
    QWidget *previous = nullptr;
    for (TabStop stop : L.tabOrder) {
        QWidget *w = tabStopWidget(stop);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    connect(m_cmdCreate, &QAbstractButton::clicked, this, &ExerciseScreen::cmdCreate_Click);
    connect(m_cmdcontrole, &QAbstractButton::clicked, this, &ExerciseScreen::cmdcontrole_Click);
    connect(m_cmdExit, &QAbstractButton::clicked, this, &ExerciseScreen::cmdExit_Click);
    // Direct connection: the change handler runs inside every write of the
    // answer box, before the write returns.
    connect(m_txttest, &QLineEdit::textChanged, this, &ExerciseScreen::txttest_Change, Qt::DirectConnection);
    connect(m_txttest, &TextBox::clicked, this, &ExerciseScreen::txttest_Click);
    m_cmdkies.onClick([this](int index) { cmdkies_Click(index); });
    m_cmdCHR.onClick([this](int index) { cmdCHR_Click(index); });
    // The word's picture and the written word take no input of their own
    // (the pictures let the mouse through, the word box is disabled): a
    // press on them reaches the client area, where it is heard and passed
    // on unchanged.
    c->installEventFilter(this);
}

bool ExerciseScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPoint at = press->position().toPoint();
        if (press->button() == Qt::LeftButton) {
            bool onWord = !m_txthok->text().isEmpty() && m_txthok->isVisible() && m_txthok->geometry().contains(at);
            for (const PictureBox *picture : m_imgkijk)
                onWord = onWord || (picture->isVisible() && picture->geometry().contains(at));
            if (onWord) {
                m_wordChecks.wordSaidAgain();
                sayWord();
            }
        }
    }
    return Screen::eventFilter(watched, event);
}

Clip ExerciseScreen::wordClip() const
{
    // The word's own voice, where its record gives one, else the built-in
    // clip of the word (none for a word the program does not know).
    const ThemeEntry *entry = findEntry(m_theme, m_chosenIndex);
    const Clip *own = entry ? m_layout.pictureSlots.at(static_cast<std::size_t>(entry->pictureIndex)).clip : nullptr;
    return own && !own->isEmpty() ? *own : builtInClip(wordClipKey(m_targetWord));
}

void ExerciseScreen::sayWord()
{
    m_speaker.say(wordClip());
}

// Praise at random; then, when asked, the word in its sounds and whole, as
// one clip so that the pauses are exact and the next key cuts it all off.
// An own word uses the program's unit clips for its sounds and its own
// clip for the whole.
void ExerciseScreen::sayPraise()
{
    if (praiseKeys().isEmpty())
        return;
    const Clip praise = builtInClip(praiseKeys().at(QRandomGenerator::global()->bounded(praiseKeys().size())));
    if (!m_saysSoundsAfterRight) {
        m_speaker.say(praise);
        return;
    }
    m_speaker.say(wordInSoundsClip(m_targetWord, wordClip(), praise));
}

QWidget *ExerciseScreen::tabStopWidget(TabStop stop) const
{
    switch (stop) {
    case TabStop::CmdExit:
        return m_cmdExit;
    case TabStop::TxtTest:
        return m_txttest;
    case TabStop::CmdControle:
        return m_cmdcontrole;
    case TabStop::TxtHok:
        return m_txthok;
    case TabStop::CmdKies0:
        return m_cmdkies[0];
    case TabStop::CmdCreate:
        return m_cmdCreate;
    case TabStop::CmdChr0:
        return m_cmdCHR[0];
    }
    return nullptr;
}

// --- load, activate, reset, leave ------------------------------------------

void ExerciseScreen::centreAndHidePictures()
{
    CentreOnScreen(*this);
    for (m_counterB = 0; m_counterB <= 18; ++m_counterB) {
        m_imgkijk[m_counterB]->setVisible(false);
        m_imgpin[m_counterB]->setVisible(false);
    }
}

void ExerciseScreen::Form_Load()
{
    centreAndHidePictures();
    // The focus starts on the first visible, enabled control in tab order.
    for (TabStop stop : m_layout.tabOrder) {
        QWidget *w = tabStopWidget(stop);
        if (w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus();
            break;
        }
    }
}

void ExerciseScreen::Form_Activate()
{
    centreAndHidePictures();
}

void ExerciseScreen::ResetExercise()
{
    m_txttest->setText(QString());  // runs txttest_Change if the box held text
    m_txthok->setText(QString());
    m_answerText.clear();
    setBackColour(m_txttest, kWhite);
    setBackColour(m_txthok, kWhite);
    for (m_counterA = 0; m_counterA <= 18; ++m_counterA)
        m_imgkijk[m_counterA]->setVisible(false);
    setForeColour(m_txttest, kBlack);
    m_txttest->setAccessibleDescription(kAnswerHint);
    for (PictureBox *animal : m_rewards)
        animal->setVisible(false);
    for (m_counterB = 0; m_counterB <= 18; ++m_counterB)
        m_imgpin[m_counterB]->setVisible(false);
}

void ExerciseScreen::cmdExit_Click()
{
    // The next check here may be another child's: no word is chosen then.
    m_wordChecks.wordChosen(QString());
    ResetExercise();
    // Before the word row is built only element 0 exists: enable the buttons
    // that exist.
    for (m_counterB = 0; m_counterB <= 18; ++m_counterB) {
        if (PictureButton *button = m_cmdkies[m_counterB])
            button->setEnabled(true);
    }
    m_navigator.setFrameEnabled(true);
    Hide();
    m_navigator.themeChooser().Show();
}

// --- the word row -----------------------------------------------------------

void ExerciseScreen::cmdCreate_Click()
{
    m_cmdCreate->setVisible(false);
    m_cmdExit->setVisible(true);
    // Steps that fail (creating element 0, which exists; placing element 0
    // after an element -1, which does not) are skipped.
    m_cmdkies[0]->setVisible(true);
    const double width = twipsWidth(m_cmdkies[0]);
    for (int i = 0; i < m_theme.wordCount; ++i) {
        m_cmdkies.create(i);
        if (PictureButton *previous = m_cmdkies[i - 1])
            setLeft(m_cmdkies[i], twipsLeft(previous) + width);
        m_cmdkies[i]->setAccessibleName(QStringLiteral("Woord %1").arg(i + 1));
        m_cmdkies[i]->setVisible(true);
    }
}

void ExerciseScreen::cmdkies_Click(int Index)
{
    BuildKeyboard();
    ResetExercise();
    PictureButton *button = m_cmdkies[Index];
    m_chosenIndex = static_cast<qint16>(button->property("Index").toInt());
    button->setEnabled(false);
    SelectWord();
    m_wordChecks.wordChosen(m_targetWord);
    m_txthok->setText(m_targetWord);
    m_txttest->setFocus();
    sayWord();
}

void ExerciseScreen::SelectWord()
{
    const ThemeEntry *entry = findEntry(m_theme, m_chosenIndex);
    if (!entry)
        return;
    m_targetWord = QString::fromLatin1(entry->word.data(), static_cast<qsizetype>(entry->word.size()));
    m_imgkijk.at(entry->pictureIndex)->setVisible(true);
    m_imgpin.at(entry->pinIndex)->setVisible(true);
}

// --- the letter keyboard ----------------------------------------------------

void ExerciseScreen::BuildKeyboard()
{
    // Runs with errors ignored: from the second call on every element
    // exists, creating it fails and the step is skipped; everything else
    // sets the same values again.
    m_cmdCHR[0]->setVisible(true);
    m_shape1->setVisible(true);
    const double width = twipsWidth(m_cmdCHR[0]);
    for (int i = 1; i <= 25; ++i) {
        m_cmdCHR.create(i);
        PushButton *key = m_cmdCHR[i];
        setLeft(key, twipsLeft(m_cmdCHR[i - 1]) + width);
        key->setText(QString(QChar(u'a' + i)));
        key->setAccessibleName(QStringLiteral("Letter %1").arg(QChar(u'a' + i)));
        key->setVisible(true);
    }
    m_cmdCHR[0]->setAccessibleName(QStringLiteral("Letter a"));
}

void ExerciseScreen::cmdCHR_Click(int Index)
{
    m_txttest->setText(m_answerText);
    // answerText is read again here: the change handling of the line above
    // may have emptied it.
    m_txttest->setText(m_answerText + m_cmdCHR[Index]->text());
    m_answerText = m_txttest->text();
    m_speaker.say(builtInClip(letterClipKey(m_cmdCHR[Index]->text().at(0))));
}

// --- the answer box and the check ------------------------------------------

void ExerciseScreen::txttest_Change()
{
    m_cmdExit->setVisible(false);
    m_cmdcontrole->setVisible(true);
    if (m_theme.changeClearsAnswer)
        m_answerText.clear();
}

void ExerciseScreen::txttest_Click()
{
    m_txttest->setText(QString());
    setBackColour(m_txttest, kWhite);
    setForeColour(m_txttest, kBlack);
    m_txttest->setAccessibleDescription(kAnswerHint);
}

void ExerciseScreen::cmdcontrole_Click()
{
    m_answerText = trimSpaces(m_txttest->text());
    m_wordChecks.checked(m_answerText, m_answerText == m_targetWord);
    if (m_answerText == m_targetWord) {
        setBackColour(m_txttest, kRightGreen);
        m_txttest->setAccessibleDescription(QStringLiteral("Goed zo!"));
        ShowReward();
        sayPraise();
    } else {
        setBackColour(m_txttest, kWrongRed);
        setForeColour(m_txttest, kWhite);
        m_txttest->setAccessibleDescription(QStringLiteral("Nog niet goed, probeer het nog eens"));
        m_speaker.say(builtInClip(retryClipKey()));
    }
    m_cmdExit->setVisible(true);
}

void ExerciseScreen::ShowReward()
{
    // Every reward reseeds from the clock, then draws r with 0 <= r < 1.
    std::mt19937_64 random(rewardClock()());
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    m_rewardNumber = static_cast<qint16>(static_cast<int>(r * kRewardCount) + 1);
    m_rewards.at(m_rewardNumber - 1)->setVisible(true);
}

}  // namespace tobbelwerk
