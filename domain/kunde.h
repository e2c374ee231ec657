#pragma once
// TKunde (12600): the customer, root of the customer file's object tree. It holds the master
// data, the two persons, the lists of shares, bonds and subgroups, the share limits and a few
// results and settings of the open customer that are not stored.
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "calclib/ro2009_records.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/oldlayout.h"
#include "domain/person.h"
#include "domain/results.h"
#include "domain/undergruppe.h"
#include "domain/zazbasis.h"
#include "store/util/edition.h"

namespace lyro {

class TAktie;
class TObligation;

// The lone TAktieGranserAll of files below 200: the only person entry of a new
// TAktieGranserPerson.
struct CGranserAllAsPerson : COldOnly<std::unique_ptr<TAktieGranserPerson>> {
    static void Read(TStrmDskObj& s, std::unique_ptr<TAktieGranserPerson>& v);
};

class TKunde : public TZazFielded<TKunde> {
  public:
    LYRO_BUSINESS_CLASS(TKunde, 12600)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField {
        static constexpr std::int32_t Afskrivningsprocent = kId + 1;
        static constexpr std::int32_t Beskatning = kId + 3;
        static constexpr std::int32_t Regnskabsprincip = kId + 4;
        static constexpr std::int32_t StartDato = kId + 12;
        static constexpr std::int32_t SlutDato = kId + 13;
    };
    // Stage 1's refusal of an accounting period without a start date; the customer form says
    // it too when its start date is left empty.
    static constexpr const char* kStartdatoMangler =
        "Under regnskabsmæssige oplysninger mangler startdatoen.";

    // The stored form of file version 680 in layout order, with what older layouts hold in
    // its place (oldlayout.h). The layouts by file version: A 670 on, B 650-669, C 380-399,
    // 461-499, 541-599 and 611-649, D 360-379, 410-460, 500-540 and 600-610, E 350-359 and
    // 400-409, F 250-349, G 220-249, H 200-219, I below 200. Bands: A-F 250 on, A-H 200 on,
    // A-E 350 on, A-D 360-399 and 410 on, B-F 250-669.
    template <class V>
    static void Fields(V& v) {
        using T = TKunde;
        constexpr unsigned kKeptAsRead = dmark::kNoAssign | dmark::kNoSame;
        constexpr std::int32_t kOld = kEarliestVersion;
        constexpr std::int16_t kList = 9001;  // TBusinessObjList
        v(fields::TaggedLongStr(&T::KundeTekst, "KundeTekst").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::Adresse1, "Adresse1").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::Adresse2, "Adresse2").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::Adresse3, "Adresse3").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::Adresse4, "Adresse4").Default("", kInitPart1));
        v(fields::Int32(&T::PostNr, "PostNr").Default(0, kInitPart1));
        v(fields::TaggedLongStr(&T::PostBy, "PostBy").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::Telefon, "Telefon").Default("", kInitPart1));
        v(fields::TaggedLongStr(&T::SeNr, "SeNr").Default("00000000", kInitPart1).Since(250));
        v(OldField<CInt32Text>(&T::SeNr, "SeNr", {{kOld, 249}}));
        v(fields::Byte(&T::Civilstand, "Civilstand").Default(0, kInitPart1));
        // Below 200 it follows from Civilstand (Load).
        v(fields::Byte(&T::GiftHeleAaret, "GiftHeleAaret").Default(1, kInitPart1).Since(200));
        v(fields::Byte(&T::Beskatning, "Beskatning").Default(bPerson, kInitPart1));
        v(fields::Byte(&T::Regnskabsprincip, "Regnskabsprincip").Default(rpKursvardi, kInitPart1));
        v(OldSkip<3 * 8 + 3>("Ubrugt", {{kOld, 199}}));  // three doubles, three bytes
        v(fields::Int32(&T::ReservInt2, "ReservInt2").Default(0, kInitPart1));
        // 40 bytes: both percentages, the second again with the two reserved integers, and the
        // two integers once more (from 220 the first, from 250 both); each member ends with
        // the value read last.
        v(fields::Double(&T::AfskrivningsprocentP1, "AfskrivningsprocentP1")
              .Default(30.0, kInitPart1));
        v(fields::Double(&T::AfskrivningsprocentP2, "AfskrivningsprocentP2")
              .Default(30.0, kInitPart1));
        v(fields::Double(&T::AfskrivningsprocentP2, "AfskrivningsprocentP2")
              .Mark(dmark::kStoredAgain));
        v(fields::Int32(&T::ReservInt3, "ReservInt3").Default(0, kInitPart1));
        v(fields::Int32(&T::ReservInt4, "ReservInt4").Default(0, kInitPart1));
        v(fields::Int32(&T::ReservInt3, "ReservInt3").Mark(dmark::kStoredAgain).Since(220));
        v(fields::Int32(&T::ReservInt4, "ReservInt4").Mark(dmark::kStoredAgain).Since(250));
        v(OldSkip<2>("Ubrugt", {{200, 219}}));
        v(fields::RawBytes<16>(&T::ReservBlok, "ReservBlok").Mark(kKeptAsRead));
        v(fields::Int32(&T::ReservInt1, "ReservInt1").Mark(kKeptAsRead));
        v(fields::OleDate(&T::StartDato, "StartDato")
              .Default(IncomeYearDate(1, 1), kInitPart1)
              .Since(350));
        v(fields::OleDate(&T::SlutDato, "SlutDato")
              .Default(IncomeYearDate(12, 31), kInitPart1)
              .Since(350));
        v(OldSkip<4>("Ubrugt", {{kOld, 199}}));
        v(OldField<CInt32Text>(&T::ReservTekst, "ReservTekst", {{kOld, 199}}));
        v(fields::Byte(&T::PersonValgt, "PersonValgt").Default(0, kInitPart1).Since(200));
        v(fields::TaggedLongStr(&T::ReservTekst, "ReservTekst").Default("", kInitPart1).Since(200));
        v(fields::Byte(&T::VurderingFast, "VurderingFast")
              .Default(1, kInitPart1)
              .In({{360, 399}, {410, kAnyVersion}}));
        v(fields::Byte(&T::VrdiansSlutkurs, "VrdiansSlutkurs")
              .Default(1, kInitPart1)
              .In({{360, 399}, {410, kAnyVersion}}));
        v(fields::Byte(&T::PrincipGns, "PrincipGns")
              .Default(0, kInitPart1)
              .In({{360, 399}, {410, kAnyVersion}}));
        v(fields::TaggedLongStr(&T::Email, "Email").Default("", kInitPart1).Since(650));
        v(OwnedBusiness<TPerson>(&T::Person1, "Person1"));
        v(OwnedBusiness<TPerson>(&T::Person2, "Person2"));
        v(OldDropped<kList>("Liste", {{kOld, 199}}));
        v(OwnedListField(&T::AktieList, "AktieList"));
        v(OwnedListField(&T::ObligationList, "ObligationList"));
        v(OldDropped<kList>("Liste", {{250, 669}}));
        v(OldDropped<kList>("Liste", {{250, 669}}));
        v(OldDropped<kList>("Liste", {{kOld, 249}}));
        v(OwnedListField(&T::UndergruppeList, "UndergruppeList")
              .In({{360, 399}, {410, kAnyVersion}}));
        v(OwnedBusiness<TAktieGranserPerson>(&T::Graenser, "Graenser").Since(200));
        v(OldField<CGranserAllAsPerson>(&T::Graenser, "Graenser", {{kOld, 199}}));
        // The per-person loss records (16600), held where nothing reads them; then in B and C
        // one more list.
        v(OldField<CKeptObj<16600>>(&T::fremFortUndSkudOld_, "FremFortUndSkud", {{kOld, 649}}));
        v(OldDropped<kList>("Liste", {{380, 399}, {461, 499}, {541, 599}, {611, 669}}));
    }

    // Out of line: the members' initialisers make a large constructor, compiled once.
    TKunde();
    // Part 0: the calculation dates and arguments 0, a new SimAvance; part 1: every stored
    // field its default, new persons, lists, limits and grid positions.
    ~TKunde() override;

    // The date-time of the day and month in the income year: the accounting period's defaults,
    // a constant of the field list.
    static constexpr double IncomeYearDate(unsigned m, unsigned d) {
        using namespace std::chrono;
        const sys_days date{year{kIncomeYear} / month{m} / day{d}};
        return static_cast<double>((date - sys_days{year{1899} / December / 30}).count());
    }

    void Init(TBusinessObj* owner, TInitParts parts) override;
    // The stored fields but ReservInt1 and ReservBlok, the calculation dates and arguments and
    // HuskTabel; with Deep the lists, persons, limits and grid positions. Then FixOwners.
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    // The sub-objects of the field list, then the simulation input and the grid positions.
    void FixOwners() override;
    // Stage 0: the master data; stage 1: the accounting period; with Deep then the share,
    // bond and subgroup lists with the customer as Context.
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // The load of a customer (kunde_load.cpp): the business-object part, the setting
    // IgnoreAktieSplit written false, Init part 1 (the defaults a layout may lack), the setting
    // LastOpendFileVer written with the file version being read when it is 0, then the layout
    // of that version.
    void Load(TStrmDskObj& strm) override;
    // Sorts the shares and the bonds by ISIN first.
    void Store(TStrmDskObj& strm) override;
    // Sorts the share and bond lists by CompareIsin of their codes.
    void SortPapirer();
    // The fix-ups after every load: PersonValgt above 1 becomes 0, limits of shares the
    // customer lacks dropped, lists and limits sorted, FixOwners, the question on faulty limit
    // prices, the limit check marked as not run, the check for movements dated before the
    // calculation's first day, the accrued interest of the bonds and their annual calculation,
    // RydPerson2. A failure of the annual bond calculation ends that calculation, not the load:
    // the data were read whole, and the failure is kept in LoadCalcFailure for the reader to
    // report once the file is closed.
    void AfterLoad() override;
    // Removes every share limit whose ISIN names no share of AktieList.
    void DropGraenserUdenAktie();
    // When Beskatning is 2 or Civilstand 1 and a paper's person-2 holding turns negative,
    // deletes person 2's data from every paper.
    void RydPerson2();
    // With any bond: binds the calculation service to this customer, then the accrued interest
    // of every bond movement not entered by hand, each bond followed by the annual run of all
    // bonds; a failed interest is reported and the loop goes on. Without bonds: nothing. With
    // calculate false (a bond holds a date the calculation cannot handle) neither the
    // interest of such a movement nor the annual run is computed. A failed annual run ends
    // the loop and is kept in LoadCalcFailure.
    void OpdaterObligationRenterVedLoad(bool calculate = true);
    // The failure of the calculation the load ran (not stored, not copied): the customer was
    // read whole. The reader of the customer file reports it and clears it.
    std::exception_ptr LoadCalcFailure;

    // Subgroups.
    int UndergruppeCount() const { return UndergruppeList ? UndergruppeList->Count() : 0; }
    // nullptr beyond the last.
    TUndergruppeObj* GetUndergruppe(int index) const;
    int IndexOfUndergruppe(std::int32_t id) const;
    // A new subgroup owned by the customer, not in the list, with the lowest free id from 1.
    std::unique_ptr<TUndergruppeObj> NewUndergruppe();
    // Appends and sorts by CompareUndergruppeNavn; the subgroup's index.
    int AddUndergruppe(std::unique_ptr<TUndergruppeObj> subgroup);
    // Removes and frees the subgroup and clears the caller's pointer.
    void DeleteUndergruppe(TUndergruppeObj*& subgroup);
    // "[Ingen undergruppe tildelt]", then every subgroup's name.
    void FillUndergrupper(std::vector<std::string>& list) const;
    bool AnyUndergruppeValgt() const;

    // Persons and period.
    void SetPersonValgt(std::uint8_t person) { PersonValgt = person; }
    bool IsPerson1Valgt() const { return PersonValgt == 0; }
    double GetAfskrivningsprocent(int index) const;
    void SetAfskrivningsprocent(int index, double value);
    const std::string& GetReservTekst() const { return ReservTekst; }
    void SetReservTekst(const std::string& text) { ReservTekst = text; }
    void SetStartdato(double date) { StartDato = date; }
    void SetSlutdato(double date) { SlutDato = date; }
    // Person lines for a pick list ("Person 1: <name>", ... or "Selskab: <name>").
    void FillPersoner(std::vector<std::string>& list) const;
    // Sets SlutDato to the end of a one-year period from StartDato when it differs; with ask
    // only after the user's Yes.
    void CheckRegnskabsperiode(bool ask);
    // Whether the date's day and month come before StartDato's in the calendar year.
    bool DatoFoerPeriodeStart(double date) const;
    // Whether entry values apply to the selected person; message tells why not.
    bool IndgangsvaerdierRelevante(std::string& message, bool strict) const;

    // Share limits.
    // The limit check's count when no person has limits yet; else 0.
    int EnsureGraenser();
    // The limit check's count the first time after a load; else 0.
    int EnsureGranseKontrol();
    // The same for a caller that must not go on without the limits, the report programs: a
    // failure of the check passes on, unreported, and the check runs again the next time.
    int EnsureGranseKontrolUnreported();
    void RenameGraenseIsin(const std::string& oldIsin, const std::string& newIsin);

    // Papers. ISINs compare exactly (case-sensitive) with the paper's FondsKode.
    int AktieCount() const { return AktieList ? AktieList->Count() : 0; }
    // Person 2: every bond; 0 or 1: the bonds with a movement of that owner; any other value
    // raises the UsePerson conversion error.
    int ObligationCount(std::uint8_t person) const;
    int AktieCountForPerson(std::uint8_t person) const;
    int ObligationCountForPerson(std::uint8_t person) const;
    // nullptr beyond the last.
    TAktie* GetAktie(int index) const;
    TObligation* GetObligation(int index) const;
    // The first paper with the ISIN; nullptr when none.
    TAktie* FindAktie(const std::string& isin) const;
    TObligation* FindObligation(const std::string& isin) const;
    bool AktieExists(const std::string& isin) const { return FindAktie(isin) != nullptr; }
    bool ObligationExists(const std::string& isin) const { return FindObligation(isin) != nullptr; }
    // The same tests on a list of papers; the index is -1 when none.
    static bool IsinInList(const TBusinessObjList& list, const std::string& isin);
    static int IndexOfIsin(const TBusinessObjList& list, const std::string& isin);
    // A new paper owned by the customer, not yet in a list.
    std::unique_ptr<TAktie> NewAktie();
    std::unique_ptr<TObligation> NewObligation();
    // Appends and sorts by ISIN; the paper's index.
    int AddAktie(std::unique_ptr<TAktie> aktie);
    int AddObligation(std::unique_ptr<TObligation> obligation);
    // Deletes the share's movements, annual records and limits, removes and frees it and
    // clears the caller's pointer.
    void DeleteAktie(TAktie*& aktie);
    // Deletes the bond's movements, removes and frees it and clears the caller's pointer.
    void DeleteObligation(TObligation*& obligation);
    // Forgets the person's principle and income year on every paper, deletes the person's
    // movements and every paper left without movements.
    void DeletePersonData(std::uint8_t person);
    void DeletePersonAktier(std::uint8_t person);
    void DeletePersonObligationer(std::uint8_t person);
    int AktieMarkeretCount() const;
    int ObligationMarkeretCount() const;
    // Whether some paper has a sale, or a principle or income year, of the selected person.
    bool HasAktieAvance() const;
    bool HasObligationAvance() const;
    // Kind 1 shares, 2 bonds: the smallest of 2009 and the papers' first movement years.
    int GetFoersteAar(int kind) const;
    // Kind 1 shares, 2 bonds: the largest last movement year; 0 without papers.
    int GetSidsteAar(int kind) const;
    // The year of the earliest movement of either person over all shares (2100 without any).
    int GetFoersteAktieAar() const;
    void SetExpandedAlle(int kind, int table, std::uint8_t value);
    // Moves the income period of every share, then every bond, one year on.
    void AdvancePapirDatoer();
    // The first share, else bond, in the subgroup; text names it.
    bool IsUndergruppeUsed(std::int32_t id, std::string& text) const;
    // Warns (OK button) about the papers that have a movement dated 0 or otherwise before the
    // first day the calculation handles (kFirstCalculationDate); true when a bond is among
    // them (the bonds' annual records are then not computed as the customer is loaded).
    bool CheckNulDatoer() const;

    // Calculations through the calculation service. An exception of the service is reported
    // through ReportCalcError and ends the operation, unless said otherwise.
    // Only with Deep: kind 0 shares and bonds, 1 and 10 shares, 2 and 11 bonds; unless
    // Suppress, the first paper then computes the gains (5, or 10/11 with the tax fields). The
    // whole run keeps the shares' transfers (CalcService::KeepTransfers).
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;
    // The same run of the kind (as with Deep) for a caller that must not go on without its
    // figures, the report programs: an exception of the service passes on, unreported.
    void CalculateKind(std::int32_t suppress, std::int32_t kind);
    // Whether that run of the kind computes shares (which need the limits).
    static bool KindCalculatesShares(std::int32_t kind);
    // Every paper marked (or none at all): one run for all, then every mark cleared; else one
    // run per marked paper by ISIN, clearing its mark. A failure leaves later marks set.
    void BeregnAarlAktieMarkerede();
    void BeregnAarlObligationMarkerede();
    void BeregnAarlAktieAlle();
    void BeregnAarlObligationAlle();
    // New unit values of every share by ISIN, in list order; a failure stops the loop.
    void BeregnNyeStykvaerdierAlle();
    // The trade interest of every bond's movements, then the annual run of all bonds; an
    // exception of that last run reaches the caller.
    void BeregnObligationRenter();

    // Modified mark-to-market prices; day-month texts are "ddmm".
    void DeleteModificeretKurser(double date);
    bool HasModificeretKursConflict(const std::string& oldDdmm, const std::string& newDdmm) const;
    // Appends the ISINs of the shares (bonds) with modified prices whose to-date has the new
    // day-month, and of those whose to-date has the old one.
    void ListModificeretKursPapirer(const std::string& oldDdmm, const std::string& newDdmm,
                                    std::vector<std::string>& aktierNy,
                                    std::vector<std::string>& obligationerNy,
                                    std::vector<std::string>& aktierGammel,
                                    std::vector<std::string>& obligationerGammel) const;
    // Limit dates keep their day and month when the period start moves: nothing changes.
    void CheckGraenseDatoer(const std::string& oldDdmm, const std::string& newDdmm) const;

    TPerson& GetPerson1() const { return *Person1; }
    TPerson& GetPerson2() const { return *Person2; }
    TAktieGranserPerson& GetGraenser() const { return *Graenser; }
    TSimAvance& GetSimAvance() const { return *SimAvance; }
    // Takes over a new simulation result; the old one is freed.
    void SetSimAvance(std::unique_ptr<TSimAvance> sim);
    THuskTabObj& HuskTab(int index) const { return *HuskTabs[static_cast<std::size_t>(index)]; }

    // Stored.
    std::string KundeTekst, Adresse1, Adresse2, Adresse3, Adresse4;
    std::int32_t PostNr = 0;
    std::string PostBy, Telefon, SeNr;
    std::uint8_t Civilstand = 0, GiftHeleAaret = 0, Beskatning = 0, Regnskabsprincip = 0;
    std::int32_t ReservInt2 = 0;
    double AfskrivningsprocentP1 = 0, AfskrivningsprocentP2 = 0;
    std::int32_t ReservInt3 = 0, ReservInt4 = 0;
    std::array<std::uint8_t, 16> ReservBlok{};
    std::int32_t ReservInt1 = 0;
    double StartDato = 0, SlutDato = 0;
    std::uint8_t PersonValgt = 0;
    std::string ReservTekst;
    std::uint8_t VurderingFast = 0, VrdiansSlutkurs = 0, PrincipGns = 0;
    std::string Email;
    std::unique_ptr<TPerson> Person1 = std::make_unique<TPerson>();
    std::unique_ptr<TPerson> Person2 = std::make_unique<TPerson>();
    std::unique_ptr<TBusinessObjList> AktieList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TBusinessObjList> ObligationList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TBusinessObjList> UndergruppeList = std::make_unique<TBusinessObjList>();
    std::unique_ptr<TAktieGranserPerson> Graenser = std::make_unique<TAktieGranserPerson>();

    // Not stored.
    double BeregnFraDato = 0, BeregnTilDato = 0;
    std::int32_t IndgVrdi = 0, Indeksering = 0;
    TDekAktieAvanceUdskrift AktieSkatFelter{};
    TDekObligationAvanceUdskrift ObligationSkatFelter{};
    std::uint8_t PanelSkift = 0;
    std::uint8_t HuskTabel = 0;
    std::uint8_t GranseKontrolKoert = 0;
    template <class V>
    static void Unlisted(V& v) {
        TZazBasis::Unlisted(v);
        v(&TKunde::LoadCalcFailure, "LoadCalcFailure");
        v(&TKunde::BeregnFraDato, "BeregnFraDato");
        v(&TKunde::BeregnTilDato, "BeregnTilDato");
        v(&TKunde::IndgVrdi, "IndgVrdi");
        v(&TKunde::Indeksering, "Indeksering");
        v(&TKunde::AktieSkatFelter, "AktieSkatFelter");
        v(&TKunde::ObligationSkatFelter, "ObligationSkatFelter");
        v(&TKunde::PanelSkift, "PanelSkift");
        v(&TKunde::HuskTabel, "HuskTabel");
        v(&TKunde::GranseKontrolKoert, "GranseKontrolKoert");
        v(&TKunde::SimAvance, "SimAvance");
        v(&TKunde::HuskTabs, "HuskTabs");
    }

  private:
    // Per-person loss records of files below 650: kept, never used or written.
    std::unique_ptr<TObjStrmBase> fremFortUndSkudOld_;
    std::unique_ptr<TSimAvance> SimAvance = std::make_unique<TSimAvance>();
    std::array<std::unique_ptr<THuskTabObj>, 4> HuskTabs{
        std::make_unique<THuskTabObj>(), std::make_unique<THuskTabObj>(),
        std::make_unique<THuskTabObj>(), std::make_unique<THuskTabObj>()};
};

LYRO_ZAZ_FIELDED_EXTERN(TKunde);

}  // namespace lyro
