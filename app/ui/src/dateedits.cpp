#include "app/ui/dateedits.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro::app {

TCustomDateCprEdit::TCustomDateCprEdit(QWidget* parent) : QLineEdit(parent) {
    // 70 pixels, or what the eleven characters of a CPR number need in this font.
    setFixedWidth(std::max(ScaleByDpi(70),
                           fontMetrics().horizontalAdvance(QStringLiteral("000000-0000")) + 12));
}

void TCustomDateCprEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // An empty field takes the first digit typed however the focus came: set by the program
    // (after a dialog closed) or by a click, the caret would stay where the filling left it, at
    // the end, where the mask takes no digit.
    if (IsEmptyText()) setCursorPosition(0);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (AfterEnter) AfterEnter(this);
        },
        Qt::QueuedConnection);
}

void TCustomDateCprEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another window coming up (a message box, a menu) is no leaving of the field.
    if (checking_ || e->reason() == Qt::ActiveWindowFocusReason ||
        e->reason() == Qt::PopupFocusReason)
        return;
    exitPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { ExitCheck(); }, Qt::QueuedConnection);
}

void TCustomDateCprEdit::ExitCheck() {
    // Finished meanwhile (by the form, for the button that was clicked), or the field has the
    // focus again (a check of the form refused it meanwhile, or is refusing it now): it was not
    // left, and the refusal is shown once.
    if (!exitPending_ || checking_ || hasFocus()) {
        exitPending_ = false;
        return;
    }
    (void)FinishEdit(false);
}

bool TCustomDateCprEdit::FinishEdit(bool silent) {
    const bool pending = exitPending_;
    exitPending_ = false;
    bool doValidate = true;
    if (BeforeExit) BeforeExit(this, doValidate);
    // Taken before the check: a completion puts its text there as the program does.
    const bool typed = isModified();
    if (NeedsCheck() && doValidate && !(IsEmptyText() && AllowEmpty)) {
        if (!RunCheck(silent)) {
            // Refused without a word: the check still queued says it.
            if (silent) exitPending_ = pending;
            return false;
        }
    } else {
        SkippedCheck();
    }
    if (AfterAccept) AfterAccept(this, typed);
    return true;
}

void TCustomDateCprEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The key goes on to the form (its default button) only when the field is in order.
    const bool passOn = !NeedsCheck() || (IsEmptyText() && AllowEmpty) || RunCheck(false);
    if (passOn)
        e->ignore();
    else
        e->accept();
}

void TCustomDateCprEdit::Refuse(const std::string& message) {
    checking_ = true;
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
    MessageDlg(message, mtError, mbOK, 0);
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
    checking_ = false;
}

// --- TCPREdit ---

TCPREdit::TCPREdit(QWidget* parent) : TCustomDateCprEdit(parent) {
    setInputMask(QStringLiteral("000000-0000; "));
    ErrorMessages << QStringLiteral("Det angivne CPR-nummer er ugyldigt")
                  << QStringLiteral("Det angivne CPR-nummer er ugyldigt")
                  << QStringLiteral("Fødselsdatoen i CPR-nummeret er ugyldig")
                  << QStringLiteral("Løbenummeret i CPR-nummeret er ugyldigt");
}

std::string TCPREdit::CprText() const {
    std::string t = displayText().toStdString();
    if (t.size() > 6 && t[6] == '-') t.erase(6, 1);
    return t;
}

void TCPREdit::SetCprText(const std::string& text) {
    const std::string t = text.size() > 6 ? text.substr(0, 6) + "-" + text.substr(6) : text;
    setText(QString::fromStdString(t));
}

bool TCPREdit::IsEmptyText() const {
    return TrimBoth(CprText()).empty();
}

bool TCPREdit::NeedsCheck() const {
    return isModified() || (!IsEmptyText() && CheckCpr(CprText()) != 0);
}

bool TCPREdit::Validate(bool silent) {
    if (FillSerial) {
        std::string t = CprText();
        if (FillCprSerial(t)) {
            SetCprText(t);
            setModified(true);
        }
    }
    const int code = TrimBoth(CprText()).empty() && AllowEmpty ? 0 : CheckCpr(CprText());
    if (code == 0) return true;
    const std::string message = ErrorMessages.size() >= code
                                    ? ErrorMessages[code - 1].toStdString()
                                    : std::string("Det angivne CPR-nummer er ugyldigt");
    if (!silent) Refuse(message);
    return false;
}

// --- TDateEd ---

TDateEd::TDateEd(QWidget* parent) : TCustomDateCprEdit(parent) {
    setInputMask(QStringLiteral("00-00-0000; "));
}

bool TDateEd::IsEmptyText() const {
    return TrimBoth(StripDateText(displayText().toStdString())).empty();
}

void TDateEd::CompleteDate() {
    const std::string shown = displayText().toStdString();
    const std::string done = lyro::app::CompleteDate(shown, WhenModify, TodayDate());
    if (done == shown) return;
    // The completed date is still the one the operator typed.
    const bool typed = isModified();
    setText(QString::fromStdString(done));
    setModified(typed);
}

bool TDateEd::CheckDate(bool silent) {
    CompleteDate();
    std::string message;
    switch (CheckDateText(displayText().toStdString(), AllowEmpty, RejectDates, TodayDate())) {
        case DateCheckResult::Valid:
            if (MinDate == 0 || Date() >= MinDate) return true;
            message = MinDateMessage;
            break;
        case DateCheckResult::Empty:
            return true;
        case DateCheckResult::Invalid:
            message = ErrorMessage;
            break;
        case DateCheckResult::Future:
            message = RejectMessages.value(0).toStdString();
            break;
        case DateCheckResult::Past:
            message = RejectMessages.value(1).toStdString();
            break;
    }
    if (!silent) Refuse(message);
    return false;
}

bool TDateEd::TakesText() const {
    if (CheckDateText(displayText().toStdString(), false, RejectDates, TodayDate()) !=
        DateCheckResult::Valid)
        return false;
    return MinDate == 0 || Date() >= MinDate;
}

bool TDateEd::NeedsCheck() const {
    if (isModified()) return true;
    const double date = Date();
    return MinDate != 0 && date != 0 && date < MinDate;
}

double TDateEd::Date() const {
    return ParseDateText(displayText().toStdString(), 0);
}

void TDateEd::SetDate(double value) {
    setText(value == 0 ? QString() : QString::fromStdString(DateToText(value)));
    setModified(false);
}

void TDateEd::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (IsEmptyText()) setSelection(0, 10);
}

}  // namespace lyro::app
