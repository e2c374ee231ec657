// The text of a text code, held in place when short.
#include "print/engine/elements/codetext.h"

#include <limits>
#include <stdexcept>

namespace lyro {

void TCodeText::Assign(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A print text is too long");
    char* const old = Heap();
    if (text.size() > kInPlace) {
        char* const fresh = new char[text.size()];
        std::memcpy(fresh, text.data(), text.size());  // before old goes: text may be in it
        std::memcpy(place_, &fresh, sizeof fresh);
    } else {
        std::memmove(place_, text.data(), text.size());  // text may be this text's own bytes
    }
    size_ = static_cast<std::uint32_t>(text.size());
    delete[] old;
}

}  // namespace lyro
