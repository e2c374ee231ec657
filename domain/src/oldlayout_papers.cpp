// What the older layouts of papers, movements and annual records leave to derive once their
// fields are read (the bands themselves are on the classes' field lists), and the detection of
// missing share splits in files of versions 200-299.
#include <cmath>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/asclass.h"
#include "domain/bevagelse.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/obligation.h"
#include "domain/oldlayout.h"
#include "domain/undergruppe.h"
#include "domain/userinteraction.h"
#include "domain/zuvedozoruz.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"

namespace lyro {
namespace {

constexpr TVersionBand kBelow200{kEarliestVersion, 199};

// Rounded to so many decimals, a tie to the even neighbour. Every movement read goes through
// it: rint gives the value nearbyint gives (the same rounding) without saving and restoring
// the floating-point state, and the usual scales are taken from a table.
double RoundHalfEven(double value, int decimals) {
    static constexpr long double kScales[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
    const long double scale =
        decimals >= 0 && decimals < 5 ? kScales[decimals] : std::pow(10.0L, decimals);
    return static_cast<double>(std::rint(static_cast<long double>(value) * scale) / scale);
}

// The oldest files keep one owner per paper: it becomes every movement's and record's.
void GiveOwnerToAll(TZuvedoZoruz& paper, std::uint8_t ejer) {
    for (int i = 0; i < paper.BevagelseList->Count(); ++i)
        if (auto* m = dynamic_cast<TBevagelse*>(paper.BevagelseList->GetItem(i))) m->Ejer = ejer;
    for (int i = 0; i < paper.AarligOplList->Count(); ++i)
        if (auto* r = dynamic_cast<TAarligOpl*>(paper.AarligOplList->GetItem(i))) r->Ejer = ejer;
}

// The currency of a share or bond movement; nullptr for another item.
const TValuta* MovementCurrency(const TBusinessObj* item) {
    if (auto* a = dynamic_cast<const TBevagelseAktie*>(item)) return a->Valuta.get();
    if (auto* o = dynamic_cast<const TBevagelseObligation*>(item)) return o->Valuta.get();
    return nullptr;
}

// Every item of the paper's lists is of the paper's kind; else the file is damaged and the load
// fails (the lists' users rely on it).
template <class Movement, class Record>
void CheckPaperLists(const TZuvedoZoruz& paper) {
    auto check = [&](const TBusinessObjList& list, auto isRight) {
        for (int i = 0; i < list.Count(); ++i)
            if (!isRight(list.GetItem(i)))
                fields::RaiseNotLoaded(paper, std::string("a list holds another object: ") +
                                                  list.GetItem(i)->ClassName());
    };
    check(*paper.BevagelseList,
          [](const TBusinessObj* o) { return o && detail::AsClass<Movement>(*o) != nullptr; });
    check(*paper.AarligOplList,
          [](const TBusinessObj* o) { return o && detail::AsClass<Record>(*o) != nullptr; });
    check(*paper.ModifKursList, [](const TBusinessObj* o) {
        return o && detail::AsClass<TModificeretLagerprincipKurser>(*o) != nullptr;
    });
}

}  // namespace

void TZuvedoZoruz::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (!FileVersionIn(strm, {{450, 499}, {510, kAnyVersion}})) {
        // No default currency stored: a new one with the first movement's code.
        DefaultValuta = Create<TValuta>(this);
        if (BevagelseList->Count() > 0)
            if (const TValuta* first = MovementCurrency(BevagelseList->GetItem(0)))
                DefaultValuta->ValutaKode = first->ValutaKode;
    }
}

void TBevagelse::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (FileVersionIn(strm, {{200, 349}})) Bilagnr.clear();
}

void TBevagelseAktie::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (FileVersionIn(strm, {kBelow200})) {
        Valuta = Create<TValuta>(this);
        // The count from the nominal amount and the unit size (100). A small sale keeps its
        // sign: a negative amount that rounds to 0 counts -1, as a positive one counts 1.
        const double count = RoundHalfEven(NominelBelob / Stykstoerrelse, 0);
        AntalStyk = count != 0 ? count : (NominelBelob < 0 ? -1 : 1);
    }
    if (FileVersionIn(strm, {{kEarliestVersion, 349}})) PostType = AntalStyk >= 0 ? ptKob : ptSalg;
    AntalStyk = RoundHalfEven(AntalStyk, 2);
    Antal = RoundHalfEven(Antal, 2);
}

void TBevagelseObligation::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (FileVersionIn(strm, {kBelow200})) Valuta = Create<TValuta>(this);
    // Older layouts give the type by the sign of the third double; 500-509 too, which would
    // otherwise make every movement a sale.
    if (FileVersionIn(strm, {{kEarliestVersion, 459}, {500, 524}}))
        PostType = ReservDbl3 >= 0 ? ptKob : ptSalg;
}

void TAarligOplAktie::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (FileVersionIn(strm, {kBelow200})) Valuta = Create<TValuta>(this);
}

void TAarligOplObligation::Load(TStrmDskObj& strm) {
    TZazFielded::Load(strm);
    if (FileVersionIn(strm, {kBelow200})) Valuta = Create<TValuta>(this);
}

void TAktie::FinishOldLayout(const TStrmDskObj& strm) {
    CheckPaperLists<TBevagelseAktie, TAarligOplAktie>(*this);
    if (FileVersionIn(strm, {kBelow200})) GiveOwnerToAll(*this, oldEjer_);
    if (FileVersionIn(strm, {{200, 299}})) {
        // The split question walks the owners' movements in date order.
        SortBevagelser();
        FixOwners();
        CheckAktieSplit();
    }
}

void TObligation::FinishOldLayout(const TStrmDskObj& strm) {
    CheckPaperLists<TBevagelseObligation, TAarligOplObligation>(*this);
    if (FileVersionIn(strm, {kBelow200})) GiveOwnerToAll(*this, oldEjer_);
}

void TAktie::CheckAktieSplit() {
    if (ReadSettingBool(0, "DefaultSetting", "IgnoreAktieSplit", false)) return;
    for (std::uint8_t ejer = 0; ejer < 2; ++ejer) {
        if (BevagelseCountForPerson(ejer) == 0) continue;
        const auto* first = dynamic_cast<const TBevagelseAktie*>(GetBevagelseForPerson(ejer, 0));
        if (first == nullptr) continue;
        double reference = first->Stykstoerrelse;
        // The count is read anew every round: the dialog may add a split movement.
        for (int j = 1; j < BevagelseCountForPerson(ejer); ++j) {
            const auto* m = dynamic_cast<const TBevagelseAktie*>(GetBevagelseForPerson(ejer, j));
            if (m == nullptr || m->Stykstoerrelse == reference) continue;
            const double stykstoerrelse = m->Stykstoerrelse;
            // Bonus shares without count and costs carry the new unit size themselves.
            if (m->Aktietype == aktFondsAktie && m->AntalStyk == 0 && m->GetOmkostninger() == 0) {
                reference = stykstoerrelse;
                continue;
            }
            const AktieSplitAnswer answer = Ui().ShowAktieSplit(*this, ejer, j);
            if (answer.Ok && answer.Choice == 2) {
                j = BevagelseCountForPerson(ejer);  // this owner is done
                WriteLoadSetting("IgnoreAktieSplit", [] {
                    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "IgnoreAktieSplit", true);
                });
            }
            reference = stykstoerrelse;
        }
    }
}

}  // namespace lyro
