// The missing-split proposal, the moment check and the split movement, and the partial-sale
// layout's percentage check and name proposal.
#include "holdings/core/splitrules.h"

#include <cmath>

#include "app/core/momenttext.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/valuta.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro::holdings {

namespace {

// Finds the gap between two neighbouring movements where a split is missing, proposes a moment in
// it, checks the moment the user typed and adds the split movement. SplitWindowOf supplies the
// pair that the other steps work on, and AddMissingSplit needs a valid window. The partial sale's
// percentage limit and name proposal stand apart from this.
constexpr const char* kSplitDateRefused =
    "Den angivede dato er ugyldig, den skal være imellem %s og %s.";

// Moments compared to the minute, so a moment typed as date and "hh:mm" equals the movement's.
long long MinuteOf(double moment) {
    // A day has 1440 minutes, so 0.5 becomes 720; rounding absorbs the small errors of fractions
    // of a day.
    return std::llround(moment * 24 * 60);
}

}  // namespace

TSplitWindow SplitWindowOf(const TAktie& share, std::uint8_t owner, int index) {
    // Index 0 has no movement before it, so it gives an empty window, as does an owner other than
    // 0 or 1.
    if (owner > 1 || index < 1 || index >= share.BevagelseCountForPerson(owner)) return {};
    return {dynamic_cast<const TBevagelseAktie*>(share.GetBevagelseForPerson(owner, index - 1)),
            dynamic_cast<const TBevagelseAktie*>(share.GetBevagelseForPerson(owner, index))};
}

double ProposedSplitMoment(double before, double after) {
    // Movements at 100.0 and 102.0 give 101.0. When they are one minute apart no whole minute lies
    // between them, so the later moment is taken.
    return app::IsNextMinute(before, after) ? after : (before + after) / 2;
}

bool ProposeMissingSplit(const TAktie& share, std::uint8_t owner, int index, TSplitProposal& out) {
    out = {};
    const TSplitWindow window = SplitWindowOf(share, owner, index);
    if (!window.Valid()) return false;
    const double moment = ProposedSplitMoment(window.Before->Dato, window.After->Dato);
    const TDateTimeParts parts = DateTimePartsOf(moment);
    out.Moment = moment;
    out.DateText = DateToText(moment);
    // A moment at midnight leaves the time text blank, and SplitMomentOf reads such a blank back
    // as a date without a time.
    if (parts.Hour != 0 || parts.Minute != 0) out.TimeText = FormatDateTime("hh:nn", parts);
    out.Bilagsnr = window.After->Bilagnr;
    return true;
}

double SplitMomentOf(const std::string& dateText, const std::string& timeText) {
    // A text with separators but no digits, such as an unfilled time mask, also counts as no time.
    const bool noTime = timeText.find_first_of("0123456789") == std::string::npos;
    if (noTime) return ParseDateText(dateText, 0);
    return app::ParseDateTimeText(dateText, timeText, 0);
}

std::string CheckSplitMoment(const TSplitWindow& window, double moment) {
    if (!window.Valid()) return {};
    const long long m = MinuteOf(moment);
    // Both ends are allowed, so the split may share its minute with either neighbour.
    if (m >= MinuteOf(window.Before->Dato) && m <= MinuteOf(window.After->Dato)) return {};
    const std::string from = DateToText(window.Before->Dato);
    const std::string to = DateToText(window.After->Dato);
    std::string text = kSplitDateRefused;
    // The first replacement uses up the first %s, so the same search then finds the second one.
    text.replace(text.find("%s"), 2, from);
    text.replace(text.find("%s"), 2, to);
    return text;
}

TBevagelseAktie& AddMissingSplit(TAktie& share, const TSplitWindow& window, double moment,
                                 const std::string& bilagsnr) {
    const TBevagelseAktie& after = *window.After;
    // Owner, unit size and currency are taken from the movement after the split.
    std::unique_ptr<TBevagelseAktie> split = share.NewBevagelseAktie();
    split->Ejer = after.Ejer;
    split->Hovedaktionaer = after.Hovedaktionaer;
    split->Stykstoerrelse = after.Stykstoerrelse;
    if (after.Valuta && split->Valuta) {
        split->Valuta->ValutaKode = after.Valuta->ValutaKode;
        split->Valuta->ValutaKurs = after.Valuta->ValutaKurs;
    }
    split->Bilagnr = bilagsnr;
    split->Dato = moment;
    split->PostType = ptAktiesplit;
    split->Aktietype = aktFondsAktie;
    // The share owns the movement from here on; the cast holds because the object added is the
    // TBevagelseAktie made above.
    auto* added = static_cast<TBevagelseAktie*>(share.AddBevagelse(std::move(split)));
    // Adding sorts the movement in; the share's results are stale until it is calculated again.
    share.Genberegnes = 1;
    return *added;
}

bool DelingsPctAllowed(double pct) {
    return pct <= kMaxDelingsPct;
}

std::string ProposedSplitName(const std::string& name) {
    return TrimBoth(name) + kSplitNameSuffix;
}

}  // namespace lyro::holdings
