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

#include "app/core/common.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/picturefield.h"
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

void SetBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

void SetColorsOfChildren(QWidget* panel, const QColor& c) {
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only numeric edits and combo boxes take a colour; other children keep theirs.
        if (w && (qobject_cast<TPBNumEdit*>(w) || qobject_cast<QComboBox*>(w))) SetColor(w, c);
    }
}

}  // namespace

bool GetDpiFactor(double& Factor) {
    const QScreen* s = QGuiApplication::primaryScreen();
    return GetDpiFactor(s ? static_cast<int>(s->logicalDotsPerInch() + 0.5) : 96, Factor);
}

QString FitTextEllipsis(const QString& Text, int Width, const QFontMetrics& Metrics) {
    return QString::fromStdString(
        FitTextEllipsis(Text.toStdString(), Width, [&](const std::string& s) {
            return Metrics.horizontalAdvance(QString::fromStdString(s));
        }));
}

void SetMainWindowRedraw(QWidget* MainWindow, bool Lock) {
    if (!MainWindow) return;
    MainWindow->setUpdatesEnabled(!Lock);
    if (!Lock) {
        MainWindow->update();
        for (QWidget* w : MainWindow->findChildren<QWidget*>()) w->update();
    }
}

void SelectComboText(const QString& Text, QComboBox* Combo) {
    Combo->setCurrentIndex(-1);
    if (Combo->isEditable()) Combo->setEditText(Text);
    std::vector<std::string> items;
    for (int i = 0; i < Combo->count(); ++i) items.push_back(Combo->itemText(i).toStdString());
    const int index = SelectComboIndex(items, Text.toStdString());
    if (index >= 0) Combo->setCurrentIndex(index);
}

void FillPaperCombos(QComboBox* IsinCombo, QComboBox* NameCombo,
                     const std::vector<std::string>& Isins, const std::vector<std::string>& Names,
                     const QString& Text) {
    IsinCombo->clear();
    NameCombo->clear();
    for (std::size_t i = 0; i < Isins.size() && i < Names.size(); ++i) {
        IsinCombo->addItem(QString::fromStdString(Isins[i]));
        NameCombo->addItem(QString::fromStdString(Names[i]));
    }
    SelectComboText(Text, IsinCombo);
    if (IsinCombo->currentIndex() < 0) {
        SelectComboText(Text, NameCombo);
        IsinCombo->setCurrentIndex(NameCombo->currentIndex());
    } else {
        NameCombo->setCurrentIndex(IsinCombo->currentIndex());
    }
}

std::string GetVisualControlStr(QWidget* Control) {
    if (auto* e = qobject_cast<TCustomDateCprEdit*>(Control)) return e->MaskedText();
    if (auto* e = qobject_cast<TPBMaskEdit*>(Control)) return e->displayText().toStdString();
    if (auto* f = qobject_cast<TOvcPictureFieldEx*>(Control)) return f->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(Control)) return e->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(Control)) return c->currentText().toStdString();
    if (auto* b = qobject_cast<QCheckBox*>(Control)) return BoolToControlStr(b->isChecked());
    if (auto* b = qobject_cast<QRadioButton*>(Control)) return BoolToControlStr(b->isChecked());
    throw Exception("'" + ClassOf(Control) + "' is unsupported in 'GetVisualControlStr'");
}

QColor ButtonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}
QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

void DisableControl(QWidget* Control, bool Clear) {
    const bool combo = Is<QComboBox>(Control), date = Is<TDateEd>(Control);
    const bool edit = Is<TPBEdit>(Control) || Is<TPBNumEdit>(Control) || Is<TPBMaskEdit>(Control);
    const bool picture = Is<TOvcPictureFieldEx>(Control);
    if (!(combo || date || edit || picture || Is<QLabel>(Control) || Is<QCheckBox>(Control) ||
          Is<QRadioButton>(Control) || Is<QPushButton>(Control)))
        return;
    Control->setEnabled(false);
    if (combo || date) SetBackground(Control, ButtonFaceColour());
    if (!Clear) return;
    if (picture)
        static_cast<TOvcPictureFieldEx*>(Control)->ClearValue();
    else if (date || edit)
        static_cast<QLineEdit*>(Control)->clear();
    else if (combo)
        static_cast<QComboBox*>(Control)->setCurrentIndex(-1);
}

void EnableControl(QWidget* Control) {
    const bool combo = Is<QComboBox>(Control), date = Is<TDateEd>(Control);
    if (!(combo || date || Is<TPBEdit>(Control) || Is<TPBNumEdit>(Control) ||
          Is<TPBMaskEdit>(Control) || Is<TOvcPictureFieldEx>(Control) || Is<QLabel>(Control) ||
          Is<QCheckBox>(Control) || Is<QRadioButton>(Control) || Is<QPushButton>(Control)))
        return;
    Control->setEnabled(true);
    if (combo || date) SetBackground(Control, WindowColour());
}

void SetColor(QWidget* Control, const QColor& Colour) {
    if (!qobject_cast<TPBNumEdit*>(Control) && !qobject_cast<QComboBox*>(Control))
        throw Exception("'" + ClassOf(Control) + "' is unsupported in 'SetColor'");
    SetBackground(Control, Colour);
}

void DisablePanel(QWidget* Panel) {
    Panel->setEnabled(false);
    SetColorsOfChildren(Panel, ButtonFaceColour());
}

void EnablePanel(QWidget* Panel) {
    Panel->setEnabled(true);
    SetColorsOfChildren(Panel, WindowColour());
}

void SetPictureFieldType(TOvcPictureFieldEx* Field, int FieldType) {
    PictureFieldSettings s;
    Field->DataType = TFieldDataType::Double;
    if (!GetPictureFieldSettings(FieldType, s)) return;
    Field->SetPictureMask(s.Mask);
    Field->DataType = s.DataType;
    Field->SetRightAligned(s.RightAligned);
    Field->DecimalPlaces = s.DecimalPlaces;
    if (s.RightAligned) Field->SetDecimalPlacesFixed(false);
    Field->setMaxLength(s.MaxLength);
}

void SetEditType(QLineEdit* Edit, int FieldType) {
    const EditFieldSpec def = EditType(FieldType);
    Edit->setAlignment((def.LeftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (auto* pb = qobject_cast<TPBEdit*>(Edit)) pb->AutoSelect = true;
    if (def.UpperCase) Edit->setValidator(NewUpperCaseValidator(Edit));
    if (def.MaxLength > 0) Edit->setMaxLength(def.MaxLength);
}

void SetNumEditDigits(TPBNumEdit* Edit, int Digits, int Decimals) {
    Edit->Decimals = Decimals;
    Edit->setMaxLength(NumEditMaxLength(Digits, Decimals));
}

void SetNumEditType(TPBNumEdit* Edit, int FieldType) {
    Edit->ThousandSep = true;
    Edit->AllowSign = false;
    int digits = 0, decimals = 0;
    if (NumEditDigits(FieldType, digits, decimals)) SetNumEditDigits(Edit, digits, decimals);
}

}  // namespace lyro::app
