// The limit check's answer read back into the customer's limits: whatever the limits held
// before, they end exactly as the objects built afresh from the answer would be (every field,
// the dates, the owners, the dependants and the plain fields Init sets), and limits already of
// the answer's shape are kept and written in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/dllexceptions.h"
#include "domain/graenser.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// A share limit of the scripted answer: its ISIN, its mark and per date (ddmmyyyy) the price;
// the holding and the unit size follow from the price.
struct AnsweredLimit {
    const char* Isin;
    std::vector<std::pair<const char*, double>> Prices;
    std::int16_t Faktisk = 0;
};
using AnsweredPerson = std::vector<AnsweredLimit>;

FakeGraense ToFake(const AnsweredLimit& a) {
    FakeGraense g;
    std::snprintf(g.Rec.AktFond, sizeof g.Rec.AktFond, "%s", a.Isin);
    g.Rec.NGrDato = static_cast<std::int32_t>(a.Prices.size());
    g.Rec.AvanceIndgangsvrdiFaktisk = a.Faktisk;
    for (const auto& [date, price] : a.Prices) {
        TDekGranseVardiRec v{};
        std::memcpy(v.GraenseDato.Tekst, date, 8);
        v.GraenseKurs = price;
        v.GraenseNom = price / 2;
        v.GraenseStkStr = price + 1;
        g.Values.push_back(v);
    }
    return g;
}

double DateOf(const char* ddmmyyyy) {
    const std::string t(ddmmyyyy);
    return Day(std::stoi(t.substr(4, 4)), std::stoi(t.substr(2, 2)), std::stoi(t.substr(0, 2)));
}

// The limits built as the answer is read, one object after the other: per person an entry,
// per record a share limit with one value per date, and with the first record's values the
// person's dates.
void BuildFresh(TAktieGranserPerson& limits, const std::vector<AnsweredPerson>& answer) {
    for (const AnsweredPerson& person : answer) {
        auto all = limits.NewAktieGraenseAll();
        for (std::size_t r = 0; r < person.size(); ++r) {
            auto limit = all->NewAktieGranser();
            limit->Isin = person[r].Isin;
            limit->AvanceIndgangsvrdiFaktisk = static_cast<std::uint8_t>(person[r].Faktisk & 0xFF);
            for (const auto& [date, price] : person[r].Prices) {
                auto value = limit->NewGranseObj();
                value->GraenseKurs = price;
                value->GraenseNom = price / 2;
                value->GraenseStkStr = price + 1;
                if (r == 0) {
                    auto d = all->NewGranseDato();
                    d->GraenseDato = DateOf(date);
                    all->AddGranseDato(std::move(d));
                }
                limit->AddGranseObj(std::move(value));
            }
            all->AddAktieGranser(std::move(limit));
        }
        limits.AddAktieGraenseAll(std::move(all));
    }
}

// Every object of the limits with its place in the tree, its owner's and its dependants'
// places, the fields no dump shows (transient mark, list flags, owned entries), then the
// dump of every stored field.
std::string Describe(const TAktieGranserPerson& limits) {
    std::map<const TBusinessObj*, std::string> place{{limits.Owner(), "customer"},
                                                     {&limits, "limits"}};
    std::vector<const TBusinessObj*> order{&limits};
    auto name = [&](const TBusinessObj* obj, const std::string& at) {
        place[obj] = at;
        order.push_back(obj);
    };
    name(limits.AktieGraenseAll.get(), "limits.L");
    for (int p = 0; p < limits.AktieGraenseAllCount(); ++p) {
        const TAktieGranserAll* all = limits.GetAktieGraenseAll(p);
        const std::string at = "P" + std::to_string(p);
        name(all, at);
        name(all->AktieGranser.get(), at + ".S");
        name(all->GranseDatoer.get(), at + ".D");
        for (int d = 0; d < all->GranseDatoerCount(); ++d)
            name(all->GetGranseDatoer(d), at + ".D" + std::to_string(d));
        for (int q = 0; q < all->AktieGranserCount(); ++q) {
            const TGransePrAktieObj* limit = all->GetAktieGranser(q);
            const std::string s = at + ".S" + std::to_string(q);
            name(limit, s);
            name(limit->GranseObj.get(), s + ".V");
            for (int v = 0; v < limit->GranseObjCount(); ++v)
                name(limit->GetGranseObj(v), s + ".V" + std::to_string(v));
        }
    }
    auto placeOf = [&](const TBusinessObj* obj) {
        auto it = place.find(obj);
        return it == place.end() ? std::string("elsewhere") : it->second;
    };
    std::ostringstream out;
    for (const TBusinessObj* obj : order) {
        out << place[obj] << ' ' << obj->ClassName() << " owner=" << placeOf(obj->Owner());
        if (const auto* zaz = dynamic_cast<const TZazBasis*>(obj))
            out << " transient=" << int(zaz->TransientFlag);
        if (const auto* list = dynamic_cast<const TBusinessObjList*>(obj)) {
            out << " keep=" << int(list->KeepItemOwner) << " owned=";
            for (int i = 0; i < list->Count(); ++i) out << list->OwnsItem(i);
        }
        out << " dependants=";
        for (int i = 0; i < obj->Dependants().Count(); ++i)
            out << placeOf(obj->Dependants().GetItem(i)) << ',';
        out << '\n';
    }
    limits.DumpToText(out, 0);
    return out.str();
}

class LimitsReadBack : public CallDllTest {
  protected:
    LimitsReadBack() {
        ShareOf(*kunde, "DK0010244425").Navn("Aktie").Bev(0, Day(2005, 3, 1), 100).Kurs(150);
    }
    // The library answers so; the customer's limits are read back.
    void Answer(const std::vector<AnsweredPerson>& answer) {
        fake.Graenser.clear();
        for (const AnsweredPerson& person : answer) {
            fake.Graenser.emplace_back();
            for (const AnsweredLimit& limit : person) fake.Graenser.back().push_back(ToFake(limit));
        }
        kunde->Civilstand = answer.size() == 2 ? 2 : 1;
        (void)dll.BeregnGranseKontrol(*kunde);
    }
    // The limits of a customer that never had any, built from the answer.
    std::string Fresh(const std::vector<AnsweredPerson>& answer) {
        auto other = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
        BuildFresh(other->GetGraenser(), answer);
        return Describe(other->GetGraenser());
    }
    // The first value of the last share of person 1, to see whether the objects were kept.
    const TGranseObj* LastValue() const {
        const TAktieGranserAll* all = kunde->GetGraenser().GetAktieGraenseAll(0);
        if (all->AktieGranserCount() == 0) return nullptr;
        const TGransePrAktieObj* limit = all->GetAktieGranser(all->AktieGranserCount() - 1);
        return limit->GranseObjCount() > 0 ? limit->GetGranseObj(0) : nullptr;
    }
};

const char* const kA = "DK0010244425";
const char* const kB = "DK0060534915";
const char* const kC = "DK0010274414";

TEST_F(LimitsReadBack, EveryAnswerLeavesTheLimitsAsBuiltAfresh) {
    struct Round {
        const char* what;
        std::vector<AnsweredPerson> answer;
        bool kept;  // the objects of the round before are written in place, not made anew
    };
    const AnsweredPerson two = {{kA, {{"19051993", 150}, {"31122004", 160}}, 0x0201},
                                {kB, {{"19051993", 70}, {"31122004", 75}}}};
    const AnsweredPerson twoOther = {{kA, {{"01011995", 151}, {"31122005", 0}}},
                                     {kB, {{"19051993", -3}, {"31122004", 1e9}}, 1}};
    const std::vector<Round> rounds = {
        {"first answer", {two}, false},
        {"same shape, other values and dates", {twoOther}, true},
        {"the same again", {twoOther}, true},
        {"a record more", {{two[0], two[1], {kC, {{"19051993", 9}, {"31122004", 8}}}}}, false},
        {"a record fewer", {{two[0]}}, false},
        {"another ISIN", {{{kC, {{"19051993", 150}, {"31122004", 160}}}}}, false},
        {"another date count",
         {{{kC, {{"19051993", 1}, {"31122003", 2}, {"31122004", 3}}}}},
         false},
        // The dates are the first record's; a later record's own count gives its values.
        {"a later share with more dates",
         {{two[0], {kB, {{"19051993", 4}, {"31122004", 5}, {"01012000", 6}}}}},
         false},
        {"that shape again",
         {{twoOther[0], {kB, {{"19051993", 7}, {"31122004", 8}, {"01012000", 9}}}}},
         true},
        {"another person count", {two, twoOther}, false},
        {"two persons again", {twoOther, two}, true},
        {"an empty person", {two, {}}, false},
        {"one person without limits", {{}}, false},
        {"nothing again", {{}}, true},
    };
    for (const Round& round : rounds) {
        const TGranseObj* before =
            kunde->GetGraenser().AktieGraenseAllCount() > 0 ? LastValue() : nullptr;
        Answer(round.answer);
        EXPECT_EQ(Describe(kunde->GetGraenser()), Fresh(round.answer)) << round.what;
        if (round.kept && before != nullptr) {
            EXPECT_EQ(LastValue(), before) << round.what;
        }
    }
}

TEST_F(LimitsReadBack, PlainFieldsAndLinksOfKeptObjectsEndAsInAFreshBuild) {
    const std::vector<AnsweredPerson> answer = {
        {{kA, {{"19051993", 150}, {"31122004", 160}}}, {kB, {{"19051993", 70}, {"31122004", 75}}}}};
    struct Case {
        const char* what;
        std::function<void(TAktieGranserAll&)> touch;
    };
    std::unique_ptr<TBusinessObj> held;  // a value the limits only refer to
    const std::vector<Case> cases = {
        {"entry name and modes",
         [](TAktieGranserAll& all) {
             all.Name = "x";
             all.AssignMode = 1;
             all.CompareMode = 2;
             all.TransientFlag = 1;
         }},
        {"share limit name and mark",
         [](TAktieGranserAll& all) {
             all.GetAktieGranser(1)->Name = "y";
             all.GetAktieGranser(1)->TransientFlag = 3;
         }},
        {"value and date names",
         [](TAktieGranserAll& all) {
             all.GetAktieGranser(0)->GetGranseObj(1)->Name = "";
             all.GetGranseDatoer(0)->Name = "z";
             all.GetGranseDatoer(1)->CompareMode = 1;
         }},
        {"list flags",
         [](TAktieGranserAll& all) {
             all.AktieGranser->PrefixMessages = 0;
             all.GranseDatoer->KeepItemOwner = 0;
             all.GetAktieGranser(0)->GranseObj->Name = "w";
             all.GetAktieGranser(0)->GranseObj->OwnsItems = 0;
         }},
        // Built dates first, as a test or a copy may: the dependants are in another order.
        {"dependants in another order",
         [](TAktieGranserAll& all) {
             all.GetGranseDatoer(0)->SetOwner(nullptr);
             all.GetGranseDatoer(0)->SetOwner(&all);
         }},
        {"an owner elsewhere",
         [](TAktieGranserAll& all) { all.GetAktieGranser(1)->GetGranseObj(0)->SetOwner(&all); }},
        {"a value kept by reference",
         [&held](TAktieGranserAll& all) {
             TBusinessObjList& values = *all.GetAktieGranser(0)->GranseObj;
             held = values.Delete(1);
             values.AddRef(held.get());
         }},
    };
    const std::string fresh = Fresh(answer);
    for (const Case& c : cases) {
        Answer(answer);
        c.touch(*kunde->GetGraenser().GetAktieGraenseAll(0));
        Answer(answer);
        EXPECT_EQ(Describe(kunde->GetGraenser()), fresh) << c.what;
    }
}

TEST_F(LimitsReadBack, AFailedReadBackLeavesThePersonsReadWhole) {
    const AnsweredPerson one = {{kA, {{"19051993", 150}, {"31122004", 160}}}};
    const AnsweredPerson other = {{kB, {{"19051993", 70}, {"31122004", 75}}}};
    struct Case {
        const char* what;
        const char* fails;
        int occurrence;
        std::vector<AnsweredPerson> kept;
    };
    for (const Case& c : {Case{"the second person's record", "_Modtag_TGraenseRec", 2, {one}},
                          Case{"the first person's value", "_Modtag_TGranseVardiRec", 2, {}},
                          Case{"the second person's count", "_Modtag_TGraensePerson", 2, {one}}}) {
        Answer({one, other});  // the limits of the shape of the answer before the failure
        fake.FailAt(c.fails, c.occurrence + static_cast<int>(fake.CountOf(c.fails)));
        EXPECT_THROW(Answer({one, other}), Exception) << c.what;
        EXPECT_EQ(Describe(kunde->GetGraenser()), Fresh(c.kept)) << c.what;
    }
}

TEST_F(LimitsReadBack, AnInvalidDateFailsAfterTheCallsBeforeIt) {
    Answer({{{kA, {{"19051993", 150}}}}});
    fake.Calls.clear();
    EXPECT_ANY_THROW(Answer({{{kA, {{"31021993", 150}}}}}));
    // The answer's one value was read; nothing after it.
    EXPECT_EQ(fake.CountOf("_Modtag_TGranseVardiRec"), 1);
    EXPECT_EQ(Describe(kunde->GetGraenser()), Fresh({}));
}

TEST_F(LimitsReadBack, TheNextCheckSendsEachShareWithThePersonsDates) {
    const AnsweredPerson one = {{kA, {{"19051993", 150}, {"31122004", 160}}},
                                {kB, {{"01012000", 70}, {"31122005", 75}}}};
    const AnsweredPerson two = {{kC, {{"02011995", 9}, {"30122005", 8}}},
                                {kA, {{"19051993", 1}, {"31122004", 2}}}};
    Answer({one, two});
    fake.Sent.clear();
    (void)dll.BeregnGranseKontrol(*kunde);
    const std::vector<SentRecord> sent = fake.SentOf("_OverFoer_TGranseVardiRec");
    ASSERT_EQ(sent.size(), 8u);
    std::size_t i = 0;
    for (const AnsweredPerson* person : {&one, &two}) {
        for (const AnsweredLimit& limit : *person) {
            for (std::size_t v = 0; v < limit.Prices.size(); ++v, ++i) {
                const auto rec = sent[i].As<TDekGranseVardiRec>();
                // The dates are the person's, the first share's.
                EXPECT_EQ(std::string(rec.GraenseDato.Tekst), (*person)[0].Prices[v].first) << i;
                EXPECT_EQ(Val(rec.GraenseKurs), limit.Prices[v].second) << i;
                EXPECT_EQ(Val(rec.GraenseNom), limit.Prices[v].second / 2) << i;
                EXPECT_EQ(Val(rec.GraenseStkStr), limit.Prices[v].second + 1) << i;
            }
        }
    }
}

}  // namespace
}  // namespace lyro::testing
