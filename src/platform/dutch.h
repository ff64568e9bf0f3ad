#pragma once
// Qt's own texts in Dutch: the standard buttons of message boxes ("Ja",
// "Nee", "Annuleren"), file and colour dialogs, the print dialog and the
// context menus of text fields. The program's own texts are Dutch already;
// this puts the texts Qt draws itself beside them.

namespace tobbelwerk {

// Makes Dutch (Netherlands) the default locale and installs Qt's Dutch
// translation (qtbase_nl from the system's translations folder) into the
// running application, once; later calls do nothing. True
// when Qt's dialogs speak Dutch, false when the translation is missing (they
// then fall back to English, and the program still works).
bool installDutchTranslations();

}  // namespace tobbelwerk
