#include "store/util/exception.h"

namespace lyro {

void RaiseIndexError(const char* className, const char* getter, long long index) {
    throw Exception(std::string(className) + "." + getter +
                    ": Index error: " + std::to_string(index));
}

}  // namespace lyro
