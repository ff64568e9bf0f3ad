/*
 * Decides whether a theme, or a draft of one, may be saved, giving the first broken rule as a
 * Dutch message or nothing when it passes. checkTheme and checkDraft share one walk over the name,
 * background colour and word count, then each word in order: the word against the ones before it,
 * its picture, star, units and both sounds, using the picture and sound checkers. Beside that it
 * normalises theme names, reads a #RRGGBB colour and shows a byte count as a rounded-up size.
 */
#include "themecheck.h"

#include "klanken/klanken.h"

#include "picture.h"
#include "recording.h"
#include "wordrules.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace tobbelwerk {

using namespace themefile;

QString normalisedThemeName(const QString &name)
{
    // A decomposed "é" and a precomposed one give the same name after NFC composition.
    return name.trimmed().normalized(QString::NormalizationForm_C);
}

std::optional<QString> checkThemeName(const QString &name)
{
    // The rules in a fixed order: the first one broken is the one named.
    if (!name.isValidUtf16())
        return QStringLiteral("De naam van een thema heeft een ongeldig teken.");
    // A name of only white space is reported as missing, before the rule on spaces at the ends.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Een thema moet een naam hebben.");
    if (name != name.trimmed())
        return QStringLiteral("De naam van een thema mag niet met een spatie beginnen of eindigen.");
    // Length is counted in UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as two.
    if (name.size() > kMaxNameLength) {
        return QStringLiteral("De naam van een thema mag hoogstens %1 tekens hebben; '%2' heeft er %3.")
            .arg(kMaxNameLength)
            .arg(name.left(kMaxNameLength) + QStringLiteral("…"))
            .arg(name.size());
    }
    bool visible = false;
    // Counts combining marks since the last other character; "e" with two combining accents
    // reaches 2, and one more than kMaxMarksPerLetter refuses the name.
    int marksInARow = 0;
    for (char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return QStringLiteral("De naam van een thema mag geen regeleinden of andere onzichtbare tekens hebben.");
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            if (++marksInARow > kMaxMarksPerLetter) {
                return QStringLiteral("De naam van een thema heeft een letter met meer dan %1 accenten.")
                    .arg(kMaxMarksPerLetter);
            }
            break;
        // A space resets the count but does not make the name visible.
        case QChar::Separator_Space:
            marksInARow = 0;
            break;
        default:
            marksInARow = 0;
            visible = true;
            break;
        }
    }
    // Reached by a name made only of marks, or of marks and inner spaces.
    if (!visible)
        return QStringLiteral("De naam van een thema moet minstens één letter, cijfer of teken hebben.");
    return std::nullopt;
}

// An empty list gets the same message as a list that spells another word.
std::optional<QString> checkUnits(const QStringList &units, const QString &word)
{
    // Every unit has a letter at least, so no more units than letters: a
    // list longer than that is refused before its units are looked at.
    if (units.isEmpty() || units.size() > word.size())
        return QStringLiteral("De klanken bij '%1' vormen samen niet het woord.").arg(word);
    for (const QString &unit : units) {
        if (!klanken::isUnit(unit))
            return QStringLiteral("Bij '%1' staat \u201c%2\u201d, maar dat is geen klank die het programma kent.")
                .arg(word, unit.left(8));
    }
    // The units, in order and without separators, must spell the word exactly: "b", "oo", "m" join
    // to "boom".
    if (units.join(QString()) != word)
        return QStringLiteral("De klanken bij '%1' vormen samen niet het woord.").arg(word);
    return std::nullopt;
}

std::optional<QString> checkStar(const QPointF &star, const QString &word)
{
    // NaN and infinities fail isfinite; 0 and 1 themselves are allowed.
    const auto inRange = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
    if (!inRange(star.x()) || !inRange(star.y())) {
        return QStringLiteral("De plaats van de ster bij '%1' moet twee getallen van 0 tot en met 1 zijn.").arg(word);
    }
    return std::nullopt;
}

namespace {

std::optional<QString> checkThemeOrDraft(const OwnTheme &theme, bool draft)
{
    if (std::optional<QString> problem = checkThemeName(theme.name))
        return problem;
    // An absent background passes; a present one must be valid and fully opaque.
    if (theme.background && (!theme.background->isValid() || theme.background->alpha() != 255))
        return QStringLiteral("De achtergrondkleur is geen gewone kleur.");
    if (theme.words.size() < kMinWords)
        return QStringLiteral("Een thema moet minstens één woord hebben.");
    if (theme.words.size() > kMaxWords) {
        return QStringLiteral("Een thema mag hoogstens %1 woorden hebben; dit thema heeft er %2.")
            .arg(kMaxWords)
            .arg(theme.words.size());
    }
    QStringList earlier;
    for (const OwnWord &word : theme.words) {
        // Each word is checked only against those before it, so of two clashing words the second
        // is named.
        if (std::optional<WordProblem> problem = checkWord(word.word, earlier))
            return problem->message;
        earlier.append(word.word);
        // Only a draft may leave a word with neither an image nor stored bytes; all other checks
        // still apply to it.
        if (draft && word.picture.image.isNull() && word.picture.data.isEmpty()) {
            // a draft's word without a picture yet
        } else if (std::optional<QString> problem = checkPicture(word.picture))
            return QStringLiteral("Bij '%1': %2").arg(word.word, *problem);
        if (std::optional<QString> problem = checkStar(word.star, word.word))
            return problem;
        if (word.units) {
            if (std::optional<QString> problem = checkUnits(*word.units, word.word))
                return problem;
        }
        if (word.sound) {
            if (std::optional<QString> problem = checkSound(*word.sound))
                return QStringLiteral("Bij '%1': %2").arg(word.word, *problem);
        }
        if (word.voice) {
            if (std::optional<QString> problem = checkSound(*word.voice))
                return QStringLiteral("Bij '%1' (stem): %2").arg(word.word, *problem);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> checkTheme(const OwnTheme &theme)
{
    return checkThemeOrDraft(theme, false);
}

std::optional<QString> checkDraft(const OwnTheme &theme)
{
    return checkThemeOrDraft(theme, true);
}

QColor parseThemeColour(const QString &text)
{
    // Other forms QColor::fromString accepts, such as colour names or #RGB, fail this pattern and
    // give an invalid QColor.
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(text).hasMatch())
        return {};
    return QColor::fromString(text);
}

QString shownSize(qint64 bytes)
{
    // Rounded up, so that a size just over a limit never reads as the limit.
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // 1500 bytes give ceil(14.65) = 15 tenths, "1,5 KB"; 2048 bytes give 20 tenths, shown whole as
    // "2 KB"; 1048577 bytes give 11 tenths, "1,1 MB".
    const bool megabytes = bytes >= 1024 * 1024;
    const double unit = megabytes ? 1024.0 * 1024.0 : 1024.0;
    const double tenths = std::ceil(static_cast<double>(bytes) * 10.0 / unit);
    const bool whole = std::fmod(tenths, 10.0) == 0.0;
    return QStringLiteral("%1 %2").arg(dutch.toString(tenths / 10.0, 'f', whole ? 0 : 1),
                                       megabytes ? QStringLiteral("MB") : QStringLiteral("KB"));
}

}  // namespace tobbelwerk
