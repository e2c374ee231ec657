// The per-thread "C" numeric locale around printf-formatting libraries.
#include "store/util/clocale.h"

namespace lyro {

CNumericScope::CNumericScope() {
    // The thread's current locale with only the numeric rules replaced.
    locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    if (base == static_cast<locale_t>(0)) return;
    own_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (own_ == static_cast<locale_t>(0)) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(own_);
}

CNumericScope::~CNumericScope() {
    if (own_ == static_cast<locale_t>(0)) return;
    uselocale(previous_);
    freelocale(own_);
}

}  // namespace lyro
