#pragma once
// The self-built message box: TMsgDlg builds a small form in code (icon, word-wrapped text and
// a row from the fixed set of eleven buttons, laid out by holdings/core's LayOutMsgDlg; Ctrl+C
// copies its text as every box does) and answers the button's number + 1, or 0 for the close
// box; TDontTellMsgDlg adds the check box "Vis ikke meddelelse igen", whose ticked answer is
// kept per message name and given from then on without showing anything.
// ShowTegningsretterFondsaktierNotice is the share movement dialog's notice on subscription
// rights and bonus shares, which the main window's "Hjælp til aktietyper" shows again after
// forgetting the kept answer.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "holdings/core/msgdlgrules.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace lyro::holdings {

// The form's position, numbered as the designer numbers it.
enum TMsgDlgPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

class TMsgDlg {
  public:
    // DlgType 0 warning, 1 error, 2 information, 3 confirmation (the icon); Buttons the set of
    // button numbers (MsgDlgButton). Builds the form.
    TMsgDlg(const std::string& caption, const std::string& msg, std::uint8_t dlgType,
            std::uint16_t buttons, std::int32_t helpCtx, std::uint8_t defaultButton,
            std::uint8_t position);
    virtual ~TMsgDlg();
    TMsgDlg(const TMsgDlg&) = delete;
    TMsgDlg& operator=(const TMsgDlg&) = delete;

    // Shows the form modally: 1 to 11 for a button, 0 for the close box.
    int ShowDialog();

    std::uint8_t DlgType;
    std::string Caption;
    std::string Msg;
    std::uint16_t Buttons;
    std::int32_t HelpCtx;
    std::uint8_t DefaultButton;
    std::uint8_t Position;
    int IconWidth = 0, IconHeight = 0;

    QDialog* Form() const { return form_.get(); }
    QLabel* Label() const { return label_; }
    // The shown buttons in number order.
    const std::vector<QPushButton*>& ShownButtons() const { return buttons_; }
    const TMsgDlgLayout& Layout() const { return layout_; }

  protected:
    // Builds the form; CheckBoxHeight > 0 leaves room for a check box (TDontTellMsgDlg).
    void Build(int checkBoxHeight = 0);

    std::unique_ptr<QDialog> form_;
    QLabel* image_ = nullptr;
    QLabel* label_ = nullptr;
    std::vector<QPushButton*> buttons_;
    TMsgDlgLayout layout_;
};

class TDontTellMsgDlg : public TMsgDlg {
  public:
    TDontTellMsgDlg(const std::string& caption, const std::string& msg, std::uint8_t dlgType,
                    std::uint16_t buttons, std::int32_t helpCtx, std::uint8_t defaultButton,
                    std::uint8_t position);

    // The state of "Vis ikke meddelelse igen".
    bool DontTell = false;
    QCheckBox* CheckBox() const { return check_; }

    // The stored answer of Name, else the box's answer (kept when the check box was ticked).
    // An empty name raises std::invalid_argument before anything is read or shown.
    static int Execute(const std::string& name, const std::string& caption, const std::string& msg,
                       std::uint8_t dlgType, std::uint16_t buttons, std::int32_t helpCtx,
                       std::uint8_t defaultButton, std::uint8_t position);
    static void ForgetAnswer(const std::string& name);

  private:
    QCheckBox* check_ = nullptr;
};

// The notice's message name, kept answers and help context.
inline constexpr const char* kTegningsretterFondsaktier = "TegningsretterFondsaktier";
inline constexpr int kShareTypeHelpContext = 1313;
// Shows the notice unless its answer is kept; with Reset the kept answer is forgotten first.
void ShowTegningsretterFondsaktierNotice(bool reset);

}  // namespace lyro::holdings
