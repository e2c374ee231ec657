// The purchase/sale sheet's layout, lines and expand commands for shares and bonds.
#include "holdings/core/tradesheet.h"

#include <cstdio>
#include <vector>

#include "app/core/common.h"
#include "app/core/messages.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/businessobjlist.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "holdings/core/stdcells.h"
#include "store/util/amount.h"
#include "store/util/clock.h"
#include "store/util/dialogtypes.h"

namespace lyro::holdings {

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyDown = 40;

// Numbers with the decimals of a picture mask, 15 significant digits, thousands separated.
std::string Masked(double value, const char* mask) {
    return FormatFloat15(value, app::MaskDecimals(mask), true);
}

std::string DayMonthText(double date) {
    int y, mo, d, h, mi, s, ms;
    DecodeOleDate(date, y, mo, d, h, mi, s, ms);
    char text[8];
    std::snprintf(text, sizeof text, "%02d-%02d", d, mo);
    return text;
}

std::vector<std::int32_t> NoTags(std::size_t n) {
    return std::vector<std::int32_t>(n, 0);
}

TLine& AddTexts(TTableManager& m, const char* lineDef, const std::vector<std::string>& texts,
                int level) {
    return m.AddLine(lineDef, std::vector<TLineValue>(texts.begin(), texts.end()), level,
                     NoTags(texts.size()));
}

}  // namespace

std::string TradeDateTimeText(double dateTime) {
    int y, mo, d, h, mi, s, ms;
    DecodeOleDate(dateTime, y, mo, d, h, mi, s, ms);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d, kl. %02d:%02d", d, mo, y, h, mi);
    return text;
}

TTradeSheet::TTradeSheet(TTableManager& manager, TFieldOwner form, TTradeKind kind)
    : manager_(&manager), kind_(kind) {
    manager.AutoIndentContent = true;
    const int other = app::ScaleByDpi(75);
    if (kind == TTradeKind::Shares) {
        manager.SetColCount(8);
        manager.SetColWidths(
            {app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other, other, other, other});
        for (int c : {0, 2, 3, 4, 5, 6, 7}) manager.SetColFixed(c);
        manager.SetColMinWidth(1, app::ScaleByDpi(75));
    } else {
        manager.SetColCount(7);
        manager.SetColWidths(
            {app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other, other, other});
        for (int c : {0, 2, 3, 4, 5, 6}) manager.SetColFixed(c);
    }
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
    manager.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager.AddLineDef("LINE_G", -1, {"CELL_A"});
    if (kind == TTradeKind::Shares) {
        manager.AddLineDef("LINE_I", -1, {"STD_CELL_A"});
        manager.AddLineDef("LINE_B", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "CELL_D"});
        manager.AddLineDef("LINE_F", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_E",
                            "STD_CELL_E", "STD_CELL_E", "STD_CELL_D"});
    } else {
        manager.AddLineDef("LINE_B", -1,
                           {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E", "STD_CELL_E", "STD_CELL_D",
                            "STD_CELL_D", "CELL_D"});
        manager.AddLineDef("LINE_F", -1, {"STD_CELL_E", "STD_CELL_D", "STD_CELL_E"});
    }
}

TZuvedoZoruz* TTradeSheet::PaperOf(const TLine& line) {
    return line.LineDef->Name == "LINE_B" ? static_cast<TZuvedoZoruz*>(line.Data) : nullptr;
}

TBevagelse* TTradeSheet::MovementOf(const TLine& line) {
    return line.LineDef->Name == "LINE_F" ? static_cast<TBevagelse*>(line.Data) : nullptr;
}

void TTradeSheet::AddPaperLine(const TZuvedoZoruz& paper, std::uint8_t person) {
    TTableManager& m = *manager_;
    std::vector<std::string> texts;
    if (kind_ == TTradeKind::Shares) {
        const auto& share = static_cast<const TAktie&>(paper);
        const TBevagelse* last = share.GetSidsteBevagelse(person);
        const auto* lastShare = dynamic_cast<const TBevagelseAktie*>(last);
        texts = {share.FondsKode,
                 share.GetNavn(),
                 Masked(share.SumAntalStyk(person), "99,999,999.99"),
                 Masked(share.SumAntal(person), "99,999,999.99"),
                 NoteringStatToStr(share.Noteret),
                 AktionarStatToStr(lastShare != nullptr ? lastShare->Hovedaktionaer
                                                        : std::uint8_t{asEjHovedAktionar}),
                 JaNejToStr(share.Investeringsbevis),
                 ""};
    } else {
        auto& bond = const_cast<TObligation&>(static_cast<const TObligation&>(paper));
        texts = {bond.FondsKode,
                 bond.GetNavn(),
                 Masked(bond.GetNominelPersonValgt(), "99,999,999"),
                 Masked(bond.RenteSats, "999.999"),
                 TilskrivTypeToStr(bond.Tilskriv),
                 DayMonthText(bond.Terminsdato),
                 JaNejToStr(bond.Investeringsbevis)};
    }
    AddTexts(m, "LINE_B", texts, 0).Data = const_cast<TZuvedoZoruz*>(&paper);
    if (kind_ == TTradeKind::Shares)
        AddTexts(m, "LINE_G",
                 {"ISIN-kode", "Dato", "Stykstr.", "Styk, opr.", "Styk, korr.", "Kurs",
                  "Omkostninger", "Aktietype"},
                 1);
    else
        AddTexts(m, "LINE_G",
                 {"ISIN-kode", "Dato", "Nominel beløb", "Kurs", "Omkostninger", "Handelsrente", ""},
                 1);
}

void TTradeSheet::AddMovementLine(const TZuvedoZoruz& paper, const TBevagelse& movement) {
    std::vector<std::string> texts;
    if (const auto* share = dynamic_cast<const TBevagelseAktie*>(&movement)) {
        texts = {paper.FondsKode,
                 TradeDateTimeText(share->Dato),
                 Masked(share->Stykstoerrelse, "99,999,999.99"),
                 Masked(share->AntalStyk, "99,999,999.99"),
                 Masked(share->Antal, "99,999,999.99"),
                 Masked(share->Kurs, "99,999,999.99999"),
                 Masked(share->GetOmkostninger(), "999,999,999,999.99"),
                 AktieTypeToStr(share->Aktietype)};
    } else {
        const auto* bond = dynamic_cast<const TBevagelseObligation*>(&movement);
        texts = {paper.FondsKode,
                 TradeDateTimeText(movement.Dato),
                 Masked(movement.GetNominel(), "99,999,999"),
                 Masked(movement.Kurs, "99,999,999.99999"),
                 Masked(movement.GetOmkostninger(), "999,999,999,999.99"),
                 Masked(bond != nullptr ? bond->Handelsrente : 0.0, "99,999,999.99"),
                 ""};
    }
    AddTexts(*manager_, "LINE_F", texts, 1).Data = const_cast<TBevagelse*>(&movement);
}

void TTradeSheet::Build(const TBusinessObjList& papers, std::uint8_t person) {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.ClearLines();
    if (kind_ == TTradeKind::Shares)
        AddTexts(m, "LINE_A",
                 {"ISIN-kode", "Navn", "Styk, opr.", "Styk, korr.", "Noteret", "Hoved- aktionær",
                  "Investerings- bevis", ""},
                 0);
    else
        AddTexts(m, "LINE_A",
                 {"ISIN-kode", "Navn", "Nominel sum", "Rentesats", "Tilskrivning", "Terminsdato",
                  "Investerings- bevis"},
                 0);
    std::vector<int> expanded;
    for (int i = 0; i < papers.Count(); ++i) {
        const auto* paper = papers.ItemAs<TZuvedoZoruz>(i);
        if (paper == nullptr || paper->BevagelseCountForPerson(person) == 0) continue;
        if (paper->GetExpanded(person, 0) != 0) expanded.push_back(m.LineCount());
        AddPaperLine(*paper, person);
        // The person's movements in the paper's order, in one pass over the list.
        for (int k = 0; k < paper->BevagelseList->Count(); ++k) {
            const auto* movement = paper->BevagelseList->ItemAs<TBevagelse>(k);
            if (movement != nullptr && movement->Ejer == person) AddMovementLine(*paper, *movement);
        }
    }
    if (m.LineCount() == 1) {
        if (kind_ == TTradeKind::Shares)
            AddTexts(m, "LINE_I", {"", "", "", ""}, 0);
        else
            AddTexts(m, "LINE_B", {"", "", "", ""}, 0);
    }
    m.CollapseAll();
    m.FitColumns();
    m.SetAllowRedraw(true);
    for (int row : expanded) m.ToggleSubLines(row);
}

void TTradeSheet::ToggleRow(int row, int col, int key, std::uint8_t person) {
    if (col != 0 || key == kKeyEnter || (key >= kKeyLeft && key <= kKeyDown)) return;
    if (row < 0 || row >= manager_->LineCount()) return;
    manager_->ToggleSubLines(row);
    if (TZuvedoZoruz* paper = PaperOf(manager_->Line(row)))
        paper->SetExpanded(person, 0, paper->GetExpanded(person, 0) != 0 ? 0 : 1);
}

void TTradeSheet::ExpandAll(TBusinessObjList& papers, std::uint8_t person) {
    for (int row = 0; row < manager_->LineCount(); ++row)
        if (manager_->Line(row).Expandable) manager_->ExpandLine(row, false);
    for (int i = 0; i < papers.Count(); ++i)
        if (auto* paper = papers.ItemAs<TZuvedoZoruz>(i)) paper->SetExpanded(person, 0, 1);
}

void TTradeSheet::CollapseAll(TBusinessObjList& papers, std::uint8_t person) {
    manager_->SetAllowRedraw(false);
    manager_->CollapseAll();
    manager_->SetAllowRedraw(true);
    for (int i = 0; i < papers.Count(); ++i)
        if (auto* paper = papers.ItemAs<TZuvedoZoruz>(i)) paper->SetExpanded(person, 0, 0);
}

namespace {

// The texts of the delete questions, per kind.
struct TDeleteTexts {
    const char* NoMovementsLeft;  // %s: the ISIN
    const char* PaperQuestion;
};
constexpr TDeleteTexts kShareTexts{
    "Aktien med ISIN-koden %s har nu ingen bevægelser. Ønskes aktiens stamoplysninger også "
    "slettet?",
    "Ønsker du at slette den valgte aktie og alle dens evt. bevægelser for alle personer?"};
constexpr TDeleteTexts kBondTexts{
    "Obligationen med ISIN-koden %s har nu ingen bevægelser. Ønskes obligationens "
    "stamoplysninger også slettet?",
    "Ønsker du at slette den valgte obligation og alle dens evt. bevægelser for alle personer?"};

std::string WithIsin(const char* format, const std::string& isin) {
    std::string text = format;
    text.replace(text.find("%s"), 2, isin);
    return text;
}

bool Asked(const std::string& text, TMsgDlgType type) {
    return app::ShowMessageDlgCentered(text, type, mbYesNo) == mrYes;
}

void DeletePaper(TKunde& customer, TTradeKind kind, TZuvedoZoruz* paper) {
    if (kind == TTradeKind::Shares) {
        auto* share = static_cast<TAktie*>(paper);
        customer.DeleteAktie(share);
    } else {
        auto* bond = static_cast<TObligation*>(paper);
        customer.DeleteObligation(bond);
    }
}

}  // namespace

bool TTradeSheet::DeleteLine(int row, TKunde& customer) {
    if (row < 0 || row >= manager_->LineCount()) return false;
    const TLine& line = manager_->Line(row);
    const TDeleteTexts& texts = kind_ == TTradeKind::Shares ? kShareTexts : kBondTexts;
    const std::string isin = line.Data != nullptr ? manager_->GetCellText(*line.Cells[0]) : "";
    TZuvedoZoruz* paper = nullptr;
    if (!isin.empty())
        paper = kind_ == TTradeKind::Shares ? static_cast<TZuvedoZoruz*>(customer.FindAktie(isin))
                                            : customer.FindObligation(isin);
    if (paper == nullptr) return false;

    if (const TBevagelse* movement = MovementOf(line)) {
        const int index = paper->BevagelseList->IndexOf(movement);
        if (index < 0) return false;
        if (!Asked("Ønsker du at slette den valgte bevægelse?", mtConfirmation)) return false;
        // Check on a copy that the paper stays valid without the movement; the copy loses the
        // movement at the same place (not merely one of the same owner and date).
        std::unique_ptr<TBusinessObj> copyObj = paper->NewInstance(nullptr);
        auto& copy = static_cast<TZuvedoZoruz&>(*copyObj);
        copy.Assign(*paper, true, 0, 0);
        copy.DeleteBevagelse(copy.GetBevagelse(index));
        std::string message;
        std::int32_t field = 0;
        if (!copy.Validate(nullptr, 1, false, 0, message, field)) {
            app::ShowMessageDlgCentered(
                "Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\n\n" +
                    message,
                mtError, mbOK);
            return false;
        }
        paper->DeleteBevagelse(movement);
        paper->DropGamleAarligOpl();
        paper->Genberegnes = 1;
        if (paper->BevagelseList->Count() == 0 &&
            Asked(WithIsin(texts.NoMovementsLeft, isin), mtWarning))
            DeletePaper(customer, kind_, paper);
        return true;
    }

    // A paper's line: the other person's movements go too.
    const std::uint8_t other = customer.IsPerson1Valgt() ? 1 : 0;
    std::string question = texts.PaperQuestion;
    if (paper->BevagelseCountForPerson(other) > 0)
        question += " (Person " + std::to_string(other + 1) +
                    " har også bevægelser hertil, de vil også blive slettet!).";
    if (!Asked(question, mtConfirmation)) return false;
    DeletePaper(customer, kind_, paper);
    return true;
}

}  // namespace lyro::holdings
