#pragma once
// Reading a nested object whose class the layout fixes.
#include <memory>

#include "store/objstream/strmdsk.h"

namespace lyro {

// The next object, which must be of class T (ESDIdWrong otherwise); a fresh T when the stream
// yields none after an input-output error.
template <class T>
std::unique_ptr<T> LoadNested(TStrmDskObj& strm) {
    std::unique_ptr<TObjStrmBase> obj = strm.ReadNextID(T::kId);
    if (auto* t = dynamic_cast<T*>(obj.get())) {
        obj.release();
        return std::unique_ptr<T>(t);
    }
    return std::make_unique<T>();
}

}  // namespace lyro
