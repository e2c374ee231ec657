// Writes the seed inputs of lyro_domain_load_fuzz: every band fixture of the old-layout writer
// (domain/testing/oldfiles.h), each as its file version (two bytes, little-endian) followed by the
// object. Run by hand when the writer grows: make_seeds <corpus folder>.
#include <cstdio>
#include <string>

#include "domain/testing/oldfiles.h"

using namespace lyro::testing::oldfiles;

namespace {

int g_count = 0;

void Seed(const std::string& dir, const std::string& name, std::int32_t v, const Bytes& obj) {
    lyro::testing::writeFile(dir + "/" + name + "_" + std::to_string(v), le16(v) + obj);
    ++g_count;
}

template <class Fn>
void EachEnd(const std::vector<Band>& bands, Fn fn) {
    for (const Band& b : bands) {
        fn(b.lo);
        if (b.hi != b.lo) fn(b.hi);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Brug: make_seeds MAPPE\n");
        return 2;
    }
    const std::string dir = argv[1];
    EachEnd(KundeBands(), [&](std::int32_t v) { Seed(dir, "kunde", v, Kunde(v)); });
    EachEnd({{660, kTop}, {200, 659}, {0, 199}}, [&](std::int32_t v) {
        Seed(dir, "graense", v, GransePrAktie(v, "DK0010274414", 1234567, {GranseObj(v, 1, 2, 3)}));
    });
    EachEnd(ShareBands(), [&](std::int32_t v) { Seed(dir, "aktie", v, Aktie(v)); });
    EachEnd(BondBands(), [&](std::int32_t v) { Seed(dir, "obligation", v, Obligation(v)); });
    for (const auto& [id, rows] : ObsoleteTables())
        for (const LayoutRow& r : rows)
            EachEnd(r.bands, [&](std::int32_t v) {
                Seed(dir, "gammel" + std::to_string(id), v,
                     Biz(id, "gammel") + ObsoletePrefix(id, v) + Emit(r.layout, SalgsObjOld()));
            });
    std::printf("%d frø skrevet i %s\n", g_count, dir.c_str());
    return 0;
}
