#pragma once
// The blocks of a customer file as this program writes them, built from the layout tables, and
// the files whose transfer block a write replaces cannot be read in its version's layout (a newer
// version, one damaged byte) while the block right behind it has lost its tail entry: the region
// of the transfer block then holds that block too, so a write that took the next block's head as
// the end of the transfer block would cut the lost block with it. Every writer of a customer file
// and the main window's Gem are run against the same table.
#include <map>
#include <string>
#include <vector>

#include "bridge/testing/blockbytes.h"
#include "domain/testing/customer_layouts.h"

namespace lyro::testing {

// The blocks of a file the program writes, in the order it writes them.
inline const std::vector<std::string> kProgramOrder = {"LBNRKOMMENTAR", "OVERFOERSEL", "STAMDATA",
                                                       "ANLAEG",        "ANLAEG2NQ",   "ANLAEG2SK"};

// The blocks of a customer file as the program writes them, made from the layout tables.
inline std::map<std::string, Bytes> LayoutBlocks() {
    return {
        {"LBNRKOMMENTAR", LbnrKommentarBytes("Foerste koersel")},
        {"OVERFOERSEL", OverfoerselBytes("/data/2008/12345.8D1")},
        {"STAMDATA", StamdataBlockBytes()},
        {"ANLAEG",
         HeaderBytes(680, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, FixedNow()) +
             BlockHead(12520, "ANLAEG") + NewKundeBytes()},
        {"ANLAEG2NQ",
         HeaderBytes(420, "ANLAEG2NQ", "LY:Duderuvavo 2009", "LyRo09", "4.20", 840, FixedNow()) +
             BlockHead(15150, "ANLAEG2NQ") + ListBytes() + ListBytes() + ListBytes()},
        {"ANLAEG2SK",
         HeaderBytes(101, "ANLAEG2SK", "LY:Duderuvavo 2009", "LyRo09", "1.01", 840, FixedNow()) +
             BlockHead(15020, "ANLAEG2SK") + Bytes(24 * 8, '\0')},
    };
}

// A block of another program: a class id and a name this program does not know.
inline Bytes OtherProgramBlock() {
    return BlockHead(30999, "ANDETPROGRAM") + Bytes(20, '\x5A');
}

// A transfer block as this program writes it, changed so it cannot be read in the layout of its
// version.
struct ReplacedVariant {
    std::string what;
    Bytes block;
    // The version a refusal names (0: the block is damaged, "filen er beskadiget").
    int version = 0;
};

// The transfer block name (ANLAEG2NQ, ANLAEG2SK), sound as written, in each version of a newer
// layout than the one written and with each byte of its header and first fields damaged.
inline std::vector<ReplacedVariant> UnreadableVariants(const std::string& name,
                                                       const Bytes& sound) {
    const bool nq = name == "ANLAEG2NQ";
    std::vector<ReplacedVariant> variants;
    // The header's Version, right after its class id.
    for (const int v : nq ? std::vector<int>{421, 425, 999, 0x7FFFFFFF}
                          : std::vector<int>{102, 150, 999, 0x7FFFFFFF}) {
        Bytes b = sound;
        b.replace(2, 4, le32(v));
        variants.push_back({"version " + std::to_string(v), b, v});
    }
    // One damaged byte anywhere in the header or the block's head and first fields (for the
    // tax-program block, whose 24 amounts read whole whatever their bytes, the first two).
    const std::size_t upTo = nq ? sound.size() : sound.size() - 22 * 8;
    for (std::size_t at = 0; at < upTo; ++at) {
        if (at >= 2 && at < 6) continue;  // the version, above
        Bytes b = sound;
        b[at] = static_cast<char>(b[at] ^ '\xFF');
        variants.push_back({"byte " + std::to_string(at) + " damaged", b, 0});
    }
    return variants;
}

// A customer file of the program's blocks (LayoutBlocks) whose transfer block replaced is the
// variant, with the block lost (STAMDATA, LBNRKOMMENTAR or ANDETPROGRAM, another program's) right
// behind it and no tail entry of its own.
struct UnreadableReplacedFile {
    std::string replaced;
    std::string lost;
    ReplacedVariant variant;
    Bytes file;

    // The cause a writer's refusal names: a newer version as one this program cannot write,
    // anything else as damage.
    std::string Cause() const {
        return variant.version == 0
                   ? std::string("filen er beskadiget")
                   : "filen har blokken " + replaced + " i version " +
                         std::to_string(variant.version) + ", som dette program ikke kan skrive";
    }
    std::string What() const {
        return replaced + " " + variant.what + ", " + lost + " unmarked behind it";
    }
};

// Every such file of both transfer blocks: each newer version with each block lost, each damaged
// byte with another program's block lost.
inline std::vector<UnreadableReplacedFile> UnreadableReplacedFiles() {
    const std::map<std::string, Bytes> a = LayoutBlocks();
    std::vector<UnreadableReplacedFile> files;
    for (const std::string replaced : {"ANLAEG2NQ", "ANLAEG2SK"}) {
        for (const std::string lost : {"STAMDATA", "LBNRKOMMENTAR", "ANDETPROGRAM"}) {
            for (const ReplacedVariant& v : UnreadableVariants(replaced, a.at(replaced))) {
                if (v.version == 0 && lost != "ANDETPROGRAM") continue;
                // The program's blocks, the lost one right behind the replaced one, unmarked.
                std::vector<Bytes> order;
                std::vector<TailMark> marks;
                for (const std::string& n : kProgramOrder) {
                    if (n == lost) continue;
                    marks.push_back({n, order.size()});
                    order.push_back(n == replaced ? v.block : a.at(n));
                    if (n == replaced)
                        order.push_back(lost == "ANDETPROGRAM" ? OtherProgramBlock() : a.at(lost));
                }
                files.push_back({replaced, lost, v, WithTail(order, marks)});
            }
        }
    }
    return files;
}

}  // namespace lyro::testing
