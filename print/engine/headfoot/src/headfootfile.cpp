/*
 * Converts a header or footer definition between its binary layout and THeadFootData. Reading runs
 * the whole layout through a Reader whose failure flag is tested once at the end, and the caller's
 * data is assigned after that test, so a refused file changes nothing. Writing mirrors the same
 * field order through a Writer. ReadCell and WriteCell must therefore change together, and a new
 * field needs a version test on the reading side.
 */
#include "print/engine/headfoot/headfootfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Get and Put copy the raw bytes of native numbers, so the host's byte order becomes the file's.
static_assert(std::endian::native == std::endian::little, "the file layout is little-endian");

constexpr int kShortStrLen = 255;

// Reads the file's fields in order; any read past the end makes the whole read fail.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }

    template <class T>
    T Get() {
        // A failed read gives zero, which lets callers run to the end and test Ok once.
        T v{};
        // Need has already moved pos_ past the value, hence the step back.
        if (Need(sizeof v)) std::memcpy(&v, bytes_.data() + pos_ - sizeof v, sizeof v);
        return v;
    }
    bool Bool() { return Get<std::uint8_t>() != 0; }
    // A length byte and a 255-byte field.
    std::string ShortStr() {
        const std::size_t start = pos_;
        if (!Need(1 + kShortStrLen)) return {};
        // Without the unsigned cast a length above 127 would turn negative.
        const auto len = static_cast<unsigned char>(bytes_[start]);
        return Cp1252ToUtf8(std::string_view(bytes_).substr(start + 1, len));
    }
    // An int32 length (0 to 255) and that many characters.
    std::string LongStr() {
        const auto len = Get<std::int32_t>();
        if (len < 0 || len > kShortStrLen) ok_ = false;
        if (!ok_) return {};
        const std::size_t start = pos_;
        if (!Need(static_cast<std::size_t>(len))) return {};
        return Cp1252ToUtf8(std::string_view(bytes_).substr(start, static_cast<std::size_t>(len)));
    }

  private:
    bool Need(std::size_t n) {
        // Subtracting cannot wrap because pos_ never passes the size, whereas pos_ + n could. A
        // failure is kept, so later reads fail too.
        if (!ok_ || bytes_.size() - pos_ < n) return ok_ = false;
        pos_ += n;
        return true;
    }
    // Held by reference, so the string must outlive the reader.
    const std::string& bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class Writer {
  public:
    template <class T>
    void Put(T v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out_.append(b, sizeof v);
    }
    void Bool(bool b) { Put<std::uint8_t>(b ? 1 : 0); }
    void ShortStr(const std::string& utf8) {
        std::string s = Utf8ToCp1252(utf8);
        // Cut after the conversion, so the limit counts Windows-1252 bytes: "ø" is two bytes in
        // UTF-8 but one here.
        if (s.size() > kShortStrLen) s.resize(kShortStrLen);
        out_ += static_cast<char>(s.size());
        out_ += s;
        // Padding keeps the field at 256 bytes: "Dato" gives the length 4, four characters and 251
        // zeros.
        out_.append(kShortStrLen - s.size(), '\0');
    }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

void ReadCell(Reader& r, double version, TPrtCell& c) {
    c.Font.Name = version < 1.01 ? r.LongStr() : r.ShortStr();
    // Sizes no font has are bounded, so the pixel height cannot overflow.
    c.Font.SetSize(std::clamp(r.Get<std::int32_t>(), -32768, 32767));
    c.Font.Style = r.Get<std::uint8_t>();
    c.Width = r.Get<double>();
    c.Wrap = r.Bool();
    c.Clip = r.Bool();
    c.AutoWidth = r.Bool();
    c.Shades = r.Get<std::int32_t>();
    c.ShadesPct = std::clamp(r.Get<std::int32_t>(), 0, 100);
    c.Adjustment = std::min<std::uint8_t>(r.Get<std::uint8_t>(), CellAdjustment::Centre);
    c.Text = r.ShortStr();
    // Older records have no description, so the cell keeps the one its constructor gave.
    if (version >= 1.02) c.Desc = r.ShortStr();
    for (TPrtFrame& f : c.FrameArr) {
        f.Shown = r.Bool();
        f.Width = r.Get<std::int32_t>();
    }
}

void WriteCell(Writer& w, const TPrtCell& c) {
    w.ShortStr(TrimBoth(c.Font.Name));
    w.Put<std::int32_t>(c.Font.Size());
    w.Put<std::uint8_t>(c.Font.Style);
    w.Put<double>(c.Width);
    w.Bool(c.Wrap);
    w.Bool(c.Clip);
    w.Bool(c.AutoWidth);
    w.Put<std::int32_t>(c.Shades);
    w.Put<std::int32_t>(c.ShadesPct);
    w.Put<std::uint8_t>(c.Adjustment);
    w.ShortStr(c.Text);
    w.ShortStr(c.Desc);
    for (const TPrtFrame& f : c.FrameArr) {
        w.Bool(f.Shown);
        w.Put<std::int32_t>(f.Width);
    }
}

// A page's count and nine records; nullopt when the count is 0 or less (read past).
std::optional<TPrtCellList> ReadPage(Reader& r, double version) {
    const auto count = r.Get<std::int32_t>();
    TPrtCellList cells;
    // Nine records are read whatever the count says, which leaves the reader at the next page or
    // the flags.
    for (int i = 0; i < kHeadFootCells; ++i) ReadCell(r, version, cells.Items(i));
    if (count <= 0) return std::nullopt;
    return cells;
}

}  // namespace

bool ReadHeadFootBytes(const std::string& bytes, THeadFootData& data) {
    Reader r(bytes);
    const auto version = r.Get<double>();
    std::optional<TPrtCellList> one = ReadPage(r, version);
    std::optional<TPrtCellList> rest = ReadPage(r, version);
    std::array<bool, 3> lineOne{}, lineRest{};
    for (bool& b : lineOne) b = r.Bool();
    for (bool& b : lineRest) b = r.Bool();
    const bool margin = r.Bool();
    if (!r.Ok()) return false;
    // A page without a usable count leaves the caller's cells as they were.
    if (one) data.PageOne = *one;
    if (rest) data.RemainPages = *rest;
    data.IncludeLinePageOne = lineOne;
    data.IncludeLineRemainPages = lineRest;
    data.Margin = margin;
    return true;
}

// With nine cells a page the size is 8 + 2 * (4 + 9 * 813) + 7 = 14657 bytes.
std::string HeadFootBytes(const THeadFootData& data) {
    Writer w;
    w.Put<double>(kHeadFootVersion);
    for (const TPrtCellList* page : {&data.PageOne, &data.RemainPages}) {
        w.Put<std::int32_t>(page->Count());
        for (int i = 0; i < page->Count(); ++i) WriteCell(w, page->Items(i));
    }
    for (bool b : data.IncludeLinePageOne) w.Bool(b);
    for (bool b : data.IncludeLineRemainPages) w.Bool(b);
    w.Bool(data.Margin);
    return w.Take();
}

}  // namespace lyro
