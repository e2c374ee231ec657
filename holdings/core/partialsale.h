#pragma once
// The rules of the partial sale of a share ("Opsplitning af aktie") without its window: the
// check of the new share's ISIN before the split is written, and which view of the annual table
// each page of the dialog shows.
#include <cstdint>
#include <string>

namespace lyro {
class TBusinessObjList;
}

namespace lyro::holdings {

inline constexpr const char* kNewIsinExists =
    "Angiv en ISIN-kode, som ikke eksisterer, for den nye aktie.";
inline constexpr const char* kNewIsinInvalid =
    "ISIN-koden skal udfyldes lovligt med bogstaver og tal.";

// The dialog's pages.
inline constexpr int kPartialSaleMovementsPage = 0;
inline constexpr int kPartialSaleAnnualPage = 1;

// Why the new share can't take this ISIN (trimmed first): a share of the list already has it,
// or it is not exactly 12 letters or digits; empty when it can. Without a list only the form
// counts.
std::string NewIsinRefusal(const TBusinessObjList* shares, const std::string& isin);

// The view of the annual table on a page: the split movements on the first, the annual lines
// on the second.
std::uint8_t PartialSaleView(int page);

}  // namespace lyro::holdings
