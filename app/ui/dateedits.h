#pragma once
// The CPR-number edit and the date edit: masked edits that check what was typed when the field
// is left or Enter is pressed, show the error and take the focus back. The checks run queued
// after the focus change, so no message box opens inside a focus event.
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <string>

#include "app/core/datecompletion.h"
#include "app/ui/leavework.h"
#include "domain/edition.h"

namespace lyro::app {

class TCustomDateCprEdit : public QLineEdit, public TLeaveWork {
    Q_OBJECT
  public:
    explicit TCustomDateCprEdit(QWidget* parent = nullptr);
    // The check of leaving the field, run now with the focus kept (the error shown unless
    // silent); false: refused.
    bool FinishEdit(bool silent) override;
    // Fired after the control got the focus and the focus change is complete.
    std::function<void(QObject* sender)> AfterEnter;
    // May switch the exit check off (DoValidate false).
    std::function<void(QObject* sender, bool& doValidate)> BeforeExit;
    // Fired when the field was left, or finished where it stands (FinishEdit: OK, Enter handed
    // on to the form), and took what it holds: after its completion and check, so it sees the
    // value the operator finished, never a text passed through while typing or one refused.
    // Typed: the operator changed the text since the program last put it there.
    std::function<void(QObject* sender, bool typed)> AfterAccept;
    bool AllowEmpty = false;
    // The field was left and its check is still queued: a click on a button left it, and the
    // button's work runs before the check. The form finishes such a field first.
    bool ExitPending() const { return exitPending_; }
    // The text the mask shows, blanks where nothing was typed.
    std::string MaskedText() const { return displayText().toStdString(); }
    virtual bool IsEmptyText() const = 0;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The check of the field; false keeps the focus here (the error shown unless silent).
    virtual bool RunCheck(bool silent) = 0;
    // What leaving without a check still does.
    virtual void SkippedCheck() {}
    // Whether leaving (or Enter) checks the field: when it was changed.
    virtual bool NeedsCheck() const { return isModified(); }
    // Shows an error and takes the focus back with the caret at the first position.
    void Refuse(const std::string& message);
    bool checking_ = false;

  private:
    void ExitCheck();
    bool exitPending_ = false;
};

enum TRepairSerial { rsYes, rsNo, rsAsk };

class TCPREdit : public TCustomDateCprEdit {
    Q_OBJECT
  public:
    explicit TCPREdit(QWidget* parent = nullptr);
    // Kept for a serial-number check; nothing examines the serial, so they have no effect.
    bool Accept0000 = true;
    TRepairSerial RepairSerial = rsNo;
    std::string RepairMessage =
        "Løbenummeret er ugyldigt. Ønsker du at rette løbenummeret til 0000?";
    std::int32_t NoValidateMinVal = 9999;
    bool UseNoValidateMinVal = false;

    bool FillSerial = true;
    QStringList ErrorMessages;

    // The ten characters without the dash, blanks where nothing was typed.
    std::string CprText() const;
    void SetCprText(const std::string& text);
    bool IsEmptyText() const override;
    // 0 valid, 1 not ten characters, 2 not all digits, 3 no valid date of birth.
    int CheckCpr(const std::string& text) const { return lyro::app::CheckCpr(text); }
    bool Validate(bool silent);

  protected:
    bool RunCheck(bool silent) override { return Validate(silent); }
    // Also an unchanged text that is no valid number: an invalid CPR number is refused at
    // every exit of the field, not only at the first.
    bool NeedsCheck() const override;
};

class TDateEd : public TCustomDateCprEdit {
    Q_OBJECT
  public:
    explicit TDateEd(QWidget* parent = nullptr);
    std::string ErrorMessage = "Datoen er ugyldig";
    QStringList RejectMessages{QStringLiteral("Datoen må ikke være fremtidig"),
                               QStringLiteral("Datoen må ikke være fortidig")};
    TRejectDates RejectDates = rdNone;
    TWhenModify WhenModify = wmUseEpoch;
    // A valid date before MinDate (0: none) is refused on leaving the field with
    // MinDateMessage, also when the program put it there. The calculation reads the date of
    // every date field, so each has its floor, the first day the calculation handles, with its
    // text; a field may name the date in its own text.
    double MinDate = kFirstCalculationDate;
    std::string MinDateMessage = kDateBeforeCalculationText;

    bool IsEmptyText() const override;
    bool ValidateDate() { return CheckDate(false); }
    bool CheckDate(bool silent);
    // Whether the text as it stands is a whole date the field takes (valid, not rejected, not
    // before MinDate); nothing is completed or shown.
    bool TakesText() const;
    // Completes a two-digit year; a text the operator typed counts as typed when completed.
    void CompleteDate();
    // The date shown (0 when none or not valid); setting 0 empties the field.
    double Date() const;
    void SetDate(double value);

  protected:
    bool RunCheck(bool silent) override { return CheckDate(silent); }
    void SkippedCheck() override { CompleteDate(); }
    // Also an unchanged date before the floor: it never reaches the calculation by a field
    // that was only passed through.
    bool NeedsCheck() const override;
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace lyro::app
