// The NQ transfer block, its records, validator, loader, reader and writer.
#include "bridge/data2nq.h"

#include <array>

#include "bridge/src/blockio.h"
#include "store/objstream/bookmarks.h"
#include "store/objstream/objlist.h"
#include "store/objstream/strmerrors.h"

namespace lyro {

// Reads, checks and writes the NQ transfer block, which keeps shares, investment certificates and
// bonds in three lists of owned records. CRecordList gives such a list its stream form,
// comparison, deep copy and text dump. A read passes the header to the validator, which uses the
// year bands found here. The loader turns stored ids into objects, and the result is cast to the
// block type. Writing goes the other way, with a header built from the block version constants and
// the caller's program details.
int BlockVersionToYear(std::int32_t version) {
    // Ten bounds searched from the start: a version belongs to the first year whose lower
    // bound is at most the version and whose upper bound is above it.
    static constexpr std::array<std::int32_t, 10> kBounds = {100, 200, 300, 400, 500,
                                                             600, 700, 800, 900, 1000};
    // The loop stops one short of the end because it looks at pairs of bounds. Version 250 matches
    // the pair 200 and 300 at i = 1 and gives 2000, while 999 gives 2007. Versions below 100 or
    // from 1000 up match no pair and end at -1.
    for (std::size_t i = 0; i + 1 < kBounds.size(); ++i)
        if (kBounds[i] <= version && version < kBounds[i + 1]) return 1999 + static_cast<int>(i);
    return -1;
}

// The size is checked before anything is written, so a list of 32768 records throws and leaves the
// stream as it was. The id, the count and then the records must keep this order, as Read takes
// them back as a TObjList.
template <class T>
void CRecordList<T>::Write(TStrmDskObj& s, const Value& v) {
    // Stored as a TObjList, whose count is an int16.
    if (v.size() > 32767)
        throw Exception("TObjList.Store: Too many items:" + std::to_string(v.size()));
    s.WriteId(TObjList::kId, s.SaveLogOn() ? " TObjList" : "");
    s.WriteInt16(static_cast<std::int16_t>(v.size()));
    for (const auto& rec : v) rec->Store(s);
}

template <class T>
void CRecordList<T>::Read(TStrmDskObj& s, Value& v, const TObjStrmBase&) {
    std::unique_ptr<TObjList> list = s.ReadNextAs<TObjList>();
    Value records;
    for (auto& item : list->RemoveAll()) {
        // The id is taken before the item is moved into OwnedAs, because the error below still
        // needs it when the record has the wrong type.
        const std::int16_t id = dynamic_cast<TObjStrmBase&>(*item).GetId();
        std::unique_ptr<T> rec = OwnedAs<T>(std::move(item));
        if (!rec)
            throw ESDIdWrong("TStrmDskObj.ReadNextID: ID wrong:RegId=" + std::to_string(T::kId),
                             id);
        records.push_back(std::move(rec));
    }
    // The target is replaced after the last record has passed its type check, so a throw on the
    // way leaves the old contents in place.
    v = std::move(records);
}

template <class T>
bool CRecordList<T>::Equal(const Value& a, const Value& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i]->IsEqual(b[i].get())) return false;
    return true;
}

template <class T>
void CRecordList<T>::Copy(const Value& src, Value& dst) {
    // Cloning into a local list first keeps dst intact if a clone throws, and also lets src and
    // dst be the same list.
    Value copy;
    for (const auto& rec : src) copy.push_back(CloneAs(*rec));
    dst = std::move(copy);
}

template <class T>
void CRecordList<T>::DumpText(std::ostream& f, int indent, const std::string& label,
                              const std::string&, const Value& v) {
    f << std::string(static_cast<std::size_t>(indent), ' ') << label << v.size() << '\n';
    for (const auto& rec : v) rec->DumpToText(f, indent + 5);
}

template struct CRecordList<TAPAktieObj>;
template struct CRecordList<TAPInvBevisObj>;
template struct CRecordList<TAPObligationObj>;

namespace {
template <class T>
T& RecordAt(const std::vector<std::unique_ptr<T>>& list, int index, const char* getter) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw EListError(std::string("TAPData2NqObj.") + getter +
                         ": Index out of bounds: " + std::to_string(index));
    return *list[static_cast<std::size_t>(index)];
}
// A null record is replaced by a default-constructed one, so the list gets no empty slot from
// here. The returned reference survives later growth of the vector, since the record itself lives
// on the heap.
template <class T>
T& Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> rec) {
    if (!rec) rec = std::make_unique<T>();
    list.push_back(std::move(rec));
    return *list.back();
}
}  // namespace

TAPData2NqObj::TAPData2NqObj() {
    SetBookMarkStr(kNqBlockName);
}

TAPAktieObj& TAPData2NqObj::GetAktieObj(int index) const {
    return RecordAt(aktier_, index, "GetAktieObj");
}
TAPInvBevisObj& TAPData2NqObj::GetInvBevisObj(int index) const {
    return RecordAt(invBeviser_, index, "GetInvBevisObj");
}
TAPObligationObj& TAPData2NqObj::GetObligationObj(int index) const {
    return RecordAt(obligationer_, index, "GetObligationObj");
}
TAPAktieObj& TAPData2NqObj::AddAktie(std::unique_ptr<TAPAktieObj> rec) {
    return Append(aktier_, std::move(rec));
}
TAPInvBevisObj& TAPData2NqObj::AddInvBevis(std::unique_ptr<TAPInvBevisObj> rec) {
    return Append(invBeviser_, std::move(rec));
}
TAPObligationObj& TAPData2NqObj::AddObligation(std::unique_ptr<TAPObligationObj> rec) {
    return Append(obligationer_, std::move(rec));
}

bool TAPData2NqValidatorObj::Validate(const std::string& headerStr,
                                      const TStrmBookMarkHeader& bookMarkHeader) {
    if (!TPrvdBlockHeaderValidatorObj::Validate(headerStr, bookMarkHeader)) return false;
    // The year test refuses blocks from earlier years, and the second test refuses newer versions
    // within the same year. If the current version were 905, then 900 to 905 would pass while 899
    // and 906 would fail.
    return BlockVersionToYear(bookMarkHeader.Version) == BlockVersionToYear(kNqBlockVersion) &&
           bookMarkHeader.Version <= kNqBlockVersion;
}

// The base loader is asked first, so an id it knows wins over the same id in TAPClasses.
std::unique_ptr<TObjStrmBase> TAPObjLoad::CreateObj(std::int16_t id, TStrmDskObj& strm) {
    if (auto obj = TPrvdObjLoad::CreateObj(id, strm)) return obj;
    return TAPClasses::Create(id, strm);
}

std::unique_ptr<TAPData2NqObj> ReadData2NqBlock(const std::string& fileName,
                                                TPrvdBlockHeaderValidatorObj* validator) {
    return blockio::As<TAPData2NqObj>(blockio::ReadBlock(fileName, kNqBlockName, validator),
                                      "ReadData2NqBlock");
}

bool WriteData2NqBlock(const std::string& fileName, const std::string& descStr,
                       const std::string& wrProgId, std::int32_t wrProgVersion,
                       TAPData2NqObj& block) {
    auto header =
        blockio::MakeHeader(kNqBlockVersion, kNqBlockVersionStr, descStr, wrProgId, wrProgVersion);
    return blockio::WriteBlock(fileName, block, *header, nullptr, false);
}

LYRO_FIELDED_INSTANCE(TAPAktieObj);
LYRO_FIELDED_INSTANCE(TAPObligationObj);
LYRO_FIELDED_INSTANCE(TAPInvBevisObj);
LYRO_FIELDED_INSTANCE(TAPData2NqObj);

}  // namespace lyro
