#pragma once
// The message of the exception a call raises, for tables of expected texts.
#include <functional>
#include <string>

#include "store/util/exception.h"

namespace lyro::testing {

// The Exception's message, or "(no exception)" when the call returns.
inline std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no exception)";
}

}  // namespace lyro::testing
