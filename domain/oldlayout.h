#pragma once
// Reading the layouts that older customer files hold.
//
// A customer file carries the version of the program edition that wrote it in its block
// header; the block read gives it to the stream for the whole load (TStrmDskObj::BlockVersion),
// and every domain class reads the layout of that version. A class states its older layouts on its
// one field list: a field that only some versions hold gets its version bands with `.In(...)` /
// `.Since(...)`, and what an older layout held in another form (a number where a text is now,
// bytes and objects nothing uses any more) is an old-only entry made with `OldField` below,
// which is read from those versions and never stored:
//
//   v(fields::TaggedLongStr(&T::SeNr, "SeNr").Since(250));
//   v(OldField<CInt32Text>(&T::SeNr, "SeNr", {{0, 249}}));      // an int32 before 250
//   v(OldSkip<27>("Ubrugt", {{kEarliestVersion, 199}}));         // 27 bytes nothing uses
//
// The domain's Load (TBusinessFielded, businessobj.h) runs the field list against the stream's
// block version (fields::LoadFields); a class with a repair that the version decides (a default
// derived from another field) does it in its own Load, asking FileVersionIn.
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "domain/edition.h"
#include "domain/fieldmarks.h"
#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"

namespace lyro {

class TBusinessObjList;

// The lower end of a band "below version N": {kEarliestVersion, N - 1}.
inline constexpr std::int32_t kEarliestVersion = INT32_MIN;

// Whether the version of the file being loaded from strm lies in one of the bands (both ends
// included). A stream outside a block read holds the current layout.
inline bool FileVersionIn(const TStrmDskObj& strm, std::initializer_list<TVersionBand> bands) {
    return VersionIn(strm.BlockVersion(), bands);
}

// The customer-file version being loaded from strm: its block version, or the version this
// edition writes when the stream reads no block of an older one.
inline std::int32_t FileVersionOf(const TStrmDskObj& strm) {
    return strm.BlockVersion() == TStrmDskObj::kNoBlockVersion ? kCustomerFileVersion
                                                               : strm.BlockVersion();
}

// The next object, which must have this class id; ESDLoadError when none could be read.
std::unique_ptr<TObjStrmBase> ReadTagged(TStrmDskObj& strm, std::int16_t id);

// "DK00", the old paper number in decimal and the ISIN check digit: the fund code of a paper
// (and of its share limits) in files below version 200. EConvertError for a negative number.
std::string IsinOfOldNumber(std::int32_t number);

// Consumes the fields an obsolete layout holds, written in the notation of its table: tokens
// separated by blanks or commas, each a letter with an optional count in front ("4i"):
// b = 1 byte, w = 2 bytes, i = int32, d = double, s = a tagged string (112), l = a tagged
// business-object list (9001) with its items. Nothing of it is kept. Raises what the stream
// raises for a value or object it cannot read; std::logic_error for a letter outside the set.
void ReadOldLayout(TStrmDskObj& strm, std::string_view layout);

// One row of an obsolete class's layout table: the bands and the fields in that notation.
struct TOldLayoutRow {
    std::initializer_list<TVersionBand> Bands;
    const char* Layout;
};
// Consumes the layout of the first row whose bands hold the file version being loaded;
// nothing when no row does.
void ReadOldLayoutOf(TStrmDskObj& strm, std::initializer_list<TOldLayoutRow> rows);

// ---- Old-only entries of a field list ----

// The value of an entry that stands for bytes or objects nothing keeps.
struct TOldNothing {};

// The common part of the old-only codecs: never written (the current layout lacks them),
// equal and copied as nothing, no dump.
template <class V>
struct COldOnly {
    using Value = V;
    static void Write(TStrmDskObj&, const Value&) {}
    static bool Equal(const Value&, const Value&) { return true; }
    static void Copy(const Value&, Value&) {}
    static void Vary(Value&) {}
};

// N bytes skipped.
template <int N>
struct CSkip : COldOnly<TOldNothing> {
    static void Read(TStrmDskObj& s, TOldNothing&) {
        unsigned char buf[N];
        s.ReadExact(buf, N);
    }
};

// A tagged object of the class id, read with everything inside it and freed.
template <std::int16_t Id>
struct CDroppedObj : COldOnly<TOldNothing> {
    static void Read(TStrmDskObj& s, TOldNothing&) { (void)ReadTagged(s, Id); }
};

// A tagged object of the class id, read and held without further use.
template <std::int16_t Id>
struct CKeptObj : COldOnly<std::unique_ptr<TObjStrmBase>> {
    static void Read(TStrmDskObj& s, std::unique_ptr<TObjStrmBase>& v) { v = ReadTagged(s, Id); }
};

// An int32 whose decimal text becomes a text field.
struct CInt32Text : COldOnly<std::string> {
    static void Read(TStrmDskObj& s, std::string& v) { v = std::to_string(s.ReadInt32()); }
};

// An int32 old paper number that becomes a fund code (IsinOfOldNumber).
struct COldIsin : COldOnly<std::string> {
    static void Read(TStrmDskObj& s, std::string& v) { v = IsinOfOldNumber(s.ReadInt32()); }
};

// An int32 count of older layouts held as a double.
struct CInt32Double : COldOnly<double> {
    static void Read(TStrmDskObj& s, double& v) { v = s.ReadInt32(); }
};

// A share-type code of older layouts, held as the current code (MapOldAktieType).
struct COldAktieType : COldOnly<std::uint8_t> {
    static void Read(TStrmDskObj& s, std::uint8_t& v);
};

// A tagged object of T's class id, held as a T.
template <class T>
struct CTaggedAs : COldOnly<std::unique_ptr<T>> {
    static void Read(TStrmDskObj& s, std::unique_ptr<T>& v) {
        v = OwnedAs<T>(ReadTagged(s, T::kId));
        if (!v)
            throw ESDLoadError("TStrmDskObj.ReadNextID: Object not read:" + std::to_string(T::kId),
                               T::kId);
    }
};

// An old-only entry of a member: read from the bands, never stored, copied, compared or dumped
// (the member's own entry does all that).
template <class C, class A>
LYRO_FIELD_ENTRY auto OldField(A acc, const char* name, std::initializer_list<TVersionBand> bands) {
    return fields::Field<C>(acc, name).In(bands).Mark(dmark::kStoredAgain).Dump(0);
}
// An old-only entry that keeps nothing.
template <class C>
LYRO_FIELD_ENTRY auto OldNothing(const char* name, std::initializer_list<TVersionBand> bands) {
    return OldField<C>(
        [](auto&) -> TOldNothing& {
            static TOldNothing nothing;
            return nothing;
        },
        name, bands);
}
template <int N>
LYRO_FIELD_ENTRY auto OldSkip(const char* name, std::initializer_list<TVersionBand> bands) {
    return OldNothing<CSkip<N>>(name, bands);
}
template <std::int16_t Id>
LYRO_FIELD_ENTRY auto OldDropped(const char* name, std::initializer_list<TVersionBand> bands) {
    return OldNothing<CDroppedObj<Id>>(name, bands);
}

}  // namespace lyro
