#pragma once
// The customer list files "KUNDELST.LST" (local) and "ARKIVLST.LST" (archive): a store whose
// blocks are one entry per customer, each under a bookmark named by the customer number.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/fields.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/prvdblock.h"

namespace lyro {

class TPrvdStrmObj;

// The texts the list gives after a failed write of an entry.
inline constexpr const char* kKundeListInUseText =
    "Kundelisten opdateres i \xC3\xB8jeblikket af en anden bruger.";
inline constexpr const char* kKundeListIoErrorText =
    "Der er opst\xC3\xA5"
    "et en l\xC3\xA6se/skrive fejl.";

// The text of a list whose header this program does not accept: another edition of the program
// sharing the folder may have written it. Such a list is not read and nothing is written into it.
inline constexpr const char* kKundeListRefusedText = "Kan ikke l\xC3\xA6se fra lokal kundeliste";

// A list file whose tail was lost or damaged, or that holds a key twice: which entries it holds
// cannot be told. The message names the file (the text KundeListDamagedText gives).
class EKundeListDamaged : public ESDLoadError {
  public:
    explicit EKundeListDamaged(const std::string& fileName);
    const char* ClassName() const noexcept override { return "EKundeListDamaged"; }
};
std::string KundeListDamagedText(const std::string& fileName);
// What a failed write of an entry leaves in ErrorText: the in-use text while another user holds
// the list, the damaged-list text for a list whose tail cannot be trusted, else the read/write
// text, followed by the file and the cause when the store knows it.
std::string KundeListWriteFailureText(const std::string& fileName, const std::exception& e);

// The difference between the OLE date and the day count the list file stores.
constexpr double kOptDatoOffset = 693594.0;

// The entry's OptDato: a date-time stored as its value plus 693594 (0 stored as 0), shown
// dd.mm.yyyy hh:mm:ss.
struct CKundeOptDato : fields::CDouble {
    static void Write(TStrmDskObj& s, const double& v) {
        s.WriteDouble(v != 0 ? v + kOptDatoOffset : 0.0);
    }
    static void Read(TStrmDskObj& s, double& v) {
        const double stored = s.ReadDouble();
        v = stored != 0 ? stored - kOptDatoOffset : 0.0;
    }
    static std::string Text(const double& v) { return fields::OleDateTimeText(v, '.'); }
};

// One customer list entry. Texts are short strings; dates are word dates (65535 none) except
// OptDato (see CKundeOptDato). ErrorText is not stored and not copied.
class TPrvdKundeBlockObj : public TFielded<TPrvdKundeBlockObj, TPrvdBaseObj> {
  public:
    LYRO_STORED_CLASS(TPrvdKundeBlockObj, 8060)
    template <class V>
    static void Fields(V& v) {
        using T = TPrvdKundeBlockObj;
        v(fields::ShortStr(&T::KundeId, "KundeId").Label("KundeId     ="));
        v(fields::UInt16(&T::LoebeNr, "LoebeNr").Label("LoebeNr     ="));
        v(fields::ShortStr(&T::Navn, "Navn").Label("Navn        ="));
        v(fields::ShortStr(&T::OprOpr, "OprOpr").Label("OprOpr      ="));
        v(fields::WordDate(&T::OprDato, "OprDato").Label("OprDato     ="));
        v(fields::ShortStr(&T::RetOpr, "RetOpr").Label("RetOpr      ="));
        v(fields::WordDate(&T::RetDato, "RetDato").Label("RetDato     ="));
        v(fields::ShortStr(&T::OptOpr, "OptOpr").Label("OptOpr      ="));
        v(fields::Field<CKundeOptDato>(&T::OptDato, "OptDato").Label("OptDato     ="));
        v(fields::UInt16(&T::Year, "Year").Label("Year        ="));
    }

    const std::string& GetKey() const { return KundeId; }
    // The text by which the entry is sorted in a column (0 to 11; others give "").
    std::string GetSortText(int column) const;

    const std::string& GetKundeId() const { return KundeId; }
    void SetKundeId(const std::string& s) { KundeId = s; }
    const std::string& GetNavn() const { return Navn; }
    void SetNavn(const std::string& s) { Navn = s; }
    const std::string& GetOprOpr() const { return OprOpr; }
    void SetOprOpr(const std::string& s) { OprOpr = s; }
    const std::string& GetRetOpr() const { return RetOpr; }
    void SetRetOpr(const std::string& s) { RetOpr = s; }
    const std::string& GetOptOpr() const { return OptOpr; }
    void SetOptOpr(const std::string& s) { OptOpr = s; }

    // The texts first and the four small numbers side by side: a list holds thousands of
    // entries, and padding after each small number would make every entry 32 bytes larger.
    std::string KundeId;
    std::string Navn;
    std::string OprOpr;
    std::string RetOpr;
    std::string OptOpr;
    double OptDato = 65535.0;
    std::uint16_t LoebeNr = 0;
    std::uint16_t OprDato = 65535;
    std::uint16_t RetDato = 65535;
    std::uint16_t Year = 0;
    std::string ErrorText;  // not stored, not copied
    // The members outside the field list (objbase.h).
    template <class V>
    static void Unlisted(V& v) {
        v(&TPrvdKundeBlockObj::ErrorText, "ErrorText");
    }
};

class TPrvdKundeListObj : public TObjStrmBase {
  public:
    using Filter = std::function<bool(const TPrvdKundeBlockObj&)>;

    const char* ClassName() const override { return "TPrvdKundeListObj"; }
    std::unique_ptr<TObjBase> Clone() const override;
    // A clone of the entries and the three texts.
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    int Count() const { return static_cast<int>(entries_.size()); }
    TPrvdKundeBlockObj* GetItem(int index) const;  // nullptr outside the list
    void Add(std::unique_ptr<TPrvdKundeBlockObj> entry);
    // Removes the entry and hands it to the caller (nullptr outside the list).
    std::unique_ptr<TPrvdKundeBlockObj> Extract(int index);
    int IndexOf(const TPrvdKundeBlockObj* entry) const;
    int IndexOfKey(const std::string& key) const;  // exact comparison
    // Empties the list; the entries are freed, or handed back when freeItems is false.
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> Clear(bool freeItems);

    void SortBy(int column, bool descending);
    // The order SortBy would give, as indexes into the list; the list itself stays as it is.
    std::vector<int> SortedOrder(int column, bool descending) const;

    // Reads the entries the filter accepts; false (entries kept) when the header check
    // refuses the file. Waits for another user's write as WriteKunde does; the stream's errors
    // raise (a missing file ESDFileNotFound, a list still in use ESDFileInUse). A list that
    // does not read whole raises EKundeListDamaged: its tail lost, a key under two bookmarks, a
    // bookmarked object that cannot be read or does not end where the next one begins, or an
    // entry that does not bear its bookmark's name. A whole object of another class is skipped.
    bool LoadFromFile(const std::string& fileName, const Filter& filter);
    // Writes the list as a new file; really false raises. This replaces the whole list with
    // the entries this object holds: entries other users wrote since they were loaded are
    // lost. Only for a list rebuilt from the files of a folder (the list window's rebuild,
    // RebuildList); every other change of a shared list goes through WriteKunde and
    // DeleteKunde, which edit one entry in place under the list's lock.
    bool SaveAllToFile(const std::string& fileName, bool really);
    // A new file, or the entry replaced or added in place. newFile says the caller found no
    // list: the new file is put in place only while there still is none, and a list another
    // user made meanwhile gets the entry in place as without newFile. A list whose header is
    // refused (with checkHeader the entries' version too) is left as it is and the result is
    // true. Failures on an existing file give false with ErrorText set (a damaged list, one
    // whose entries LoadFromFile would not read, is never written: KundeListDamagedText); the
    // new-file branch raises.
    bool WriteKunde(const std::string& fileName, bool newFile, bool checkHeader,
                    TPrvdKundeBlockObj& entry);
    // The entry stored under the key, nullptr when absent or refused. Waits for another
    // user's write as WriteKunde does; a list still in use raises ESDFileInUse, a damaged one
    // (its tail lost, any key twice, the entry itself damaged) EKundeListDamaged.
    std::unique_ptr<TPrvdKundeBlockObj> ReadKunde(const std::string& fileName,
                                                  const std::string& key);
    // Cuts the entry out of the file, waiting for other users as WriteKunde does. False when
    // there is no such entry (ErrorText empty) or on a failure: ErrorText is then the "in use"
    // text for a list still held by another user after the wait, kKundeListRefusedText for a
    // list whose header is refused and KundeListDamagedText for one that does not read whole
    // (both left as they are), else the read/write text.
    // With beforeCommit, what must go together with the entry (the customer's files) goes in it,
    // under the list's lock once the new list is ready and right before it is put in place;
    // false from it keeps the entry (the result is false, ErrorText empty). It is not called
    // when the entry is not there or the list cannot be written.
    bool DeleteKunde(const std::string& fileName, const std::string& key,
                     const std::function<bool()>& beforeCommit = {});

    std::string StrmLoadFile;
    std::string StrmSaveFile;
    std::string DescStr;
    std::string ErrorText;

  private:
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries_;
};

LYRO_FIELDED_EXTERN(TPrvdKundeBlockObj);

}  // namespace lyro
