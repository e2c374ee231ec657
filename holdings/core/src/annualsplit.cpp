// The annual data sheet's views of one share: the movements of one owner with the movements
// around a unit-size change marked, and the two views of a partial sale (the movements' split
// and the share's annual lines) with the split itself.
#include <cstdio>

#include "app/core/fieldtypes.h"
#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/businessobjlist.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "holdings/core/annualsheet.h"
#include "store/util/amount.h"
#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/strutil.h"

namespace lyro::holdings {

namespace {

std::string EaoMasked2(double value) {
    return FormatFloat15(value, app::MaskDecimals("99,999,999.99"), true);
}

// The decimals come from the mask through MaskDecimals, so a caller changes the precision by
// passing another mask. The currency rate in the annual lines uses a four-decimal mask this way,
// while amounts use two.
std::string EaoMasked(double value, const char* mask) {
    return FormatFloat15(value, app::MaskDecimals(mask), true);
}

// Builds one table line from plain texts, with a zero for each text so that the last vector is as
// long as the cell list. The line is returned by reference so that the caller can still colour its
// cells or set its Data.
TLine& EaoSplitTexts(TTableManager& m, const char* lineDef, const std::vector<std::string>& texts,
                     int level) {
    return m.AddLine(lineDef, std::vector<TLineValue>(texts.begin(), texts.end()), level,
                     std::vector<std::int32_t>(texts.size(), 0));
}

// A value split: the new part rounded to two decimals, the rest staying.
void EaoSplitValue(double before, double pct, double (&triple)[3]) {
    // The slots are fixed: 0 holds the value before, 1 the new part, 2 the rest. StoreSplit relies
    // on this order.
    triple[0] = before;
    triple[1] = RoundDecimals(2, pct / 100.0 * before);
    // The rest is found by subtraction, not from the opposite percentage, so the rounding
    // difference lands here and the parts add up to the value before. With 10.01 and 33 percent,
    // 3.3033 becomes 3.30 and 6.71 stays.
    triple[2] = before - triple[1];
}

}  // namespace

// --- mode 3 ---

void TAnnualSheet::ShowMovements() {
    TTableManager& m = *manager_;
    EaoSplitTexts(m, "LINE_A",
                  {"Dato", "Stykstr.", "Styk, opr.", "Kurs", "Omkostninger", "Aktietype"}, 0);
    const TAktie* share = Share();
    // A missing share counts as zero movements, which also keeps the loop below from touching the
    // null pointer.
    const int count = share != nullptr ? share->BevagelseCountForPerson(MovementPerson) : 0;
    if (count == 0) EaoSplitTexts(m, "LINE_H", {"", "", "", "", ""}, 0);
    for (int i = 0; i < count; ++i) {
        const auto* movement =
            dynamic_cast<const TBevagelseAktie*>(share->GetBevagelseForPerson(MovementPerson, i));
        // A movement of another type gets no row, but i still advances, so MarkedMovement is
        // compared with the position in this person's list and not with the row number.
        if (movement == nullptr) continue;
        TLine& line =
            EaoSplitTexts(m, "LINE_H",
                          {EaoDateTime(movement->Dato), EaoMasked2(movement->Stykstoerrelse),
                           EaoMasked2(movement->AntalStyk), EaoMasked2(movement->Kurs),
                           EaoMasked(movement->GetOmkostninger(), "999,999,999,999.99"),
                           AktieTypeToStr(movement->Aktietype)},
                          0);
        // The marked movement and the one before it stand out.
        if (i == MarkedMovement || i + 1 == MarkedMovement)
            for (auto& cell : line.Cells) {
                cell->Color = clInfoBk;
                cell->TextColor = clInfoText;
            }
    }
    m.CollapseAll();
}

// --- mode 4 ---

void TAnnualSheet::BuildSplitPosts() {
    // Without RebuildRows the earlier posts stay as they are, so a changed SplitPct has no effect
    // on them until a rebuild.
    if (!RebuildRows) return;
    // Clearing frees the posts that table lines from ShowSplitPosts point into, so those lines
    // must not be used afterwards. It comes before the share test so that a missing share leaves
    // an empty list.
    splitPosts_.clear();
    const TAktie* share = Share();
    if (share == nullptr) return;
    const std::uint8_t person = Person();
    for (int i = 0; i < share->BevagelseList->Count(); ++i) {
        const auto* movement = share->BevagelseList->ItemAs<TBevagelseAktie>(i);
        if (movement == nullptr || movement->Ejer != person) continue;
        auto post = std::make_unique<TAktieDelSalgPost>();
        post->TypeText = PostTypeToStr(movement->PostType);
        post->DatoText = EaoDate(movement->Dato);
        EaoSplitValue(movement->AntalStyk, SplitPct, post->Antal);
        EaoSplitValue(movement->Antal, SplitPct, post->AntalKorr);
        EaoSplitValue(movement->GetOmkostninger(), SplitPct, post->Omkost);
        // This is the index in the share's whole movement list, not among the posts. If the person
        // owns movements 0 and 2, the second post stores 2.
        post->Movement = i;
        splitPosts_.push_back(std::move(post));
    }
}

void TAnnualSheet::ShowSplitPosts() {
    TTableManager& m = *manager_;
    EaoSplitTexts(
        m, "LINE_A",
        {"Tekst", "Styk og kurs før deling", "Styk og kurs ny del", "Styk og kurs efter deling"},
        0);
    for (const auto& post : splitPosts_) {
        // The heading line and its three value lines carry the same post in Data, so each of them
        // leads back to its movement.
        EaoSplitTexts(m, "LINE_B", {post->TypeText, post->DatoText}, 0).Data = post.get();
        const std::pair<const char*, double*> values[] = {{"Styk", post->Antal},
                                                          {"Styk, korrigeret", post->AntalKorr},
                                                          {"Handelsomkostninger", post->Omkost}};
        for (const auto& [caption, triple] : values) {
            // The cells get pointers to the doubles inside the post, not formatted texts. The post
            // is held by unique_ptr, so its address stays the same when the vector grows, but it
            // must outlive the lines.
            TLine& line = m.AddLine("LINE_G",
                                    {std::string(caption), TCellPtr(&triple[0]),
                                     TCellPtr(&triple[1]), TCellPtr(&triple[2])},
                                    0, {0, 0, 0, 0});
            line.Data = post.get();
            for (int c = 1; c <= 3; ++c) line.Cells[c]->Enabled = false;
            for (auto& cell : line.Cells) cell->DisabledTextColor = clBtnText;
        }
    }
    // A count of one means that only the heading was added, so an empty line is put below it.
    if (m.LineCount() == 1) EaoSplitTexts(m, "LINE_C", {"", ""}, 0);
    m.CollapseAll();
}

// --- mode 5 ---

void TAnnualSheet::BuildSplitAarligOpl() {
    if (!RebuildRows) return;
    // At most one row object is held, for the current share. Its annual lines for both persons are
    // filtered later, when they are shown.
    aktieRows_.clear();
    const TAktie* share = Share();
    if (share == nullptr) return;
    aktieRows_.push_back(MakeAktieAarOplRow(*share));
}

void TAnnualSheet::ShowSplitAarligOpl() {
    TTableManager& m = *manager_;
    EaoSplitTexts(m, "LINE_A",
                  {"Årstal", "Kurs", "Valuta", "Valuta kurs", "Årets udbytte, KI",
                   "Årets udbytte, AI", "Udbytte, ej skat", "Udbytte- skat"},
                  1);
    const std::uint8_t person = Person();
    for (const auto& share : aktieRows_)
        for (const auto& r : share->Rows) {
            // Person 0 is tested against Person1 and any other value against Person2. A line with
            // both flags set shows for either person.
            if (!(person == 0 ? r->Person1 : r->Person2)) continue;
            EaoSplitTexts(m, "LINE_I",
                          {std::to_string(r->Aar), EaoMasked2(r->Kurs), r->ValutaKode,
                           EaoMasked(r->ValutaKurs, "99,999,999.9999"),
                           EaoMasked(r->UdbytteKI, "999,999,999,999.99"),
                           EaoMasked(r->UdbytteAI, "999,999,999,999.99"),
                           EaoMasked(r->UdbytteEjSkat, "999,999,999,999.99"),
                           EaoMasked(r->UdbytteSkat, "999,999,999,999.99")},
                          0);
        }
    if (m.LineCount() <= 1) EaoSplitTexts(m, "LINE_C", {"", ""}, 0);
    m.CollapseAll();
}

// --- the split ---

void TAnnualSheet::StoreSplit() {
    // Carries out the split from the amounts already in splitPosts_, without recalculating them,
    // so BuildSplitPosts must have run for the same share and person. With no posts the amounts
    // stay unchanged, but the new share is still filled, stripped of the other owner's entries and
    // renamed.
    TAktie* share = Share();
    // Both shares are checked before anything is written, so this exception leaves them untouched.
    if (share == nullptr || NewShare == nullptr) throw Exception("Der opstod en ukendt fejl");
    // The copy must be taken while both movement lists still have the same order, since each
    // post's index is used on the old share and the new one.
    NewShare->Assign(*share, true, 0, 0);
    const std::uint8_t person = Person();
    // The posts name movements by their place in the list: map them in the new share before
    // anything is removed from it.
    std::vector<TBevagelseAktie*> newMovements;
    // A failed cast is stored as null instead of being skipped, which keeps newMovements in step
    // with splitPosts_ for the shared index below.
    for (const auto& post : splitPosts_)
        newMovements.push_back(
            dynamic_cast<TBevagelseAktie*>(NewShare->GetBevagelse(post->Movement)));
    for (std::size_t i = 0; i < splitPosts_.size(); ++i) {
        const TAktieDelSalgPost& post = *splitPosts_[i];
        if (auto* old = dynamic_cast<TBevagelseAktie*>(share->GetBevagelse(post.Movement))) {
            // The old share keeps slot 2, the rest, and the new share gets slot 1. For 100 units
            // split at 25 percent that is 75 and 25.
            old->AntalStyk = post.Antal[2];
            old->SetAntal(post.AntalKorr[2]);
            old->Omkostninger = post.Omkost[2];
        }
        if (TBevagelseAktie* moved = newMovements[i]) {
            moved->AntalStyk = post.Antal[1];
            moved->SetAntal(post.AntalKorr[1]);
            moved->Omkostninger = post.Omkost[1];
        }
    }
    // The new share is the selected person's alone: the other owner keeps the whole holding
    // in the old share, so the copy of their movements and annual records goes.
    std::vector<const TBevagelse*> foreignMovements;
    for (int i = 0; i < NewShare->BevagelseList->Count(); ++i) {
        const auto* movement = NewShare->BevagelseList->ItemAs<TBevagelse>(i);
        if (movement != nullptr && movement->Ejer != person) foreignMovements.push_back(movement);
    }
    for (const TBevagelse* movement : foreignMovements) NewShare->DeleteBevagelse(movement);
    std::vector<const TAarligOpl*> foreignRecords;
    for (int k = 0; k < NewShare->AarligOplCount(); ++k) {
        const TAarligOpl* record = NewShare->GetAarligOpl(k);
        if (record != nullptr && record->Ejer != person) foreignRecords.push_back(record);
    }
    for (const TAarligOpl* record : foreignRecords) NewShare->DeleteAarligOpl(record);
    // Trimming first puts the suffix directly after the name, so "Alfa  " becomes "Alfa, opdelt".
    NewShare->Navn = TrimBoth(NewShare->Navn) + ", opdelt";
}

// Zeroes the four dividend fields on each annual record of the new share and leaves the records
// themselves and the old share alone. It belongs after StoreSplit, whose Assign fills the new
// share from the old one again.
void TAnnualSheet::ClearNewShareDividends() {
    if (NewShare == nullptr) return;
    for (int k = 0; k < NewShare->AarligOplCount(); ++k)
        if (TAarligOplAktie* record = NewShare->GetAarligOpl(k)) {
            record->UdbytteKI = 0;
            record->UdbytteAI = 0;
            record->UdbytteEjSkat = 0;
            record->UdbytteSkat = 0;
        }
}

}  // namespace lyro::holdings
