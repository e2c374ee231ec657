/*
 * Default behaviour for objects in memory and for those that go to a stream. A stored object
 * begins with its id, which Store writes and which has been read before Load runs, because the id
 * decides the class to create. Tree dumps work in pairs, where opening an element raises the level
 * and closing it lowers it again.
 */
#include "store/objstream/objbase.h"

#include <cstdio>
#include <cstring>

#include "store/objstream/strmdsk.h"
#include "store/util/strutil.h"

namespace lyro {

std::string TObjBase::GetDescription() const {
    return std::string("<") + ClassName() + ">";
}

void TObjBase::AssignTo(TObjBase& /*dest*/) const {}

// Makes a plain TObjBase whatever the real class is, so a class that needs true copies must
// override this as well as AssignTo.
std::unique_ptr<TObjBase> TObjBase::Clone() const {
    auto copy = std::make_unique<TObjBase>();
    AssignTo(*copy);
    return copy;
}

void TObjBase::DumpToList(TDumpLines& lines, int level) const {
    if (lines.Enabled) lines.AddLine(level, GetDescription());
}

void TObjBase::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << GetDescription() << '\n';
}

bool TObjBase::ContainsText(const std::string& /*text*/, bool /*matchCase*/) const {
    return false;
}

// Compares the class only; a class with fields that matter must add its own comparison.
bool TObjBase::IsEqual(const TObjBase* other) const {
    return SameClass(other);
}

std::string TObjStrmBase::GetDescription() const {
    return std::string("<") + ClassName() + ":" + std::to_string(GetId()) + ">";
}

std::unique_ptr<TObjBase> TObjStrmBase::Clone() const {
    auto copy = std::make_unique<TObjStrmBase>();
    AssignTo(*copy);
    return copy;
}

namespace {
std::string AddressText(const void* p) {
    char buf[32];
    // Keeps the low 32 bits as eight hex digits: 0x7F0012AB34 becomes :0012AB34. Two objects can
    // therefore show the same text, which is for logs only.
    std::snprintf(
        buf, sizeof buf, ":%08llX",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)) & 0xFFFFFFFFull);
    return buf;
}
}  // namespace

void TObjStrmBase::Store(TStrmDskObj& strm) {
    // Without a save log the id alone: no text is made for each object stored.
    if (!strm.SaveLogOn()) {
        strm.WriteInt16(GetId());
        return;
    }
    std::string text;
    if (!strm.LogNames) text = std::string(" ") + AddressText(this) + " " + ClassName();
    strm.WriteId(GetId(), text);
}

void TObjStrmBase::Load(TStrmDskObj& strm) {
    if (strm.LoadLogOn() && strm.LogNames)
        strm.CompleteLoadLog(std::string(" ") + AddressText(this) + " " + ClassName());
}

// The element is opened before the level rises and closed after it falls, so both ends stand at
// the same level. Each call needs its CloseTreeElementNow, or later elements are indented wrongly.
void TObjStrmBase::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    if (!writer.Enabled) return;
    writer.OpenElement(name, GetValueText());
    ++writer.Level;
    ++writer.ElementCount;
}

void TObjStrmBase::CloseTreeElementNow(const std::string& name, TDumpTreeWriter& writer) const {
    if (!writer.Enabled) return;
    --writer.Level;
    if (writer.CloseElements) writer.CloseElement(name, GetValueText());
}

// A length of 0 or less counts as equal without looking at either pointer. At most 32767 bytes are
// compared.
bool SameBytes(const void* a, const void* b, int len) {
    if (len <= 0) return true;
    if (len > 32767) len = 32767;
    return std::memcmp(a, b, static_cast<std::size_t>(len)) == 0;
}

}  // namespace lyro
