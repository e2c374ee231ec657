#pragma once
// The classes of the object store, ids 100 to 131: the stream's factory is made from this
// list, and the generic stored-class test runs over it.
#include "store/objstream/bookmarks.h"
#include "store/objstream/classlist.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"

namespace lyro {

using TObjStreamClasses =
    TClassRange<100, 131, TObjStrmBase, TObjNil, TObjInteger, TObjList, TObjWordList,
                TObjShortString, TObjLongList, TObjLongSet, TStrmBookMark, TObjStringList,
                TObjString, TObjStringListItem, TObjFont, TStrmBookMarks, TObjDoubleList, TStrmTail,
                TObjBuffer, TStrmBookMarkHeader>;

}  // namespace lyro
