/*
 * Holds the customer: two persons, the lists of shares, bonds and subgroups, the share limits and
 * the accounting period. Init builds these parts, Assign and Store keep the papers in ISIN order,
 * and FixOwners ties the separately held objects back to the customer. Validate works in stages,
 * first persons and taxation, then the period, and reports one error at a time. The limit check is
 * started from here on demand, with a flag on the customer telling whether it has already run.
 */
#include "domain/kunde.h"

#include <algorithm>

#include "domain/calcservice.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/grensekontrol.h"
#include "domain/isinorder.h"
#include "domain/userinteraction.h"
#include "domain/zuvedozoruz.h"
#include "store/util/clock.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

constexpr double kMaxAfskrivningsprocent = 30.0;

// The end of the one-year period that starts at the date.
double PeriodEnd(double start) {
    int y, m, d, h, mi, s, ms;
    DecodeOleDate(start, y, m, d, h, mi, s, ms);
    int ed, em, ey;
    YearPeriodEnd(d, m, y, ed, em, ey);
    // The time of day is not passed on, so the result is a whole date. Validate and
    // CheckRegnskabsperiode compare it with SlutDato for equality.
    return EncodeOleDate(ey, em, ed);
}

// The CPR checks of one person: empty, then not a valid number.
void CheckCpr(const TPerson& person, const char* missingText, std::int32_t fieldId,
              std::string& message, std::int32_t& errorFieldId) {
    // An earlier error stands, with its field id, so checks can be called one after another and
    // the first failure wins.
    if (!message.empty()) return;
    const std::string cpr = TrimBoth(person.CprNr);
    if (cpr.empty())
        message = missingText;
    else if (CheckCprNumber(cpr) != 0)
        message = "Ugyldig værdi for CprNr";
    if (!message.empty()) errorFieldId = fieldId;
}

}  // namespace

TKunde::TKunde() = default;
TKunde::~TKunde() = default;

void TKunde::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    // These members are set by hand in part 0, while the persons, lists and limits below belong to
    // part 1.
    if (parts & kInitPart0) {
        BeregnFraDato = BeregnTilDato = 0;
        IndgVrdi = Indeksering = 0;
        SimAvance = Create<TSimAvance>(this);
    }
    fields::ResetFields(*this, parts);
    if (parts & kInitPart1) {
        Person1 = Create<TPerson>(this);
        Person2 = Create<TPerson>(this);
        AktieList = NewOwnedList(this);
        ObligationList = NewOwnedList(this);
        UndergruppeList = NewOwnedList(this);
        Graenser = Create<TAktieGranserPerson>(this);
        for (auto& h : HuskTabs) h = Create<THuskTabObj>(this);
    }
}

void TKunde::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                    std::int32_t reserved2) {
    TZazFielded::Assign(source, deep, reserved1, reserved2);
    // Unchecked cast: source must be a TKunde.
    const auto& s = static_cast<const TKunde&>(source);
    BeregnFraDato = s.BeregnFraDato;
    BeregnTilDato = s.BeregnTilDato;
    IndgVrdi = s.IndgVrdi;
    Indeksering = s.Indeksering;
    HuskTabel = s.HuskTabel;
    // A shallow copy leaves the HuskTabs and the order of the papers alone. Sorting comes after
    // the base class has done its copying, so the copied papers are in order too.
    if (deep) {
        for (std::size_t i = 0; i < HuskTabs.size(); ++i)
            HuskTabs[i]->Assign(*s.HuskTabs[i], deep, reserved1, reserved2);
        SortPapirer();
    }
    FixOwners();
}

void TKunde::Store(TStrmDskObj& strm) {
    // Sorts the live lists, not a copy, so saving can change the order of the papers in memory and
    // with it their indexes.
    SortPapirer();
    TZazFielded::Store(strm);
}

void TKunde::SortPapirer() {
    auto byIsin = [](const TBusinessObj& a, const TBusinessObj& b) {
        const auto* x = dynamic_cast<const TZuvedoZoruz*>(&a);
        const auto* y = dynamic_cast<const TZuvedoZoruz*>(&b);
        // Items that are not TZuvedoZoruz compare as equal to everything.
        return x && y ? CompareIsin(x->FondsKode, y->FondsKode) : 0;
    };
    AktieList->Sort(byIsin);
    ObligationList->Sort(byIsin);
}

void TKunde::FixOwners() {
    // SimAvance and the HuskTabs are handled here in addition to what the base class does.
    // SimAvance must exist, which Init and SetSimAvance see to.
    TZazFielded::FixOwners();
    SimAvance->SetOwner(this);
    for (auto& h : HuskTabs) h->SetOwner(this);
}

bool TKunde::Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                      std::string& message, std::int32_t& errorFieldId) {
    if (!TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId)) return false;
    message.clear();
    // Keeps the first failure only, so the order of the checks below decides which message is
    // shown.
    auto fail = [&](const std::string& text, std::int32_t fieldId) {
        if (!message.empty()) return;
        message = text;
        errorFieldId = fieldId;
    };
    if (stage == 0) {
        // Exactly 30 passes; 30.5 fails.
        for (int i = 0; i < 2; ++i)
            if (GetAfskrivningsprocent(i) > kMaxAfskrivningsprocent)
                fail("Ønsket afskrivningsprocent må ikke overstige 30.",
                     ErrorField::Afskrivningsprocent);
        if (Beskatning != bPerson && Beskatning != bSelskab)
            fail("Beskatningstype skal angives.", ErrorField::Beskatning);
        if (Regnskabsprincip < rpKursvardi || Regnskabsprincip > rpAnskafSumFifo)
            fail("Regnskabsprincip skal angives.", ErrorField::Regnskabsprincip);
        // The CPR checks are skipped for companies and when something has already failed. Person 2
        // is checked only for Civilstand 0 and 2.
        if (message.empty() && Beskatning != bSelskab) {
            CheckCpr(*Person1, "CPR-nr. for person1 skal angives.",
                     TPerson::ErrorField::CprNrPerson1, message, errorFieldId);
            if (Civilstand == 0 || Civilstand == 2)
                CheckCpr(*Person2, "CPR-nr. for person2 skal angives.",
                         TPerson::ErrorField::CprNrPerson2, message, errorFieldId);
        }
    } else if (stage == 1) {
        // A start date not given is named as missing, not as one that lies too early.
        if (StartDato <= 0) fail(kStartdatoMangler, ErrorField::StartDato);
        // The two bounds fit a period of 12 months: a start on 1 February of the year before ends
        // on 31 January of the income year, and an end on 30 November of the year after belongs to
        // a start on 1 December of the income year.
        if (StartDato < EncodeOleDate(kIncomeYear - 1, 2, 1))
            fail("Under regnskabsmæssige oplysninger må startdatoen ikke ligge før 1. februar " +
                     std::to_string(kIncomeYear - 1) + ".",
                 ErrorField::StartDato);
        if (SlutDato > EncodeOleDate(kIncomeYear + 1, 11, 30))
            fail(
                "Under regnskabsmæssige oplysninger må slutdatoen ikke ligge efter 30. "
                "november " +
                    std::to_string(kIncomeYear + 1) + ".",
                ErrorField::SlutDato);
        if (SlutDato != PeriodEnd(StartDato))
            fail(
                "Under regnskabsmæssige oplysninger skal indkomståret være en periode på 12 "
                "måneder.",
                ErrorField::StartDato);
    }
    if (!message.empty()) return false;
    // Reached only when the customer's own fields are in order. For other stages than 0 and 1, the
    // base check and the lists are all there is.
    if (deep) {
        for (TBusinessObjList* list :
             {AktieList.get(), ObligationList.get(), UndergruppeList.get()})
            if (!list->Validate(this, stage, true, reserved, message, errorFieldId)) return false;
    }
    return true;
}

// ---- Subgroups ----

TUndergruppeObj* TKunde::GetUndergruppe(int index) const {
    if (index < 0 || index >= UndergruppeCount()) return nullptr;
    return static_cast<TUndergruppeObj*>(UndergruppeList->GetItem(index));
}

int TKunde::IndexOfUndergruppe(std::int32_t id) const {
    for (int i = 0; i < UndergruppeCount(); ++i)
        if (GetUndergruppe(i)->GruppeId == id) return i;
    return -1;
}

std::unique_ptr<TUndergruppeObj> TKunde::NewUndergruppe() {
    auto subgroup = Create<TUndergruppeObj>(this);
    // Takes the lowest free number: with 1, 2 and 4 in use it gives 3. The number is not reserved
    // until the subgroup is added, so two calls without an AddUndergruppe between them return the
    // same one.
    std::int32_t id = 1;
    while (IndexOfUndergruppe(id) >= 0) ++id;
    subgroup->GruppeId = id;
    return subgroup;
}

int TKunde::AddUndergruppe(std::unique_ptr<TUndergruppeObj> subgroup) {
    // The plain pointer is kept because subgroup is empty after the move. The index is looked up
    // after sorting, as the new subgroup may land anywhere and move others.
    const TUndergruppeObj* added = subgroup.get();
    UndergruppeList->Add(std::move(subgroup));
    UndergruppeList->Sort([](const TBusinessObj& a, const TBusinessObj& b) {
        return CompareUndergruppeNavn(static_cast<const TUndergruppeObj&>(a).Navn,
                                      static_cast<const TUndergruppeObj&>(b).Navn);
    });
    return UndergruppeList->IndexOf(added);
}

// The caller's pointer is set to nullptr, so it does not point at the deleted subgroup.
void TKunde::DeleteUndergruppe(TUndergruppeObj*& subgroup) {
    DeleteListItem(UndergruppeList.get(), subgroup);
    subgroup = nullptr;
}

void TKunde::FillUndergrupper(std::vector<std::string>& list) const {
    list.clear();
    // The fixed first line shifts the rest: subgroup i stands at position i + 1.
    list.emplace_back("[Ingen undergruppe tildelt]");
    for (int i = 0; i < UndergruppeCount(); ++i) list.push_back(GetUndergruppe(i)->Navn);
}

bool TKunde::AnyUndergruppeValgt() const {
    for (int i = 0; i < UndergruppeCount(); ++i)
        if (GetUndergruppe(i)->Valgt != 0) return true;
    return false;
}

// ---- Persons and period ----

double TKunde::GetAfskrivningsprocent(int index) const {
    // Any index other than 0 means person 2, here and in the setter.
    return index == 0 ? AfskrivningsprocentP1 : AfskrivningsprocentP2;
}

void TKunde::SetAfskrivningsprocent(int index, double value) {
    (index == 0 ? AfskrivningsprocentP1 : AfskrivningsprocentP2) = value;
}

void TKunde::FillPersoner(std::vector<std::string>& list) const {
    list.clear();
    if (Beskatning == bPerson) {
        list.push_back(PersonNavnToStr(pPerson1) + ": " + Person1->Navn);
        list.push_back(PersonNavnToStr(pPerson2) + ": " + Person2->Navn);
    } else {
        list.push_back("Selskab: " + Person1->Navn);
    }
}

// Moves SlutDato to the end of the one-year period from StartDato when it differs. Without ask
// this happens silently; with ask, any answer but yes leaves the date alone.
void TKunde::CheckRegnskabsperiode(bool ask) {
    const double end = PeriodEnd(StartDato);
    if (SlutDato == end) return;
    if (ask) {
        const std::string text = "Regnskabsperioden er ikke et helt år (" + DateToText(StartDato) +
                                 " - " + DateToText(SlutDato) +
                                 ") for den valgte kunde, ønsker du at ændre slutdatoen?";
        if (Ui().ShowMessageDlgCentered(text, mtWarning, mbYes | mbNo, 0) != mrYes) return;
    }
    SlutDato = end;
}

bool TKunde::DatoFoerPeriodeStart(double date) const {
    int y, m, d, h, mi, s, ms, sy, sm, sd;
    DecodeOleDate(date, y, m, d, h, mi, s, ms);
    DecodeOleDate(StartDato, sy, sm, sd, h, mi, s, ms);
    // Only month and day count, not the year. With a start on 1 July, 15 March of any year gives
    // true and 1 July itself gives false.
    return m < sm || (m == sm && d < sd);
}

bool TKunde::IndgangsvaerdierRelevante(std::string& message, bool strict) const {
    if (Beskatning == bSelskab) {
        message = "Indgangsværdier er kun relevante for personer.";
        return false;
    }
    // Without limit entries the answer is false and message keeps what the caller had in it.
    if (Graenser->AktieGraenseAllCount() == 0) return false;
    const int index = Civilstand == 2 && PersonValgt == 1 ? 1 : 0;
    // A person without an entry of its own has no limits (never an index error).
    if (index < Graenser->AktieGraenseAllCount()) {
        const TAktieGranserAll* all = Graenser->GetAktieGraenseAll(index);
        // One share limit is not enough: it takes at least two, and at least one date.
        if (all->AktieGranserCount() > 1 && all->GranseDatoerCount() > 0) return true;
    }
    message = "Indgangsværdier er ikke relevante for den valgte person.";
    // Without strict the answer is true even though message has been set, so a filled message does
    // not by itself mean no.
    return !strict;
}

// ---- Share limits ----

int TKunde::EnsureGraenser() {
    // Runs the check only when there are no entries. Unlike the two methods below, it neither
    // reads nor sets GranseKontrolKoert.
    return Graenser->AktieGraenseAllCount() == 0 ? RunGranseKontrol(this) : 0;
}

int TKunde::EnsureGranseKontrol() {
    if (GranseKontrolKoert != 0) return 0;
    const int count = RunGranseKontrol(this);
    // Set after the run, so an exception from the check leaves the flag clear and the next call
    // tries again.
    GranseKontrolKoert = 1;
    return count;
}

// Shares its flag with EnsureGranseKontrol: whichever is called first does the work, and the other
// then returns 0.
int TKunde::EnsureGranseKontrolUnreported() {
    if (GranseKontrolKoert != 0) return 0;
    const int count = RunGranseKontrolUnreported(this);
    GranseKontrolKoert = 1;
    return count;
}

void TKunde::RenameGraenseIsin(const std::string& oldIsin, const std::string& newIsin) {
    Graenser->RenameIsin(oldIsin, newIsin);
}

// sim must not be empty, since its owner is set right away. The previous object is destroyed by
// the assignment, so pointers to it become invalid.
void TKunde::SetSimAvance(std::unique_ptr<TSimAvance> sim) {
    SimAvance = std::move(sim);
    SimAvance->SetOwner(this);
}

}  // namespace lyro
