/*
 * Passes the card-fit question on to the worksheet layout's own check.
 */
#include "wordfit.h"

#include "worksheetlayout.h"

namespace tobbelwerk {

bool wordFitsWorksheetCard(const QString &word)
{
    return worksheetWordFits(word);
}

}  // namespace tobbelwerk
