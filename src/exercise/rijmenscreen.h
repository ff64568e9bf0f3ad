#pragma once
// "Rijmen": hearing which words rhyme. The program asks "Wat rijmt op
// haan?" and shows the picture of haan at the top, with a loudspeaker that
// says the word again; below, three pictures: one whose word rhymes (maan)
// and two that do not, which neither rhyme nor, when the pictures allow,
// begin like the word, so that the child listens to the end of the words.
// Right: the two words are said together ("haan — maan"); wrong: the word
// and the touched picture's word, so she hears that they do not rhyme.
//
// Only the theme's words with a rhyming picture are asked (the rhyme rule
// is klanken::rhymes); a theme without one says so. Nothing is read, so
// the sound units the class knows do not matter here.

#include "pictureround.h"

namespace tobbelwerk {

class RijmenScreen : public PictureRoundScreen
{
    Q_OBJECT
public:
    RijmenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                 Speaker &speaker = silentSpeaker());

    // The picture of the word asked, at the top.
    PlakkenChoice *wordPicture() const { return m_wordPicture; }

protected:
    QList<int> itemsFor(const QStringList &known) const override;
    QList<PictureWord> deal(int entry) override;
    QString answerOf(const PictureWord &card) const override { return card.word; }
    Clip questionClip() const override;
    Clip againClip() const override;
    Clip rightClip(const PictureWord &card) const override;
    Clip wrongClip(const PictureWord &card) const override;
    void itemShown() override;

private:
    // The asked word and a card, said one after the other.
    Clip pairClip(const PictureWord &card) const;
    bool rhymes(qsizetype a, qsizetype b) const;

    PlakkenChoice *m_wordPicture = nullptr;
    // klanken::rhymeSounds of each word of pool(), joined.
    QStringList m_rhymeSounds;
};

}  // namespace tobbelwerk
