#pragma once
// The customer data store: a stream file with a PRVD header holding named, versioned blocks.
// Every operation works on a file given by name and keeps nothing open between calls.
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/prvd/prvdblock.h"

namespace lyro {

class TStrmBookMarkHeader;
class TPrvdStrmObj;

class TPrivDataObj : public TObjStrmBase {
  public:
    const char* ClassName() const override { return "TPrivDataObj"; }
    std::unique_ptr<TObjBase> Clone() const override;
    // A clone of the block list and the three texts.
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    // Blocks: the list holds what the file's bookmarks point at (for an extended block that is
    // its bookmark header).
    void AddBlock(std::unique_ptr<TObjStrmBase> block);
    int BlockCount() const { return static_cast<int>(blocks_.size()); }
    TObjStrmBase* GetBlock(int index) const;  // nullptr outside the list
    int IndexOfBlock(const std::string& name) const;

    // Replaces the block list with all blocks of the file; false (list unchanged) when the
    // header check refuses the file.
    bool ReadAllBlocks(const std::string& fileName);
    // Writes the block list as a new file; false and nothing written unless really.
    bool WriteAllBlocks(const std::string& fileName, bool really);
    // The block stored plainly under the name, nullptr when absent or refused.
    std::unique_ptr<TObjStrmBase> ReadBlock(const std::string& fileName,
                                            const std::string& blockName);
    // A new file, or the block replaced in place and the header's version of its kind
    // updated. A header the check refuses leaves the file untouched and gives true.
    bool WriteBlock(const std::string& fileName, bool newFile, bool checkHeader,
                    TPrvdDataBlockObj& block);
    // The block behind a bookmark header, when the validator accepts that header (a null
    // validator accepts every header). bookMarkHeader receives the header read, if any.
    std::unique_ptr<TObjStrmBase> ReadBlockExt(
        const std::string& fileName, const std::string& blockName,
        TPrvdBlockHeaderValidatorObj* validator,
        std::unique_ptr<TStrmBookMarkHeader>& bookMarkHeader);
    // Writes the bookmark header and the block; with checkExisting a stored header must be
    // accepted by the validator, else false and nothing written.
    bool WriteBlockExt(const std::string& fileName, bool newFile, bool checkExisting,
                       TObjStrmBase& block, TStrmBookMarkHeader* bookMarkHeader,
                       TPrvdBlockHeaderValidatorObj* validator);

    std::string StrmLoadFile;
    std::string StrmSaveFile;
    std::string DescStr;
    // When set, the readers raise ESDLoadError for a file whose tail is damaged
    // (TStrmDskObj::TailDamaged) instead of reading it as a file without blocks.
    bool RefuseDamagedTail = false;

  private:
    void CheckTail(const TPrvdStrmObj& strm, const char* meth) const;

    std::vector<std::unique_ptr<TObjStrmBase>> blocks_;
};

// The name under which a block is stored: its BookMarkStr ("" for other objects).
std::string PrvdBlockName(const TObjStrmBase& block);
// The stream's header text; a header that is not valid counts as an empty text.
std::string ReadPrvdHeaderText(TPrvdStrmObj& strm);

}  // namespace lyro
