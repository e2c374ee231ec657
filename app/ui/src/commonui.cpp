/*
 * Helper functions that read, fill, enable, colour and configure the controls used on the forms.
 * They choose their action from the control's class at run time, and the kind of test matters:
 * enabling and disabling ask for the exact class, while reading and colouring accept descendants
 * too. Field rules such as masks, lengths and digits come from the core functions and are only
 * applied to the widgets here.
 */
#include "app/ui/commonui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QValidator>
#include <typeinfo>

#include "app/core/controltext.h"
#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/picturefield.h"
#include "domain/businessobjlist.h"
#include "domain/zuvedozoruz.h"
#include "store/util/exception.h"

namespace lyro::app {
namespace {

// The exact class, not a descendant.
template <class T>
bool Is(const QWidget* w) {
    return typeid(*w) == typeid(T);
}

std::string ClassOf(const QWidget* w) {
    return w->metaObject()->className();
}

// Sets two palette roles, because which one a control paints its background with depends on its
// kind and style.
void SetBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

// Looks at direct children only, so controls nested in an inner panel keep their colours.
void SetColorsOfChildren(QWidget* panel, const QColor& c) {
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only numeric edits and combo boxes take a colour; other children keep theirs.
        if (w && (qobject_cast<TPBNumEdit*>(w) || qobject_cast<QComboBox*>(w))) SetColor(w, c);
    }
}

}  // namespace

// Adding 0.5 before the cast rounds to the nearest whole number, so 95.6 gives 96 and not 95.
// Without a screen 96 is assumed.
bool GetDpiFactor(double& factor) {
    const QScreen* s = QGuiApplication::primaryScreen();
    return GetDpiFactor(s ? static_cast<int>(s->logicalDotsPerInch() + 0.5) : 96, factor);
}

// The shared routine works on std::string and measures through the callback, so metrics must
// belong to the font the text is drawn with.
QString FitTextEllipsis(const QString& text, int width, const QFontMetrics& metrics) {
    return QString::fromStdString(
        FitTextEllipsis(text.toStdString(), width, [&](const std::string& s) {
            return metrics.horizontalAdvance(QString::fromStdString(s));
        }));
}

// Nothing is repainted while locked, so each lock needs a matching unlock. Unlocking asks for a
// repaint of the window and all its descendants.
void SetMainWindowRedraw(QWidget* mainWindow, bool lock) {
    if (!mainWindow) return;
    mainWindow->setUpdatesEnabled(!lock);
    if (!lock) {
        mainWindow->update();
        for (QWidget* w : mainWindow->findChildren<QWidget*>()) w->update();
    }
}

// The selection is cleared first, so a text without a match leaves no item selected. Clearing also
// empties an editable combo's text, so the edit text must be set after it.
void SelectComboText(const QString& text, QComboBox* combo) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(text);
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    const int index = SelectComboIndex(items, text.toStdString());
    if (index >= 0) combo->setCurrentIndex(index);
}

// Row i of both combos must mean the same paper, since the selection is carried over by index.
// Surplus entries are dropped: three codes and two names give two rows.
void FillPaperCombos(QComboBox* isinCombo, QComboBox* nameCombo,
                     const std::vector<std::string>& isins, const std::vector<std::string>& names,
                     const QString& text) {
    isinCombo->clear();
    nameCombo->clear();
    for (std::size_t i = 0; i < isins.size() && i < names.size(); ++i) {
        isinCombo->addItem(QString::fromStdString(isins[i]));
        nameCombo->addItem(QString::fromStdString(names[i]));
    }
    // The text is tried as a code first and as a name only if that fails. If neither matches, both
    // combos end up with no selection.
    SelectComboText(text, isinCombo);
    if (isinCombo->currentIndex() < 0) {
        SelectComboText(text, nameCombo);
        isinCombo->setCurrentIndex(nameCombo->currentIndex());
    } else {
        nameCombo->setCurrentIndex(isinCombo->currentIndex());
    }
}

// Both lists are filled in the same pass, which gives the equal length and order that the other
// overload relies on.
void FillPaperCombos(QComboBox* isinCombo, QComboBox* nameCombo, const TBusinessObjList& papers,
                     const QString& text) {
    std::vector<std::string> isins, names;
    for (int i = 0; i < papers.Count(); ++i) {
        const auto* paper = papers.ItemAs<TZuvedoZoruz>(i);
        isins.push_back(paper->FondsKode);
        names.push_back(paper->GetNavn());
    }
    FillPaperCombos(isinCombo, nameCombo, isins, names, text);
}

// The order of the casts matters: a TPBMaskEdit is also a QLineEdit, and if the plain edit came
// first its text() would be returned instead of the displayed text. An unsupported class throws,
// and since AddBinding reads the control at once, such a control fails when it is bound.
std::string GetVisualControlStr(QWidget* control) {
    if (auto* e = qobject_cast<TCustomDateCprEdit*>(control)) return e->MaskedText();
    if (auto* e = qobject_cast<TPBMaskEdit*>(control)) return e->displayText().toStdString();
    if (auto* f = qobject_cast<TOvcPictureFieldEx*>(control)) return f->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(control)) return e->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(control)) return c->currentText().toStdString();
    if (auto* b = qobject_cast<QCheckBox*>(control)) return BoolToControlStr(b->isChecked());
    if (auto* b = qobject_cast<QRadioButton*>(control)) return BoolToControlStr(b->isChecked());
    throw Exception("'" + ClassOf(control) + "' is unsupported in 'GetVisualControlStr'");
}

QColor ButtonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}
QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

// Works on the listed classes only; a descendant of one of them is silently left alone. Combos and
// date edits also get the button colour. With clear set, edits are emptied and combos lose their
// selection, while labels, check boxes and buttons keep their contents.
void DisableControl(QWidget* control, bool clear) {
    const bool combo = Is<QComboBox>(control), date = Is<TDateEd>(control);
    const bool edit = Is<TPBEdit>(control) || Is<TPBNumEdit>(control) || Is<TPBMaskEdit>(control);
    const bool picture = Is<TOvcPictureFieldEx>(control);
    if (!(combo || date || edit || picture || Is<QLabel>(control) || Is<QCheckBox>(control) ||
          Is<QRadioButton>(control) || Is<QPushButton>(control)))
        return;
    control->setEnabled(false);
    if (combo || date) SetBackground(control, ButtonFaceColour());
    if (!clear) return;
    if (picture)
        static_cast<TOvcPictureFieldEx*>(control)->ClearValue();
    else if (date || edit)
        static_cast<QLineEdit*>(control)->clear();
    else if (combo)
        static_cast<QComboBox*>(control)->setCurrentIndex(-1);
}

// Undoes the disabling and the colour for the same classes as DisableControl, but a cleared value
// does not come back.
void EnableControl(QWidget* control) {
    const bool combo = Is<QComboBox>(control), date = Is<TDateEd>(control);
    if (!(combo || date || Is<TPBEdit>(control) || Is<TPBNumEdit>(control) ||
          Is<TPBMaskEdit>(control) || Is<TOvcPictureFieldEx>(control) || Is<QLabel>(control) ||
          Is<QCheckBox>(control) || Is<QRadioButton>(control) || Is<QPushButton>(control)))
        return;
    control->setEnabled(true);
    if (combo || date) SetBackground(control, WindowColour());
}

// Throws for other classes, so SetColorsOfChildren makes the same test before calling.
// DisableControl and EnableControl go straight to SetBackground, as they also colour date edits.
void SetColor(QWidget* control, const QColor& colour) {
    if (!qobject_cast<TPBNumEdit*>(control) && !qobject_cast<QComboBox*>(control))
        throw Exception("'" + ClassOf(control) + "' is unsupported in 'SetColor'");
    SetBackground(control, colour);
}

// Qt disables the children along with the panel; the colours have to be set separately.
void DisablePanel(QWidget* panel) {
    panel->setEnabled(false);
    SetColorsOfChildren(panel, ButtonFaceColour());
}

void EnablePanel(QWidget* panel) {
    panel->setEnabled(true);
    SetColorsOfChildren(panel, WindowColour());
}

// A type without settings leaves the field as Double, with its mask, alignment and length
// unchanged.
void SetPictureFieldType(TOvcPictureFieldEx* field, TFieldType fieldType) {
    PictureFieldSettings s;
    field->DataType = TFieldDataType::Double;
    if (!GetPictureFieldSettings(fieldType, s)) return;
    field->SetPictureMask(s.Mask);
    field->DataType = s.DataType;
    field->SetRightAligned(s.RightAligned);
    field->DecimalPlaces = s.DecimalPlaces;
    if (s.RightAligned) field->SetDecimalPlacesFixed(false);
    field->setMaxLength(s.MaxLength);
}

void SetEditType(QLineEdit* edit, TFieldType fieldType) {
    const EditFieldSpec def = EditType(fieldType);
    edit->setAlignment((def.LeftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (auto* pb = qobject_cast<TPBEdit*>(edit)) pb->AutoSelect = true;
    if (def.UpperCase) edit->setValidator(NewUpperCaseValidator(edit));
    // A maximum of zero means no limit is given, so the edit keeps the one it has.
    if (def.MaxLength > 0) edit->setMaxLength(def.MaxLength);
}

void SetNumEditDigits(TPBNumEdit* edit, int digits, int decimals) {
    edit->Decimals = decimals;
    edit->setMaxLength(NumEditMaxLength(digits, decimals));
}

// Separator and sign are set for every type, even one without a digit count. A field that takes
// negative numbers needs AllowSign turned on after this call, or it is switched off again.
void SetNumEditType(TPBNumEdit* edit, TFieldType fieldType) {
    edit->ThousandSep = true;
    edit->AllowSign = false;
    int digits = 0, decimals = 0;
    if (NumEditDigits(fieldType, digits, decimals)) SetNumEditDigits(edit, digits, decimals);
}

}  // namespace lyro::app
