#pragma once
// The program's own plain controls: the plain, numeric and masked edits of the forms, the
// standard 75 x 25 buttons, the scroll box that reports its scrolling, and the proportional
// panel that keeps its children's shares of the width (and of the form's height).
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>

#include "app/core/propanel.h"

class QStyleOptionFrame;
class QValidator;

namespace lyro::app {

// A validator that turns every letter typed into upper case; owned by Parent.
QValidator* NewUpperCaseValidator(QObject* parent);

// A plain edit; AutoSelect selects the whole text when the field is entered.
class TPBEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TPBEdit(QWidget* parent = nullptr);
    bool AutoSelect = true;
    // Letters typed become upper case.
    void SetUpperCase(bool upper);

  protected:
    void focusInEvent(QFocusEvent* e) override;
};

// A numeric edit: Danish separators, Decimals decimals, "." between thousands when ThousandSep,
// a sign only when AllowSign. Without the focus it shows its number in that format ("150"
// shows "150,0000" at four decimals); the entry itself stays as typed, so leaving the field
// is never a change of it.
class TPBNumEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TPBNumEdit(QWidget* parent = nullptr);
    int Decimals = 0;
    bool ThousandSep = true;
    bool AllowSign = false;
    double Value() const;
    void SetValue(double value);
    // What the field shows: the entry while it has the focus or when the entry is no number,
    // else the number in the field's format.
    QString PaintedText() const;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// Paints an edit as its frame (Frame, from the edit's style option) with Text in place of the
// entry, at the right or the left: how a field shows a number it formats itself.
void PaintShownText(QLineEdit& edit, const QStyleOptionFrame& frame, const QString& text,
                    bool right);

// A masked edit (Qt input-mask syntax).
class TPBMaskEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TPBMaskEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};

// A push button of the standard size: any requested size becomes 75 x 25, unless the screen
// has more than 96 pixels per inch and the form is scaled; then the request stands.
class TKVBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit TKVBtn(QWidget* parent = nullptr);
    bool OwnerScaled = true;
    void SetBounds(int left, int top, int width, int height);
};

// A button with a glyph, of the standard size; after HideBitmapButtonGlyphs it drops its glyph
// once it is loaded (first shown).
class TKVBmpBtn : public TKVBtn {
    Q_OBJECT
  public:
    explicit TKVBmpBtn(QWidget* parent = nullptr) : TKVBtn(parent) {}
    TKVBmpBtn(const QString& caption, QWidget* parent) : TKVBtn(parent) { setText(caption); }
    void Loaded();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    bool loaded_ = false;
};

// From now on bitmap buttons show text only.
void HideBitmapButtonGlyphs();
bool BitmapButtonGlyphsHidden();
// Sets the process-wide switch as it was (a test puts back what it found).
void SetBitmapButtonGlyphsHidden(bool hidden);

// The scroll-box message a handler may change: the scroll bar's action and position.
struct TScrollMessage {
    int Action = 0;
    int Position = 0;
};

class TScrlBx : public QScrollArea {
    Q_OBJECT
  public:
    explicit TScrlBx(QWidget* parent = nullptr);
    // Called with each scroll action before it is carried out; the position the handler leaves
    // is the one used.
    std::function<void(TScrlBx* sender, bool isVScroll, TScrollMessage& msg)> OnScrlBxScroll;

  private:
    void Scrolled(bool vertical, int action);
};

class TProPanel : public QFrame {
    Q_OBJECT
  public:
    // The reference size is the form's design size: the parent window's size now, unless given.
    explicit TProPanel(QWidget* parent = nullptr, QSize reference = QSize());
    AlignProType PropMode = pmHorizontal;
    const TProPanelLayout& Layout() const { return layout_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    TProPanelLayout layout_;
};

}  // namespace lyro::app
