// The object factory of the stream: the ids 100 to 131 of the object store.
#include "store/objstream/bookmarks.h"
#include "store/objstream/objlist.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> TStrmDskObj::CreateObj(std::int16_t id) {
    switch (static_cast<std::uint16_t>(id)) {
        case TObjStrmBase::kId: return LoadNew<TObjStrmBase>();
        case TObjNil::kId: return LoadNew<TObjNil>();
        case TObjInteger::kId: return LoadNew<TObjInteger>();
        case TObjList::kId: return LoadNew<TObjList>();
        case TObjWordList::kId: return LoadNew<TObjWordList>();
        case TObjShortString::kId: return LoadNew<TObjShortString>();
        case TObjLongList::kId: return LoadNew<TObjLongList>();
        case TObjLongSet::kId: return LoadNew<TObjLongSet>();
        case TStrmBookMark::kId: return LoadNew<TStrmBookMark>();
        case TObjStringList::kId: return LoadNew<TObjStringList>();
        case TObjString::kId: return LoadNew<TObjString>();
        case TObjStringListItem::kId: return LoadNew<TObjStringListItem>();
        case TObjFont::kId: return LoadNew<TObjFont>();
        case TStrmBookMarks::kId: return LoadNew<TStrmBookMarks>();
        case TObjDoubleList::kId: return LoadNew<TObjDoubleList>();
        case TStrmTail::kId: return LoadNew<TStrmTail>();
        case TObjBuffer::kId: return LoadNew<TObjBuffer>();
        case TStrmBookMarkHeader::kId: return LoadNew<TStrmBookMarkHeader>();
        default: return nullptr;
    }
}

}  // namespace lyro
