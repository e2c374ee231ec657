/*
 * Replaces print codes such as %Dato% in header and footer texts. ReplaceCode does the text work,
 * a TCustomKode holds one code with its value, and TKodeParser runs its entries over a text one
 * after another. ExpandHeaderFooterText fetches a cell's text from the definition, lets the parser
 * work on it and fills in the page numbers last.
 */
#include "print/engine/headfoot/kode.h"

#include "print/engine/headfoot/printdlg.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro {

int ReplaceCode(std::string& text, const std::string& code, const std::string& replacement) {
    if (code.empty()) return 0;
    const std::u32string t = utf8::Decode(text);
    const std::u32string c = utf8::Decode(code);
    // The last occurrence in the exact case bounds the search: in "%DATO% %Dato%" it is at 7, so
    // the match at 0 is replaced as well.
    const std::size_t lastExact = t.rfind(c);
    if (lastExact == std::u32string::npos) return 0;
    // Upper-casing keeps one character for one, so positions agree with t.
    const std::u32string upper = utf8::Decode(UpperStr(utf8::Encode(t)));
    const std::u32string key = utf8::Decode(UpperStr(code));
    const std::u32string value = utf8::Decode(replacement);
    std::u32string out;
    int count = 0;
    std::size_t pos = 0;
    // The search runs over the source and not over out, so a value holding its own code cannot
    // loop.
    for (std::size_t at = upper.find(key); at != std::u32string::npos && at <= lastExact;
         at = upper.find(key, pos)) {
        out.append(t, pos, at - pos);
        out += value;
        pos = at + key.size();
        ++count;
    }
    out.append(t, pos, std::u32string::npos);
    text = utf8::Encode(out);
    return count;
}

// TCustomKode

TCustomKode::TCustomKode(std::string name, std::string code, std::string replacement) {
    name_.SetValue(name);
    code_.SetValue(code);
    replacement_.SetValue(replacement);
}

std::int32_t TCustomKode::Apply(std::string& text) const {
    return ReplaceCode(text, Code(), Replacement());
}

void TCustomKode::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    name_.Store(strm);
    code_.Store(strm);
    replacement_.Store(strm);
}

// Reads in the order Store writes; the two must stay in step.
void TCustomKode::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    name_.Load(strm);
    code_.Load(strm);
    replacement_.Load(strm);
}

void TCustomKode::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TCustomKode>(dest);
    d.name_.SetBytes(name_.GetBytes());
    d.code_.SetBytes(code_.GetBytes());
    d.replacement_.SetBytes(replacement_.GetBytes());
}

bool TCustomKode::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    const auto& o = static_cast<const TCustomKode&>(*other);
    if (o.name_.GetBytes() == name_.GetBytes() && o.code_.GetBytes() == code_.GetBytes() &&
        o.replacement_.GetBytes() == replacement_.GetBytes())
        return true;
    // The result is false whatever NotEqual returns; it is called for its effect.
    return NotEqual() && false;
}

// TKodeParser

TKodeParser::TKodeParser() : codes_(std::make_unique<TKodeList>()) {}

// Each entry works on the text the earlier ones left, so their order matters. The total wraps at
// 65536.
std::uint16_t TKodeParser::Parse(std::string& text) const {
    std::uint16_t total = 0;
    for (int i = 0; i < codes_->Count(); ++i)
        if (auto* kode = codes_->ItemAs<TCustomKode>(i))
            total = static_cast<std::uint16_t>(total + kode->Apply(text));
    return total;
}

void TKodeParser::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    codes_->Store(strm);
}

void TKodeParser::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TKodeParser>(dest);
    // The copy is finished before dest's list is replaced, so an exception while copying leaves
    // the old list in place.
    auto list = std::make_unique<TKodeList>();
    codes_->AssignTo(*list);
    d.codes_ = std::move(list);
}

// TPrtTextParser

std::string TPrtTextParser::ExpandCell(std::uint8_t pageSet, std::int32_t cellNo) {
    // Cell numbers start at 1, so 0 and 10 throw EListError. The text is a copy, and the cell
    // keeps its codes.
    std::string text = dlg_.GetCells(pageSet).Items(cellNo - 1).Text;
    parser_.Parse(text);
    return text;
}

std::string ExpandHeaderFooterText(TPrintDlg& dlg, std::uint8_t pageSet, std::int32_t cellNo,
                                   std::int32_t page, std::int32_t totalPages,
                                   TPrtTextParser& parser) {
    std::string text;
    // ExpandCell reads the parser's own dialog; for another one the cell is fetched here and just
    // the codes are borrowed.
    if (&dlg == &parser.Dlg()) {
        text = parser.ExpandCell(pageSet, cellNo);
    } else {
        text = dlg.GetCells(pageSet).Items(cellNo - 1).Text;
        parser.Parser().Parse(text);
    }
    // Runs after the parser, so a page code inside a replacement value is expanded too.
    ReplaceCode(text, "%Side%", std::to_string(page));
    ReplaceCode(text, "%Sider ialt%", std::to_string(totalPages));
    return text;
}

}  // namespace lyro
