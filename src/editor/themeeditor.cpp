#include "themeeditor.h"

#include "exercise/ownsound.h"
#include "platform/background.h"
#include "themefile/limits.h"
#include "themefile/picture.h"
#include "themefile/themecheck.h"
#include "themefile/themereader.h"
#include "themefile/themewriter.h"
#include "themefile/wordrules.h"
#include "themes/pictures.h"
#include "sound/clip.h"
#include "sound/pulserecorder.h"
#include "sound/recorder.h"
#include "sound/speaker.h"
#include "themefile/sound.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Picture files a teacher may pick; the content decides, not the name.
const QList<ImageKind> kPictureKinds = {ImageKind::Png, ImageKind::Jpeg, ImageKind::Gif, ImageKind::Bmp,
                                        ImageKind::WebP};
// A picture file is read only up to this size (a large phone photo fits).
constexpr qint64 kMaxPictureFileBytes = 40 * 1024 * 1024;

QPushButton *makeButton(const QString &text, const char *name, const QString &accessibleDescription = {})
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1StringView(name));
    b->setAutoDefault(false);
    if (!accessibleDescription.isEmpty())
        b->setAccessibleDescription(accessibleDescription);
    return b;
}

QString quoted(const QString &text) { return QStringLiteral("\u201c%1\u201d").arg(text); }

}  // namespace

// --- StarPicture ------------------------------------------------------------

StarPicture::StarPicture(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 180);
    setAccessibleName(QStringLiteral("Plaatje met ster"));
    setAccessibleDescription(QStringLiteral("Klik op het plaatje of gebruik de pijltjestoetsen om de ster te zetten"));
}

void StarPicture::setPicture(const QImage &image, QPointF star)
{
    m_image = image;
    m_star = star;
    update();
}

QRectF StarPicture::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF area = QSizeF(size()) - QSizeF(8, 8);
    QSizeF shown = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void StarPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0x00, 0x6c, 0x36), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    if (m_image.isNull()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Nog geen plaatje.\nKies een bestand, sleep een plaatje hierheen,\n"
                                  "plak er een of kies een plaatje van het programma."));
        return;
    }
    const QRectF r = pictureRect();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, m_image);
    const QPixmap star = picture(PictureId::Star, devicePixelRatioF());
    const QPointF centre(r.left() + m_star.x() * r.width(), r.top() + m_star.y() * r.height());
    const QSizeF starSize = QSizeF(pictureInfo(PictureId::Star).size());
    p.drawPixmap(QRectF(centre - QPointF(starSize.width() / 2, starSize.height() / 2), starSize), star,
                 QRectF(star.rect()));
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void StarPicture::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QRectF r = pictureRect();
    if (r.isEmpty() || !r.contains(event->position()))
        return;
    const QPointF fraction((event->position().x() - r.left()) / r.width(),
                           (event->position().y() - r.top()) / r.height());
    emit starMoved(fraction);
}

void StarPicture::keyPressEvent(QKeyEvent *event)
{
    constexpr double step = 0.02;
    QPointF d;
    switch (event->key()) {
    case Qt::Key_Left: d = {-step, 0}; break;
    case Qt::Key_Right: d = {step, 0}; break;
    case Qt::Key_Up: d = {0, -step}; break;
    case Qt::Key_Down: d = {0, step}; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (m_image.isNull())
        return;
    const QPointF moved(std::clamp(m_star.x() + d.x(), 0.0, 1.0), std::clamp(m_star.y() + d.y(), 0.0, 1.0));
    emit starMoved(moved);
}

// --- ThemeEditor ------------------------------------------------------------

ThemeEditor::ThemeEditor(ThemeStore &store, Speaker &speaker, std::unique_ptr<Recorder> recorder, QWidget *parent)
    : QDialog(parent), m_store(store), m_speaker(speaker), m_recorder(std::move(recorder))
{
    if (!m_recorder)
        m_recorder = std::make_unique<PulseRecorder>();
    setObjectName(QStringLiteral("ThemaMaken"));
    setWindowTitle(QStringLiteral("Thema maken"));
    setAcceptDrops(true);
    ask = [this](const QString &question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    tell = [this](const QString &message) { QMessageBox::information(this, windowTitle(), message); };
    chooseFile = [this](bool forSaving, const QString &filter) {
        return forSaving ? QFileDialog::getSaveFileName(this, windowTitle(), QString(), filter)
                         : QFileDialog::getOpenFileName(this, windowTitle(), QString(), filter);
    };
    buildControls();
    newTheme();
    connect(m_recorder.get(), &Recorder::microphoneChanged, this, &ThemeEditor::refreshSound);
    connect(m_recorder.get(), &Recorder::recorded, this, &ThemeEditor::keepRecording);
    connect(m_recorder.get(), &Recorder::failed, this, [this](const QString &reason) {
        m_recordingRow = -1;
        refreshSound();
        tell(QStringLiteral("De opname is mislukt. %1").arg(reason));
    });
    m_recorder->lookForMicrophone();
}

ThemeEditor::~ThemeEditor()
{
    // The recorder goes before the window's controls: nothing it still had
    // to say reaches them.
    m_recorder->disconnect(this);
    m_recorder->cancel();
}

QPushButton *ThemeEditor::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void ThemeEditor::buildControls()
{
    auto *top = new QVBoxLayout(this);

    auto *themeRow = new QHBoxLayout;
    m_themeChoice = new QComboBox;
    m_themeChoice->setObjectName(QStringLiteral("themaKeuze"));
    auto *themeLabel = new QLabel(QStringLiteral("&Thema:"));
    themeLabel->setBuddy(m_themeChoice);
    m_themeChoice->setAccessibleName(QStringLiteral("Thema om te wijzigen"));
    themeRow->addWidget(themeLabel);
    themeRow->addWidget(m_themeChoice, 1);
    top->addLayout(themeRow);
    connect(m_themeChoice, &QComboBox::activated, this, &ThemeEditor::openChosenTheme);

    auto *form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("naam"));
    m_name->setAccessibleName(QStringLiteral("Naam van het thema"));
    m_name->setMaxLength(themefile::kMaxNameLength);
    form->addRow(QStringLiteral("&Naam:"), m_name);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_theme.name = text.trimmed();
        changed();
    });
    auto *colourRow = new QHBoxLayout;
    m_colour = makeButton(QStringLiteral("&Kleur kiezen…"), "kleur", QStringLiteral("De achtergrondkleur van het thema"));
    auto *noColour = makeButton(QStringLiteral("&Gewone kleur"), "gewoneKleur");
    colourRow->addWidget(m_colour);
    colourRow->addWidget(noColour);
    colourRow->addStretch();
    form->addRow(QStringLiteral("Achtergrond:"), colourRow);
    top->addLayout(form);
    connect(m_colour, &QPushButton::clicked, this, &ThemeEditor::chooseColour);
    connect(noColour, &QPushButton::clicked, this, [this] { setBackground(std::nullopt); });

    auto *middle = new QHBoxLayout;
    auto *wordsBox = new QGroupBox(QStringLiteral("Woorden (1 tot 19)"));
    auto *wordsLayout = new QVBoxLayout(wordsBox);
    m_words = new QListWidget;
    m_words->setObjectName(QStringLiteral("woorden"));
    m_words->setAccessibleName(QStringLiteral("Woorden van het thema"));
    wordsLayout->addWidget(m_words);
    auto *wordRow = new QHBoxLayout;
    m_wordEdit = new QLineEdit;
    m_wordEdit->setObjectName(QStringLiteral("woord"));
    m_wordEdit->setAccessibleName(QStringLiteral("Woord"));
    m_wordEdit->setPlaceholderText(QStringLiteral("nieuw woord"));
    auto *wordLabel = new QLabel(QStringLiteral("&Woord:"));
    wordLabel->setBuddy(m_wordEdit);
    wordRow->addWidget(wordLabel);
    wordRow->addWidget(m_wordEdit, 1);
    wordsLayout->addLayout(wordRow);
    m_wordMessage = new QLabel;
    m_wordMessage->setObjectName(QStringLiteral("woordMelding"));
    m_wordMessage->setWordWrap(true);
    m_wordMessage->setStyleSheet(QStringLiteral("color: #a00000"));
    wordsLayout->addWidget(m_wordMessage);
    auto *wordButtons = new QGridLayout;
    QPushButton *add = makeButton(QStringLiteral("Woord t&oevoegen"), "toevoegen");
    QPushButton *change = makeButton(QStringLiteral("Woord &aanpassen"), "aanpassen");
    QPushButton *remove = makeButton(QStringLiteral("Woord w&eghalen"), "weghalen");
    QPushButton *up = makeButton(QStringLiteral("Om&hoog"), "omhoog");
    QPushButton *down = makeButton(QStringLiteral("Om&laag"), "omlaag");
    wordButtons->addWidget(add, 0, 0);
    wordButtons->addWidget(change, 0, 1);
    wordButtons->addWidget(remove, 1, 0);
    wordButtons->addWidget(up, 1, 1);
    wordButtons->addWidget(down, 2, 1);
    wordsLayout->addLayout(wordButtons);
    middle->addWidget(wordsBox);
    connect(add, &QPushButton::clicked, this, [this] {
        if (addWord(m_wordEdit->text()))
            m_wordEdit->clear();
    });
    connect(m_wordEdit, &QLineEdit::returnPressed, this, [this] {
        if (addWord(m_wordEdit->text()))
            m_wordEdit->clear();
    });
    connect(change, &QPushButton::clicked, this, &ThemeEditor::applyWordEdit);
    connect(remove, &QPushButton::clicked, this, &ThemeEditor::removeWord);
    connect(up, &QPushButton::clicked, this, [this] { moveWord(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveWord(1); });
    connect(m_words, &QListWidget::currentRowChanged, this, [this](int) { refreshWord(); });

    auto *pictureBox = new QGroupBox(QStringLiteral("Plaatje en ster"));
    auto *pictureLayout = new QVBoxLayout(pictureBox);
    m_star = new StarPicture;
    m_star->setObjectName(QStringLiteral("plaatje"));
    pictureLayout->addWidget(m_star, 1);
    connect(m_star, &StarPicture::starMoved, this, [this](QPointF f) { setStar(f); });
    auto *pictureButtons = new QHBoxLayout;
    QPushButton *fromFile = makeButton(QStringLiteral("Uit &bestand…"), "uitBestand");
    QPushButton *paste = makeButton(QStringLiteral("&Plakken"), "plakken");
    QPushButton *own = makeButton(QStringLiteral("Plaatje van het progra&mma…"), "eigenPlaatje");
    pictureButtons->addWidget(fromFile);
    pictureButtons->addWidget(paste);
    pictureButtons->addWidget(own);
    pictureLayout->addLayout(pictureButtons);
    auto *soundRow = new QHBoxLayout;
    m_record = makeButton(QStringLiteral("Opnemen"), "opnemen");
    m_play = makeButton(QStringLiteral("A&fspelen"), "afspelen", QStringLiteral("Speel het woord af zoals het kind het hoort"));
    m_clearSound = makeButton(QStringLiteral("Wissen"), "wissen", QStringLiteral("Wis de eigen opname van het woord"));
    m_soundState = new QLabel;
    m_soundState->setObjectName(QStringLiteral("geluidStand"));
    // Wraps rather than widening the window past a small screen.
    m_soundState->setWordWrap(true);
    soundRow->addWidget(m_record);
    soundRow->addWidget(m_play);
    soundRow->addWidget(m_clearSound);
    soundRow->addWidget(m_soundState, 1);
    pictureLayout->addLayout(soundRow);
    middle->addWidget(pictureBox, 1);
    top->addLayout(middle, 1);
    connect(fromFile, &QPushButton::clicked, this, &ThemeEditor::choosePicture);
    connect(paste, &QPushButton::clicked, this, &ThemeEditor::pastePicture);
    connect(own, &QPushButton::clicked, this, &ThemeEditor::chooseOwnPicture);
    connect(m_record, &QPushButton::clicked, this, &ThemeEditor::toggleRecording);
    connect(m_play, &QPushButton::clicked, this, &ThemeEditor::playRecording);
    connect(m_clearSound, &QPushButton::clicked, this, [this] {
        const int row = currentWord();
        if (row >= 0 && m_theme.words[row].sound) {
            m_theme.words[row].sound.reset();
            changed();
            refreshWord();
        }
    });

    auto *bottom = new QHBoxLayout;
    QPushButton *tryButton = makeButton(QStringLiteral("Probeer &uit"), "probeerUit",
                                        QStringLiteral("Open het thema zoals het kind het ziet"));
    QPushButton *saveButton = makeButton(QStringLiteral("Bewa&ren"), "bewaren");
    QPushButton *deleteButton = makeButton(QStringLiteral("Verw&ijderen"), "verwijderen",
                                           QStringLiteral("Verplaats het thema naar de prullenbak"));
    QPushButton *share = makeButton(QStringLiteral("&Delen…"), "delen",
                                    QStringLiteral("Bewaar een kopie als één bestand voor een collega"));
    QPushButton *import = makeButton(QStringLiteral("Thema toe&voegen…"), "themaToevoegen",
                                     QStringLiteral("Voeg een thema van een collega toe"));
    QPushButton *fresh = makeButton(QStringLiteral("Nieuw thema"), "nieuw");
    QPushButton *close = makeButton(QStringLiteral("&Sluiten"), "sluiten");
    for (QPushButton *b : {tryButton, saveButton, deleteButton, share, import, fresh})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(close);
    top->addLayout(bottom);
    connect(tryButton, &QPushButton::clicked, this, [this] {
        if (const auto problem = checkTheme(m_theme)) {
            tell(*problem);
            return;
        }
        addMissingVoices();
        emit tryOut(m_theme);
    });
    connect(saveButton, &QPushButton::clicked, this, &ThemeEditor::save);
    connect(deleteButton, &QPushButton::clicked, this, &ThemeEditor::remove);
    connect(share, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile(true, QStringLiteral("Spelthema (*.spelthema)"));
        if (!file.isEmpty())
            shareTo(file.endsWith(QStringLiteral(".spelthema")) ? file : file + QStringLiteral(".spelthema"));
    });
    connect(import, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile(false, QStringLiteral("Spelthema (*.spelthema)"));
        if (!file.isEmpty())
            importFrom(file);
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        if (confirmDiscard())
            newTheme();
    });
    connect(close, &QPushButton::clicked, this, &ThemeEditor::reject);

    resize(820, 560);
}

void ThemeEditor::fillThemeChoice()
{
    m_themeChoice->clear();
    m_themeChoice->addItem(QStringLiteral("(nieuw thema)"));
    for (const StoredTheme &stored : m_store.list()) {
        if (stored.schoolWide || !stored.usable())
            continue;
        m_themeChoice->addItem(stored.name, stored.path);
    }
    const int index = m_path.isEmpty() ? 0 : m_themeChoice->findData(m_path);
    m_themeChoice->setCurrentIndex(std::max(0, index));
}

void ThemeEditor::openChosenTheme(int index)
{
    const QString path = m_themeChoice->itemData(index).toString();
    if (path == m_path)
        return;
    if (!confirmDiscard()) {
        fillThemeChoice();
        return;
    }
    if (path.isEmpty())
        newTheme();
    else
        openTheme(path);
}

void ThemeEditor::newTheme()
{
    cancelRecording();
    m_theme = OwnTheme{};
    m_path.clear();
    m_modified = false;
    m_name->clear();
    fillThemeChoice();
    refreshWords();
}

bool ThemeEditor::openTheme(const QString &path)
{
    Checked<OwnTheme> loaded = runInBackground<Checked<OwnTheme>>(
        this, QStringLiteral("Het thema wordt geopend\u2026"), [path] { return ThemeStore::load(path); });
    if (!loaded) {
        tell(QStringLiteral("%1 kan niet worden geopend. %2").arg(quoted(QFileInfo(path).fileName()), loaded.reason()));
        fillThemeChoice();
        return false;
    }
    cancelRecording();
    m_theme = std::move(loaded).value();
    m_path = path;
    m_modified = false;
    m_name->setText(m_theme.name);
    fillThemeChoice();
    refreshWords();
    return true;
}

void ThemeEditor::changed()
{
    m_modified = true;
    refreshButtons();
}

bool ThemeEditor::confirmDiscard()
{
    return !m_modified || ask(QStringLiteral("Het thema is nog niet bewaard. Wil je de veranderingen weggooien?"));
}

int ThemeEditor::currentWord() const
{
    const int row = m_words->currentRow();
    return row >= 0 && row < m_theme.words.size() ? row : -1;
}

void ThemeEditor::selectWord(int row)
{
    m_words->setCurrentRow(row);
}

void ThemeEditor::refreshWords()
{
    const int keep = m_words->currentRow();
    QSignalBlocker block(m_words);
    m_words->clear();
    for (const OwnWord &w : m_theme.words) {
        auto *item = new QListWidgetItem(w.picture.image.isNull() ? QStringLiteral("%1  (nog geen plaatje)").arg(w.word)
                                                                  : w.word);
        m_words->addItem(item);
    }
    m_words->setCurrentRow(std::min<int>(std::max(keep, 0), m_theme.words.size() - 1));
    block.unblock();
    refreshWord();
}

void ThemeEditor::refreshWord()
{
    const int row = currentWord();
    if (row < 0) {
        m_star->setPicture(QImage(), {});
    } else {
        const OwnWord &w = m_theme.words[row];
        m_star->setPicture(w.picture.image, w.star);
        if (!m_wordEdit->hasFocus())
            m_wordEdit->setText(w.word);
    }
    refreshButtons();
}

void ThemeEditor::refreshButtons()
{
    const int row = currentWord();
    const bool hasWord = row >= 0;
    button(QStringLiteral("weghalen"))->setEnabled(hasWord);
    button(QStringLiteral("aanpassen"))->setEnabled(hasWord);
    button(QStringLiteral("omhoog"))->setEnabled(row > 0);
    button(QStringLiteral("omlaag"))->setEnabled(hasWord && row + 1 < m_theme.words.size());
    button(QStringLiteral("toevoegen"))->setEnabled(m_theme.words.size() < themefile::kMaxWords);
    for (const char *name : {"uitBestand", "plakken", "eigenPlaatje"})
        button(QLatin1StringView(name))->setEnabled(hasWord);
    button(QStringLiteral("verwijderen"))->setEnabled(!m_path.isEmpty());
    const QString colourName = m_theme.background ? m_theme.background->name() : QStringLiteral("gewone kleur");
    m_colour->setAccessibleDescription(QStringLiteral("Achtergrondkleur: %1").arg(colourName));
    const QColor swatch = m_theme.background.value_or(QColor(220, 240, 230));
    m_colour->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                .arg(swatch.name(), swatch.lightness() > 128 ? QStringLiteral("black")
                                                                             : QStringLiteral("white")));
    setWindowTitle(QStringLiteral("Thema maken%1%2")
                       .arg(m_theme.name.isEmpty() ? QString() : QStringLiteral(" – ") + m_theme.name,
                            m_modified ? QStringLiteral(" *") : QString()));
    refreshSound();
}

// The sound row: what the chosen word has, whether a recording is under way
// and whether there is a microphone at all.
void ThemeEditor::refreshSound()
{
    const int row = currentWord();
    // A recording belongs to the word it was started for; once another word
    // is chosen, or this one is renamed or moved, it is not wanted any more.
    if (m_recordingRow >= 0 && (row != m_recordingRow || m_theme.words[row].word != m_recordingWord))
        cancelRecording();
    const bool recording = m_recordingRow >= 0;
    const bool hasSound = row >= 0 && m_theme.words[row].sound.has_value();
    // The program's voice, made when the theme was saved: what the child
    // hears when there is no recording.
    const bool hasVoice = row >= 0 && m_theme.words[row].voice.has_value();
    const Recorder::Microphone microphone = m_recorder->microphone();

    QString state;
    if (recording) {
        state = QStringLiteral("Bezig met opnemen…");
    } else if (hasSound) {
        const double seconds = m_theme.words[row].sound->milliseconds() / 1000.0;
        state = QStringLiteral("Eigen opname (%1 s)").arg(QLocale(QLocale::Dutch).toString(seconds, 'f', 1));
    } else if (hasVoice) {
        state = QStringLiteral("Stem van het programma");
    } else if (row >= 0) {
        state = QStringLiteral("Geen opname");
    }
    if (microphone == Recorder::Microphone::Missing) {
        const QString missing = QStringLiteral("Geen microfoon gevonden");
        state = state.isEmpty() ? missing : QStringLiteral("%1 · %2").arg(state, missing);
    }
    m_soundState->setText(state);

    m_record->setText(recording ? QStringLiteral("Stoppen") : QStringLiteral("Opnemen"));
    m_record->setEnabled(recording || (row >= 0 && microphone == Recorder::Microphone::Found));
    QString hint;
    switch (microphone) {
    case Recorder::Microphone::Unknown: hint = QStringLiteral("De microfoon wordt gezocht…"); break;
    case Recorder::Microphone::Missing: hint = QStringLiteral("Geen microfoon gevonden"); break;
    case Recorder::Microphone::Found:
        hint = recording ? QStringLiteral("Stop de opname")
                         : QStringLiteral("Neem het woord op met de microfoon (hoogstens %1 seconden)")
                               .arg(kRecordingMilliseconds / 1000);
        break;
    }
    m_record->setToolTip(hint);
    m_record->setAccessibleDescription(hint);
    m_play->setEnabled((hasSound || hasVoice) && !recording);
    m_clearSound->setEnabled(hasSound && !recording);
}

void ThemeEditor::toggleRecording()
{
    if (m_recordingRow >= 0) {
        m_recorder->stop();
        return;
    }
    const int row = currentWord();
    if (row < 0 || !m_recorder->start(kRecordingMilliseconds))
        return;
    m_recordingRow = row;
    m_recordingWord = m_theme.words[row].word;
    refreshSound();
}

void ThemeEditor::cancelRecording()
{
    if (m_recordingRow < 0)
        return;
    m_recordingRow = -1;
    m_recordingWord.clear();
    m_recorder->cancel();
}

void ThemeEditor::keepRecording(const Clip &clip)
{
    const int row = m_recordingRow;
    const QString word = std::exchange(m_recordingWord, QString());
    m_recordingRow = -1;
    if (row < 0 || row != currentWord() || m_theme.words[row].word != word) {
        refreshSound();
        return;
    }
    const Clip heard = withoutSilence(clip);
    if (heard.isEmpty()) {
        refreshSound();
        tell(QStringLiteral("Er was niets te horen, dus de opname is niet bewaard. Zeg het woord dicht bij de "
                            "microfoon en probeer het nog eens."));
        return;
    }
    OwnSound sound = ownSoundOf(heard);
    if (const auto problem = checkSound(sound)) {
        refreshSound();
        tell(QStringLiteral("De opname is niet bewaard. %1").arg(*problem));
        return;
    }
    m_theme.words[row].sound = std::move(sound);
    changed();
}

bool ThemeEditor::playRecording()
{
    const int row = currentWord();
    if (row < 0 || m_recordingRow >= 0)
        return false;
    const OwnWord &w = m_theme.words[row];
    const std::optional<OwnSound> &said = w.sound ? w.sound : w.voice;
    if (!said)
        return false;
    if (m_speaker.isMuted()) {
        tell(QStringLiteral("Het geluid staat uit. Zet \u201cGeluid\u201d in het menu aan om de opname te horen."));
        return false;
    }
    m_speaker.say(clipOf(*said, QStringLiteral("%1/%2").arg(w.sound ? QStringLiteral("eigen") : QStringLiteral("stem"), w.word)));
    return true;
}

bool ThemeEditor::addWord(const QString &word)
{
    QStringList others;
    for (const OwnWord &w : m_theme.words)
        others << w.word;
    if (m_theme.words.size() >= themefile::kMaxWords) {
        m_wordMessage->setText(QStringLiteral("Een thema heeft hoogstens %1 woorden.").arg(themefile::kMaxWords));
        return false;
    }
    if (const auto problem = checkWord(word, others)) {
        showWordProblem(*problem);
        return false;
    }
    m_wordMessage->clear();
    OwnWord w;
    w.word = word;
    m_theme.words.append(w);
    changed();
    refreshWords();
    m_words->setCurrentRow(m_theme.words.size() - 1);
    return true;
}

void ThemeEditor::showWordProblem(const WordProblem &problem)
{
    m_wordMessage->setText(problem.suggestion.isEmpty()
                               ? problem.message
                               : QStringLiteral("%1 Bedoel je %2?").arg(problem.message, quoted(problem.suggestion)));
    if (!problem.suggestion.isEmpty())
        m_wordEdit->setText(problem.suggestion);
}

void ThemeEditor::applyWordEdit()
{
    const int row = currentWord();
    if (row < 0)
        return;
    QStringList others;
    for (int i = 0; i < m_theme.words.size(); ++i) {
        if (i != row)
            others << m_theme.words[i].word;
    }
    const QString word = m_wordEdit->text();
    if (const auto problem = checkWord(word, others)) {
        showWordProblem(*problem);
        return;
    }
    m_wordMessage->clear();
    m_theme.words[row].word = word;
    // A recording or voice of the old word no longer fits.
    m_theme.words[row].sound.reset();
    m_theme.words[row].voice.reset();
    changed();
    refreshWords();
}

void ThemeEditor::removeWord()
{
    const int row = currentWord();
    if (row < 0)
        return;
    m_theme.words.removeAt(row);
    changed();
    refreshWords();
}

void ThemeEditor::moveWord(int delta)
{
    const int row = currentWord();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= m_theme.words.size())
        return;
    m_theme.words.move(row, to);
    changed();
    refreshWords();
    m_words->setCurrentRow(to);
}

bool ThemeEditor::setPictureFromFile(const QString &file)
{
    QFile f(file);
    const QString name = quoted(QFileInfo(file).fileName());
    if (!f.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("%1 kan niet worden gelezen.").arg(name));
        return false;
    }
    if (f.size() > kMaxPictureFileBytes) {
        tell(QStringLiteral("%1 is te groot voor een plaatje (hoogstens %2).").arg(name, shownSize(kMaxPictureFileBytes)));
        return false;
    }
    return setPictureFromBytes(f.read(kMaxPictureFileBytes), name);
}

bool ThemeEditor::setPicture(Checked<OwnPicture> picture)
{
    const int row = currentWord();
    if (row < 0)
        return false;
    if (!picture) {
        tell(picture.reason());
        return false;
    }
    m_theme.words[row].picture = std::move(picture).value();
    changed();
    refreshWords();
    return true;
}

bool ThemeEditor::setPictureFromBytes(const QByteArray &bytes, const QString &what)
{
    if (currentWord() < 0)
        return false;
    return setPicture(readPicture(bytes, kPictureKinds, QStringLiteral("Het plaatje %1").arg(what)));
}

bool ThemeEditor::setPictureFromImage(const QImage &image)
{
    if (currentWord() < 0 || image.isNull())
        return false;
    return setPicture(makePicture(image));
}

bool ThemeEditor::setStar(QPointF fraction)
{
    const int row = currentWord();
    if (row < 0 || m_theme.words[row].picture.image.isNull())
        return false;
    m_theme.words[row].star = QPointF(std::clamp(fraction.x(), 0.0, 1.0), std::clamp(fraction.y(), 0.0, 1.0));
    changed();
    refreshWord();
    return true;
}

void ThemeEditor::setBackground(std::optional<QColor> colour)
{
    m_theme.background = colour;
    changed();
}

void ThemeEditor::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_theme.background.value_or(QColor(220, 240, 230)), this,
                                                 QStringLiteral("Achtergrondkleur"));
    if (chosen.isValid())
        setBackground(chosen.toRgb());
}

void ThemeEditor::choosePicture()
{
    const QString file = chooseFile(false, QStringLiteral("Plaatjes (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    if (!file.isEmpty())
        setPictureFromFile(file);
}

void ThemeEditor::pastePicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (data && data->hasImage()) {
        setPictureFromImage(qvariant_cast<QImage>(data->imageData()));
    } else if (data && data->hasUrls() && data->urls().first().isLocalFile()) {
        setPictureFromFile(data->urls().first().toLocalFile());
    } else {
        tell(QStringLiteral("Er staat geen plaatje op het klembord."));
    }
}

// A grid of the program's own word pictures to choose from.
void ThemeEditor::chooseOwnPicture()
{
    QDialog chooser(this);
    chooser.setWindowTitle(QStringLiteral("Plaatje van het programma"));
    auto *layout = new QVBoxLayout(&chooser);
    auto *grid = new QListWidget;
    grid->setObjectName(QStringLiteral("plaatjes"));
    grid->setAccessibleName(QStringLiteral("Plaatjes van het programma"));
    grid->setViewMode(QListView::IconMode);
    grid->setIconSize(QSize(96, 96));
    grid->setGridSize(QSize(120, 130));
    grid->setResizeMode(QListView::Adjust);
    grid->setMovement(QListView::Static);
    for (int i = 0; i < kPictureCount; ++i) {
        const auto id = static_cast<PictureId>(i);
        const PictureInfo &info = pictureInfo(id);
        if (info.kind != PictureKind::Word)
            continue;
        QString label = QString::fromLatin1(info.name);
        label = label.mid(label.indexOf(u'_') + 1).replace(u'_', u' ');
        auto *item = new QListWidgetItem(QIcon(picture(id, devicePixelRatioF())), label);
        item->setData(Qt::UserRole, i);
        grid->addItem(item);
    }
    grid->setCurrentRow(0);
    layout->addWidget(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Kiezen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    connect(grid, &QListWidget::itemActivated, &chooser, &QDialog::accept);
    chooser.resize(640, 480);
    if (chooser.exec() != QDialog::Accepted || !grid->currentItem())
        return;
    const auto id = static_cast<PictureId>(grid->currentItem()->data(Qt::UserRole).toInt());
    setPictureFromImage(picture(id).toImage());
}

bool ThemeEditor::save()
{
    if (const auto problem = checkTheme(m_theme)) {
        tell(QStringLiteral("Het thema is nog niet klaar om te bewaren. %1").arg(*problem));
        return false;
    }
    QString target = m_path;
    const QString named = m_store.pathFor(m_theme.name);
    if (target.isEmpty() || (named != target && QFileInfo::exists(named))) {
        if (QFileInfo::exists(named) && named != m_path
            && !ask(QStringLiteral("Er is al een thema %1. Wil je het vervangen door dit thema?").arg(quoted(m_theme.name))))
            return false;
        target = named;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        tell(QStringLiteral("De map voor eigen thema's kan niet worden gemaakt: %1").arg(QFileInfo(target).absolutePath()));
        return false;
    }
    addMissingVoices();
    if (const auto failure = saveTheme(m_theme, target)) {
        tell(QStringLiteral("Het thema is niet bewaard. %1").arg(*failure));
        return false;
    }
    m_path = target;
    m_modified = false;
    fillThemeChoice();
    refreshButtons();
    emit themesChanged();
    return true;
}

void ThemeEditor::addMissingVoices()
{
    const VoiceMaker &makeVoice = m_store.voiceMaker();
    const bool needed = std::any_of(m_theme.words.cbegin(), m_theme.words.cend(), [&makeVoice](const OwnWord &word) {
        return word.sound ? word.voice.has_value() : !word.voice && makeVoice;
    });
    if (!needed)
        return;
    // The window takes no input meanwhile, so the theme cannot change under
    // the voices.
    OwnTheme voiced = m_theme;
    runInBackground(this, QStringLiteral("De woorden worden ingesproken\u2026"),
                    std::function<void()>([&voiced, &makeVoice] { addVoices(voiced, makeVoice); }));
    m_theme = std::move(voiced);
    refreshSound();
}

bool ThemeEditor::remove()
{
    if (m_path.isEmpty())
        return false;
    if (!ask(QStringLiteral("Wil je het thema %1 naar de prullenbak verplaatsen?").arg(quoted(m_theme.name))))
        return false;
    // The desktop's wastebasket in the user's data folder. Made here when it
    // does not exist yet, so that the move never falls back to a folder
    // relative to wherever the program was started.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    QDir().mkpath(trash + QStringLiteral("/files"));
    QDir().mkpath(trash + QStringLiteral("/info"));
    QFile file(m_path);
    if (!file.moveToTrash()) {
        tell(QStringLiteral("Het thema kan niet naar de prullenbak worden verplaatst; het is niet verwijderd."));
        return false;
    }
    newTheme();
    emit themesChanged();
    return true;
}

bool ThemeEditor::shareTo(const QString &file)
{
    if (const auto problem = checkTheme(m_theme)) {
        tell(QStringLiteral("Het thema is nog niet klaar om te delen. %1").arg(*problem));
        return false;
    }
    addMissingVoices();
    if (const auto failure = saveTheme(m_theme, file)) {
        tell(QStringLiteral("Het bestand is niet bewaard. %1").arg(*failure));
        return false;
    }
    return true;
}

bool ThemeEditor::importFrom(const QString &file)
{
    if (!confirmDiscard())
        return false;
    // A file full of photos takes a while to read: the window keeps painting.
    const ThemeStore &store = m_store;
    PreparedImport prepared = runInBackground<PreparedImport>(
        this, QStringLiteral("Het thema %1 wordt gelezen\u2026").arg(quoted(QFileInfo(file).fileName())),
        [&store, file] { return store.prepareImport(file); });
    const ImportResult result = m_store.finishImport(std::move(prepared), [this](const OwnTheme &incoming, const StoredTheme &) {
        return ask(QStringLiteral("Er is al een ander thema %1. Wil je het vervangen?").arg(quoted(incoming.name)));
    });
    const QString name = quoted(QFileInfo(file).fileName());
    switch (result.status) {
    case ImportStatus::Refused:
    case ImportStatus::NotSaved:
        tell(QStringLiteral("%1 is niet toegevoegd. %2").arg(name, result.reason));
        return false;
    case ImportStatus::Declined:
        return false;
    case ImportStatus::Imported:
    case ImportStatus::Replaced:
    case ImportStatus::AlreadyThere:
        break;
    }
    emit themesChanged();
    return openTheme(result.path);
}

void ThemeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (currentWord() >= 0 && (data->hasImage() || (data->hasUrls() && data->urls().first().isLocalFile())))
        event->acceptProposedAction();
}

void ThemeEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && data->urls().first().isLocalFile()) {
        const QString file = data->urls().first().toLocalFile();
        if (file.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive))
            importFrom(file);
        else
            setPictureFromFile(file);
    } else if (data->hasImage()) {
        setPictureFromImage(qvariant_cast<QImage>(data->imageData()));
    }
    event->acceptProposedAction();
}

void ThemeEditor::closeEvent(QCloseEvent *event)
{
    if (confirmDiscard())
        event->accept();
    else
        event->ignore();
}

void ThemeEditor::showEvent(QShowEvent *event)
{
    // A microphone plugged in while the window was closed is found when it
    // opens again.
    if (m_recorder->microphone() == Recorder::Microphone::Missing)
        m_recorder->lookForMicrophone();
    QDialog::showEvent(event);
}

void ThemeEditor::hideEvent(QHideEvent *event)
{
    cancelRecording();
    refreshSound();
    QDialog::hideEvent(event);
}

void ThemeEditor::reject()
{
    if (confirmDiscard())
        QDialog::reject();
}

}  // namespace tobbelwerk
