#pragma once
// Field codecs of the print elements' field lists: a Boolean and a character as one byte, a
// Single as four bytes, a box's optional brush, and an owned font compared by its fields
// (the font object's own comparison refuses by design). Elements are never stored by the
// system; the lists give them one statement of their fields for copying and comparing.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "print/engine/canvas.h"
#include "store/objstream/fields.h"
#include "store/objstream/values.h"

namespace lyro::printfields {

struct CBool {
    using Value = bool;
    static constexpr int kSize = 1;
    static void Write(TStrmDskObj& s, const bool& v) { s.WriteByte(v ? 1 : 0); }
    static void Read(TStrmDskObj& s, bool& v) { v = s.ReadByte() != 0; }
    static std::string Text(const bool& v) { return v ? "TRUE" : "FALSE"; }
    static void Vary(bool& v) { v = !v; }
};

struct CChar {
    using Value = char;
    static constexpr int kSize = 1;
    static void Write(TStrmDskObj& s, const char& v) { s.WriteByte(static_cast<std::uint8_t>(v)); }
    static void Read(TStrmDskObj& s, char& v) { v = static_cast<char>(s.ReadByte()); }
    static std::string Text(const char& v) { return std::string(1, v); }
    static void Vary(char& v) { v = static_cast<char>(v + 1); }
};

// A Single: its four bytes, low first.
struct CSingle {
    using Value = float;
    static constexpr int kSize = 4;
    static void Write(TStrmDskObj& s, const float& v) {
        std::int32_t bits;
        std::memcpy(&bits, &v, 4);
        s.WriteInt32(bits);
    }
    static void Read(TStrmDskObj& s, float& v) {
        const std::int32_t bits = s.ReadInt32();
        std::memcpy(&v, &bits, 4);
    }
    static std::string Text(const float& v) { return fields::FloatText(v); }
    static void Vary(float& v) { v += 1.25f; }
};

// An optional brush: a presence byte, then style byte and colour.
struct CBrush {
    using Value = std::optional<CanvasBrush>;
    static void Write(TStrmDskObj& s, const Value& v) {
        s.WriteByte(v ? 1 : 0);
        if (!v) return;
        s.WriteByte(static_cast<std::uint8_t>(v->style));
        s.WriteInt32(static_cast<std::int32_t>(v->color));
    }
    static void Read(TStrmDskObj& s, Value& v) {
        v.reset();
        if (s.ReadByte() == 0) return;
        CanvasBrush b;
        b.style = static_cast<BrushStyle>(s.ReadByte());
        b.color = static_cast<std::uint32_t>(s.ReadInt32());
        v = b;
    }
    static bool Equal(const Value& a, const Value& b) {
        if (!a || !b) return !a && !b;
        return a->style == b->style && a->color == b->color;
    }
    static void Vary(Value& v) {
        if (!v)
            v = CanvasBrush{BrushStyle::Solid, 0x123456};
        else
            v->color = v->color + 1;
    }
};

// An owned font object, compared by its listed fields.
struct COwnedFont : fields::COwned<TObjFont> {
    static bool Equal(const Value& a, const Value& b) { return fields::EqualFields(*a, *b, true); }
};

}  // namespace lyro::printfields
