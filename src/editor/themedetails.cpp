/*
 * Edits the theme-wide details through ThemeDocument: the name on each keystroke, the background
 * colour from a colour dialog or back to the usual one, and whether the saved theme shows on the
 * children's chooser. Name and colour go into the document, and refresh brings the widgets back in
 * line with it. The chooser setting is kept apart from the document, by file path, so
 * refreshChooserBox reads it back from there after every attempt.
 */
#include "themedetails.h"

#include "editorprompts.h"
#include "themedocument.h"

#include "platform/settings.h"
#include "themefile/limits.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tobbelwerk {

namespace {
// The colour of a theme without a background of its own.
const QColor kUsualColour(220, 240, 230);
}  // namespace

ThemeDetails::ThemeDetails(ThemeDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("naam"));
    m_name->setAccessibleName(QStringLiteral("Naam van het thema"));
    // This is the same limit that setName checks, so the box cannot hold a name the document would
    // refuse.
    m_name->setMaxLength(themefile::kMaxNameLength);
    form->addRow(QStringLiteral("&Naam:"), m_name);
    // textEdited fires only for typing, so setText in refresh does not send the name back into the
    // document.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_document.setName(text); });
    auto *colourRow = new QHBoxLayout;
    m_colour = editor::makeButton(QStringLiteral("&Kleur kiezen…"), "kleur",
                                  QStringLiteral("De achtergrondkleur van het thema"));
    auto *noColour = editor::makeButton(QStringLiteral("&Gewone kleur"), "gewoneKleur");
    colourRow->addWidget(m_colour);
    colourRow->addWidget(noColour);
    colourRow->addStretch();
    form->addRow(QStringLiteral("Achtergrond:"), colourRow);
    connect(m_colour, &QPushButton::clicked, this, &ThemeDetails::chooseColour);
    connect(noColour, &QPushButton::clicked, this, [this] { setBackground(std::nullopt); });

    // Kept on this computer, for a theme that has been saved.
    m_inChooser = new QCheckBox(QStringLiteral("Laten zien in het keuzescherm van de kinderen"));
    m_inChooser->setObjectName(QStringLiteral("inKeuzescherm"));
    m_inChooser->setAccessibleName(QStringLiteral("Laten zien in het keuzescherm van de kinderen"));
    form->addRow(QString(), m_inChooser);
    connect(m_inChooser, &QCheckBox::clicked, this, &ThemeDetails::setShownToChildren);
}

void ThemeDetails::setBackground(std::optional<QColor> colour)
{
    m_document.setBackground(colour);
}

void ThemeDetails::chooseColour()
{
    QColorDialog dialog(m_document.theme().background.value_or(kUsualColour), window());
    dialog.setWindowTitle(QStringLiteral("Achtergrondkleur"));
    // A cancelled dialog or an invalid colour leaves the background as it was; toRgb stores the
    // colour in one spec.
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
        setBackground(dialog.selectedColor().toRgb());
}

bool ThemeDetails::setShownToChildren(bool shown)
{
    const QString path = m_document.themePath();
    // The box is reset on every path, so a click that could not be kept does not leave the tick
    // showing wrongly.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        refreshChooserBox();
        return false;
    }
    // The stored setting is "hidden", the opposite of the box.
    if (!setHiddenFromChooser(path, !shown)) {
        refreshChooserBox();
        tell(QStringLiteral("Deze keuze kon niet worden bewaard. Probeer het nog eens."));
        return false;
    }
    refreshChooserBox();
    emit shownChanged();
    return true;
}

void ThemeDetails::refresh()
{
    const OwnTheme &theme = m_document.theme();
    // The name is kept trimmed; a space being typed stays in the box.
    if (m_name->text().trimmed() != theme.name)
        m_name->setText(theme.name);
    const QString colourName = theme.background ? theme.background->name() : QStringLiteral("gewone kleur");
    m_colour->setAccessibleDescription(QStringLiteral("Achtergrondkleur: %1").arg(colourName));
    const QColor swatch = theme.background.value_or(kUsualColour);
    // The text colour follows the swatch's lightness: the usual colour (220, 240, 230) has
    // lightness 230, above 128, so its text is black.
    m_colour->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2")
            .arg(swatch.name(), swatch.lightness() > 128 ? QStringLiteral("black") : QStringLiteral("white")));
    refreshChooserBox();
}

void ThemeDetails::refreshChooserBox()
{
    // Only a finished theme that has its file can be on the chooser.
    const QString path = m_document.themePath();
    const bool saved = !path.isEmpty() && QFileInfo::exists(path);
    QSignalBlocker block(m_inChooser);
    m_inChooser->setEnabled(saved);
    // Ticked only for a saved theme that is not marked hidden on this computer.
    m_inChooser->setChecked(saved && !isHiddenFromChooser(path));
    m_inChooser->setToolTip(saved ? QString()
                                  : QStringLiteral("Kan gekozen worden als het thema klaar is en bewaard."));
}

}  // namespace tobbelwerk
