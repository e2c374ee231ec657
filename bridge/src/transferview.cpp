// The transfer-field and share-limit views as text trees.
#include "bridge/transferview.h"

#include <type_traits>

#include "bridge/calcerror.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/runcontext.h"
#include "store/util/amount.h"
#include "store/util/stringwarnings.h"
#include "store/util/strutil.h"

namespace lyro {

// The reference points into the Children vector, so the next Add on the same parent may move the
// node and leave it dangling. Fill a node before adding its next sibling.
TTextNode& TTextNode::Add(std::string text) {
    Children.push_back(TTextNode{std::move(text), {}});
    return Children.back();
}

std::string ViewAmount(double value) {
    return FormatAmount(0, 2, false, value);
}

namespace {

// The tax-form fields in the order shown: code, slots of person 1 and 2, name.
struct SkLine {
    // The slots p1 and p2 are indexes into the block's Beloeb.
    const char* code;
    int p1, p2;
    const char* name;
};
// The slots do not follow the codes, so each row names both. Person 1 has slots 0 to 10 and person
// 2 the slot eleven higher, as 6 and 17 for code 214; the last row breaks the pattern with 22 and
// 23.
constexpr SkLine kSkLines[] = {
    {"214", 6, 17, "KapIndkUdenIndeholdtSkat"},
    {"233", 7, 18, "KapIndkUdbytteObl"},
    {"247", 8, 19, "KapIndkUdlodningMedIndeholdtSkat"},
    {"310", 0, 11, "UdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat"},
    {"312", 2, 13, "AndenAktieIndkUNoteredeAktierUdenIndeholdtSkat"},
    {"316", 1, 12, "UdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat"},
    {"501", 3, 14, "UdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat"},
    {"502", 5, 16, "AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"},
    {"505", 4, 15, "UdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat"},
    {"532", 9, 20, "???til skat???"},
    {"828", 10, 21, "ABL45Gevinster"},
    {"239", 22, 23, "KapIndkBlandedeOgOblInvesterende"},
};

void AddSkFields(TTextNode& root, const TASData2SkObj& block) {
    // The heading is spaced by hand to the column widths below: 6 characters for the code, then 13
    // for each person. A changed width must be changed in both places.
    root.Add("DLL:  Person1:     Person2:     Beskrivelse:");
    for (const SkLine& l : kSkLines)
        root.Add(PadRight(std::string(l.code) + ":", 6) +
                 PadRight(ViewAmount(block.Beloeb[static_cast<std::size_t>(l.p1)]), 13) +
                 PadRight(ViewAmount(block.Beloeb[static_cast<std::size_t>(l.p2)]), 13) + l.name);
}

// One line per stored field of an NQ record, in stored order: texts as they are, doubles and
// the 5% owner mark as amounts, the other small numbers as integers.
template <class Record>
struct NqFieldLines {
    // Both members are references, so the visitor is good only while the record and its tree node
    // stay in place.
    const Record& record;
    TTextNode& node;

    template <class F>
    void operator()(const F& f) const {
        using Codec = typename F::Codec;
        const std::string name = f.Name;
        const auto& value = f.Get(record);
        // Doubles are tested first because they are arithmetic too: in the next branch they would
        // lose their decimals in the cast to int.
        if constexpr (std::is_same_v<Codec, fields::CDouble>) {
            node.Add(name + ": " + ViewAmount(value));
        } else if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>) {
            // These two fields are picked out by name at run time, so a field renamed in the
            // record falls through to the plain integer line.
            if (name == "EjerOver5Pct")
                node.Add(name + ": " + ViewAmount(value));
            else if (name == "IndberettetTilSKAT")
                node.Add("Indberettet til SKAT: " + std::to_string(static_cast<int>(value)));
            else
                node.Add(name + ": " + std::to_string(static_cast<int>(value)));
        } else if constexpr (std::is_convertible_v<decltype(value), const std::string&>) {
            // A field that is neither a number nor convertible to a string gets no line at all.
            node.Add(name + ": " + static_cast<const std::string&>(value));
        }
    }
};

LYRO_STRING_FALSE_WARNINGS_OFF
template <class Record, class Get>
void AddNqRoot(std::vector<TTextNode>& roots, const char* rootText, const char* itemText, int count,
               Get&& get) {
    // The root is added before the loop, so an empty list still shows its heading.
    roots.push_back(TTextNode{rootText, {}});
    for (int i = 0; i < count; ++i) {
        const Record& record = get(i);
        // The item stays valid while its field lines are added, since they go into its own
        // children; the next item is not added until the following round. Items are numbered from
        // 1.
        TTextNode& item = roots.back().Add(std::string(itemText) + " " + std::to_string(i + 1) +
                                           ": " + record.GetTekst());
        NqFieldLines<Record> lines{record, item};
        Record::Fields(lines);
    }
}
LYRO_STRING_FALSE_WARNINGS_ON

}  // namespace

// The order matters: the limit control runs first, then the customer is saved, and then the blocks
// are read back from the customer's file. The tree thus shows what the file holds, not the objects
// in memory. Without dll or saveCustomer that step is skipped.
TTransferFieldsTree ShowTransferFieldsTree(TCallDll* dll, TKunde& kunde,
                                           const std::function<void()>& saveCustomer) {
    TTransferFieldsTree tree;
    // The result is dropped on purpose, and the call stands outside the try: an exception from it
    // reaches the caller instead of becoming tree.Error.
    if (dll) (void)RunGranseKontrol(*dll, kunde);
    try {
        if (saveCustomer) saveCustomer();
        const std::string fileName = Ctx().CustomerFileName();
        {
            // The validator is declared before the block that is read with it, so it outlives that
            // block. If no block comes back, its root is left out.
            TASData2SkValidatorObj validator;
            if (auto sk = ReadData2SkBlock(fileName, &validator)) {
                tree.Roots.push_back(
                    TTextNode{"Felter til LY:Zira (dll: _BeregnOverfoerNQSkat)", {}});
                AddSkFields(tree.Roots.back(), *sk);
            }
        }
        TAPData2NqValidatorObj validator;
        if (auto nq = ReadData2NqBlock(fileName, &validator)) {
            AddNqRoot<TAPAktieObj>(tree.Roots, "Aktier", "Aktie", nq->AktieCount(),
                                   [&](int i) -> const TAPAktieObj& { return nq->GetAktieObj(i); });
            AddNqRoot<TAPObligationObj>(
                tree.Roots, "Obligationer", "Obligation", nq->ObligationCount(),
                [&](int i) -> const TAPObligationObj& { return nq->GetObligationObj(i); });
            AddNqRoot<TAPInvBevisObj>(
                tree.Roots, "Investeringsbeviser", "Investeringsbevis", nq->InvBevisCount(),
                [&](int i) -> const TAPInvBevisObj& { return nq->GetInvBevisObj(i); });
        }
    } catch (...) {
        // Roots finished before the failure stay in the tree, so the caller may get both an error
        // text and part of the content.
        tree.Error = kTransferFieldsError;
    }
    return tree;
}

TTextNode ShowAktieGraenserTree(const TKunde& kunde) {
    TTextNode root{"Indholdet af Kunde.AktieGranserPerson", {}};
    const TAktieGranserPerson& persons = kunde.GetGraenser();
    const int count = persons.AktieGraenseAllCount();
    root.Add("Antal personer: " + std::to_string(count));
    // Person 1 is fetched by index 0 below, which needs at least one person.
    if (count == 0) return root;
    const TAktieGranserAll& p1 = *persons.GetAktieGraenseAll(0);
    if (count == 1) {
        root.Add("Antal datoer p1: " + std::to_string(p1.GranseDatoerCount()));
        root.Add("Antal aktier p1: " + std::to_string(p1.AktieGranserCount()));
        // The first share may be looked up only when there is one.
        if (p1.AktieGranserCount() > 0)
            root.Add("Antal grænser på 1. aktie: " +
                     std::to_string(p1.GetAktieGranser(0)->GranseObjCount()));
    } else if (count == 2) {
        const TAktieGranserAll& p2 = *persons.GetAktieGraenseAll(1);
        root.Add("Antal datoer (p1/p2): " + std::to_string(p1.GranseDatoerCount()) + "/" +
                 std::to_string(p2.GranseDatoerCount()));
        root.Add("Antal aktier(p1/p2): " + std::to_string(p1.AktieGranserCount()) + "/" +
                 std::to_string(p2.AktieGranserCount()));
    }
    // The detail lines are for person 1's shares. Shares are numbered from 1, but the limit index
    // starts at 0.
    for (int i = 0; i < p1.AktieGranserCount(); ++i) {
        const TGransePrAktieObj& share = *p1.GetAktieGranser(i);
        TTextNode& node = root.Add("Aktie " + std::to_string(i + 1) + ": ");
        for (int j = 0; j < share.GranseObjCount(); ++j)
            node.Add("Kurs index " + std::to_string(j) + ": " +
                     ViewAmount(share.GetGranseObj(j)->GraenseKurs));
    }
    return root;
}

}  // namespace lyro
