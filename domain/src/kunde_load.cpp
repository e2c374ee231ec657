// The load of a customer: the layout of the file version being read (the field list of
// kunde.h with its bands) and the fix-ups that follow every load.
#include <exception>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/oldlayout.h"
#include "domain/userinteraction.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"

namespace lyro {
namespace {

constexpr const char* kFaultyLimitsQuestion =
    "Kurserne vedr. aktieavanceberegningen er desværre fejlbehæftede i denne kundefil, hvilket "
    "kan medføre fejl i programmet. Ønskes disse kurser genudfyldt?\r\n\r\nI så fald vil "
    "problemet være løst. Dog skal man være opmærksom på at eventuelle manuelt indtastede ekstra "
    "kurser (under menuen 'Rediger', 'Aktie' og 'Ekstra kurser') vil blive slettet.Så mange som "
    "muligt vil blive genudfyldt automatisk med de indtastede kurser fra bevægelser og årlige "
    "oplysninger.";

// Every item of the list is a T; else the file is damaged and the load fails.
template <class T>
void CheckItems(const TBusinessObjList& list, const TKunde& kunde, const char* what) {
    for (int i = 0; i < list.Count(); ++i)
        if (dynamic_cast<const T*>(list.GetItem(i)) == nullptr)
            fields::RaiseNotLoaded(kunde, std::string(what) + " holds another object: " +
                                              list.GetItem(i)->ClassName());
}

}  // namespace

void CGranserAllAsPerson::Read(TStrmDskObj& s, std::unique_ptr<TAktieGranserPerson>& v) {
    std::unique_ptr<TAktieGranserAll> all = s.ReadNextAs<TAktieGranserAll>();
    auto person = TBusinessObj::Create<TAktieGranserPerson>(nullptr);
    person->AddAktieGraenseAll(std::move(all));
    person->FixOwners();
    v = std::move(person);
}

void TKunde::Load(TStrmDskObj& strm) {
    TBusinessObj::Load(strm);
    // A customer loaded anew asks again about missing share splits (TAktie's load).
    // The settings are the program's: one that cannot be written is named by the reader of the
    // file, never taken for damage of the file.
    WriteLoadSetting("IgnoreAktieSplit", [] {
        WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "IgnoreAktieSplit", false);
    });
    Init(nullptr, kInitPart1);
    if (FileVersionNotePending || ReadSettingInt(0, "Generel", "LastOpendFileVer", 0) == 0) {
        FileVersionNotePending = false;
        // A value the setting already holds is not written again.
        WriteLoadSetting("LastOpendFileVer", [&strm] {
            WriteIntToRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", FileVersionOf(strm));
        });
    }
    // What Init part 1 created and the file holds again is replaced (and freed) by the read.
    fields::LoadFields(*this, strm);
    if (FileVersionIn(strm, {{kEarliestVersion, 199}})) GiftHeleAaret = Civilstand == 0 ? 1 : 0;
    CheckItems<TAktie>(*AktieList, *this, "AktieList");
    CheckItems<TObligation>(*ObligationList, *this, "ObligationList");
    CheckItems<TUndergruppeObj>(*UndergruppeList, *this, "UndergruppeList");
}

void TKunde::AfterLoad() {
    if (PersonValgt > 1) PersonValgt = 0;
    DropGraenserUdenAktie();
    SortPapirer();
    Graenser->SortAktieGranser();
    FixOwners();
    const bool uneven1 = Graenser->GranseAntalUens(0);
    const bool uneven2 = Graenser->GranseAntalUens(1);
    if (uneven1 || uneven2) {
        if (Ui().ShowMessageDlgCentered(kFaultyLimitsQuestion, mtWarning, mbYes | mbNo, 0) ==
            mrYes) {
            // The next limit check fills the limits again.
            Graenser = Create<TAktieGranserPerson>(this);
        }
    }
    GranseKontrolKoert = 0;
    // A bond dated before the calculation's first day is named there and not computed.
    const bool uncomputable = CheckNulDatoer();
    OpdaterObligationRenterVedLoad(!uncomputable);
    RydPerson2();
}

void TKunde::OpdaterObligationRenterVedLoad(bool calculate) {
    if (ObligationCount(2) == 0) return;
    for (int b = 0; b < ObligationCount(2); ++b) {
        TObligation* obligation = GetObligation(b);
        for (int i = 0; i < obligation->BevagelseCount(2); ++i) {
            TBevagelseObligation* m = obligation->GetBevagelse(i);
            if (m->HandelsrenteManuel != 0) continue;
            if (!calculate && m->Dato < kFirstCalculationDate) continue;
            try {
                m->Handelsrente = obligation->BeregnHandelsrente(m->GetNominel(), m->Valoerdato);
            } catch (const std::exception& e) {
                Ui().ReportCalcError(e);
            }
        }
        if (!calculate) continue;
        try {
            Calc().BeregnAarlObligation(*this, "");
        } catch (const std::exception&) {
            // The customer was read whole: the failure is the calculation's, not the file's.
            LoadCalcFailure = std::current_exception();
            return;
        }
    }
}

void TKunde::DropGraenserUdenAktie() {
    for (int p = 0; p < Graenser->AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = Graenser->GetAktieGraenseAll(p);
        for (int i = 0; i < all->AktieGranserCount();) {
            const TGransePrAktieObj* limit = all->GetAktieGranser(i);
            if (IndexOfIsin(*AktieList, limit->Isin) < 0)
                DeleteListItem(all->AktieGranser.get(), limit);
            else
                ++i;
        }
    }
}

void TKunde::RydPerson2() {
    if (Beskatning != bSelskab && Civilstand != 1) return;
    constexpr std::uint8_t kPerson2 = 1;
    double date = 0;
    for (int i = 0; i < AktieCount(); ++i)
        if (GetAktie(i)->FindNegativBeholdning(kPerson2, date)) DeletePersonData(kPerson2);
    for (int i = 0; i < ObligationCount(2); ++i)
        if (GetObligation(i)->FindNegativBeholdning(kPerson2, date)) DeletePersonData(kPerson2);
}

}  // namespace lyro
