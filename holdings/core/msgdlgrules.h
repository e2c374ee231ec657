#pragma once
// The message box with a remembered answer, without its window: the fixed set of eleven
// buttons, the answer a closed box gives, the box's layout arithmetic, and the answers kept per
// message name under the program's registry key, section "DontTellMsgDlg".
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lyro::holdings {

struct TMsgDlgButtonInfo {
    const char* Caption;
    bool Cancel;  // Escape presses it
};
// By number: 0 "Ja" .. 10 "Hjælp". A button's answer is its number + 1.
extern const std::array<TMsgDlgButtonInfo, 11> kMsgDlgButtons;
inline constexpr int kMsgDlgHelpButton = 10;
// The button numbers as bits of the button set.
inline constexpr std::uint16_t MsgDlgButton(int number) {
    return static_cast<std::uint16_t>(1u << number);
}
// A button's modal result: 101 + its number.
inline constexpr int kMsgDlgResultBase = 101;

// The answer from the form's modal result: the close box (2) 0, a button's result less 100,
// any other result unchanged.
int MsgDlgAnswer(int modalResult);
// A message longer than 2001 characters cut to its first 2001 (characters, not bytes).
std::string CutMsgDlgText(const std::string& text);

// What the layout needs measured.
struct TMsgDlgMetrics {
    int ShownButtons = 0;
    int WidestCaption = 0;  // pixels
    int IconWidth = 0, IconHeight = 0;
    // The height of the message word-wrapped in a width.
    std::function<int(int width)> TextHeight;
    // The check box of the remembered answer; 0 height for none.
    int CheckBoxHeight = 0;
};

// Where everything goes, in client pixels (the form's 320 x 185 taken as its client).
struct TMsgDlgLayout {
    int ButtonWidth = 0;
    int Width = 0, Height = 0;
    int ButtonTop = 0;
    std::vector<int> ButtonLefts;  // in number order of the shown buttons, 8 pixels apart
    int LabelLeft = 0, LabelTop = 10, LabelWidth = 0, LabelHeight = 0;
    int CheckBoxLeft = 10, CheckBoxTop = 0, CheckBoxWidth = 132;
};
TMsgDlgLayout LayOutMsgDlg(const TMsgDlgMetrics& m);

// The registry key of the stored answers: the program's own key followed by "DontTellMsgDlg".
std::string DontTellKey();
// The stored answer of the name; -1 when none.
int StoredDontTellAnswer(const std::string& name);
void StoreDontTellAnswer(const std::string& name, int answer);
// Deletes the stored answer when there is one.
void ForgetDontTellAnswer(const std::string& name);
// The stored answer of the name, else the answer of show, which ticks dontTell to have it
// stored. An empty name raises std::invalid_argument before anything is read or shown.
int ExecuteDontTell(const std::string& name, const std::function<int(bool& dontTell)>& show);

}  // namespace lyro::holdings
