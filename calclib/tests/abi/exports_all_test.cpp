// The library exports exactly its 54 functions: each resolves by name in the built
// libRO2009.so, and the dynamic symbol table defines no other name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "calclib/ro2009.h"

namespace {

// The path of the loaded libRO2009.so, found from one of its own functions.
std::string BibliotekSti() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&_CreateGlobals), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

TEST(Eksporter, Alle54FindesVedNavn) {
    const std::string sti = BibliotekSti();
    ASSERT_FALSE(sti.empty());
    void* h = dlopen(sti.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    for (const char* navn : lyro::kRO2009Exports) {
        EXPECT_NE(dlsym(h, navn), nullptr) << navn;
    }
    EXPECT_EQ(dlsym(h, "_ZN4lyro4calc9AktieBlokEv"), nullptr);
    dlclose(h);
}

TEST(Eksporter, DynamiskSymboltabelHarPraecisDe54) {
    const std::string sti = BibliotekSti();
    ASSERT_FALSE(sti.empty());
    // nm's own words follow the locale; the C locale's are read.
    const std::string kommando = "LC_ALL=C nm -D --defined-only '" + sti + "' 2>/dev/null";
    FILE* nm = popen(kommando.c_str(), "r");
    if (nm == nullptr) GTEST_SKIP() << "nm kan ikke startes";
    std::set<std::string> fundet;
    std::array<char, 512> linje{};
    while (std::fgets(linje.data(), static_cast<int>(linje.size()), nm) != nullptr) {
        std::string l = linje.data();
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        const auto mellemrum = l.find_last_of(' ');
        fundet.insert(mellemrum == std::string::npos ? l : l.substr(mellemrum + 1));
    }
    const int rc = pclose(nm);
    if (rc != 0 && fundet.empty()) GTEST_SKIP() << "nm findes ikke";
    const std::set<std::string> forventet(std::begin(lyro::kRO2009Exports),
                                          std::end(lyro::kRO2009Exports));
    EXPECT_EQ(forventet.size(), 54u);
    EXPECT_EQ(fundet, forventet);
}

}  // namespace
