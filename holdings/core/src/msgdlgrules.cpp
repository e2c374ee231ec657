// The message box's buttons, layout and stored answers.
#include "holdings/core/msgdlgrules.h"

#include <algorithm>
#include <stdexcept>

#include "store/settings/regini.h"
#include "store/settings/sysregi.h"

namespace lyro::holdings {

namespace {

// Works out a message box's geometry from measured sizes, cuts overlong text, turns modal results
// into answer numbers and keeps remembered answers as registry values. ExecuteDontTell ties the
// storage together: it asks for a stored answer under the message name, shows the box only when
// there is none, and stores the result if the box set its flag. The value -1 stands for "nothing
// stored" throughout.
constexpr std::size_t kMaxMsgChars = 2001;
constexpr int kFormWidth = 320;
constexpr int kButtonGap = 8;
constexpr std::uint8_t kCurrentUser = 0;

}  // namespace

const std::array<TMsgDlgButtonInfo, 11> kMsgDlgButtons{{{"Ja", false},
                                                        {"Nej", true},
                                                        {"Ok", false},
                                                        {"Annuller", true},
                                                        {"Luk", true},
                                                        {"Retry", false},
                                                        {"Ignore", true},
                                                        {"Alle", false},
                                                        {"Nej til alt", false},
                                                        {"Ja til alt", false},
                                                        {"Hjælp", false}}};

// The result 2 becomes 0 and anything above 100 loses 100, so 101 gives 1 and 102 gives 2; other
// results pass unchanged, 100 included.
int MsgDlgAnswer(int modalResult) {
    if (modalResult == 2) return 0;
    if (modalResult > 100) return modalResult - 100;
    return modalResult;
}

std::string CutMsgDlgText(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is no UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The limit is tested at the start of the next character, so the cut never splits a UTF-8
        // sequence and a text of exactly 2001 characters comes back whole.
        if (chars == kMaxMsgChars) return text.substr(0, i);
        ++chars;
    }
    return text;
}

TMsgDlgLayout LayOutMsgDlg(const TMsgDlgMetrics& m) {
    TMsgDlgLayout l;
    const int n = m.ShownButtons;
    l.ButtonWidth = std::max(m.WidestCaption + 18, 50);
    // Three buttons with a widest caption of 62 are 80 wide each, which gives 4 * 80 + 30 + 20 =
    // 370; with a caption of 40 the sum is 282 and the form keeps 320.
    l.Width = std::max(kFormWidth, (n + 1) * l.ButtonWidth + 10 * n + 20);
    l.LabelLeft = m.IconWidth + 20;
    l.LabelWidth = l.Width - m.IconWidth - 30;
    // The text height depends on the label width, so the form's width must be settled first.
    // Without a TextHeight callback the icon alone sets the height.
    l.LabelHeight = std::max(m.TextHeight ? m.TextHeight(l.LabelWidth) : 0, m.IconHeight);
    // The client height follows the text (the designed 185 gives way).
    l.Height = l.LabelHeight + 55;
    // The check box goes where the buttons were; the form grows below it for the buttons.
    if (m.CheckBoxHeight > 0) {
        l.CheckBoxTop = l.Height - m.CheckBoxHeight - 45;
        l.Width = std::max(l.Width, l.CheckBoxWidth + 20);
        l.Height += m.CheckBoxHeight + 10;
        // With a label height of 60 and a check box of 17, the height goes from 115 to 142 and the
        // top from 53 to 80, which is the old button top 115 - 35.
        l.CheckBoxTop += m.CheckBoxHeight + 10;
    }
    l.ButtonTop = l.Height - 35;
    const int sum = n * l.ButtonWidth;
    // Only n - 1 gaps lie between n buttons, hence the gap added back. Two buttons of 58 on a
    // width of 320 start at 98 and 164, leaving 98 free on both sides.
    int left = (l.Width - n * kButtonGap - sum + kButtonGap) / 2;
    for (int i = 0; i < n; ++i) {
        l.ButtonLefts.push_back(left);
        left += l.ButtonWidth + kButtonGap;
    }
    return l;
}

std::string DontTellKey() {
    return ScopeRegKey(1, "", "DontTellMsgDlg");
}

int StoredDontTellAnswer(const std::string& name) {
    // A stored -1 can't be told from a missing value, so -1 must not be used as a real answer.
    if (!RegDBValueExists(kCurrentUser, DontTellKey(), name)) return -1;
    return ReadIntFromRegDB(kCurrentUser, DontTellKey(), name, -1);
}

void StoreDontTellAnswer(const std::string& name, int answer) {
    WriteIntToRegDB(kCurrentUser, DontTellKey(), name, answer);
}

void ForgetDontTellAnswer(const std::string& name) {
    if (RegDBValueExists(kCurrentUser, DontTellKey(), name))
        DeleteRegDBValue(kCurrentUser, DontTellKey(), name);
}

int ExecuteDontTell(const std::string& name, const std::function<int(bool& dontTell)>& show) {
    if (name.empty()) throw std::invalid_argument("TDontTellMsgDlg: tomt meddelelsesnavn");
    int answer = StoredDontTellAnswer(name);
    if (answer != -1) return answer;
    bool dontTell = false;
    // If show throws, nothing is stored and the box appears again next time.
    answer = show(dontTell);
    if (dontTell) StoreDontTellAnswer(name, answer);
    return answer;
}

}  // namespace lyro::holdings
