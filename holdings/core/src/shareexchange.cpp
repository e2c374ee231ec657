// The share exchange's start values, nominal amounts, check and conversion.
#include "holdings/core/shareexchange.h"

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/kunde.h"

namespace lyro::holdings {

// Rescales a share's movements, yearly statements and price limits when old shares are exchanged
// for new ones. ExchangeStart proposes equal old and new values, ExchangeRefusal must accept the
// edited ones, and ConvertShareExchange then changes the share in place. A TExchangeUndo has to be
// created before the conversion for Restore to bring the earlier state back.
TShareExchange ExchangeStart(const TAktie& share, std::uint8_t owner) {
    TShareExchange x;
    x.Old = share.SumAntal(owner);
    const int count = share.BevagelseCountForPerson(owner);
    if (count > 0)
        x.OldStr =
            static_cast<const TBevagelseAktie*>(share.GetBevagelseForPerson(owner, count - 1))
                ->Stykstoerrelse;
    x.New = x.Old;
    x.NewStr = x.OldStr;
    return x;
}

double ExchangeNominel(double count, double unitSize) {
    return count * unitSize;
}

std::string ExchangeRefusal(const TShareExchange& x, const TAktie& share, std::uint8_t owner) {
    // The conversion divides by Old, New and OldStr without a check of its own, so zero must be
    // stopped here.
    const bool positive = x.Old > 0 && x.New > 0 && x.OldStr > 0 && x.NewStr > 0;
    if (!positive || share.BevagelseCountForPerson(owner) == 0) return kExchangeNotPositive;
    return {};
}

void ConvertShareExchange(TAktie& share, const TShareExchange& x) {
    for (int i = 0; i < share.BevagelseCount(2); ++i) {
        TBevagelseAktie& m = *share.GetBevagelse(i);
        // Going from 100 to 400 shares turns a price of 200 into 50 and a count of 10 into 40.
        // Split movements keep both and only get the new unit size.
        if (m.PostType != ptAktiesplit) {
            m.Kurs = m.Kurs * x.Old / x.New;
            m.AntalStyk = m.AntalStyk / x.Old * x.New;
            m.SetAntal(m.Antal / x.Old * x.New);
        }
        m.Stykstoerrelse = m.Stykstoerrelse / x.OldStr * x.NewStr;
    }
    for (int i = 0; i < share.AarligOplCount(); ++i) {
        TAarligOplAktie& r = *share.GetAarligOpl(i);
        r.Kurs = r.Kurs / x.New * x.Old;
    }
    if (TKunde* k = GetOwnerKunde(&share))
        k->GetGraenser().OmregnGranseKurser(share.FondsKode, x.Old, x.New);
}

// Only a pointer to the share is kept, so the share must outlive this object.
TExchangeUndo::TExchangeUndo(TAktie& share) : share_(&share) {
    shareCopy_ = share.NewInstance(nullptr);
    shareCopy_->Assign(share, true, 0, 0);
    if (TKunde* k = GetOwnerKunde(&share)) {
        limitsCopy_ = k->GetGraenser().NewInstance(nullptr);
        limitsCopy_->Assign(k->GetGraenser(), true, 0, 0);
    }
}

TExchangeUndo::~TExchangeUndo() = default;

void TExchangeUndo::Restore() {
    share_->Assign(*shareCopy_, true, 0, 0);
    if (limitsCopy_ != nullptr)
        if (TKunde* k = GetOwnerKunde(share_)) k->GetGraenser().Assign(*limitsCopy_, true, 0, 0);
}

}  // namespace lyro::holdings
