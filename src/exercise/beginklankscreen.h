#pragma once
// "Beginklank": hearing the first sound of a word. The program asks "Waar
// hoor je de s aan het begin?" and shows three pictures: one whose word
// begins with that sound (schop, sok) and two whose words begin with a
// sound not like it (never ei beside ij, g beside ch). Right: the sound and
// then the word ("sss… schop"); wrong: the same for the touched picture,
// then the sound asked again. The first sound is the word's first unit,
// with a single vowel said long in an open syllable ("opa" begins with
// oo), as klanken::firstSound tells.
//
// Only sounds the class knows are asked, and only those some picture
// begins with; without any the screen says so.

#include "pictureround.h"

namespace tobbelwerk {

class BeginklankScreen : public PictureRoundScreen
{
    Q_OBJECT
public:
    BeginklankScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                     Speaker &speaker = silentSpeaker());

    // The sound asked (an item is an index into klanken::allUnits()), or an
    // empty string.
    QString unit() const { return word(); }
    // The first sound of each word of pool(), in the same order.
    const QStringList &firstSounds() const { return m_firstSounds; }
    QString firstSoundOf(const PictureWord &word) const;

protected:
    QList<int> itemsFor(const QStringList &known) const override;
    QString itemName(int item) const override;
    QList<PictureWord> deal(int item) override;
    QString answerOf(const PictureWord &card) const override { return firstSoundOf(card); }
    Clip questionClip() const override;
    Clip againClip() const override;
    Clip rightClip(const PictureWord &card) const override;
    Clip wrongClip(const PictureWord &card) const override;

private:
    // A word said with its first sound first: "sss… schop".
    Clip soundThenWord(const PictureWord &card) const;

    QStringList m_firstSounds;
};

}  // namespace tobbelwerk
