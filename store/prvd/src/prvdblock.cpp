#include "store/prvd/prvdblock.h"

#include "store/objstream/strmdsk.h"
#include "store/util/strutil.h"

namespace lyro {

void TPrvdDataBlockObj::Store(TStrmDskObj& strm) {
    TPrvdBaseObj::Store(strm);
    strm.WriteShortStr(descStr_);
    strm.WriteShortStr(bookMarkStr_);
    strm.WriteInt32(Version);
}

void TPrvdDataBlockObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    descStr_ = strm.ReadShortStr();
    bookMarkStr_ = strm.ReadShortStr();
    Version = strm.ReadInt32();
}

void TPrvdDataBlockObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = DestAs<TPrvdDataBlockObj>(dest);
    d.descStr_ = descStr_;
    d.bookMarkStr_ = bookMarkStr_;
    d.Version = Version;
}

void TPrvdDataBlockObj::DumpToText(std::ostream& f, int indent) const {
    TPrvdBaseObj::DumpToText(f, indent);
    const std::string pad = Spaces(indent + 3);
    f << pad << "DescStr     =" << descStr_ << '\n';
    f << pad << "BookMarkStr =" << bookMarkStr_ << '\n';
    f << pad << "Version     =" << Version << '\n';
}

bool TPrvdBlockHeaderValidatorObj::Validate(const std::string&, const TStrmBookMarkHeader&) {
    return true;
}

}  // namespace lyro
