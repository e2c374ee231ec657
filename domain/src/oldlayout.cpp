/*
 * Reads and discards old fields as described by short layout strings, and holds a few conversions
 * for old values. ReadOldLayoutOf chooses a row by the file's version and ReadOldLayout carries it
 * out, fetching strings and lists through ReadTagged. A missing object raises a load error, while
 * a mistake in a layout string raises std::logic_error.
 */
#include "domain/oldlayout.h"

#include <cctype>
#include <stdexcept>

#include "domain/businessobjlist.h"
#include "store/objstream/values.h"
#include "store/util/codes.h"
#include "store/util/exception.h"

namespace lyro {

std::unique_ptr<TObjStrmBase> ReadTagged(TStrmDskObj& strm, std::int16_t id) {
    std::unique_ptr<TObjStrmBase> obj = strm.ReadNextID(id);
    if (!obj)
        throw ESDLoadError("TStrmDskObj.ReadNextID: Object not read:" + std::to_string(id), id);
    return obj;
}

// Digits are not padded: 1234567 gives DK001234567 and then the check digit, twelve characters in
// all.
std::string IsinOfOldNumber(std::int32_t number) {
    if (number < 0)
        throw EConvertError("'" + std::to_string(number) + "' er ikke et gyldigt papirnummer");
    const std::string code = "DK00" + std::to_string(number);
    // The check digit over the code itself: the routine leaves out the last character.
    return code + std::to_string(IsinCheckDigit(code + "0"));
}

void COldAktieType::Read(TStrmDskObj& s, std::uint8_t& v) {
    v = MapOldAktieType(s.ReadByte());
}

void ReadOldLayout(TStrmDskObj& strm, std::string_view layout) {
    std::size_t i = 0;
    while (i < layout.size()) {
        const char c = layout[i];
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        int count = 0;
        while (i < layout.size() && std::isdigit(static_cast<unsigned char>(layout[i])))
            count = count * 10 + (layout[i++] - '0');
        // A letter without a number stands for one field, so "s" reads one string and "4i" four
        // integers.
        if (count == 0) count = 1;
        if (i >= layout.size()) throw std::logic_error("old layout ends in a count");
        const char kind = layout[i++];
        // The values are dropped, but each read is needed to bring the stream to the next field.
        for (int n = 0; n < count; ++n) {
            switch (kind) {
                case 'b':
                    (void)strm.ReadByte();
                    break;
                case 'w':
                    (void)strm.ReadInt16();
                    break;
                case 'i':
                    (void)strm.ReadInt32();
                    break;
                case 'd':
                    (void)strm.ReadDouble();
                    break;
                case 's':
                    (void)ReadTagged(strm, TObjString::kId);
                    break;
                case 'l':
                    (void)ReadTagged(strm, TBusinessObjList::kId);
                    break;
                default:
                    throw std::logic_error(std::string("old layout letter ") + kind);
            }
        }
    }
}

void ReadOldLayoutOf(TStrmDskObj& strm, std::initializer_list<TOldLayoutRow> rows) {
    // The first matching row wins, so order matters if bands overlap. No match is no error:
    // TEjendomOld relies on that below version 250.
    for (const TOldLayoutRow& row : rows) {
        if (FileVersionIn(strm, row.Bands)) {
            ReadOldLayout(strm, row.Layout);
            return;
        }
    }
}

}  // namespace lyro
