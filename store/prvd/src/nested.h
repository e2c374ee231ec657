#pragma once
// Reading a nested object whose class the layout fixes.
#include <memory>

#include "store/objstream/strmdsk.h"

namespace lyro {

// The next object, which must be of class T (ESDIdWrong otherwise); ESDLoadError when the
// stream yields none after an input-output error, so that a block never loads emptied.
template <class T>
std::unique_ptr<T> LoadNested(TStrmDskObj& strm) {
    return strm.ReadNextAs<T>();
}

}  // namespace lyro
