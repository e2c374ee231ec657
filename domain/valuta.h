#pragma once
// TValuta (16700): a currency with its rate in DKK per 100 units.
#include <string>

#include "domain/businessobj.h"

namespace lyro {

class TValuta : public TBusinessFielded<TValuta, TBusinessObj> {
  public:
    LYRO_BUSINESS_CLASS(TValuta, 16700)
    // The field ids its Validate reports; a form focuses the control bound to the id.
    struct ErrorField {
        static constexpr std::int32_t ValutaKode = kId + 1;
        static constexpr std::int32_t ValutaKurs = kId + 2;
    };
    template <class V>
    static void Fields(V& v) {
        v(fields::TaggedLongStr(&TValuta::ValutaKode, "ValutaKode").Default("DKK"));
        v(fields::Double(&TValuta::ValutaKurs, "ValutaKurs").Default(100.0));
    }
    // Part 0: the fields' defaults.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Stage 0: "Valutakode skal angives." (16701), "Valutakurs skal angives." (16702).
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;

    std::string ValutaKode = "DKK";
    double ValutaKurs = 100.0;
};

LYRO_BUSINESS_FIELDED_EXTERN(TValuta);

}  // namespace lyro
