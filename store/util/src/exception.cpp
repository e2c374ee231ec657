// The exception base: capturing where an exception was raised; the index error.
#include "store/util/exception.h"

#include "store/util/src/capturefrom.h"

namespace lyro {

[[gnu::noinline]] Exception::Exception(std::string message) : message_(std::move(message)) {
    // From the place this constructor returns to: the raising function (the constructors of
    // the derived classes are inlined into it, or record again from where they return to).
    CaptureFaultFrom(capture_, __builtin_return_address(0), 1);
}

[[gnu::noinline]] void Exception::RaisedFrom(const void* raisedAt) noexcept {
    capture_ = FaultCapture{};
    CaptureFaultFrom(capture_, raisedAt, 2);
}

std::string Exception::FaultText() const {
    if (!capture_.seen) return {};
    // A message carrying text after a NUL is shown only up to it, so is its fault text.
    return ComposeFaultText(std::string_view(message_).substr(0, message_.find('\0')),
                            capture_.when, capture_.addresses, capture_.count);
}

void RaiseIndexError(const char* className, const char* getter, long long index) {
    throw Exception(std::string(className) + "." + getter +
                    ": Index error: " + std::to_string(index));
}

}  // namespace lyro
