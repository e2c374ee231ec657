/*
 * Builds the text of a linker map in memory, so that a reader of such maps can be run on known
 * addresses. A test fills the fixture's publics and line blocks, and Text() sets them between
 * fixed headings, with the free functions formatting the columns. kPublics and LineNumberBlock()
 * are sample data whose offsets agree with each other and with the two units.
 */
#pragma once
// A linker's detailed map of a small program, written to the layout the fault-log browser
// reads: segments, two code units (System at 0, uMain at A000), publics by name and by value,
// optional line-number blocks and the closing resource list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/util/stringwarnings.h"

namespace lyro::testing {

// A string longer than n is kept whole: the max stops resize from cutting it.
inline std::string Pad(std::string s, std::size_t n) {
    s.resize(std::max(n, s.size()), ' ');
    return s;
}
LYRO_STRING_FALSE_WARNINGS_OFF
inline std::string Segment(const char* at, const char* name, const char* cls) {
    return " " + std::string(at) + "H " + Pad(name, 24) + cls;
}
LYRO_STRING_FALSE_WARNINGS_ON
inline std::string UnitLine(const char* seg, std::uint32_t start, std::uint32_t length,
                            const char* cls, const char* section, const char* group,
                            const std::string& name) {
    // The prefix takes 59 characters with a four-digit segment and fields of eight, so it fits;
    // the name is appended outside the buffer and may be any length.
    char s[80];
    std::snprintf(s, sizeof s, " %s:%08X %08X C=%s S=%s G=%s M=", seg, start, length,
                  Pad(cls, 8).c_str(), Pad(section, 8).c_str(), Pad(group, 8).c_str());
    return s + Pad(name, 11) + "ACBP=A9";
}
inline std::string Public(const char* seg, std::uint32_t offset, const std::string& name) {
    char s[40];
    std::snprintf(s, sizeof s, " %s:%08X       ", seg, offset);
    return s + name;
}

struct MapFixture {
    // Text() writes this order under both headings without sorting, so the caller keeps the
    // offsets ascending.
    std::vector<std::pair<std::uint32_t, std::string>> publics;  // segment 0001, by value
    std::vector<std::string> lineBlocks;                         // each with its lines

    std::string Text() const {
        std::vector<std::string> l = {
            "",
            " Start         Length     Name                   Class",
            Segment("0001:00401000 000B4E28", ".text", "CODE"),
            Segment("0002:004B6000 00002A5C", ".data", "DATA"),
            Segment("0002:004B8A5C 00000E4D", ".bss", "BSS"),
            "",
            "",
            "Detailed map of segments",
            "",
            UnitLine("0001", 0, 0xA000, "CODE", ".text", "(none)", "System"),
            UnitLine("0001", 0xA000, 0x2000, "CODE", ".text", "(none)", "uMain"),
            UnitLine("0002", 0, 0x10, "DATA", ".data", "DGROUP", "System"),
            UnitLine("0002", 0x10, 0x10, "BSS", ".bss", "DGROUP", "System"),
            "",
            "",
            "  Address         Publics by Name",
            "",
        };
        for (const auto& [o, n] : publics) l.push_back(Public("0001", o, n));
        // Offset 4 here is lower than the sample code offsets before it, so the offset alone does
        // not place a public.
        l.push_back(Public("0002", 4, "Variabel"));
        l.insert(l.end(), {"", "", "  Address         Publics by Value", ""});
        for (const auto& [o, n] : publics) l.push_back(Public("0001", o, n));
        l.push_back(Public("0002", 4, "Variabel"));
        l.insert(l.end(), {"", ""});
        for (const std::string& b : lineBlocks) {
            l.push_back(b);
            l.push_back("");
        }
        l.insert(l.end(), {"Bound resource files", "", "LyRo09.res"});
        std::string s;
        // A line block brings its own inner CRLFs and gets just the closing one here.
        for (const std::string& x : l) s += x + "\r\n";
        return s;
    }
};

inline const std::vector<std::pair<std::uint32_t, std::string>> kPublics = {
    {0x10, "SysStart"}, {0xA100, "TfTreeMain.FormCreate"}, {0xA200, "TfTreeMain.FormShow"}};

// The first address is where kPublics puts TfTreeMain.FormCreate; numbers 122 and 124 are left
// out, so the lines have gaps.
inline std::string LineNumberBlock() {
    return "Line numbers for uMain(uMain.pas) segment .text\r\n"
           "\r\n"
           "   120 0001:0000A100   121 0001:0000A110   123 0001:0000A120   125 0001:0000A130\r\n"
           "   126 0001:0000A140";
}

}  // namespace lyro::testing
