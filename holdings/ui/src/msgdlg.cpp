// The self-built message box and its remembered-answer variant.
#include "holdings/ui/msgdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/ui/messagedlg.h"
#include "window/basedlg.h"
#include "window/textcopy.h"

namespace lyro::holdings {

namespace {

// Builds a message box from a caption, a text and a mask of buttons, runs it modally and turns the
// closing code into an answer. Build does the work from the constructor: it measures the captions
// and the text, has LayOutMsgDlg place the parts, and wires each button to end the form with a
// number of its own. ShowDialog then only chooses the help page and the place on the screen. The
// check box variant builds the form a second time with room for the box and mirrors the tick in
// DontTell, which Execute hands on together with the answer.
constexpr const char* kDontTellCaption = "Vis ikke meddelelse igen";
constexpr const char* kNoticeCaption = "Tegningsretter og fondsaktier";
constexpr const char* kNoticeText =
    "Den valgte aktietype kræver særlige hensyn, hvorfor der henvises til hjælpen for "
    "beskrivelse af korrekt indtastning (benyt hjælpeknappen nedenfor)";
constexpr int kIconSize = 32;

// An unknown type still has to return some pixmap; any = false tells Build to ignore it, so the
// image label stays without a picture and IconWidth and IconHeight are left as they were.
QStyle::StandardPixmap IconOf(std::uint8_t dlgType, bool& any) {
    any = true;
    switch (dlgType) {
        case 0:
            return QStyle::SP_MessageBoxWarning;
        case 1:
            return QStyle::SP_MessageBoxCritical;
        case 2:
            return QStyle::SP_MessageBoxInformation;
        case 3:
            return QStyle::SP_MessageBoxQuestion;
        default:
            any = false;
            return QStyle::SP_MessageBoxInformation;
    }
}

// Escape presses the first cancel button shown; without one it closes as the close box does.
class TMsgForm : public QDialog {
  public:
    using QDialog::QDialog;
    QPushButton* CancelButton = nullptr;
    void reject() override {
        // The click runs the button's own handler, so Escape ends the box with the same result as
        // pressing that button.
        if (CancelButton != nullptr)
            CancelButton->click();
        else
            done(2);
    }

  protected:
    // The close box answers 0, whatever cancel button the box has.
    void closeEvent(QCloseEvent* e) override {
        // QDialog's own closeEvent would call reject() and so press the cancel button, which is
        // why it is not called here. The test keeps a form that is already hidden from having its
        // result set again.
        if (isVisible()) done(2);
        e->accept();
    }
};

}  // namespace

TMsgDlg::TMsgDlg(const std::string& caption, const std::string& msg, std::uint8_t dlgType,
                 std::uint16_t buttons, std::int32_t helpCtx, std::uint8_t defaultButton,
                 std::uint8_t position)
    : DlgType(dlgType),
      Caption(caption),
      Msg(msg),
      Buttons(buttons),
      HelpCtx(helpCtx),
      DefaultButton(defaultButton),
      Position(position) {
    // Build reads its input from the members, so they are all set before it runs. Changing
    // Caption, Msg or Buttons later has no effect on the finished form.
    Build();
}

TMsgDlg::~TMsgDlg() = default;

// Can run again: each call makes a new form, replaces the pointers into the old one (image_,
// label_, buttons_) and destroys the old form on the move into form_. checkBoxHeight only reserves
// room; the check box itself is made by the caller.
void TMsgDlg::Build(int checkBoxHeight) {
    auto form = std::make_unique<TMsgForm>();
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint);
    form->setWindowTitle(QString::fromStdString(Caption));
    form->setFont(QApplication::font());

    bool hasIcon = false;
    const QStyle::StandardPixmap icon = IconOf(DlgType, hasIcon);
    image_ = new QLabel(form.get());
    image_->setObjectName(QStringLiteral("Image"));
    if (hasIcon) {
        image_->setPixmap(form->style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
        IconWidth = IconHeight = kIconSize;
    }

    // The shown buttons, measured with the form's font.
    const QFontMetrics metrics(form->font());
    TMsgDlgMetrics m;
    for (int number = 0; number < static_cast<int>(kMsgDlgButtons.size()); ++number) {
        if (!(Buttons & MsgDlgButton(number))) continue;
        ++m.ShownButtons;
        m.WidestCaption =
            std::max(m.WidestCaption,
                     metrics.horizontalAdvance(QString::fromUtf8(kMsgDlgButtons[number].Caption)));
    }
    m.IconWidth = IconWidth;
    m.IconHeight = IconHeight;
    const QString text = QString::fromStdString(CutMsgDlgText(Msg));
    // The callback refers to metrics and text, which are local to Build, so it may be used only
    // during this call. The rectangle is made very tall so that the width alone governs the
    // wrapping.
    m.TextHeight = [&metrics, &text](int width) {
        return metrics
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text)
            .height();
    };
    m.CheckBoxHeight = checkBoxHeight;
    layout_ = LayOutMsgDlg(m);

    label_ = new QLabel(text, form.get());
    label_->setObjectName(QStringLiteral("Label"));
    // Ctrl+C copies the text shown, as every box of the program does.
    CopyTextOnCtrlC(*form, [text] { return text; }, {label_});
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setGeometry(layout_.LabelLeft, layout_.LabelTop, layout_.LabelWidth,
                        layout_.LabelHeight);
    image_->setGeometry(10, 10, IconWidth, IconHeight);

    // Needed for the second build, when the list still points to the buttons of the first form.
    buttons_.clear();
    for (int number = 0; number < static_cast<int>(kMsgDlgButtons.size()); ++number) {
        if (!(Buttons & MsgDlgButton(number))) continue;
        auto* b = new QPushButton(QString::fromUtf8(kMsgDlgButtons[number].Caption), form.get());
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        // buttons_ holds the shown buttons only, so its size before the push is the index into
        // ButtonLefts, while number runs over the whole table. If just numbers 0 and 2 are shown,
        // number 2 takes ButtonLefts[1].
        const std::size_t i = buttons_.size();
        b->setGeometry(layout_.ButtonLefts[i], layout_.ButtonTop, layout_.ButtonWidth, 25);
        // Push buttons in a QDialog are auto-default from the start, and Enter would then press
        // the focused one instead of the button chosen by DefaultButton.
        b->setAutoDefault(false);
        QDialog* f = form.get();
        const int helpCtx = HelpCtx;
        // The form is both the context of the connection and the parent of the button, so f is
        // valid whenever this runs. The help button opens its page first and then ends the box
        // like the others.
        QObject::connect(b, &QPushButton::clicked, f, [f, number, helpCtx] {
            if (number == kMsgDlgHelpButton) OpenHelp(helpCtx);
            f->done(kMsgDlgResultBase + number);
        });
        if (kMsgDlgButtons[number].Cancel && form->CancelButton == nullptr) form->CancelButton = b;
        // A DefaultButton that is not among the shown ones matches nothing, and no button is made
        // the default here.
        if (number == DefaultButton) {
            b->setDefault(true);
            b->setFocus();
        }
        buttons_.push_back(b);
    }
    form->setFixedSize(layout_.Width, layout_.Height);
    form_ = std::move(form);
}

int TMsgDlg::ShowDialog() {
    QWidget* centreOver = nullptr;
    if (Position == poMainFormCenter) centreOver = ProgramMainWindow();
    if (Position == poOwnerFormCenter) centreOver = QApplication::activeWindow();
    // F1 opens the box's page, else the page of the window it stands over.
    if (HelpCtx > 0)
        SetHelpContext(form_.get(), HelpCtx);
    else if (const QWidget* raiser = QApplication::activeWindow())
        SetHelpContext(form_.get(), HelpContextOf(raiser));
    // Stays invalid when there is neither a window to centre over nor a position that asks for the
    // screen; the form is then not moved. A wanted window that is missing falls back to the screen
    // for positions from poScreenCenter upwards.
    QRect area;
    if (centreOver != nullptr)
        area = centreOver->frameGeometry();
    else if (Position >= poScreenCenter && QGuiApplication::primaryScreen() != nullptr)
        area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.isValid()) form_->move(area.center() - form_->rect().center());
    if (QWidget* active = QApplication::activeWindow()) active->raise();
    return MsgDlgAnswer(form_->exec());
}

TDontTellMsgDlg::TDontTellMsgDlg(const std::string& caption, const std::string& msg,
                                 std::uint8_t dlgType, std::uint16_t buttons, std::int32_t helpCtx,
                                 std::uint8_t defaultButton, std::uint8_t position)
    : TMsgDlg(caption, msg, dlgType, buttons, helpCtx, defaultButton, position) {
    // Built again with room for the check box below the text.
    auto probe = std::make_unique<QCheckBox>(QString::fromUtf8(kDontTellCaption));
    probe->setFont(form_->font());
    const int height = probe->sizeHint().height();
    // The height has to be known before the layout, hence the probe, which borrows its font from
    // the form of the base constructor. This call destroys that form, so check_ may only be made
    // afterwards, as a child of the new one.
    Build(height);
    DontTell = false;
    check_ = new QCheckBox(QString::fromUtf8(kDontTellCaption), form_.get());
    check_->setObjectName(QStringLiteral("CheckBox"));
    check_->setGeometry(layout_.CheckBoxLeft, layout_.CheckBoxTop,
                        std::max(layout_.CheckBoxWidth, check_->sizeHint().width()), height);
    QObject::connect(check_, &QCheckBox::toggled, [this](bool on) { DontTell = on; });
}

int TDontTellMsgDlg::Execute(const std::string& name, const std::string& caption,
                             const std::string& msg, std::uint8_t dlgType, std::uint16_t buttons,
                             std::int32_t helpCtx, std::uint8_t defaultButton,
                             std::uint8_t position) {
    // The box is made inside the callback, so no form exists unless ExecuteDontTell calls it. The
    // tick is copied out before dlg goes out of scope.
    return ExecuteDontTell(name, [&](bool& dontTell) {
        TDontTellMsgDlg dlg(caption, msg, dlgType, buttons, helpCtx, defaultButton, position);
        const int answer = dlg.ShowDialog();
        dontTell = dlg.DontTell;
        return answer;
    });
}

void TDontTellMsgDlg::ForgetAnswer(const std::string& name) {
    ForgetDontTellAnswer(name);
}

void ShowTegningsretterFondsaktierNotice(bool reset) {
    // Has to come before Execute and use the same name, or the remembered answer would still apply
    // to this showing.
    if (reset) TDontTellMsgDlg::ForgetAnswer(kTegningsretterFondsaktier);
    // A button number: MsgDlgButton turns it into a mask bit, while the default button takes the
    // number itself. The plain 2 in the call is the dialog type, for which IconOf gives the
    // information icon.
    constexpr int kOk = 2;
    TDontTellMsgDlg::Execute(kTegningsretterFondsaktier, kNoticeCaption, kNoticeText, 2,
                             MsgDlgButton(kOk) | MsgDlgButton(kMsgDlgHelpButton),
                             kShareTypeHelpContext, kOk, poMainFormCenter);
}

}  // namespace lyro::holdings
