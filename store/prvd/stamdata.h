#pragma once
// The master-data block "STAMDATA": the block fields and the 1715-byte record (see
// stamdatarec.h). The accessors convert texts to UTF-8 on get and back on set; the record
// itself stays bytes.
#include <memory>
#include <string>

#include "store/prvd/prvdblock.h"
#include "store/prvd/stamdatarec.h"

namespace lyro {

class TPrvdStamdataObj : public TFielded<TPrvdStamdataObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TPrvdStamdataObj, 8030)
    template <class V>
    static void Fields(V& v) {
        // The dump names the record without its contents.
        v(fields::RawBytes<kStamdataRecSize>(&TPrvdStamdataObj::rec_, "STAMDATA-REC")
              .Label("STAMDATA-REC:"));
    }
    TPrvdStamdataObj();

    // The repairs of a loaded record.
    void AfterLoad() override;

    StamdataRec& Rec() { return rec_; }
    const StamdataRec& Rec() const { return rec_; }
    // Zeroes the whole record.
    void Clear();

    std::string GetKundeTekst() const;
    void SetKundeTekst(const std::string& s);  // cut to 20 characters
    std::string GetPerson1Navn() const;
    void SetPerson1Navn(const std::string& s);  // cut to 80 characters
    std::string GetPerson2Navn() const;
    void SetPerson2Navn(const std::string& s);
    std::string GetOprOpr() const;
    std::string GetRetOpr() const;
    // Gruppe 1 or 2, Linje 1 to 4 (the caller keeps to these bounds).
    std::string GetAdresseLinje(int gruppe, int linje) const;
    void SetAdresseLinje(int gruppe, int linje, const std::string& s);  // cut to 80 characters

  private:
    StamdataRec rec_{};
};

// Puts the record into its stored form for the extent of a write and back afterwards, however
// the write ends (WriteStamdata does this itself; a write of several blocks needs it).
class StamdataStoredForm {
  public:
    explicit StamdataStoredForm(TPrvdStamdataObj& stamdata);
    ~StamdataStoredForm();
    StamdataStoredForm(const StamdataStoredForm&) = delete;
    StamdataStoredForm& operator=(const StamdataStoredForm&) = delete;

  private:
    StamdataRec& rec_;
};

// The master-data block of a customer data file in its in-memory form, or nullptr when the
// file has no readable one. Failures of the store (not found, in use, input-output errors)
// raise.
std::unique_ptr<TPrvdStamdataObj> ReadStamdata(const std::string& fileName);
// Writes the block (a new file when the file does not exist); the caller's object is left
// as it was, also when the write fails.
bool WriteStamdata(const std::string& fileName, TPrvdStamdataObj& stamdata);

LYRO_FIELDED_EXTERN(TPrvdStamdataObj);

}  // namespace lyro
