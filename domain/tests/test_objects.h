#pragma once
// Small business classes for the tests of the business-object base.
#include <memory>

#include "domain/businessobj.h"
#include "domain/businessobjlist.h"
#include "domain/testing/domain_stream.h"

namespace lyro::test_objects {

// The customer's business-object part alone: id 12600, name "TKunde".
class TKunde : public TBusinessFielded<TKunde, TBusinessObj> {
  public:
    LYRO_BUSINESS_CLASS(TKunde, 12600)
    template <class V>
    static void Fields(V&) {}
};

// An item whose Value decides its checks: negative fails Validate (12651), 0 gives a warning,
// and Calculate leaves Value in the sum. Kurs is compared by SameAs to 2 decimals, Flag is not
// compared by SameAs, Secret is left out of Assign and SameAs.
class TTestItem : public TBusinessFielded<TTestItem, TBusinessObj> {
  public:
    LYRO_BUSINESS_CLASS(TTestItem, 12650)
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TTestItem::Value, "Value"));
        v(fields::Double(&TTestItem::Kurs, "Kurs").Mark(dmark::SameRounded(2)));
        v(fields::Byte(&TTestItem::Flag, "Flag").Mark(dmark::kNoSame));
        v(fields::Int32(&TTestItem::Secret, "Secret").Mark(dmark::kNoAssign | dmark::kNoSame));
    }
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override {
        TBusinessObj::Validate(context, stage, deep, reserved, message, errorFieldId);
        LastContext = context;
        if (Value < 0) {
            message = "Værdien må ikke være negativ.";
            errorFieldId = kId + 1;
        }
        return message.empty();
    }
    bool CollectWarnings(TBusinessObj*, std::uint8_t, bool, std::int32_t,
                         std::vector<std::string>& warnings) override {
        if (Value == 0) warnings.push_back("Værdien er 0.");
        return warnings.empty();
    }
    void Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double& value) override {
        value = Value;
    }

    std::int32_t Value = 0;
    double Kurs = 0;
    std::uint8_t Flag = 0;
    std::int32_t Secret = 0;
    TBusinessObj* LastContext = nullptr;
};

// The domain's stream that also knows the classes above and TBusinessObj itself.
class TestStream : public testing::DomainTestStream {
  public:
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = DomainTestStream::CreateObj(id)) return obj;
        switch (id) {
            case TKunde::kId:
                return LoadNew<TKunde>();
            case TTestItem::kId:
                return LoadNew<TTestItem>();
            case TBusinessObj::kId:
                return LoadNew<TBusinessObj>();
            default:
                return nullptr;
        }
    }
};

inline std::unique_ptr<TTestItem> Item(std::int32_t value, const char* name = nullptr) {
    auto item = TBusinessObj::Create<TTestItem>(nullptr);
    item->Value = value;
    if (name != nullptr) item->Name = name;
    return item;
}

}  // namespace lyro::test_objects
