#pragma once
// The operators of a data folder: the file "BRUGERID.DAT" is a customer data store holding one
// block "OPERATOERLIST" with the initials and names.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/objlist.h"
#include "store/prvd/prvdblock.h"

namespace lyro {

// One operator: Name (short string) and the initials, stored as 4 bytes (a length byte 0 to 3
// and three character positions).
class TPrvdOprObj : public TFielded<TPrvdOprObj, TPrvdBaseObj> {
  public:
    LYRO_STORED_CLASS(TPrvdOprObj, 8040)
    template <class V>
    static void Fields(V& v) {
        v(fields::ShortStr(&TPrvdOprObj::name_, "Name").Label("Name        ="));
        v(fields::RawBytes<4>(&TPrvdOprObj::id_, "Id").Label("Id          =").Text(&IdText));
    }

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& s) { name_ = s; }
    // The initials, at most 3 characters.
    std::string GetOprId() const;
    void SetOprId(const std::string& s);  // cut to 3 characters

  private:
    static std::string IdText(const std::array<std::uint8_t, 4>& id);
    std::string name_;
    std::array<std::uint8_t, 4> id_{};
};

class TPrvdOprListObj : public TFielded<TPrvdOprListObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TPrvdOprListObj, 8050)
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjList>(&TPrvdOprListObj::oprs_, "Oprs"));
    }
    TPrvdOprListObj();
    ~TPrvdOprListObj() override;

    int Count() const;
    // nullptr when the index is not below the count.
    TPrvdOprObj* GetOpr(int index) const;
    void Add(std::unique_ptr<TPrvdOprObj> opr);
    // No effect for an index outside the list; frees the operator when freeIt, else hands it
    // back to the caller.
    std::unique_ptr<TPrvdOprObj> Delete(int index, bool freeIt);
    // The first operator whose initials equal the first three characters of the argument.
    int IndexOfId(const std::string& initials) const;

    TObjList& Oprs() { return *oprs_; }

  private:
    std::unique_ptr<TObjList> oprs_;
};

// A copy of the "OPERATOERLIST" block of the file; nullptr when the file has none. A missing
// file raises ESDFileNotFound.
std::unique_ptr<TPrvdOprListObj> ReadOprList(const std::string& fileName);
// Names the list "OPERATOERLIST" and writes a new file holding that one block. With createOnly
// the file is made only while there is none (see TPrivDataObj::CreateOnly): a file another user
// made meanwhile raises ESDFileExists and is kept.
bool WriteOprList(const std::string& fileName, TPrvdOprListObj& list, bool createOnly = false);

LYRO_FIELDED_EXTERN(TPrvdOprObj);
LYRO_FIELDED_EXTERN(TPrvdOprListObj);

}  // namespace lyro
