/*
 * Helpers shared by the field descriptions of stored objects: version bands, text forms for dumps,
 * and codecs for strings that carry an object id in the stream. The tagged codecs write the id and
 * contents directly, and build a string object only when a save log is on. The bytes variants keep
 * the text as it is in the stream, while the string variant holds UTF-8 in memory.
 */
#include "store/objstream/fields.h"

#include "store/objstream/values.h"
#include "store/util/amount.h"
#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {

// Both ends of a band belong to it, so a band from 3 to 5 takes 3, 4 and 5. An empty list of bands
// matches no version.
bool VersionIn(std::int32_t v, std::initializer_list<TVersionBand> bands) {
    for (const TVersionBand& b : bands)
        if (v >= b.Lo && v <= b.Hi) return true;
    return false;
}

namespace fields {

std::string Utf8Of(const std::string& cp1252) {
    return Cp1252ToUtf8(cp1252);
}

std::string OleDateTimeText(double ole, char sep) {
    // Only a dot selects the dotted form; any other separator gives dashes.
    return FormatOleDate(sep == '.' ? "dd.mm.yyyy hh:nn:ss" : "dd-mm-yyyy hh:nn:ss", ole);
}

std::string FloatText(double v) {
    return FormatAmount(0, 4, false, v);
}

// Rounds each side first, so this is no tolerance: at two decimals 1.001 and 1.004 agree, but
// 1.004 and 1.006 do not.
bool SameRounded(double a, double b, int decimals) {
    return RoundDecimals(decimals, a) == RoundDecimals(decimals, b);
}

void RaiseNotLoaded(const TObjStrmBase& owner, const std::string& what) {
    throw ESDLoadError(std::string(owner.ClassName()) + ".Load: " + what, owner.GetId());
}

std::string CWordDate::Text(const std::uint16_t& v) {
    return WordDateToDateStr(v, '.', true);
}

// A tagged string is written as its object would store itself, straight to the stream; the
// object is made only for a save log, which names it.
void CTaggedShortBytes::Write(TStrmDskObj& s, const std::string& v) {
    // Both paths must put the same bytes in the stream, since Read does not know which was used. A
    // change to how the object stores itself has to be made here too.
    if (!s.SaveLogOn()) {
        s.WriteInt16(TObjShortString::kId);
        s.WriteShortBytes(v);
        return;
    }
    TObjShortString o;
    o.SetBytes(v);
    o.Store(s);
}
void CTaggedShortBytes::Read(TStrmDskObj& s, std::string& v) {
    v = s.ReadTaggedShortBytes();
}

void CTaggedLongBytes::Write(TStrmDskObj& s, const std::string& v) {
    if (!s.SaveLogOn()) {
        s.WriteInt16(TObjString::kId);
        s.WriteLongBytes(v);
        return;
    }
    TObjString o;
    o.SetBytes(v);
    o.Store(s);
}
void CTaggedLongBytes::Read(TStrmDskObj& s, std::string& v) {
    v = s.ReadTaggedLongBytes();
}

// Uses the same id as the long bytes codec; the difference is in memory, where v is text to
// convert and not raw stream bytes.
void CTaggedLongStr::Write(TStrmDskObj& s, const std::string& v) {
    if (!s.SaveLogOn()) {
        s.WriteInt16(TObjString::kId);
        s.WriteLongStr(v);
        return;
    }
    TObjString(v).Store(s);
}
void CTaggedLongStr::Read(TStrmDskObj& s, std::string& v) {
    v = Cp1252ToUtf8Owned(s.ReadTaggedLongBytes());
}

void DumpIndexedLines(TDumpLines& lines, int level, const std::vector<std::string>& texts) {
    lines.AddField(level + 1, 20, std::to_string(texts.size()), "Count");
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines.AddLine(level + 1, OverlayStr(std::to_string(i), texts[i], 5));
}

void DumpIndexedText(std::ostream& f, int indent, const std::vector<std::string>& texts) {
    const std::string pad = Spaces(indent);
    f << pad << "Count=" << texts.size() << '\n';
    for (std::size_t i = 0; i < texts.size(); ++i)
        f << pad << OverlayStr(std::to_string(i), texts[i], 5) << '\n';
}

void AddTestItem(std::vector<std::unique_ptr<TObjBase>>& items) {
    // The value comes from the count before the add, so the first items of an empty vector are 11,
    // 12 and 13.
    items.push_back(std::make_unique<TObjInteger>(static_cast<std::int32_t>(items.size()) + 11));
}

}  // namespace fields
}  // namespace lyro
