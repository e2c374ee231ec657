/*
 * Holds what all papers share: lists of movements, annual records and modified prices, and the
 * questions asked of them. Movements are sorted by date after load, before store and after an
 * append, and the walk over the running holding depends on that order. During validation scan_
 * points to a summary of the movements, which the count, first-movement and negative-holding
 * questions use in place of a walk. One such walk can settle several stages at once; a running
 * group check keeps the later ones for the calls that follow. Several operations give only an
 * empty answer or throw here, the list work lying in the Append, Find and Remove methods.
 */
#include "domain/zuvedozoruz.h"

#include <array>
#include <cmath>
#include <typeinfo>

#include "domain/asclass.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/errors.h"
#include "domain/groupcheck.h"
#include "domain/kunde.h"
#include "domain/src/movementscan.h"
#include "domain/src/reusedvector.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro {

TZuvedoZoruz::TZuvedoZoruz() = default;

namespace {

// First and last year, both included, for which OpretModifKurser keeps a price.
constexpr int kFirstModifYear = 2007;
constexpr int kLastModifYear = kIncomeYear;

// Gives the sign rather than the difference cut to an integer: dates 0.25 of a day apart would
// otherwise compare as equal.
int Sign(double d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// The number of characters of a UTF-8 text.
std::size_t CharCount(const std::string& text) {
    // Counts the bytes that are not continuation bytes (10xxxxxx). "å" is the two bytes C3 A5, of
    // which only C3 counts, so it adds 1.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsPaperKind(std::uint8_t kind) {
    return kind == atAktie || kind == atObligation;
}

// Starting value for the search of an earliest date, and also the answer when there is none; it
// loses against any real date when the smaller of two is taken.
double NoLaterDate() {
    return EncodeOleDate(2100, 12, 31);
}
// One day before the OLE date 0, so that a movement with date 0 (30 December 1899) still counts as
// later than this starting value.
double NoEarlierDate() {
    return EncodeOleDate(1899, 12, 29);
}

// The list's item as a movement; nullptr when it is none (the class is looked up cheaply).
TBevagelse* AsBevagelse(TBusinessObj* item) {
    return item ? const_cast<TBevagelse*>(detail::AsClass<TBevagelse>(*item)) : nullptr;
}

// The item as a movement whose Validate of a stage is the checks of ValidateStages (a share or
// bond movement); nullptr for another item, which is asked its Validate.
TBevagelse* AsStagedBevagelse(TBusinessObj* item) {
    // typeid compares the exact class: an object of a class derived from these two is not taken
    // here and keeps its own Validate.
    const std::type_info& type = typeid(*item);
    return type == typeid(TBevagelseAktie) || type == typeid(TBevagelseObligation)
               ? static_cast<TBevagelse*>(item)
               : nullptr;
}

}  // namespace

// Only the dates count, so movements of the same day compare as equal whoever owns them. An item
// that is no movement compares as equal to everything.
int CompareBevagelseDato(const TBusinessObj& a, const TBusinessObj& b) {
    const auto* x = detail::AsClass<TBevagelse>(a);
    const auto* y = detail::AsClass<TBevagelse>(b);
    return x && y ? Sign(x->Dato - y->Dato) : 0;
}

// The person plays no part: the two persons' records of one year compare as equal.
int CompareAarligOplAar(const TBusinessObj& a, const TBusinessObj& b) {
    const auto* x = detail::AsClass<TAarligOpl>(a);
    const auto* y = detail::AsClass<TAarligOpl>(b);
    return x && y ? (x->Aar < y->Aar ? -1 : x->Aar > y->Aar ? 1 : 0) : 0;
}

int CompareModifKursDato(const TBusinessObj& a, const TBusinessObj& b) {
    const auto* x = detail::AsClass<TModificeretLagerprincipKurser>(a);
    const auto* y = detail::AsClass<TModificeretLagerprincipKurser>(b);
    return x && y ? Sign(x->Dato - y->Dato) : 0;
}

// ---- Business operations ----

void TZuvedoZoruz::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart0) {
        // Not stored: the tree's mark and the results of the last checks.
        expanded_ = {};
        BevagelseResultat = AarligOplResultat = ModifKursResultat = 0;
    }
    if (parts & kInitPart1) {
        DefaultValuta = Create<TValuta>(this);
        BevagelseList = NewOwnedList(this);
        AarligOplList = NewOwnedList(this);
        ModifKursList = NewOwnedList(this);
        // Reads BevagelseList, so it has to come after the lists have been created.
        MarkBevagelser();
        FixOwners();
    }
}

void TZuvedoZoruz::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                          std::int32_t reserved2) {
    TZazFielded::Assign(source, deep, reserved1, reserved2);
    const auto& s = static_cast<const TZuvedoZoruz&>(source);
    // The copy gets the trimmed name while the source keeps its blanks.
    Navn = TrimBoth(s.Navn);
    expanded_ = s.expanded_;
    // Owners and marks are set after the base's copy, because they have to apply to the movements
    // the list holds by then.
    FixOwners();
    MarkBevagelser();
}

bool TZuvedoZoruz::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                          std::int32_t reserved2) const {
    if (!TZazFielded::SameAs(other, deep, reserved1, reserved2)) return false;
    // Names are compared trimmed, so in this step "ABC " and "ABC" are the same.
    return GetNavn() == static_cast<const TZuvedoZoruz&>(other).GetNavn();
}

bool TZuvedoZoruz::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                            std::int32_t reserved, std::string& message,
                            std::int32_t& errorFieldId) {
    if (!TZazBasis::Validate(context, stage, deep, reserved, message, errorFieldId)) return false;
    // Cleared after the base check has passed, so only what is found below decides the outcome.
    message.clear();
    const int year = kIncomeYear;
    if (stage == 0) {
        // The code is demanded of shares and bonds only. Another kind passes this stage and is
        // turned down in stage 1.
        if (TrimBoth(FondsKode).empty() && IsPaperKind(AnlagAktivType)) {
            message = "ISIN-kode skal angives.";
            errorFieldId = ErrorField::FondsKode;
        }
        // Allows the income year and the one before: with 2020 as income year, dates in 2019 and
        // 2020 pass, 2018 and 2021 do not. A FraDato of 0 means not filled in; the test for > 0
        // keeps its year 1899 from being reported as too early.
        if (message.empty() &&
            ((FraDato > 0 && YearOfDate(FraDato) < year - 1) || YearOfDate(FraDato) > year)) {
            message = "§19-selskabets/-foreningens indkomstår skal vedrøre regnskabsåret " +
                      std::to_string(year) + ".";
            errorFieldId = ErrorField::FraDato;
        }
    } else if (stage == 1) {
        if (!IsPaperKind(AnlagAktivType)) {
            message = "Ugyldig værdi for AnlægType";
            errorFieldId = ErrorField::AnlagAktivType;
        }
    }
    // The lists are checked only when the paper's own fields are in order, and the first list that
    // fails ends the round, so its message is the one returned.
    if (message.empty() && deep) {
        for (TBusinessObjList* list :
             {BevagelseList.get(), AarligOplList.get(), ModifKursList.get()}) {
            // The list's own setting is put aside and restored before the break below, so a
            // failing list gets it back too.
            const std::uint8_t prefix = list->PrefixMessages;
            list->PrefixMessages = TestSwitch != 0 ? 1 : 0;
            // The movements take the walk that can answer several stages at once; the other two
            // lists are asked in the ordinary way.
            const bool ok =
                list == BevagelseList.get()
                    ? ValidateBevagelser(stage, deep, reserved, message, errorFieldId)
                    : list->Validate(context, stage, deep, reserved, message, errorFieldId);
            list->PrefixMessages = prefix;
            if (!ok) break;
        }
    }
    return message.empty();
}

// Answers one stage for the movement list. If a running group check already has the outcome from
// an earlier call, that is returned without a walk. Otherwise the list is walked once for the
// asked stage and for those the group check adds, and the extra outcomes are kept for later calls.
bool TZuvedoZoruz::ValidateBevagelser(std::uint8_t stage, bool deep, std::int32_t reserved,
                                      std::string& message, std::int32_t& errorFieldId) {
    const TBusinessObjList* list = BevagelseList.get();
    TGroupCheck* check = TGroupCheck::Running();
    const TStageOutcome* known = check != nullptr ? check->Found(list, stage) : nullptr;
    if (known != nullptr) {
        message = known->Message;
        errorFieldId = known->ErrorFieldId;
        return !known->Failed;
    }
    detail::ReusedVector<std::pair<std::uint8_t, TStageOutcome>> room;
    TGroupCheck::Outcomes& found = *room;
    // The asked stage must end up first in found, since entry 0 is what is returned below. Without
    // a group check it is the only entry.
    if (check != nullptr)
        check->GroupsFrom(stage, list, found);
    else
        found.emplace_back(stage, TStageOutcome{});
    {
        // The movements' checks read the list's summary (made on their first question) instead
        // of rescanning the list each.
        const MovementScan scan(*this);
        // Puts the former scan_ back when the block is left, also by an exception. inUse is
        // declared after scan and so destroyed before it, which keeps scan_ from pointing at a
        // summary that is gone. Keeping the former pointer instead of writing nullptr lets calls
        // nest.
        struct InUse {
            const MovementScan*& slot;
            const MovementScan* before;
            ~InUse() { slot = before; }
        };
        const InUse inUse{scan_, scan_};
        scan_ = &scan;
        CheckBevagelser(found, deep, reserved);
        // A later group's check of the paper sums the holdings again: the walk's sums are kept.
        std::array<double, 2> sums{};
        if (check != nullptr && scan.KnownHoldingSums(sums)) check->KeepHoldingSums(list, sums);
    }
    // Entry 0 is the asked stage. More than one entry arises only with a group check running, so
    // check is not null where the rest is kept.
    message = std::move(found[0].second.Message);
    errorFieldId = found[0].second.ErrorFieldId;
    const bool ok = !found[0].second.Failed;
    // The later groups' outcomes are kept; the asked group's is given now.
    if (found.size() > 1) check->Keep(list, found, 1);
    return ok;
}

// Walks the items once and asks each one only for the stages that are still open. A stage closes
// at its first failure, so the earliest failing item in the list decides its message, and the walk
// ends early once no stage is open.
void TZuvedoZoruz::CheckBevagelser(TGroupCheck::Outcomes& found, bool deep, std::int32_t reserved) {
    // As the list's Validate: each item with the list as the context, the first failing item
    // of a stage giving its message (its name in front when the list prefixes) and field id.
    TBusinessObjList& list = *BevagelseList;
    // The stages no item has failed yet (each stage once, so at most 256) and where they stand
    // in found.
    std::array<std::uint8_t, 256> open;
    std::array<std::uint8_t, 256> openAt;
    int count = static_cast<int>(found.size());
    for (int k = 0; k < count; ++k) {
        open[static_cast<std::size_t>(k)] = found[static_cast<std::size_t>(k)].first;
        // With at most 256 stages the position is at most 255 and fits the byte.
        openAt[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    }
    // Each item's outcomes; they are left empty after an item that passes.
    detail::ReusedVector<TStageOutcome> itemOutcomes;
    itemOutcomes->resize(found.size());
    // The pointer stays valid through the walk because the vector is not resized again.
    TStageOutcome* item = itemOutcomes->data();
    const int n = list.Count();
    for (int i = 0; i < n && count > 0; ++i) {
        TBusinessObj* obj = list.GetItem(i);
        bool failed = false;
        if (TBevagelse* m = AsStagedBevagelse(obj)) {
            // A share or bond movement answers all open stages in one call and gets the paper
            // itself, not the list. It reports a failure by its message alone, so Failed is
            // derived from the text.
            m->ValidateStagesIn(this, open.data(), count, item);
            for (int k = 0; k < count; ++k) {
                item[k].Failed = !item[k].Message.empty();
                // A field id without a message is no failure, but the entry is no longer blank.
                // Setting failed sends the item through the loop below, which clears it.
                failed = failed || item[k].Failed || item[k].ErrorFieldId != -1;
            }
        } else {
            for (int k = 0; k < count; ++k) {
                item[k].Failed = !obj->Validate(&list, open[static_cast<std::size_t>(k)], deep,
                                                reserved, item[k].Message, item[k].ErrorFieldId);
                // Set even if Validate answered true, since the call may have written to the
                // message or field id and these must be cleared before the next item.
                failed = true;
            }
        }
        if (!failed) continue;
        // Closes the failed stages and moves the others down, keeping their order. With stages 0,
        // 1 and 2 open and 1 failing, open becomes 0, 2 and openAt becomes 0, 2 with kept at 2; a
        // later failure in the second place is thus written to found[2].
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            if (item[k].Failed) {
                TStageOutcome& f = found[openAt[at]].second;
                f.Failed = true;
                f.Message =
                    list.PrefixMessages == 1 ? obj->Name + ": " + item[k].Message : item[k].Message;
                f.ErrorFieldId = item[k].ErrorFieldId;
            } else {
                open[static_cast<std::size_t>(kept)] = open[at];
                openAt[static_cast<std::size_t>(kept++)] = openAt[at];
            }
            // A message left standing would be read as a failure of the next item.
            item[k] = TStageOutcome{};
        }
        count = kept;
    }
}

void TZuvedoZoruz::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                             std::int32_t kind, double& value) {
    TZazBasis::Calculate(context, deep, suppress, kind, value);
    // Without deep the lists and their three stored results stay as they were.
    if (!deep) return;
    // Each list writes to its own result field; value is left to the base.
    BevagelseList->Calculate(context, deep, suppress, kind, BevagelseResultat);
    AarligOplList->Calculate(context, deep, suppress, kind, AarligOplResultat);
    ModifKursList->Calculate(context, deep, suppress, kind, ModifKursResultat);
}

// The customer reached from the context goes before the one that owns the paper, so a calculation
// can be run on behalf of another customer object.
TKunde* TZuvedoZoruz::CalculationKunde(TBusinessObj* context) {
    if (TKunde* kunde = GetOwnerKunde(context)) return kunde;
    return GetKunde();
}

// Sorts the lists in memory before writing them, so an index taken before the call may point to
// another item afterwards.
void TZuvedoZoruz::Store(TStrmDskObj& strm) {
    SortBevagelser();
    AarligOplList->Sort(CompareAarligOplAar);
    ModifKursList->Sort(CompareModifKursDato);
    TZazFielded::Store(strm);
}

// Puts the loaded movements in date order whatever order they were stored in, before owners and
// marks are set. The prices are not sorted here; Store does that, and OpretModifKurser when it
// adds one.
void TZuvedoZoruz::AfterLoad() {
    SortBevagelser();
    AarligOplList->Sort(CompareAarligOplAar);
    FixOwners();
    MarkBevagelser();
}

// IPapir is 1 for a movement that lies in a paper's list. AppendBevagelse sets it for a single
// addition; this does it for a whole list that was created, copied or loaded.
void TZuvedoZoruz::MarkBevagelser() {
    for (int i = 0; i < BevagelseList->Count(); ++i)
        if (auto* m = AsBevagelse(BevagelseList->GetItem(i))) m->IPapir = 1;
}

// ---- Movements ----

TBevagelse* TZuvedoZoruz::GetBevagelse(int index) const {
    if (index < 0 || index >= BevagelseList->Count())
        throw EFRRException(WithHotlineSentence("Index out of bounds."));
    // The index counts all items of the list; one that is no movement gives nullptr rather than
    // the exception.
    return AsBevagelse(BevagelseList->GetItem(index));
}

// Makes nothing at this level, and the add and delete below change nothing either. AppendBevagelse
// and RemoveBevagelse do the actual list work.
std::unique_ptr<TBevagelse> TZuvedoZoruz::NewBevagelse() {
    return nullptr;
}

// The movement is taken by value, so it is destroyed when the call returns; a pointer the caller
// kept to it is then invalid.
TBevagelse* TZuvedoZoruz::AddBevagelse(std::unique_ptr<TBevagelse>) {
    return nullptr;
}

void TZuvedoZoruz::DeleteBevagelse(const TBevagelse*) {}

void TZuvedoZoruz::CollectAaretsBevagelser(TBusinessObjList*) const {}

TBevagelse* TZuvedoZoruz::AppendBevagelse(std::unique_ptr<TBevagelse> movement) {
    // The plain pointer is taken before ownership moves into the list. It is also what is
    // returned, since the sort below may place the movement anywhere.
    TBevagelse* m = movement.get();
    if (m == nullptr) return nullptr;
    BevagelseList->Add(std::move(movement));
    m->SetOwner(this);
    SortBevagelser();
    m->IPapir = 1;
    return m;
}

void TZuvedoZoruz::RemoveBevagelse(const TBevagelse* movement) {
    DeleteListItem(BevagelseList.get(), movement);
}

// Adds to what the list already holds without clearing it. The list must exist: null raises the
// exception.
void TZuvedoZoruz::AppendAaretsBevagelser(TBusinessObjList* list) const {
    if (list == nullptr)
        throw EFRRException(WithHotlineSentence("Listen, der skal udfyldes, er ikke oprettet. "));
    const int year = kIncomeYear;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && YearOfDate(m->Dato) == year) list->AddRef(m);
    }
}

// The summary can only rule a negative holding out. When it cannot, the walk decides and finds
// date and person. On a false answer from the summary the two reported values are left untouched.
bool TZuvedoZoruz::CheckNegativBeholdning(std::uint8_t, std::uint8_t ejer, double& reportedDate,
                                          std::int32_t& reportedPerson, double amount, double date,
                                          double dateFoerRet) const {
    if (scan_ && scan_->CertainlyNotNegative(ejer, amount, date, dateFoerRet)) return false;
    return WalkNegativBeholdning(ejer, reportedDate, reportedPerson, amount, date, dateFoerRet);
}

// Replays the running holdings with a proposed movement put in: amount on date for ejer. A
// dateFoerRet other than 0 means that an existing movement is being changed and gives its former
// date. Example for a new one: with HoldingOf giving 100 on day 10 and 50 on day 30, a proposed
// -120 on day 20 gives 100 and then -20, so the answer is true with day 20 and person ejer + 1.
// The list must be in date order.
bool TZuvedoZoruz::WalkNegativBeholdning(std::uint8_t ejer, double& reportedDate,
                                         std::int32_t& reportedPerson, double amount, double date,
                                         double dateFoerRet) const {
    const bool editing = dateFoerRet != 0;
    double sums[2] = {0, 0};
    // Keeps the index inside the two sums; an owner above 1 uses the second.
    const int o = ejer < 2 ? ejer : 1;
    bool added = false;
    bool found = false;
    bool result = false;
    // Both sums are tested, yet the person of the latest addition is reported. The walk stops at
    // the first negative sum, so the one just changed is the one that went below.
    auto test = [&](double atDate, int person) {
        result = IsNegativeHolding(sums[0]) || IsNegativeHolding(sums[1]);
        if (result) {
            found = true;
            reportedDate = atDate;
            reportedPerson = person;
        }
    };
    for (int i = 0; i < BevagelseList->Count() && !found; ++i) {
        const auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m == nullptr) continue;
        const bool own = m->Ejer == ejer;
        if (!added && own) {
            // The amount goes in before the first own movement later than date. If a change keeps
            // its date, it goes in at that date already, in the place of the movement being
            // changed. Only own movements matter for the place, as the other person has a separate
            // sum.
            const bool after = editing && dateFoerRet == date ? m->Dato >= date : m->Dato > date;
            if (after) {
                sums[o] += amount;
                added = true;
                test(date, ejer + 1);
                if (found) break;
            }
        }
        // Own movements on date itself are left out, as the proposed amount stands for them. The
        // test of Ejer keeps the index within sums.
        if (!(own && m->Dato == date) && m->Ejer < 2) {
            sums[m->Ejer] += HoldingOf(*m);
            test(m->Dato, m->Ejer + 1);
        }
    }
    // No own movement lay after date, so the loop had no place to put the new amount; it comes
    // last.
    if (!editing && !added) {
        sums[o] += amount;
        test(date, ejer + 1);
    }
    return result;
}

// A neutral holding: unless a class of paper gives its own, the list's movements weigh nothing in
// WalkNegativBeholdning.
double TZuvedoZoruz::HoldingOf(const TBevagelse&) const {
    return 0;
}

// There is no common way to find the date at this level, so a class of paper has to supply its
// own.
bool TZuvedoZoruz::FindNegativBeholdning(std::uint8_t, double&) const {
    throw EAbstractError("Abstract Error");
}

int TZuvedoZoruz::BevagelseCountOf(std::uint8_t person) const {
    (void)UsePersonToBool(person);
    return BevagelseCountForPerson(person);
}

int TZuvedoZoruz::BevagelseCountForPerson(std::uint8_t ejer) const {
    // During validation the count comes from the summary, so the movements' checks do not each
    // walk the list.
    if (scan_) return scan_->CountFor(ejer);
    int n = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer) ++n;
    }
    return n;
}

// Dates are compared exactly: two values on the same day with different time fractions do not
// match.
int TZuvedoZoruz::BevagelseCountPaaDato(std::uint8_t ejer, double date) const {
    int n = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer && m->Dato == date) ++n;
    }
    return n;
}

void TZuvedoZoruz::SortBevagelser() {
    BevagelseList->Sort(CompareBevagelseDato);
}

// The index counts from 0 among the owner's movements only. With owners 0, 1, 0, 1 in the list,
// index 1 of owner 1 is the fourth item. n rises only for matching items because the owner is
// tested first.
TBevagelse* TZuvedoZoruz::GetBevagelseForPerson(std::uint8_t ejer, int index) const {
    int n = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer && n++ == index) return m;
    }
    throw EFRRException(WithHotlineSentence("Index out of bounds på bevægelser for " +
                                            PersonNavnToStr(ejer) + "."));
}

// With several movements on the date, the first in list order is given.
TBevagelse* TZuvedoZoruz::FindBevagelse(std::uint8_t ejer, double date) const {
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer && m->Dato == date) return m;
    }
    return nullptr;
}

bool TZuvedoZoruz::HasSalg(std::uint8_t ejer) const {
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = AsBevagelse(BevagelseList->GetItem(i));
        // A sale is recognised by its negative nominal amount; a movement of 0 is none.
        if (m && m->Ejer == ejer && m->GetNominel() < 0) return true;
    }
    return false;
}

TBevagelse* TZuvedoZoruz::GetFoersteBevagelse(std::uint8_t ejer) const {
    // A paper that is neither share nor bond has no first movement, even if its list holds some.
    if (!IsPaperKind(AnlagAktivType)) return nullptr;
    if (scan_) return scan_->First(ejer);
    return SearchFoersteBevagelse(ejer);
}

// Looks at all movements, so it does not depend on the sort order. The strict comparison lets the
// first in the list win among equal dates.
TBevagelse* TZuvedoZoruz::SearchFoersteBevagelse(std::uint8_t ejer) const {
    double best = NoLaterDate();
    TBevagelse* first = nullptr;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer && m->Dato < best) {
            best = m->Dato;
            first = m;
        }
    }
    return first;
}

// Gives a far-off date instead of failing when there is no movement, so that GetFoersteAar can
// compare both persons without a null test.
double TZuvedoZoruz::GetFoersteDato(std::uint8_t ejer) const {
    const TBevagelse* m = GetFoersteBevagelse(ejer);
    return m ? m->Dato : NoLaterDate();
}

TBevagelse* TZuvedoZoruz::GetSidsteBevagelse(std::uint8_t ejer) const {
    // Each movement is visited once; a paper of no kind has no latest movement.
    if (!IsPaperKind(AnlagAktivType)) return nullptr;
    // Starts below date 0, and the strict comparison keeps the first in the list among movements
    // sharing the latest date.
    double best = NoEarlierDate();
    TBevagelse* last = nullptr;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer && m->Dato > best) {
            best = m->Dato;
            last = m;
        }
    }
    return last;
}

double TZuvedoZoruz::GetSidsteDato(std::uint8_t ejer) const {
    const TBevagelse* m = GetSidsteBevagelse(ejer);
    return m ? m->Dato : NoEarlierDate();
}

// The year of the earlier of the two persons' first dates. A date of 0 counts as not filled in and
// gives way to the other person's. A person without movements brings 31 December 2100 and so loses
// the comparison; when neither has any, that date itself is used.
int TZuvedoZoruz::GetFoersteAar() const {
    double d1 = GetFoersteDato(0);
    if (IsPaperKind(AnlagAktivType)) {
        const double d2 = GetFoersteDato(1);
        if (d1 > 0 && d2 == 0) {
            // d1 stays
        } else if (d2 > 0 && d1 == 0) {
            d1 = d2;
        } else {
            d1 = d1 < d2 ? d1 : d2;
        }
    }
    int year = YearOfDate(d1);
    const TKunde* kunde = GetOwnerKunde(const_cast<TZuvedoZoruz*>(this));
    // A date before the start of the customer's period belongs to the year before: a date in 2005
    // then gives 2004.
    if (kunde != nullptr && kunde->DatoFoerPeriodeStart(d1)) --year;
    return year;
}

// Relies on the list being in date order and takes the first movement of either person. This is
// the plain calendar year, without the period shift of GetFoersteAar.
int TZuvedoZoruz::GetFoersteBevagelsesAar() const {
    for (int i = 0; i < BevagelseList->Count(); ++i)
        if (const auto* m = AsBevagelse(BevagelseList->GetItem(i))) return YearOfDate(m->Dato);
    return kIncomeYear;
}

int TZuvedoZoruz::GetSidsteBevagelsesAar() const {
    // Walked from the end, where the sort has put the latest date.
    for (int i = BevagelseList->Count() - 1; i >= 0; --i)
        if (const auto* m = AsBevagelse(BevagelseList->GetItem(i))) return YearOfDate(m->Dato);
    return kIncomeYear;
}

double TZuvedoZoruz::GetNominel(std::uint8_t ejer) const {
    double sum = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = AsBevagelse(BevagelseList->GetItem(i));
        if (m && m->Ejer == ejer) sum += m->GetNominel();
    }
    return sum;
}

// Names the owner of the first such movement in the list; ejer is left untouched when there is
// none.
bool TZuvedoZoruz::HasNulDatoBevagelse(std::uint8_t& ejer) const {
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = detail::AsClass<TBevagelse>(*BevagelseList->GetItem(i));
        if (m && m->Dato < kFirstCalculationDate) {
            ejer = m->Ejer;
            return true;
        }
    }
    return false;
}

// ---- Annual records ----

TAarligOpl* TZuvedoZoruz::GetAarligOpl(int) const {
    return nullptr;
}
std::unique_ptr<TAarligOpl> TZuvedoZoruz::NewAarligOpl() {
    return nullptr;
}
// As with AddBevagelse, the record passed in is destroyed on return; AppendAarligOpl is the one
// that stores it.
TAarligOpl* TZuvedoZoruz::AddAarligOpl(std::unique_ptr<TAarligOpl>) {
    return nullptr;
}
void TZuvedoZoruz::DeleteAarligOpl(const TAarligOpl*) {}
void TZuvedoZoruz::ClearAarligOpl() {}
// Finds nothing at this level, which makes CalculationYearRecord answer -1 as well; the search
// itself is in FindAarligOpl.
int TZuvedoZoruz::IndexOfAarligOpl(std::int32_t, std::uint8_t) const {
    return -1;
}

void TZuvedoZoruz::DropGamleAarligOpl() {
    const int year = GetFoersteAar();
    // Takes the records from the front and stops at the first one that is recent enough, which
    // relies on their order by year. The first record is fetched anew each round, since the
    // pointer is invalid once the record is deleted.
    while (AarligOplCount() > 0) {
        const auto* first = dynamic_cast<const TAarligOpl*>(AarligOplList->GetItem(0));
        if (first == nullptr || first->Aar >= year) break;
        const int before = AarligOplCount();
        DeleteAarligOpl(first);
        // A class that deletes nothing must not keep the loop going.
        if (AarligOplCount() >= before) break;
    }
}

int TZuvedoZoruz::AarligOplCount() const {
    return AarligOplList->Count();
}

int TZuvedoZoruz::AarligOplCountForPerson(std::uint8_t ejer) const {
    int n = 0;
    for (int i = 0; i < AarligOplList->Count(); ++i) {
        const auto* r = dynamic_cast<const TAarligOpl*>(AarligOplList->GetItem(i));
        if (r && r->Ejer == ejer) ++n;
    }
    return n;
}

// The record goes last and nothing is sorted, unlike AppendBevagelse; the order by year is put
// back by Store and AfterLoad.
TAarligOpl* TZuvedoZoruz::AppendAarligOpl(std::unique_ptr<TAarligOpl> record) {
    TAarligOpl* r = record.get();
    if (r == nullptr) return nullptr;
    AarligOplList->Add(std::move(record));
    r->SetOwner(this);
    return r;
}

TAarligOpl* TZuvedoZoruz::RecordAt(int index) const {
    // An index outside the list gives nullptr here, where GetBevagelse and GetModifKurs throw.
    if (index < 0 || index >= AarligOplList->Count()) return nullptr;
    return dynamic_cast<TAarligOpl*>(AarligOplList->GetItem(index));
}

int TZuvedoZoruz::FindAarligOpl(std::int32_t aar, std::uint8_t ejer) const {
    // A year of 0 or less stands for none and is not looked for, so a record with year 0 cannot be
    // found this way.
    if (aar <= 0) return -1;
    for (int i = 0; i < AarligOplList->Count(); ++i) {
        const auto* r = dynamic_cast<const TAarligOpl*>(AarligOplList->GetItem(i));
        if (r && r->Aar == aar && r->Ejer == ejer) return i;
    }
    return -1;
}

void TZuvedoZoruz::RemoveAarligOpl(const TAarligOpl* record) {
    DeleteListItem(AarligOplList.get(), record);
}

void TZuvedoZoruz::RemoveAllAarligOpl() {
    while (AarligOplList->Count() > 0) (void)AarligOplList->Delete(0);
}

// ---- Modified prices ----

int TZuvedoZoruz::ModifKursCount() const {
    return ModifKursList->Count();
}

TModificeretLagerprincipKurser* TZuvedoZoruz::GetModifKurs(int index) const {
    if (index < 0 || index >= ModifKursList->Count())
        throw EFRRException(WithHotlineSentence("Index out of bounds."));
    return dynamic_cast<TModificeretLagerprincipKurser*>(ModifKursList->GetItem(index));
}

// The price has the paper as owner but is not in the list yet; AddModifKurs puts it there.
std::unique_ptr<TModificeretLagerprincipKurser> TZuvedoZoruz::NewModifKurs() {
    return Create<TModificeretLagerprincipKurser>(this);
}

TModificeretLagerprincipKurser* TZuvedoZoruz::AddModifKurs(
    std::unique_ptr<TModificeretLagerprincipKurser> price) {
    TModificeretLagerprincipKurser* p = price.get();
    if (p == nullptr) return nullptr;
    ModifKursList->Add(std::move(price));
    p->SetOwner(this);
    return p;
}

void TZuvedoZoruz::DeleteModifKurs(const TModificeretLagerprincipKurser* price) {
    DeleteListItem(ModifKursList.get(), price);
}

void TZuvedoZoruz::ClearModifKurser() {
    while (ModifKursList->Count() > 0) (void)ModifKursList->Delete(ModifKursList->Count() - 1);
}

void TZuvedoZoruz::DeleteModifKurserPaaDdmm(const std::string& ddmm) {
    // Runs backwards because a deletion moves the later items down; going forwards would skip the
    // item after each deleted one.
    for (int i = ModifKursList->Count() - 1; i >= 0; --i) {
        const auto* p =
            dynamic_cast<const TModificeretLagerprincipKurser*>(ModifKursList->GetItem(i));
        if (p && DateToDdmm(p->Dato) == ddmm) (void)ModifKursList->Delete(i);
    }
}

bool TZuvedoZoruz::HasModifKursPaaDato(double date) const {
    for (int i = 0; i < ModifKursList->Count(); ++i) {
        const auto* p =
            dynamic_cast<const TModificeretLagerprincipKurser*>(ModifKursList->GetItem(i));
        if (p && p->Dato == date) return true;
    }
    return false;
}

// Brings the list to one price for each year from kFirstModifYear to kLastModifYear, on the day
// and month of TilDato, and trims years outside that range from both ends.
void TZuvedoZoruz::OpretModifKurser() {
    bool added = false;
    for (int year = kFirstModifYear; year <= kLastModifYear; ++year) {
        const double d = DateInYear(std::to_string(year), TilDato);
        // A price already there keeps its value, so repeated calls neither double nor reset
        // anything.
        if (HasModifKursPaaDato(d)) continue;
        auto price = NewModifKurs();
        price->Dato = d;
        price->SetKurs(0);
        AddModifKurs(std::move(price));
        added = true;
    }
    // The trimming below looks only at the two ends, so new prices must be in date order first.
    if (added) ModifKursList->Sort(CompareModifKursDato);
    auto outside = [&](int index) {
        const auto* p =
            dynamic_cast<const TModificeretLagerprincipKurser*>(ModifKursList->GetItem(index));
        // An item that is no price counts as year 0 and is thus outside when it stands at an end.
        const int y = p ? YearOfDate(p->Dato) : 0;
        return y < kFirstModifYear || y > kLastModifYear;
    };
    while (ModifKursList->Count() > 0 && outside(0)) (void)ModifKursList->Delete(0);
    while (ModifKursList->Count() > 0 && outside(ModifKursList->Count() - 1))
        (void)ModifKursList->Delete(ModifKursList->Count() - 1);
}

void TZuvedoZoruz::OpdaterModifKurser() {
    const TKunde* kunde = GetKunde();
    // Only day and month are compared: the annual prices fit the paper only if its period ends on
    // the same day of the year as the customer's.
    if (kunde == nullptr || DateToDdmm(kunde->SlutDato) != DateToDdmm(TilDato)) return;
    // Creates the missing years first, so that the loop below has a price to fill for each.
    OpretModifKurser();
    for (int i = 0; i < ModifKursList->Count(); ++i) {
        auto* price = dynamic_cast<TModificeretLagerprincipKurser*>(ModifKursList->GetItem(i));
        if (price == nullptr) continue;
        const int year = YearOfDate(price->Dato);
        for (int j = 0; j < AarligOplList->Count(); ++j) {
            const auto* r = dynamic_cast<const TAarligOpl*>(AarligOplList->GetItem(j));
            // The first record of the year gives the price, whichever person it belongs to. A
            // price with no record of its year keeps its value.
            if (r && r->Aar == year) {
                price->SetKurs(r->GetKurs());
                break;
            }
        }
    }
}

// ---- The rest ----

std::string TZuvedoZoruz::GetNavn() const {
    return TrimBoth(Navn);
}

bool TZuvedoZoruz::HasIsin12() const {
    // Characters are counted, not bytes, and only the length is tested; whether they are lawful is
    // for ValidateCodeAndHolding.
    return CharCount(TrimBoth(FondsKode)) == 12;
}

std::uint8_t TZuvedoZoruz::GetExpanded(int person, int table) const {
    // Both at() calls throw std::out_of_range for an index outside the table. A negative one
    // becomes a very large size and is caught in the same way.
    return expanded_.at(static_cast<std::size_t>(person)).at(static_cast<std::size_t>(table));
}

void TZuvedoZoruz::SetExpanded(int person, int table, std::uint8_t value) {
    expanded_.at(static_cast<std::size_t>(person)).at(static_cast<std::size_t>(table)) = value;
}

void TZuvedoZoruz::ClearExpanded() {
    expanded_ = {};
}

bool TZuvedoZoruz::IsUndergruppeValgt() {
    const TKunde* kunde = GetKunde();
    // No customer, or no subgroup selected, means no filter: the paper is included.
    if (kunde == nullptr || !kunde->AnyUndergruppeValgt()) return true;
    // Once a subgroup is selected, a paper without one is left out, while an id the customer does
    // not know is let through below.
    if (UndergruppeId <= 0) return false;
    const int index = kunde->IndexOfUndergruppe(UndergruppeId);
    if (index < 0) return true;
    return kunde->GetUndergruppe(index)->Valgt != 0;
}

void TZuvedoZoruz::AdvanceDatoer() {
    // A FraDato of 0 means that no period is set; TilDato then stays as it is too.
    if (FraDato == 0) return;
    FraDato = AddOneYear(FraDato);
    TilDato = AddOneYear(TilDato);
}

bool TZuvedoZoruz::HasTomPrincip(std::uint8_t person) const {
    // Person 0 has the P1 fields; any other value reads those of P2. Both principle and income
    // year must be 0.
    if (person == 0) return BeregningsPrincipP1 == 0 && IndkomstAarP1 == 0;
    return BeregningsPrincipP2 == 0 && IndkomstAarP2 == 0;
}

// Sends either the captions or the values through proc. The ten captions and the ten values must
// stay in the same order, as a receiver can match them by position only.
void TZuvedoZoruz::ExportFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        for (const char* caption :
             {"Fonds-/ISINkode", "Navn", "Default valuta", "Undergruppe", "BeregningsPrincipP1",
              "BeregningsPrincipP2", "IndkomstAarP1", "IndkomstAarP2", "FraDato", "TilDato"})
            proc(userData, std::string(caption));
    } else {
        // Stays empty without a customer, without a subgroup or with an unknown id, but is still
        // sent, so the later values keep their places.
        std::string undergruppe;
        const TKunde* kunde = GetOwnerKunde(const_cast<TZuvedoZoruz*>(this));
        if (kunde != nullptr && UndergruppeId != 0) {
            const int index = kunde->IndexOfUndergruppe(UndergruppeId);
            if (index >= 0) undergruppe = kunde->GetUndergruppe(index)->Navn;
        }
        proc(userData, FondsKode);
        proc(userData, GetNavn());
        proc(userData, DefaultValuta ? DefaultValuta->ValutaKode : std::string());
        proc(userData, undergruppe);
        proc(userData, static_cast<std::int32_t>(BeregningsPrincipP1));
        proc(userData, static_cast<std::int32_t>(BeregningsPrincipP2));
        proc(userData, IndkomstAarP1);
        proc(userData, IndkomstAarP2);
        proc(userData, ExportDateOrEmpty(FraDato));
        proc(userData, ExportDateOrEmpty(TilDato));
    }
    // The class's own fields follow the common ones in both modes, which keeps captions and values
    // in step.
    ExportOwnFields(captions, proc, userData);
}

// A class of paper must supply this; otherwise ExportFields throws after the common fields have
// already been sent.
void TZuvedoZoruz::ExportOwnFields(bool, const TExportProc&, void*) const {
    throw EAbstractError("Abstract Error");
}

}  // namespace lyro
