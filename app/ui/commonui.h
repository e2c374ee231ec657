#pragma once
// The common routines that work on controls: the screen factor from the screen, text fitting
// with a font, the redraw lock of the main window, combo selection, a control's value as text,
// enabling, disabling and colouring controls by class, and the field-type setters.
#include <QColor>
#include <QString>
#include <string>
#include <vector>

#include "app/core/fieldtypes.h"

class QComboBox;
class QFontMetrics;
class QLineEdit;
class QWidget;

namespace lyro {
class TBusinessObjList;
}

namespace lyro::app {

class TOvcPictureFieldEx;
class TPBNumEdit;

// Factor := 1.0, or the primary screen's pixels per inch / 96 above 96 (then true).
bool GetDpiFactor(double& factor);
// The text cut with "..." to fit Width pixels in the font.
QString FitTextEllipsis(const QString& text, int width, const QFontMetrics& metrics);
// Lock switches the window's redrawing off; otherwise it is switched on and the window
// repainted with all its children. Nothing without a window.
void SetMainWindowRedraw(QWidget* mainWindow, bool lock);

// The combo's text becomes Text; the first item whose trimmed upper-cased text equals Text's
// becomes selected (none when no item matches).
void SelectComboText(const QString& text, QComboBox* combo);
// Fills the ISIN and name combos from the papers in order (the same index is the same paper)
// and selects Text: by ISIN, else by name.
void FillPaperCombos(QComboBox* isinCombo, QComboBox* nameCombo,
                     const std::vector<std::string>& isins, const std::vector<std::string>& names,
                     const QString& text);
// The same from a paper list: each paper's ISIN (FondsKode) and name (GetNavn), in list order.
void FillPaperCombos(QComboBox* isinCombo, QComboBox* nameCombo, const TBusinessObjList& papers,
                     const QString& text);

// A control's value as text: edits and combos their text, check and radio boxes
// "@@TRUE@@"/"@@FALSE@@", CPR, date and masked edits their masked text, picture fields their
// entry. Any other class raises Exception "'<class>' is unsupported in 'GetVisualControlStr'".
std::string GetVisualControlStr(QWidget* control);
// Only labels, picture fields, combo boxes, date edits, check boxes, radio buttons, the plain,
// numeric and masked edits and push buttons (those exact classes): disabled, combo and date
// edit in the button-face colour; with Clear their value emptied.
void DisableControl(QWidget* control, bool clear);
void EnableControl(QWidget* control);
// A numeric edit or a combo box gets the colour as background; any other class raises
// Exception "'<class>' is unsupported in 'SetColor'".
void SetColor(QWidget* control, const QColor& colour);
// The panel disabled (enabled) and its numeric edits and combo boxes coloured button face
// (window); other children keep their colour.
void DisablePanel(QWidget* panel);
void EnablePanel(QWidget* panel);

// The colours of the platform: a button's face and an edit's window.
QColor ButtonFaceColour();
QColor WindowColour();

// The field-type setters of the edit fields.
void SetPictureFieldType(TOvcPictureFieldEx* field, TFieldType fieldType);
void SetEditType(QLineEdit* edit, TFieldType fieldType);
void SetNumEditDigits(TPBNumEdit* edit, int digits, int decimals);
void SetNumEditType(TPBNumEdit* edit, TFieldType fieldType);

}  // namespace lyro::app
