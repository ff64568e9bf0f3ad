#pragma once
// The one question the program asks before work that is not saved would be
// lost, wherever it is asked (leaving the theme editor, opening another
// theme, starting a new one, ending the program): "Bewaren" (the default),
// "Niet bewaren" and "Annuleren" (also Escape and the window's cross).

#include <QString>

class QWidget;

namespace tobbelwerk {

enum class SaveAnswer { Save, Discard, Cancel };

// Asks the question with `text` (plain text: it may hold a theme's name).
SaveAnswer askToSave(QWidget *parent, const QString &title, const QString &text);

}  // namespace tobbelwerk
