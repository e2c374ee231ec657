#pragma once
// The rules of the split panel and the share-split dialog, without a window. A share whose
// unit size changes between two movements of one owner without a split movement between them
// asks for the missing split: the panel proposes its moment and voucher from the two enclosing
// movements, the dialog checks the moment the operator gives against them and adds the split
// movement. The partial-sale layout of the panel checks the division percentage and proposes
// the new share's name. Indexes count among the owner's movements (GetBevagelseForPerson).
#include <cstdint>
#include <string>

namespace lyro {
class TAktie;
class TBevagelseAktie;
}  // namespace lyro

namespace lyro::holdings {

inline constexpr const char* kDelingsPctTooHigh = "Delingsprocenten må ikke overstige 100";
inline constexpr double kMaxDelingsPct = 100;
inline constexpr double kProposedDelingsPct = 50;
inline constexpr const char* kSplitNameSuffix = ", opdelt";
inline constexpr const char* kSplitMessage =
    "Ved aktie %s er der fundet behov for et aktiesplit, da stykstørrelsen har ændret sig.";

// The two movements of the owner that enclose a missing split: index - 1 and index. Null
// pointers when index is not between 1 and the owner's movement count - 1.
struct TSplitWindow {
    const TBevagelseAktie* Before = nullptr;
    const TBevagelseAktie* After = nullptr;
    bool Valid() const { return Before != nullptr && After != nullptr; }
};
TSplitWindow SplitWindowOf(const TAktie& share, std::uint8_t owner, int index);

// The moment proposed between two moments: the later one when they are one minute apart in the
// same hour of the same day, else their midpoint.
double ProposedSplitMoment(double before, double after);

// What the panel shows for "Opret manglende aktiesplit": the moment as date and time texts
// (the time empty when the time of day is 0) and the later movement's voucher number.
struct TSplitProposal {
    double Moment = 0;
    std::string DateText;  // "dd-mm-yyyy"
    std::string TimeText;  // "hh:mm" or empty
    std::string Bilagsnr;
};
// False (and an empty proposal) when the window is not valid.
bool ProposeMissingSplit(const TAktie& share, std::uint8_t owner, int index, TSplitProposal& out);

// The moment of the date and time fields: the date alone when the time has no digits; 0 when
// the date or the time is not valid.
double SplitMomentOf(const std::string& dateText, const std::string& timeText);

// OK's check of the moment against the window (both ends accepted, compared to the minute):
// empty when it lies inside, else "Den angivede dato er ugyldig, den skal være imellem <from>
// og <to>." with the two movements' dates.
std::string CheckSplitMoment(const TSplitWindow& window, double moment);

// The split movement of the window at the moment: owner, main-shareholder mark, unit size and
// a copy of the currency of the later movement, the voucher, type "Aktiesplit", share type
// "Fondsaktie, tildelt"; added to the share (sorted in) and the share marked for recalculation.
TBevagelseAktie& AddMissingSplit(TAktie& share, const TSplitWindow& window, double moment,
                                 const std::string& bilagsnr);

// The division percentage of a partial sale may not exceed 100.
bool DelingsPctAllowed(double pct);
// The proposed name of the new share: the trimmed name followed by ", opdelt".
std::string ProposedSplitName(const std::string& name);

}  // namespace lyro::holdings
