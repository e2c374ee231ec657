#include "store/util/danish.h"

#include "store/util/codec.h"

namespace lyro {
namespace {

// Primary sort weight of an upper-cased Windows-1252 byte: accented letters sort with
// their base letter, Æ (and Ä), Ø (and Ö), Å after Z, everything else by its code.
int Weight(unsigned char u) {
    constexpr int kZ = 'Z';
    switch (u) {
        case 0xC6:
        case 0xC4:
            return kZ + 1;  // Æ Ä
        case 0xD8:
        case 0xD6:
            return kZ + 2;  // Ø Ö
        case 0xC5:
            return kZ + 3;  // Å
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
            return 'A';
        case 0xC7:
            return 'C';
        case 0xC8:
        case 0xC9:
        case 0xCA:
        case 0xCB:
            return 'E';
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return 'I';
        case 0xD1:
            return 'N';
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD5:
            return 'O';
        case 0xD9:
        case 0xDA:
        case 0xDB:
            return 'U';
        case 0xDC:
        case 0xDD:
        case 0x9F:
            return 'Y';  // Ü Ý Ÿ
        case 0x8A:
            return 'S';  // Š
        case 0x8E:
            return 'Z';  // Ž
        default:
            break;
    }
    if (u >= 0x80) return 0x100 + u;  // other signs after the letters
    return u;
}

}  // namespace

unsigned char UpperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return 0x8A;  // š
        case 0x9C:
            return 0x8C;  // œ
        case 0x9E:
            return 0x8E;  // ž
        case 0xFF:
            return 0x9F;  // ÿ
        default:
            return c;
    }
}

std::string UpperCp1252(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = static_cast<char>(UpperCp1252(static_cast<unsigned char>(c)));
    return out;
}

std::string DanishUpper(std::string_view utf8) {
    return Cp1252ToUtf8(UpperCp1252(Utf8ToCp1252(utf8)));
}

int DanishCompareCp1252(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = Weight(UpperCp1252(static_cast<unsigned char>(a[i])));
        const int wb = Weight(UpperCp1252(static_cast<unsigned char>(b[i])));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal by weight: the upper-cased bytes decide, so the order is total on distinct texts
    // that differ in more than case.
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ua = UpperCp1252(static_cast<unsigned char>(a[i]));
        const unsigned char ub = UpperCp1252(static_cast<unsigned char>(b[i]));
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    return 0;
}

int DanishCompare(std::string_view a, std::string_view b) {
    return DanishCompareCp1252(Utf8ToCp1252(a), Utf8ToCp1252(b));
}

bool DanishSameText(std::string_view a, std::string_view b) {
    return UpperCp1252(Utf8ToCp1252(a)) == UpperCp1252(Utf8ToCp1252(b));
}

}  // namespace lyro
