/*
 * Works on copies of a panel's shown and full text; the caller writes the returned pair back into
 * the status bar.
 */
#include "marquee.h"

#include "platform/twips.h"

namespace tobbelwerk {

int marqueePadding(double panelWidthTwips, double spaceWidthTwips)
{
    if (spaceWidthTwips <= 0)
        return 0;
    return static_cast<int>(roundHalfEven(panelWidthTwips / spaceWidthTwips));
}

MarqueeText marqueeTick(MarqueeText panel, double panelWidthTwips, double spaceWidthTwips)
{
    // First tick only: the padded text is shown and the removal below runs at once, so the first
    // tick already shows one character fewer.
    if (panel.fullText.isEmpty()) {
        const int n = marqueePadding(panelWidthTwips, spaceWidthTwips);
        panel.fullText = QString(n, QLatin1Char(' ')) + panel.text;
        panel.text = panel.fullText;
    }
    if (!panel.text.isEmpty())
        panel.text.remove(0, 1);
    else
        panel.text = panel.fullText;
    return panel;
}

}  // namespace tobbelwerk
