// The load of a customer: the layout of the file version being read (the field list of
// kunde.h with its bands) and the fix-ups that follow every load.
#include "domain/edition.h"
#include "domain/kunde.h"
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
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "IgnoreAktieSplit", false);
    Init(nullptr, kInitPart1);
    if (ReadSettingInt(0, "Generel", "LastOpendFileVer", 0) == 0)
        WriteIntToRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", FileVersionBeingRead);
    // What Init part 1 created and the file holds again is replaced (and freed) by the read.
    dfields::LoadFields(*this, strm);
    if (FileVersionIn({{kEarliestVersion, 199}})) GiftHeleAaret = Civilstand == 0 ? 1 : 0;
}

void TKunde::AfterLoad() {
    if (PersonValgt > 1) PersonValgt = 0;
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
}

}  // namespace lyro
