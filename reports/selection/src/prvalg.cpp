// The selected reports, the order of the selection, its checks and the boxes' enabling rules.
#include "reports/selection/prvalg.h"

#include "domain/businessobjlist.h"
#include "domain/kunde.h"
#include "reports/programs/reportkinds.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"
#include "store/util/strutil.h"

namespace lyro {

TPrValgObj* TPrValgListObj::GetItem(int index) const {
    return index < 0 || index >= Count() ? nullptr : items_[static_cast<std::size_t>(index)].get();
}

TPrValgObj* TPrValgListObj::FindKind(std::uint8_t kind) const {
    for (const auto& e : items_)
        if (e->Kind == kind) return e.get();
    return nullptr;
}

TPrValgObj& TPrValgListObj::Add() {
    items_.push_back(std::make_unique<TPrValgObj>());
    return *items_.back();
}

namespace {

double Parse(const std::string& text) {
    return ParseDateText(text, 0);
}

void AddKind(TPrValgListObj& list, int kind, double fra = 2, double til = 2) {
    TPrValgObj& e = list.Add();
    e.Kind = static_cast<std::uint8_t>(kind);
    e.FraDato = fra;
    e.TilDato = til;
}

// The kinds of one tab's boxes, from the registry.
struct TabKinds {
    explicit TabKinds(TReportPapers papers)
        : StamOpl(ReportKindOf(papers, TReportBox::StamOpl)),
          Status(ReportKindOf(papers, TReportBox::Status)),
          Detail(ReportKindOf(papers, TReportBox::Detail)),
          Regnskab(ReportKindOf(papers, TReportBox::Regnskabsnote)),
          Anlaeg(ReportKindOf(papers, TReportBox::Anlaegsnote)),
          Nom(ReportKindOf(papers, TReportBox::BevaegNom)),
          Kurs(ReportKindOf(papers, TReportBox::BevaegKurs)),
          Total(ReportKindOf(papers, TReportBox::BevaegTotal)),
          Avance(ReportKindOf(papers, TReportBox::Avance)),
          AvanceDetail(ReportKindOf(papers, TReportBox::AvanceDetail)),
          Noter(ReportKindOf(papers, TReportBox::Noter)) {}
    int StamOpl, Status, Detail, Regnskab, Anlaeg, Nom, Kurs, Total, Avance, AvanceDetail, Noter;
};

void AddNotes(const TPrintTabState& t, const TabKinds& k, TPrValgListObj& list) {
    if (t.Regnskabsnote && !t.RegnskabsnoteAlle) AddKind(list, k.Regnskab);
    if (t.Anlaegsnote && !t.AnlaegsnoteAlle) AddKind(list, k.Anlaeg);
}

// withAll: the share tab, which also adds the kinds of "Alle værdipapirer" of both tabs.
void AddTab(const TPrintTabState& t, const TabKinds& k, double start, double end,
            TPrValgListObj& list, bool withAll, const TPrintValgState& s) {
    if (t.StamOpl) AddKind(list, k.StamOpl);
    if (t.Status) AddKind(list, k.Status, DateInYear(t.StatusPr, end));
    if (t.Detail) AddKind(list, k.Detail, Parse(t.DetailFra), Parse(t.DetailTil));
    // The share tab lists its notes before the movement reports, the bond tab after them.
    const bool notesFirst = withAll;
    if (notesFirst) AddNotes(t, k, list);
    if (t.BevaegNom)
        AddKind(list, k.Nom, DateInYear(t.BevaegFra, start), DateInYear(t.BevaegTil, end));
    if (t.BevaegKurs)
        AddKind(list, k.Kurs, DateInYear(t.BevaegKursFra, start), DateInYear(t.BevaegKursTil, end));
    if (t.BevaegTotal && !t.BevaegTotalAlle) AddKind(list, k.Total);
    if (!notesFirst) AddNotes(t, k, list);
    if (withAll) {
        const TabKinds both(TReportPapers::Begge);
        if ((s.A.BevaegTotal && s.A.BevaegTotalAlle) || (s.O.BevaegTotal && s.O.BevaegTotalAlle))
            AddKind(list, both.Total);
        if ((s.A.Regnskabsnote && s.A.RegnskabsnoteAlle) ||
            (s.O.Regnskabsnote && s.O.RegnskabsnoteAlle))
            AddKind(list, both.Regnskab);
        if ((s.A.Anlaegsnote && s.A.AnlaegsnoteAlle) || (s.O.Anlaegsnote && s.O.AnlaegsnoteAlle))
            AddKind(list, both.Anlaeg);
    }
    if (t.Avance)
        AddKind(list, t.AvanceDetail ? k.AvanceDetail : k.Avance, Parse("01-01" + t.AvanceFra),
                Parse("31-12" + t.AvanceTil));
    if (t.Noter) AddKind(list, k.Noter);
}

bool TabDatesValid(const TPrintTabState& t) {
    if (t.Status && Parse("01-01" + t.StatusPr) == 0) return false;
    if (t.Detail && (Parse(t.DetailFra) == 0 || Parse(t.DetailTil) == 0)) return false;
    if (t.BevaegNom && (Parse("01-01" + t.BevaegFra) == 0 || Parse("31-12" + t.BevaegTil) == 0))
        return false;
    if (t.BevaegKurs &&
        (Parse("01-01" + t.BevaegKursFra) == 0 || Parse("31-12" + t.BevaegKursTil) == 0))
        return false;
    // The gain years too: an emptied year would title the report with 1899 while the library
    // computes a year of its own.
    if (t.Avance && (Parse("01-01" + t.AvanceFra) == 0 || Parse("31-12" + t.AvanceTil) == 0))
        return false;
    return true;
}

// Whether the list holds a kind of the papers whose row needs the year-end prices.
bool HoldsYearPriceKind(const TPrValgListObj& list, TReportPapers papers) {
    for (const TReportKindInfo& row : ReportKinds())
        if (row.Papers == papers && row.NeedsYearPrices &&
            list.FindKind(static_cast<std::uint8_t>(row.Kind)))
            return true;
    return false;
}

// The papers' own lists are validated too; stage 9 needs a price on every annual record of a
// year before the income year.
bool ValidateYearPrices(TKunde& kunde, TBusinessObjList* papers, TValiderMessage& message) {
    if (!papers) return true;
    std::string text;
    std::int32_t field = 0;
    if (papers->Validate(&kunde, 0, true, 9, text, field)) return true;
    message = {text, mtError};
    return false;
}

}  // namespace

void BuildSelection(const TPrintValgState& s, double periodStart, double periodEnd,
                    TPrValgListObj& list) {
    list.Clear();
    AddTab(s.A, TabKinds(TReportPapers::Aktier), periodStart, periodEnd, list, true, s);
    AddTab(s.O, TabKinds(TReportPapers::Obligationer), periodStart, periodEnd, list, false, s);
}

bool DatesValid(const TPrintValgState& s) {
    return TabDatesValid(s.A) && TabDatesValid(s.O);
}

bool NeedsShareYearPrices(const TPrValgListObj& list) {
    return HoldsYearPriceKind(list, TReportPapers::Aktier);
}

bool NeedsBondYearPrices(const TPrValgListObj& list) {
    return HoldsYearPriceKind(list, TReportPapers::Obligationer);
}

bool PrintValider(const TPrintValgState& s, TKunde& kunde, TPrValgListObj& list,
                  TValiderMessage& message) {
    BuildSelection(s, kunde.StartDato, kunde.SlutDato, list);
    if (list.Count() == 0) {
        message = {kIngenUdskrifter, mtInformation};
        return false;
    }
    if (!DatesValid(s)) {
        message = {kAarstalMangler, mtError};
        return false;
    }
    if (NeedsShareYearPrices(list) && !ValidateYearPrices(kunde, kunde.AktieList.get(), message))
        return false;
    if (NeedsBondYearPrices(list) &&
        !ValidateYearPrices(kunde, kunde.ObligationList.get(), message))
        return false;
    return true;
}

std::string EnableYearEditText(bool on, bool remember, const std::string& text) {
    if (on) return !remember || TrimBoth(text).empty() ? std::string(kIncomeYearText) : text;
    return remember ? text : std::string();
}

bool IsEmptyDateText(const std::string& text) {
    return text.find_first_not_of(" -./") == std::string::npos;
}

std::string EnableDateEditText(bool on, bool remember, const std::string& text,
                               double defaultDate) {
    if (on) return !remember || IsEmptyDateText(text) ? DateToText(defaultDate) : text;
    return remember ? text : std::string();
}

bool EnableSubCheckBoxTick(bool on, bool remember, bool ticked) {
    return !remember && !on ? false : ticked;
}

int EnablePrincipIndex(bool on, bool remember, int index) {
    if (!remember) return on ? 0 : -1;
    return index == -1 ? 0 : index;
}

std::string IngenAvanceText(const std::string& papers) {
    return "Der findes ingen " + papers +
           " med salg for den valgte person. Derfor kan avanceberegningen ikke udføres.";
}

}  // namespace lyro
