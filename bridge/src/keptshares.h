#pragma once
// The share records one cycle sent to the library, kept for the next cycles of the same run
// (TCallDll::KeepShareTransfers): a later cycle sends them again as they were built instead of
// reading every movement of the customer once more.
#include <cstdint>
#include <optional>
#include <vector>

#include "calclib/ro2009_records.h"
#include "domain/aktie.h"

namespace lyro {

class TKunde;

struct KeptShare {
    bool Filled = false;
    const TAktie* Aktie = nullptr;
    std::int32_t FraAar = 0;
    std::int32_t TilAar = 0;
    // The share's counts when it was built: a share with another count is built afresh.
    int Movements = 0;
    int AnnualRows = 0;
    TDekAktieRec Rec{};
    std::vector<TDekBevagelseAktieRec> Bev;
    // The annual rows as sent (numbered from 0), and the modified prices.
    std::vector<TDekAarligOplAktieRec> Aarl;
    std::vector<TDekModificeretKurs> Kurser;

    bool StillFits(const TAktie& aktie, std::int32_t fraAar, std::int32_t tilAar) const {
        return Filled && Aktie == &aktie && FraAar == fraAar && TilAar == tilAar &&
               Movements == aktie.BevagelseCount(2 /* both persons */) &&
               AnnualRows == aktie.AarligOplCount() &&
               static_cast<int>(Kurser.size()) == aktie.ModifKursCount();
    }
};

struct KeptShares {
    const TKunde* Kunde = nullptr;
    // In the order of the customer's list.
    std::vector<KeptShare> Shares;
    // Where the search for a share sent alone starts: the place after the last one found.
    std::size_t Next = 0;
    // The decimals setting as the first cycle read it: the later cycles of the run send it
    // without reading the settings again.
    std::optional<std::int32_t> AntalDec;
};

}  // namespace lyro
