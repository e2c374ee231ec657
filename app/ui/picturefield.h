#pragma once
// The picture field: an entry field under a picture mask (see app/core/picturemask.h). While
// it has the focus it shows the raw entry; otherwise, with DecimalPlacesFixed, it paints its
// number itself with DecimalPlaces decimals and, with DrawThousandSep, "." between thousands.
#include <QLineEdit>

#include "app/core/fieldtypes.h"
#include "app/core/picturemask.h"

namespace lyro::app {

class TOvcPictureFieldEx : public QLineEdit {
    Q_OBJECT
  public:
    explicit TOvcPictureFieldEx(QWidget* parent = nullptr);

    void SetPictureMask(const std::string& mask);
    const TPictureMask& PictureMask() const { return mask_; }
    TFieldDataType DataType = TFieldDataType::Double;
    int DecimalPlaces = 0;
    // Whether gaining the focus selects the whole entry (after the focus event). A grid's
    // editor turns it off: the grid selects the entry as it opens the editor, and the key that
    // opened it is already typed when a later selection would swallow it.
    bool SelectAllOnFocus = true;
    // The right-align and right-justify options.
    void SetRightAligned(bool right);
    bool RightAligned() const { return rightAligned_; }

    bool DecimalPlacesFixed() const { return decimalPlacesFixed_; }
    // False also clears DrawThousandSep.
    void SetDecimalPlacesFixed(bool value);
    bool DrawThousandSep() const { return drawThousandSep_; }
    // Takes effect only while DecimalPlacesFixed is set.
    void SetDrawThousandSep(bool value);
    bool HasFocus() const { return hasFocus_; }

    // The value of a numeric field (0 when the entry is no number).
    double AsFloat() const;
    void SetAsFloat(double value);
    // Empties the entry.
    void ClearValue() { clear(); }
    // What the field shows now: the entry while focused, else the formatted number.
    QString PaintedText() const;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    bool CustomPaint(double& value) const;
    TPictureMask mask_;
    bool rightAligned_ = false;
    bool decimalPlacesFixed_ = false;
    bool drawThousandSep_ = false;
    bool hasFocus_ = false;
};

}  // namespace lyro::app
