#pragma once
// TPerson (12700): a person of the customer, or the company: name and CPR number.
#include <string>

#include "domain/zazbasis.h"

namespace lyro {

// The CPR number of an unknown person.
inline constexpr const char* kUnknownCprNr = "0101000000";

class TPerson : public TBusinessFielded<TPerson, TBusinessObj> {
  public:
    LYRO_BUSINESS_CLASS(TPerson, 12700)
    // The fields of the two persons on the customer form: the names, which no check reports,
    // and the CPR numbers, which the customer's Validate reports.
    struct ErrorField {
        static constexpr std::int32_t NavnPerson1 = kId + 1;
        static constexpr std::int32_t CprNrPerson1 = kId + 2;
        static constexpr std::int32_t NavnPerson2 = kId + 3;
        static constexpr std::int32_t CprNrPerson2 = kId + 4;
    };
    template <class V>
    static void Fields(V& v) {
        v(fields::TaggedLongStr(&TPerson::Navn, "Navn").Default(""));
        // SameAs compares it by hand: an unknown number equals any number.
        v(fields::TaggedLongStr(&TPerson::CprNr, "CprNr").Default("").Mark(dmark::kNoSame));
    }
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // The name, and the CPR numbers unless this person's is the unknown number.
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override;

    std::string Navn;
    // Ten digits DDMMYYSSSS without a dash; kUnknownCprNr when missing.
    std::string CprNr;
};

LYRO_BUSINESS_FIELDED_EXTERN(TPerson);

}  // namespace lyro
