// The index of a list's records by paper code: the same codes as SammeTekst compares, each
// code's records in list order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calclib/src/papers.h"

namespace lyro::calc {
namespace {

struct Kode {
    char Tekst[13];
};

Kode K(const char* t, char efter = '\0') {
    Kode k{};
    std::memset(k.Tekst, efter, sizeof k.Tekst);
    std::memcpy(k.Tekst, t, std::min<std::size_t>(std::strlen(t) + 1, sizeof k.Tekst));
    return k;
}

std::vector<std::uint32_t> Som(std::span<const std::uint32_t> s) {
    return {s.begin(), s.end()};
}

TEST(CodeIndex, FindsEveryRecordOfACodeInListOrder) {
    std::vector<Kode> liste = {
        K("DK0010244425"),
        K("DK0010244424"),
        K("DK0010244425", 'x'),  // bytes after the terminator do not count
        K(""),
        K("DK001024442"),  // a prefix of the first code is another code
    };
    // A code of 13 characters without a terminator is cut where SammeTekst stops.
    Kode lang;
    std::memcpy(lang.Tekst, "DK00102444259", 13);
    liste.push_back(lang);
    CodeIndex idx;
    idx.Build(liste.size(), [&](std::size_t k) { return liste[k].Tekst; });

    const struct {
        Kode Soeg;
        std::vector<std::uint32_t> Forventet;
    } cases[] = {
        {K("DK0010244425"), {0, 2}}, {K("DK0010244425", 'y'), {0, 2}},
        {K("DK0010244424"), {1}},    {K(""), {3}},
        {K("DK001024442"), {4}},     {lang, {5}},
        {K("DK0010244426"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Soeg.Tekst, strnlen(c.Soeg.Tekst, 13)));
        EXPECT_EQ(Som(idx.Positions(c.Soeg.Tekst)), c.Forventet);
        // The index agrees with comparing every record.
        std::vector<std::uint32_t> skannet;
        for (std::size_t k = 0; k < liste.size(); ++k)
            if (SammeTekst(liste[k].Tekst, c.Soeg.Tekst, 13))
                skannet.push_back(static_cast<std::uint32_t>(k));
        EXPECT_EQ(skannet, c.Forventet);
    }

    // Built again over fewer records, it forgets the others.
    idx.Build(2, [&](std::size_t k) { return liste[k].Tekst; });
    EXPECT_EQ(Som(idx.Positions(K("DK0010244425").Tekst)), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(idx.Positions(K("").Tekst).empty());
}

}  // namespace
}  // namespace lyro::calc
