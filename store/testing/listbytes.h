#pragma once
// Bytes of customer list files ("KUNDELST.LST", "ARKIVLST.LST") built from the list's layout,
// never with the list's writer: the PRVD header text, one entry (class 8060) and a whole list
// with one bookmark per entry, for the list tests of every layer.
#include <string>
#include <vector>

#include "store/testing/bytes.h"

namespace lyro::testing {

// The PRVD header text: the magic, the format version (block kind 0), the file kind, the
// versions of block kinds 1 to 9 (kind 2 is the entries') and the description, joined by the
// character with code 2. The defaults are those this program writes.
inline Bytes prvdHeaderText(const Bytes& formatVersion = "100", const Bytes& entryVersion = "100",
                            const Bytes& magic = "PRVD STREAM") {
    const std::vector<Bytes> fields = {magic, formatVersion, "NORM", "100", entryVersion,
                                       "102", "100",         "100",  "210", "102",
                                       "100", "100",         ""};
    Bytes s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\x02" : "") + fields[i];
    return s;
}

// The fields of one entry in stream order; texts in Windows-1252, OptDato as the file holds it.
struct ListEntryFields {
    Bytes id{};
    int loebeNr = 1;
    Bytes navn{};
    Bytes oprOpr{};
    int oprDato = 65535;
    Bytes retOpr{};
    int retDato = 65535;
    Bytes optOpr{};
    double optStored = 0.0;
    int year = 2009;
};

// One entry: the class id 8060, then its fields.
inline Bytes listEntry(const ListEntryFields& e) {
    return le16(8060) + sstr(e.id) + le16(e.loebeNr) + sstr(e.navn) + sstr(e.oprOpr) +
           le16(e.oprDato) + sstr(e.retOpr) + le16(e.retDato) + sstr(e.optOpr) + f64(e.optStored) +
           le16(e.year);
}

// A list file: the header text, then each entry under a bookmark named by its key.
inline Bytes listFile(const std::vector<ListEntryFields>& entries,
                      const Bytes& headerText = prvdHeaderText()) {
    std::vector<Block> blocks;
    for (const ListEntryFields& e : entries) blocks.push_back({e.id, 0, listEntry(e)});
    return file(headerText, blocks);
}

}  // namespace lyro::testing
