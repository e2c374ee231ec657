/*
 * Edits, copies, compares and dumps a line, which is an ordered list of codes plus an optional
 * attached object and a list of special objects, and a page, which is an ordered list of lines.
 * Codes given by const reference are cloned and the caller keeps its own; codes given by pointer
 * or rvalue list pass to the line. A page's copy, comparison and dump work through those of its
 * lines. Bad indexes are answered with null, the caller's own object or an error flag rather than
 * an exception.
 */
#include "print/engine/elements/line.h"

#include <iterator>

#include "store/util/strutil.h"

namespace lyro {
namespace {

// A template so that one loop serves both a plain CodeList and a line's compact TLineCodes. Each
// entry is dereferenced, so the source must hold no null codes.
template <class List>
TLineObj::CodeList CloneCodes(const List& codes) {
    TLineObj::CodeList out;
    out.reserve(codes.size());
    for (const auto& code : codes) out.push_back(CopyCode(*code));
    return out;
}

const char* TrueFalse(bool b) {
    return b ? "= TRUE" : "= FALSE";
}

}  // namespace

// TLineObj

TCodeBaseObj* TLineObj::GetCode(std::uint16_t index) const {
    // An index past the end gives null. The line still owns the code that is returned.
    return index < codes_.size() ? codes_[index].get() : nullptr;
}

// Hands back whatever the line does not keep: the old code after a replacement, or the caller's
// own code when the index is past the end. A null code changes nothing and comes back as null.
TLineObj::CodePtr TLineObj::PutCode(std::uint16_t index, CodePtr code) {
    if (index >= codes_.size()) return code;
    return codes_.replace(index, std::move(code));
}

// Turns an index and a side into a place in the list. With five codes, index 2 gives 2 before and
// 3 after, while index 9 gives 5, so anything past the end is appended. In an empty line every
// index gives 0.
std::size_t TLineObj::InsertAt(std::uint16_t index, bool before) const {
    return index < codes_.size() ? index + (before ? 0 : 1) : codes_.size();
}

bool TLineObj::InsertCode(std::uint16_t index, CodePtr code, bool before) {
    codes_.insert(InsertAt(index, before), std::move(code));
    return false;
}

// True means the index was past the end and nothing was removed. The code goes to the caller
// through removed; if that is null, the code is destroyed here.
bool TLineObj::DeleteCode(std::uint16_t index, CodePtr* removed) {
    if (index >= codes_.size()) return true;
    CodePtr code = codes_.take(index);
    if (removed != nullptr) *removed = std::move(code);
    return false;
}

bool TLineObj::InsertCodes(const CodeList& codes, std::uint16_t index, bool before) {
    CodeList clones = CloneCodes(codes);
    codes_.insert(InsertAt(index, before), std::move(clones));
    return true;
}

bool TLineObj::InsertCodes(const TLineCodes& codes, std::uint16_t index, bool before) {
    CodeList clones = CloneCodes(codes);  // first, so a line may insert its own codes
    codes_.insert(InsertAt(index, before), std::move(clones));
    return true;
}

// Takes the codes themselves without cloning, so the caller's list no longer holds them. Null
// entries are dropped by the list's insert.
bool TLineObj::InsertCodes(CodeList&& codes, std::uint16_t index, bool before) {
    codes_.insert(InsertAt(index, before), std::move(codes));
    return true;
}

// Goes through the cloning overload for TLineCodes, so the other line stays as it was, and line
// may be this one.
bool TLineObj::InsertLineCodes(const TLineObj& line, std::uint16_t index, bool before) {
    return InsertCodes(line.codes_, index, before);
}

// The clones are complete before the insert begins, so a line can be appended to itself: three
// codes become six.
void TLineObj::AppendLineCodes(const TLineObj& line) {
    codes_.insert(codes_.size(), CloneCodes(line.codes_));
}

// The caller becomes the holder of the codes, in their order, and the line is left empty but
// usable.
TLineObj::CodeList TLineObj::ClearCodes() {
    return codes_.release();
}

// The index is signed, so negative values are refused too. The -1 of FindLineMetrics can therefore
// be passed straight in and gives null.
TObjBase* TLineObj::GetSpecial(int index) const {
    return index >= 0 && index < specObjs_.Count() ? specObjs_.GetItem(index) : nullptr;
}

// Gives the place of the first TCodeWrap0Obj among the special objects, or -1 when there is none.
int TLineObj::FindLineMetrics() const {
    for (int i = 0; i < specObjs_.Count(); ++i)
        if (IsObjOfClass<TCodeWrap0Obj>(specObjs_.GetItem(i))) return i;
    return -1;
}

// The codes' own descriptions are joined with nothing between them; a line without codes gives
// "<LINE:>".
std::string TLineObj::GetDescription() const {
    std::string out = "<LINE:";
    for (const auto& code : codes_) out += code->GetDescription();
    return out + ">";
}

void TLineObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TLineObj>(dest);
    static_cast<TLineFields&>(d) = *this;
    // Built apart from dest: if cloning throws, dest still has its old codes, and a line assigned
    // to itself is cloned before its old codes are freed.
    TLineCodes codes;
    codes.insert(0, CloneCodes(codes_));
    d.codes_ = std::move(codes);
    d.theObj_ = theObj_ ? theObj_->Clone() : nullptr;
    specObjs_.AssignTo(d.specObjs_);
}

bool TLineObj::IsEqual(const TObjBase* other) const {
    // Must come first: the static cast below relies on it to turn away null and objects of another
    // class.
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TLineObj&>(*other);
    // Equal counts are settled here so that the loop can use one index for both lists.
    if (!(static_cast<const TLineFields&>(o) == *this) || o.codes_.size() != codes_.size())
        return Same(false);
    for (std::size_t i = 0; i < codes_.size(); ++i)
        if (!codes_[i]->IsEqual(o.codes_[i].get())) return false;
    // Two lines without an attached object agree on this point; if only one has it they differ,
    // and past this test either both pointers are set or neither is.
    if ((theObj_ == nullptr) != (o.theObj_ == nullptr)) return Same(false);
    if (theObj_ && !theObj_->IsEqual(o.theObj_.get())) return false;
    return specObjs_.IsEqual(&o.specObjs_);
}

// Each code is asked separately and the first hit ends the search; a text divided between two
// codes is not put together here.
bool TLineObj::ContainsText(const std::string& text, bool matchCase) const {
    for (const auto& code : codes_)
        if (code->ContainsText(text, matchCase)) return true;
    return false;
}

void TLineObj::DumpToText(std::ostream& f, int indent) const {
    const std::string pad = Spaces(indent);
    f << pad << "****TLineObj****" << PtrToHex(this) << '\n';
    DumpValue(f, indent, "System=", "   " + std::to_string(System));
    DumpValue(f, indent, "PosFromTop=", DumpAmount(PosFromTop));
    DumpValue(f, indent, "Height_Line=", DumpAmount(Height_Line));
    DumpValue(f, indent, "MaxDescent=", DumpAmount(MaxDescent));
    DumpValue(f, indent, "LineSpace=", DumpAmount(LineSpace));
    DumpValue(f, indent, "HasLineSpaceCode=", TrueFalse(HasLineSpaceCode));
    DumpValue(f, indent, "HasTabCode=", TrueFalse(HasTabCode));
    DumpValue(f, indent, "HasTableCode=", TrueFalse(HasTableCode));
    DumpValue(f, indent, "IsTableOn=", TrueFalse(IsTableOn));
    DumpValue(f, indent, "LineTop=", DumpAmount(LineTop));
    if (theObj_) {
        f << pad << "THEOBJ:\n";
        theObj_->DumpToText(f, indent + 3);
    }
    f << pad << "SPECOBJLIST:\n";
    specObjs_.DumpToText(f, indent + 3);
    f << pad << "CODELIST:\n";
    for (const auto& code : codes_) code->DumpToText(f, indent + 10);
}

// TPageObj

TPageObj::TPageObj() {
    // A new page starts with one empty line, so LastLine has something to return until lines are
    // deleted.
    lines_.push_back(std::make_unique<TLineObj>());
}

std::unique_ptr<TPageObj> TPageObj::CopyPage() const {
    return CloneAs(*this);
}

TLineObj* TPageObj::GetLine(std::uint16_t index) const {
    return index < lines_.size() ? lines_[index].get() : nullptr;
}

// The swap leaves the old line in the parameter, which is then returned; with an index past the
// end the caller gets its own line back. The line must not be null, since copying, comparing and
// dumping dereference each one.
TPageObj::LinePtr TPageObj::PutLine(std::uint16_t index, LinePtr line) {
    if (index >= lines_.size()) return line;
    lines_[index].swap(line);
    return line;
}

TLineObj* TPageObj::LastLine() const {
    return lines_.empty() ? nullptr : lines_.back().get();
}

int TPageObj::NewLine() {
    return AddLine(std::make_unique<TLineObj>());
}

int TPageObj::AddLine(LinePtr line) {
    lines_.push_back(std::move(line));
    return LineCount() - 1;
}

bool TPageObj::DeleteLine(std::uint16_t index, LinePtr* removed) {
    if (index >= lines_.size()) return true;
    // Moved out before the erase, which would otherwise destroy the line the caller may want back.
    LinePtr line = std::move(lines_[index]);
    lines_.erase(lines_.begin() + index);
    if (removed != nullptr) *removed = std::move(line);
    return false;
}

void TPageObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TPageObj>(dest);
    d.Height_Page = Height_Page;
    // The new lines are cloned into a separate vector, so dest keeps its old ones if a clone
    // throws, and a page can be assigned to itself.
    std::vector<LinePtr> lines;
    lines.reserve(lines_.size());
    for (const auto& line : lines_) lines.push_back(CloneAs(*line));
    d.lines_ = std::move(lines);
}

bool TPageObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto& o = static_cast<const TPageObj&>(*other);
    if (o.Height_Page != Height_Page || o.lines_.size() != lines_.size()) return Same(false);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i]->IsEqual(o.lines_[i].get())) return false;
    return true;
}

void TPageObj::DumpPage(std::ostream& f, int indent) const {
    const std::string pad = Spaces(indent);
    f << pad << "****TPageObj****" << PtrToHex(this) << '\n';
    DumpValue(f, indent, "Height_Page=", DumpAmount(Height_Page));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The number printed counts from 0, as the index of GetLine does.
        f << '\n' << pad << "LINE " << i << " - section\n" << pad << "-------------------\n";
        lines_[i]->DumpToText(f, indent + 5);
    }
}

}  // namespace lyro
