// The generic test over every stored class of the domain (store/testing/storedcheck.h): each
// class's layout case, then every field set, stored, loaded, compared and cloned, then each
// field changed alone. On the same objects the domain's own operations: a copy made with
// NewInstance and a deep Assign is SameAs the original, and each field that SameAs compares
// exactly makes it differ when changed alone.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>

#include "domain/businessobj.h"
#include "domain/domainclasses.h"
#include "domain/testing/customer_layouts.h"
#include "domain/testing/domain_stream.h"
#include "domain/tests/test_objects.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::DomainTestStream;

// A new object with every field of its own and of its sub-objects changed, but its two mode
// bytes (which Assign does not copy and SameAs does not compare by design).
template <class T>
std::unique_ptr<T> Filled() {
    auto obj = TBusinessObj::Create<T>(nullptr);
    for (int i = 2; i < fields::FieldCount<T>(); ++i) fields::VaryField(*obj, i);
    return obj;
}

template <class T>
void CheckBusinessOperations() {
    SCOPED_TRACE(T().ClassName());
    std::unique_ptr<T> obj = Filled<T>();
    std::unique_ptr<TBusinessObj> copy = obj->NewInstance(nullptr);
    copy->Assign(*obj, true, 0, 0);
    EXPECT_TRUE(copy->SameAs(*obj, true, 0, 0));
    EXPECT_TRUE(obj->SameAs(*copy, true, 0, 0));
    for (int i = 2; i < fields::FieldCount<T>(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i));
        std::unique_ptr<T> changed = Filled<T>();
        unsigned marks = 0;
        ASSERT_TRUE(fields::VaryField(*changed, i, &marks));
        if (!(marks & (dmark::kNoSame | dmark::kSubObject)) && dmark::SameDecimals(marks) < 0) {
            EXPECT_FALSE(changed->SameAs(*obj, true, 0, 0));
        }
    }
}

// Every number and text the class stores has one initial value: what a blank object holds (the
// factory's object before its Load) is what Init part 0 sets. The TBusinessObj part is left
// out (Init gives it the class name and the owner).
template <class T>
struct InitialValueCheck {
    const T& blank;
    const T& init;
    int index = 0;
    template <class F>
    void operator()(const F& f) {
        using V = typename F::Value;
        if (index++ < fields::FieldCount<TBusinessObj>()) return;
        // A share movement is a purchase until told otherwise; the movements' common field
        // holds 0 for a bond movement, whose older layouts lack it.
        if (std::string(blank.ClassName()) == "TBevagelseAktie" &&
            std::string(f.Name) == "PostType")
            return;
        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
            EXPECT_EQ(f.Get(blank), f.Get(init)) << f.Name;
        }
    }
};

template <class T>
void CheckInitialValues() {
    SCOPED_TRACE(T().ClassName());
    auto blank = std::make_unique<T>();
    auto init = std::make_unique<T>();
    init->Init(nullptr, kInitPart0);
    InitialValueCheck<T> check{*blank, *init};
    fields::VisitAllFields<T>(check);
}

// Init gives every field with a default in its list that default, in the part the list names:
// the fields are first set away from it (a blank object, each number and text changed), then
// Init runs. (InitialValuesAreStatedOnce holds a blank object to the part-0 defaults.)
template <class T>
struct DefaultCheck {
    T& obj;
    bool vary;
    int defaulted = 0;
    template <class F>
    void operator()(const F& f) {
        if constexpr (!std::is_same_v<typename F::DefaultValue, std::monostate>) {
            if (f.DefaultGroups == 0) return;
            auto& v = f.Get(obj);
            if (vary) {
                if constexpr (std::is_same_v<typename F::Value, std::string>)
                    v += "x";
                else
                    v = static_cast<typename F::Value>(v + 3);
                return;
            }
            ++defaulted;
            EXPECT_EQ(v, f.Def) << f.Name;
        }
    }
};

template <class T>
int CheckDefaults() {
    SCOPED_TRACE(T().ClassName());
    auto obj = std::make_unique<T>();
    DefaultCheck<T> away{*obj, true};
    fields::VisitAllFields<T>(away);
    obj->Init(nullptr, kInitBoth);
    DefaultCheck<T> check{*obj, false};
    fields::VisitAllFields<T>(check);
    return check.defaulted;
}

// After a deep Assign (which ends with FixOwners) every sub-object of the field list, and every
// item of a list among them, has the object as its owner.
template <class T>
struct OwnerCheck {
    T& obj;
    template <class F>
    void operator()(const F& f) {
        if constexpr (requires { f.Get(obj)->SetOwner(&obj); }) {
            if (!(f.Marks & dmark::kSubObject) || !f.Get(obj)) return;
            auto& sub = *f.Get(obj);
            EXPECT_EQ(sub.Owner(), &obj) << f.Name;
            if constexpr (std::is_base_of_v<TBusinessObjList, std::remove_cvref_t<decltype(sub)>>) {
                for (int i = 0; i < sub.Count(); ++i)
                    EXPECT_EQ(sub.GetItem(i)->Owner(), &obj) << f.Name << " item " << i;
            }
        }
    }
};

template <class T>
void CheckOwners() {
    SCOPED_TRACE(T().ClassName());
    std::unique_ptr<T> obj = Filled<T>();
    auto copy = TBusinessObj::Create<T>(nullptr);
    copy->Assign(*obj, true, 0, 0);
    OwnerCheck<T> check{*copy};
    fields::VisitAllFields<T>(check);
}

// The layouts, from the tables: the TBusinessObj part, then the class's own fields.
LayoutCases DomainLayouts() {
    LayoutCases c;
    c[TBusinessObjList::kId] = {[] {
                                    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
                                    list->Add(TBusinessObj::Create<TBusinessObjList>(nullptr));
                                    list->OwnsItems = 1;
                                    return list;
                                },
                                le16(9001) + Bytes(2, '\0') + objString("TBusinessObjList") +
                                    le16(105) + le16(1) + le16(9001) + Bytes(2, '\0') +
                                    objString("TBusinessObjList") + le16(105) + le16(0) +
                                    Bytes{'\0', '\1'} + Bytes{'\1', '\1'}};
    return c;
}

TEST(GenericDomainClasses, EveryClassOfEveryRange) {
    CheckClassList<TBusinessBaseClasses, DomainTestStream>(DomainLayouts());
    TBusinessBaseClasses::ForEach([]<class T>() { CheckBusinessOperations<T>(); });
}

TEST(GenericDomainClasses, EveryCustomerClass) {
    CheckClassList<TCustomerClasses, DomainTestStream>(testing::CustomerLayouts());
    TCustomerClasses::ForEach([]<class T>() { CheckBusinessOperations<T>(); });
}

TEST(GenericDomainClasses, InitialValuesAreStatedOnce) {
    TCustomerClasses::ForEach([]<class T>() { CheckInitialValues<T>(); });
}

TEST(GenericDomainClasses, InitGivesTheFieldListsDefaults) {
    int defaulted = 0;
    TCustomerClasses::ForEach([&]<class T>() { defaulted += CheckDefaults<T>(); });
    EXPECT_GT(defaulted, 100);
}

// The defaults that are not 0 or empty, one row each, as the customer's data needs them.
TEST(GenericDomainClasses, TheDefaultsThatAreNotZero) {
    auto aktie = TBusinessObj::Create<TAktie>(nullptr);
    auto obligation = TBusinessObj::Create<TObligation>(nullptr);
    auto bevAktie = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    auto bevObl = TBusinessObj::Create<TBevagelseObligation>(nullptr);
    auto aarObl = TBusinessObj::Create<TAarligOplObligation>(nullptr);
    auto valuta = TBusinessObj::Create<TValuta>(nullptr);
    auto gruppe = TBusinessObj::Create<TUndergruppeObj>(nullptr);
    auto husk = TBusinessObj::Create<THuskTabObj>(nullptr);
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    const struct {
        const char* what;
        double value;
        double expected;
    } rows[] = {
        {"TAktie.Noteret", double(aktie->Noteret), double(nsEjNoteret)},
        {"TAktie.Hovedaktionaer", double(aktie->Hovedaktionaer), double(asEjHovedAktionar)},
        {"TAktie.DanskDepot", double(aktie->DanskDepot), 1},
        {"TObligation.Tilskriv", double(obligation->Tilskriv), double(tsAarlig)},
        {"TObligation.MindstRente", double(obligation->MindstRente), 1},
        {"TObligation.DanskDepot", double(obligation->DanskDepot), 1},
        {"TObligation.VPRegistreret", double(obligation->VPRegistreret), 1},
        {"TObligation.Genberegnes", double(obligation->Genberegnes), 1},
        {"TBevagelseAktie.Aktietype", double(bevAktie->Aktietype), double(aktAktie)},
        {"TBevagelseAktie.PostType", double(bevAktie->PostType), double(ptKob)},
        {"TBevagelseAktie.Stykstoerrelse", bevAktie->Stykstoerrelse, 100},
        {"TBevagelseObligation.Indeks", bevObl->Indeks, 100},
        {"TAarligOplObligation.Indeks", aarObl->Indeks, 100},
        {"TValuta.ValutaKurs", valuta->ValutaKurs, 100},
        {"TUndergruppeObj.GruppeId", double(gruppe->GruppeId), -1},
        {"TUndergruppeObj.Valgt", double(gruppe->Valgt), 1},
        {"THuskTabObj.TopRow", double(husk->TopRow), 1},
        {"THuskTabObj.CurCol", double(husk->CurCol), 0},
        {"TKunde.GiftHeleAaret", double(kunde->GiftHeleAaret), 1},
        {"TKunde.AfskrivningsprocentP2", kunde->AfskrivningsprocentP2, 30},
        {"TKunde.StartDato", kunde->StartDato, 39814},  // 01-01-2009
        {"TKunde.SlutDato", kunde->SlutDato, 40178},    // 31-12-2009
        {"TKunde.VrdiansSlutkurs", double(kunde->VrdiansSlutkurs), 1},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.what;
    EXPECT_EQ(valuta->ValutaKode, "DKK");
    EXPECT_EQ(bevAktie->Bilagnr, "0");
    EXPECT_EQ(kunde->SeNr, "00000000");
}

TEST(GenericDomainClasses, FixOwnersReachesEverySubObject) {
    TCustomerClasses::ForEach([]<class T>() { CheckOwners<T>(); });
}

TEST(GenericDomainClasses, TheBaseAndTheTestClasses) {
    LayoutCases base;
    base[TBusinessObj::kId] = {[] { return TBusinessObj::Create<TBusinessObj>(nullptr); },
                               le16(9000) + Bytes(2, '\0') + objString("TBusinessObj")};
    CheckLayoutOf<TBusinessObj, test_objects::TestStream>(base);
    CheckFieldsOf<TBusinessObj, test_objects::TestStream>();
    CheckFieldsOf<test_objects::TTestItem, test_objects::TestStream>();
    CheckBusinessOperations<TBusinessObj>();
    CheckBusinessOperations<test_objects::TTestItem>();
}

}  // namespace
}  // namespace lyro
