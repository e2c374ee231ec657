#include "store/prvd/privdata.h"

#include <fstream>

#include "store/objstream/bookmarks.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// The load and save logs a store writes when it is given their file names.
class StoreLogs {
  public:
    StoreLogs(TPrvdStrmObj& s, const std::string& loadFile, const std::string& saveFile) {
        if (!loadFile.empty()) {
            load_.open(loadFile, std::ios::out | std::ios::trunc);
            if (load_) s.SetLoadLog(true, &load_);
        }
        if (!saveFile.empty()) {
            save_.open(saveFile, std::ios::out | std::ios::trunc);
            if (save_) s.SetSaveLog(true, &save_);
        }
    }

  private:
    std::ofstream load_;
    std::ofstream save_;
};

// A new file holding one block under its bookmark (with the bookmark header before the block,
// when there is one).
void WriteOneBlockFile(TPrvdStrmObj& s, const std::string& fileName, const std::string& descStr,
                       const std::string& name, TStrmBookMarkHeader* bookMarkHeader,
                       TObjStrmBase& block) {
    const std::string header = NewPrvdHeader(descStr);
    s.OpenWriteStrm(fileName);
    s.WriteHeaderStr(header);
    s.AddBookMark(0, name);
    if (bookMarkHeader != nullptr) {
        bookMarkHeader->SetBookMarkStr(name);
        bookMarkHeader->Store(s);
    }
    block.Store(s);
    s.Close();
}

}  // namespace

void TPrivDataObj::CheckTail(const TPrvdStrmObj& strm, const char* meth) const {
    if (!RefuseDamagedTail) return;
    strm.RaiseReadIOError();  // a tail that could not be read for an input-output error
    if (strm.TailDamaged())
        throw ESDLoadError(std::string(meth) + ": Damaged tail", TStrmTail::kId);
}

std::string PrvdBlockName(const TObjStrmBase& block) {
    if (auto* b = dynamic_cast<const TPrvdDataBlockObj*>(&block)) return b->GetBookMarkStr();
    return std::string();
}

std::string ReadPrvdHeaderText(TPrvdStrmObj& strm) {
    try {
        return strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        return std::string();
    }
}

std::unique_ptr<TObjBase> TPrivDataObj::Clone() const {
    auto copy = std::make_unique<TPrivDataObj>();
    AssignTo(*copy);
    return copy;
}

void TPrivDataObj::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TPrivDataObj>(dest);
    std::vector<std::unique_ptr<TObjStrmBase>> blocks;
    for (const auto& b : blocks_)
        if (auto c = OwnedAs<TObjStrmBase>(b->Clone())) blocks.push_back(std::move(c));
    d.blocks_ = std::move(blocks);
    d.StrmLoadFile = StrmLoadFile;
    d.StrmSaveFile = StrmSaveFile;
    d.DescStr = DescStr;
    d.RefuseDamagedTail = RefuseDamagedTail;
}

void TPrivDataObj::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent + 3) << "StrmLoadFile =" << StrmLoadFile << '\n';
    f << Spaces(indent + 3) << "StrmSaveFile =" << StrmSaveFile << '\n';
    // The block list dumps as a TObjList: its description, the count, then the blocks.
    std::string desc = "<TObjList:";
    for (const auto& b : blocks_) desc += b->GetDescription();
    f << Spaces(indent + 3) << desc << ">\n";
    f << Spaces(indent + 3) << "COUNT=" << blocks_.size() << '\n';
    for (const auto& b : blocks_) b->DumpToText(f, indent + 3 + 5);
}

void TPrivDataObj::AddBlock(std::unique_ptr<TObjStrmBase> block) {
    if (block) blocks_.push_back(std::move(block));
}

TObjStrmBase* TPrivDataObj::GetBlock(int index) const {
    if (index < 0 || index >= BlockCount()) return nullptr;
    return blocks_[static_cast<std::size_t>(index)].get();
}

int TPrivDataObj::IndexOfBlock(const std::string& name) const {
    for (int i = 0; i < BlockCount(); ++i) {
        auto* b =
            dynamic_cast<const TPrvdDataBlockObj*>(blocks_[static_cast<std::size_t>(i)].get());
        if (b != nullptr && b->GetBookMarkStr() == name) return i;
    }
    return -1;
}

bool TPrivDataObj::ReadAllBlocks(const std::string& fileName) {
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.OpenReadStrm(fileName);
    CheckTail(s, "TPrivDataObj.ReadAllBlocks");
    if (!PrvdHeaderOk(ReadPrvdHeaderText(s), 0)) return false;
    std::vector<std::unique_ptr<TObjStrmBase>> blocks;
    const TStrmBookMarks& marks = s.GetBookMarks();
    for (int i = 0; i < marks.Count(); ++i) {
        const std::string name = marks.Get(static_cast<std::uint16_t>(i))->GetName();
        if (auto obj = s.ReadBookMark(name)) blocks.push_back(std::move(obj));
    }
    s.RaiseReadIOError();
    s.Close();
    blocks_ = std::move(blocks);
    return true;
}

bool TPrivDataObj::WriteAllBlocks(const std::string& fileName, bool really) {
    if (!really) return false;
    const std::string header = NewPrvdHeader(DescStr);
    TPrvdStrmObj s;
    StoreLogs logs(s, "", StrmSaveFile);
    s.BufferSize = kPrvdBufferSize;
    s.OpenWriteStrm(fileName);
    s.WriteHeaderStr(header);
    for (const auto& b : blocks_) {
        s.AddBookMark(0, PrvdBlockName(*b));
        b->Store(s);
    }
    s.Close();
    return true;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::ReadBlock(const std::string& fileName,
                                                      const std::string& blockName) {
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.OpenReadStrm(fileName);
    CheckTail(s, "TPrivDataObj.ReadBlock");
    if (!PrvdHeaderOk(ReadPrvdHeaderText(s), PrvdBlockKind(blockName))) return nullptr;
    std::unique_ptr<TObjStrmBase> obj = s.ReadBookMark(blockName);
    s.RaiseReadIOError();
    s.Close();
    return obj;
}

bool TPrivDataObj::WriteBlock(const std::string& fileName, bool newFile, bool checkHeader,
                              TPrvdDataBlockObj& block) {
    const std::string name = block.GetBookMarkStr();
    TPrvdStrmObj s;
    StoreLogs logs(s, "", StrmSaveFile);
    s.BufferSize = kPrvdBufferSize;
    if (newFile) {
        WriteOneBlockFile(s, fileName, DescStr, name, nullptr, block);
        return true;
    }
    s.LockWaitMs = kPrvdLockWaitMs;  // one budget for the reads and writes of the call
    const TPrvdBlockKind kind = PrvdBlockKind(name);
    const std::string text = s.ReadHeaderFile(fileName);
    if (checkHeader && !PrvdHeaderOk(text, kind)) return true;
    // The new header text is made first, so a header the joiner refuses writes nothing.
    const std::string updated = UpdatePrvdHeader(text, kind);
    const bool result = s.UpdateBookMark(fileName, name, block);
    if (updated != text) s.UpdateHeaderStr(fileName, updated);
    return result;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::ReadBlockExt(
    const std::string& fileName, const std::string& blockName,
    TPrvdBlockHeaderValidatorObj* validator, std::unique_ptr<TStrmBookMarkHeader>& bookMarkHeader) {
    bookMarkHeader.reset();
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.OpenReadStrm(fileName);
    CheckTail(s, "TPrivDataObj.ReadBlockExt");
    const std::string text = ReadPrvdHeaderText(s);
    bookMarkHeader = s.ReadBookMarkHeader(blockName);
    s.RaiseReadIOError();
    if (!bookMarkHeader) return nullptr;
    if (validator != nullptr && !validator->Validate(text, *bookMarkHeader)) return nullptr;
    // The block is read in the layout of the version its header names.
    TBlockVersionScope version(s, bookMarkHeader->Version);
    std::unique_ptr<TObjStrmBase> obj = s.ReadNext();
    s.RaiseReadIOError();
    s.Close();
    return obj;
}

bool TPrivDataObj::WriteBlockExt(const std::string& fileName, bool newFile, bool checkExisting,
                                 TObjStrmBase& block, TStrmBookMarkHeader* bookMarkHeader,
                                 TPrvdBlockHeaderValidatorObj* validator) {
    const std::string name = PrvdBlockName(block);
    TPrvdStrmObj s;
    StoreLogs logs(s, "", StrmSaveFile);
    s.BufferSize = kPrvdBufferSize;
    if (newFile) {
        WriteOneBlockFile(s, fileName, DescStr, name, bookMarkHeader, block);
        return true;
    }
    s.LockWaitMs = kPrvdLockWaitMs;  // one budget for the reads and writes of the call
    if (checkExisting) {
        const std::string text = s.ReadHeaderFile(fileName);
        std::unique_ptr<TStrmBookMarkHeader> stored = s.ReadBookMarkHeaderFile(fileName, name);
        s.RaiseReadIOError();  // a header that could not be read is not a missing one
        if (stored && validator != nullptr && !validator->Validate(text, *stored)) return false;
    }
    return s.UpdateBookMarkExt(fileName, name, bookMarkHeader, block);
}

}  // namespace lyro
