// The customer's operations on its papers: counts and lookups by ISIN, adding and deleting
// papers and a person's data, first and last years, the subgroup and invalid-date scans and
// the upkeep of the modified mark-to-market prices.
#include <algorithm>
#include <functional>

#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/userinteraction.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

// The kind values PapersOfKind understands, and through it GetFoersteAar, GetSidsteAar and
// SetExpandedAlle. They pick a list of papers and are separate from the person selectors 0, 1 and
// 2 used elsewhere here.
constexpr int kPaperKindAktier = 1;
constexpr int kPaperKindObligationer = 2;

// A missing list or an index outside it gives null, so the -1 of a failed IndexOfIsin can be
// passed straight in. The cast is unchecked and relies on the list holding nothing but papers.
TZuvedoZoruz* PaperAt(const TBusinessObjList* list, int index) {
    if (list == nullptr || index < 0 || index >= list->Count()) return nullptr;
    return static_cast<TZuvedoZoruz*>(list->GetItem(index));
}

// Visits every paper of the list in order.
void ForEachPaper(const TBusinessObjList* list, const std::function<void(TZuvedoZoruz&)>& f) {
    // The count is taken once, before the walk, so f must not add or delete papers of this list:
    // after a deletion the last index would give a null paper, which is dereferenced here.
    const int n = list != nullptr ? list->Count() : 0;
    for (int i = 0; i < n; ++i) f(*PaperAt(list, i));
}

int CountPapers(const TBusinessObjList* list, const std::function<bool(const TZuvedoZoruz&)>& f) {
    int count = 0;
    ForEachPaper(list, [&](TZuvedoZoruz& p) { count += f(p) ? 1 : 0; });
    return count;
}

// The shares for kind 1, the bonds for kind 2, nothing for any other kind.
const TBusinessObjList* PapersOfKind(const TKunde& k, int kind) {
    if (kind == kPaperKindAktier) return k.AktieList.get();
    if (kind == kPaperKindObligationer) return k.ObligationList.get();
    return nullptr;
}

// A person's principle and income year forgotten, the person's movements deleted; whether
// the paper is left without movements.
bool DropPersonFromPaper(TZuvedoZoruz& paper, std::uint8_t person) {
    // Persons are numbered from 0, so person 1 has the P2 fields; any other value ends up at the
    // P1 fields.
    if (person == 1) {
        paper.BeregningsPrincipP2 = 0;
        paper.IndkomstAarP2 = 0;
    } else {
        paper.BeregningsPrincipP1 = 0;
        paper.IndkomstAarP1 = 0;
    }
    // After a deletion the next movement stands at the same index, so m only moves past movements
    // that are kept. With owners 1, 1, 0 and person 1, m stays 0 for two deletions, then steps
    // over the last one and the loop ends at count 1.
    for (int m = 0; m < paper.BevagelseCount(2);) {
        TBevagelse* movement = paper.GetBevagelse(m);
        if (movement->Ejer == person)
            paper.DeleteBevagelse(movement);
        else
            ++m;
    }
    // Also true for a paper that had no movements before the call, so the callers delete such
    // papers too.
    return paper.BevagelseCount(2) == 0;
}

bool HasAvance(const TBusinessObjList* list, std::uint8_t person) {
    // One paper is enough, either with a sale by the person or with a principle that is not empty
    // for that person.
    return CountPapers(list, [&](const TZuvedoZoruz& p) {
               return p.HasSalg(person) || !p.HasTomPrincip(person);
           }) > 0;
}

// Appends an entry per paper of the list that has a movement dated 0 or otherwise before the
// first day the calculation handles; onlyNul stays true while every such date is 0.
void CollectNulDatoer(const TBusinessObjList* list, const char* format, std::string& text,
                      bool& any, bool& onlyNul) {
    ForEachPaper(list, [&](TZuvedoZoruz& p) {
        std::uint8_t owner = 0;
        // This test alone decides whether the paper is listed, and it sets the owner named in the
        // entry. The scan below only settles the wording of the message.
        if (!p.HasNulDatoBevagelse(owner)) return;
        any = true;
        for (int i = 0; i < p.BevagelseList->Count(); ++i) {
            const auto* m = dynamic_cast<const TBevagelse*>(p.BevagelseList->GetItem(i));
            // onlyNul is shared by the calls for shares and bonds and is never set back to true,
            // so one nonzero early date in either list changes the wording for the whole message.
            if (m != nullptr && m->Dato != 0 && m->Dato < kFirstCalculationDate) onlyNul = false;
        }
        text += std::string(format) + p.FondsKode + ", bevægelse under person " +
                PersonNavnToStr(owner);
    });
}

}  // namespace

// ---- Counts and lookups ----

int TKunde::ObligationCount(std::uint8_t person) const {
    // Selector 2 counts the whole list, including bonds without movements, and is the bound to use
    // with GetObligation. The count for person 0 or 1 takes only bonds with movements of that
    // person, so it is no index limit.
    if (person == 2) return ObligationList ? ObligationList->Count() : 0;
    UsePersonToBool(person);  // raises for any other selector
    return ObligationCountForPerson(person);
}

int TKunde::AktieCountForPerson(std::uint8_t person) const {
    return CountPapers(AktieList.get(), [&](const TZuvedoZoruz& p) {
        return p.BevagelseCountForPerson(person) > 0;
    });
}

int TKunde::ObligationCountForPerson(std::uint8_t person) const {
    return CountPapers(ObligationList.get(), [&](const TZuvedoZoruz& p) {
        return p.BevagelseCountForPerson(person) > 0;
    });
}

TAktie* TKunde::GetAktie(int index) const {
    return static_cast<TAktie*>(PaperAt(AktieList.get(), index));
}

TObligation* TKunde::GetObligation(int index) const {
    return static_cast<TObligation*>(PaperAt(ObligationList.get(), index));
}

// An unknown ISIN gives index -1, which GetAktie turns into null, so the caller must test the
// result.
TAktie* TKunde::FindAktie(const std::string& isin) const {
    return AktieList ? GetAktie(IndexOfIsin(*AktieList, isin)) : nullptr;
}

TObligation* TKunde::FindObligation(const std::string& isin) const {
    return ObligationList ? GetObligation(IndexOfIsin(*ObligationList, isin)) : nullptr;
}

bool TKunde::IsinInList(const TBusinessObjList& list, const std::string& isin) {
    return IndexOfIsin(list, isin) >= 0;
}

// The comparison is exact, and the first match wins where two papers have the same code. The index
// holds only until the list is next sorted or changed.
int TKunde::IndexOfIsin(const TBusinessObjList& list, const std::string& isin) {
    for (int i = 0; i < list.Count(); ++i)
        if (PaperAt(&list, i)->FondsKode == isin) return i;
    return -1;
}

// ---- Adding and deleting ----

std::unique_ptr<TAktie> TKunde::NewAktie() {
    // The share is created with this customer but is not yet in AktieList; the caller owns it
    // until it is handed to AddAktie.
    return Create<TAktie>(this);
}

std::unique_ptr<TObligation> TKunde::NewObligation() {
    return Create<TObligation>(this);
}

int TKunde::AddAktie(std::unique_ptr<TAktie> aktie) {
    // The plain pointer is kept because the move empties aktie and the sort may place the share
    // elsewhere. A share appended at index 4 and sorted to index 1 returns 1.
    const TAktie* added = aktie.get();
    AktieList->Add(std::move(aktie));
    SortPapirer();
    return AktieList->IndexOf(added);
}

int TKunde::AddObligation(std::unique_ptr<TObligation> obligation) {
    const TObligation* added = obligation.get();
    ObligationList->Add(std::move(obligation));
    // The sort can shift other bonds as well, so indexes taken before the call must be looked up
    // again.
    SortPapirer();
    return ObligationList->IndexOf(added);
}

void TKunde::DeleteAktie(TAktie*& aktie) {
    if (aktie == nullptr) return;
    while (aktie->BevagelseCount(2) > 0) aktie->DeleteBevagelse(aktie->GetBevagelse(0));
    while (aktie->AarligOplCount() > 0) aktie->DeleteAarligOpl(aktie->GetAarligOpl(0));
    // The limits are found by the share's code, so this must run while the share still exists.
    Graenser->DeleteAktieGranser(aktie->FondsKode);
    DeleteListItem(AktieList.get(), aktie);
    // The parameter is a reference, so the caller's own variable becomes null; other pointers to
    // the same share are not reset.
    aktie = nullptr;
}

void TKunde::DeleteObligation(TObligation*& obligation) {
    if (obligation == nullptr) return;
    while (obligation->BevagelseCount(2) > 0)
        obligation->DeleteBevagelse(obligation->GetBevagelse(0));
    DeleteListItem(ObligationList.get(), obligation);
    obligation = nullptr;
}

// Papers left without movements disappear entirely, so indexes and pointers taken before the call
// may no longer fit.
void TKunde::DeletePersonData(std::uint8_t person) {
    DeletePersonAktier(person);
    DeletePersonObligationer(person);
}

void TKunde::DeletePersonAktier(std::uint8_t person) {
    for (int i = 0; i < AktieCount();) {
        TAktie* aktie = GetAktie(i);
        // DeleteAktie shortens the list, so i stays put and the next round reads the share that
        // moved into its place.
        if (DropPersonFromPaper(*aktie, person))
            DeleteAktie(aktie);
        else
            ++i;
    }
}

void TKunde::DeletePersonObligationer(std::uint8_t person) {
    // The limit must be the count of the whole list, read anew each round: a count for one person
    // would shrink as movements go and could end the loop too early.
    for (int i = 0; i < ObligationCount(2);) {
        TObligation* obligation = GetObligation(i);
        if (DropPersonFromPaper(*obligation, person))
            DeleteObligation(obligation);
        else
            ++i;
    }
}

// ---- Questions over all papers ----

int TKunde::AktieMarkeretCount() const {
    // These are the marks that the annual run of marked papers clears once a paper has been
    // calculated.
    return CountPapers(AktieList.get(), [](const TZuvedoZoruz& p) { return p.Genberegnes != 0; });
}

int TKunde::ObligationMarkeretCount() const {
    return CountPapers(ObligationList.get(),
                       [](const TZuvedoZoruz& p) { return p.Genberegnes != 0; });
}

// The answer is for the person in PersonValgt only, so it can change with the selection.
bool TKunde::HasAktieAvance() const {
    return HasAvance(AktieList.get(), PersonValgt);
}

bool TKunde::HasObligationAvance() const {
    return HasAvance(ObligationList.get(), PersonValgt);
}

int TKunde::GetFoersteAar(int kind) const {
    // Starting from kIncomeYear caps the result: it is also the answer for an empty list or an
    // unknown kind.
    int year = kIncomeYear;
    ForEachPaper(PapersOfKind(*this, kind),
                 [&](TZuvedoZoruz& p) { year = std::min(year, p.GetFoersteBevagelsesAar()); });
    return year;
}

int TKunde::GetSidsteAar(int kind) const {
    // With no papers or an unknown kind the result stays 0, which callers must not take for a real
    // year.
    int year = 0;
    ForEachPaper(PapersOfKind(*this, kind),
                 [&](TZuvedoZoruz& p) { year = std::max(year, p.GetSidsteBevagelsesAar()); });
    return year;
}

int TKunde::GetFoersteAktieAar() const {
    // The start value gives 2100 when there are no shares. Unlike GetFoersteAar, this takes the
    // earliest date of both persons and has no cap at the income year.
    double first = EncodeOleDate(2100, 12, 31);
    ForEachPaper(AktieList.get(), [&](TZuvedoZoruz& p) {
        first = std::min({first, p.GetFoersteDato(0), p.GetFoersteDato(1)});
    });
    return YearOfDate(first);
}

void TKunde::SetExpandedAlle(int kind, int table, std::uint8_t value) {
    ForEachPaper(PapersOfKind(*this, kind),
                 [&](TZuvedoZoruz& p) { p.SetExpanded(PersonValgt, table, value); });
}

void TKunde::AdvancePapirDatoer() {
    ForEachPaper(AktieList.get(), [](TZuvedoZoruz& p) { p.AdvanceDatoer(); });
    ForEachPaper(ObligationList.get(), [](TZuvedoZoruz& p) { p.AdvanceDatoer(); });
}

bool TKunde::IsUndergruppeUsed(std::int32_t id, std::string& text) const {
    const struct {
        const TBusinessObjList* List;
        const char* Format;
    } kinds[] = {{AktieList.get(), "aktien med ISIN-koden: "},
                 {ObligationList.get(), "obligationen med ISIN-koden: "}};
    // Shares come before bonds and the first hit ends the search, so text names a single paper.
    // When nothing is found, text keeps what it held before.
    for (const auto& k : kinds) {
        for (int i = 0; k.List != nullptr && i < k.List->Count(); ++i) {
            const TZuvedoZoruz* p = PaperAt(k.List, i);
            if (p->UndergruppeId == id) {
                text = k.Format + p->FondsKode;
                return true;
            }
        }
    }
    return false;
}

// The warning covers shares and bonds, but the result is true only for bonds: AfterLoad uses it to
// hold back the annual bond calculation. A bad date on a share alone shows the message and returns
// false.
bool TKunde::CheckNulDatoer() const {
    std::string list;
    bool any = false;
    bool onlyNul = true;
    CollectNulDatoer(AktieList.get(), "Aktie med ISIN-koden: ", list, any, onlyNul);
    // Bonds get their own flag because the result depends on them alone, while the text and
    // onlyNul run on from the shares.
    bool bonds = false;
    CollectNulDatoer(ObligationList.get(), "Obligation med ISIN-koden: ", list, bonds, onlyNul);
    if (!any && !bonds) return false;
    // A date after 30-12-1899 but before the calculation's first day is named as such.
    std::string text = std::string("Følgende værdipapirer er registreret med en ugyldig dato (") +
                       (onlyNul ? "30-12-1899" : "før 01-01-1900") +
                       "),\r\ndette kan give beregningsfejl:\r\n\r\n" + list;
    if (bonds)
        text += "\r\n\r\nObligationernes årlige oplysninger beregnes ikke, før datoen er rettet.";
    Ui().ShowMessageDlgCentered(text, mtWarning, mbOK, 0);
    return bonds;
}

// ---- Modified mark-to-market prices ----

void TKunde::DeleteModificeretKurser(double date) {
    // The papers receive only this text, not the date, so they cannot tell prices of different
    // years apart by it.
    const std::string ddmm = DateToDdmm(date);
    ForEachPaper(AktieList.get(), [&](TZuvedoZoruz& p) { p.DeleteModifKurserPaaDdmm(ddmm); });
    ForEachPaper(ObligationList.get(), [&](TZuvedoZoruz& p) { p.DeleteModifKurserPaaDdmm(ddmm); });
}

bool TKunde::HasModificeretKursConflict(const std::string& oldDdmm,
                                        const std::string& newDdmm) const {
    auto conflicts = [&](const TZuvedoZoruz& p) {
        // A paper whose TilDato falls on the old day conflicts even without prices. With old 31-12
        // and new 30-06, a paper with TilDato 30-06 and no prices does not conflict.
        if (DateToDdmm(p.TilDato) == oldDdmm) return true;
        if (p.ModifKursCount() == 0) return false;
        // Only the first price is compared, and the count test above ensures that it exists.
        const std::string first = DateToDdmm(p.GetModifKurs(0)->Dato);
        return first == oldDdmm || first == newDdmm;
    };
    return CountPapers(AktieList.get(), conflicts) > 0 ||
           CountPapers(ObligationList.get(), conflicts) > 0;
}

void TKunde::ListModificeretKursPapirer(const std::string& oldDdmm, const std::string& newDdmm,
                                        std::vector<std::string>& aktierNy,
                                        std::vector<std::string>& obligationerNy,
                                        std::vector<std::string>& aktierGammel,
                                        std::vector<std::string>& obligationerGammel) const {
    auto collect = [&](const TBusinessObjList* list, std::vector<std::string>& withNew,
                       std::vector<std::string>& withOld) {
        ForEachPaper(list, [&](TZuvedoZoruz& p) {
            const std::string ddmm = DateToDdmm(p.TilDato);
            // The new day counts only for papers that have prices, the old day for any paper. If
            // both texts are equal, a paper with prices lands in both lists.
            if (p.ModifKursCount() > 0 && ddmm == newDdmm) withNew.push_back(p.FondsKode);
            if (ddmm == oldDdmm) withOld.push_back(p.FondsKode);
        });
    };
    // The codes are appended and the four vectors are not emptied first, so earlier contents
    // remain.
    collect(AktieList.get(), aktierNy, aktierGammel);
    collect(ObligationList.get(), obligationerNy, obligationerGammel);
}

void TKunde::CheckGraenseDatoer(const std::string&, const std::string&) const {}

}  // namespace lyro
