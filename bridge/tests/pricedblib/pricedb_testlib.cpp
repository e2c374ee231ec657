// A price-database library for the tests, speaking the program's C interface. It appends one
// line per load, unload and call to the file named by LYRO_PRICEDB_TEST_LOG, so that a test
// can count them; every call on the ISIN named by LYRO_PRICEDB_TEST_FAIL throws. Prices are
// derived from the arguments: 31 December of a year gives year + 0.25, a date gives date / 100.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bridge/pricedbabi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const std::string& line) {
    const char* file = std::getenv("LYRO_PRICEDB_TEST_LOG");
    if (file == nullptr || *file == '\0') return;
    if (std::FILE* f = std::fopen(file, "a")) {
        std::fputs((line + "\n").c_str(), f);
        std::fclose(f);
    }
}

void FailOn(const char* isin) {
    const char* fail = std::getenv("LYRO_PRICEDB_TEST_FAIL");
    if (fail != nullptr && std::strcmp(fail, isin) == 0) {
        errno = EIO;
        throw std::runtime_error(std::string("Kursdatabasen kender ikke ") + isin);
    }
}

void Copy(char* out, std::size_t capacity, const std::string& text) {
    std::snprintf(out, capacity, "%s", text.c_str());
}

__attribute__((constructor)) void Loaded() {
    Log("load");
}
__attribute__((destructor)) void Unloaded() {
    Log("unload");
}

}  // namespace

EXPORT void GetAktieNavn(const char* dbPath, const char* isin, char* name) {
    Log(std::string("GetAktieNavn ") + dbPath + " " + isin);
    FailOn(isin);
    Copy(name, kPriceDbTextCapacity,
         std::strcmp(isin, "UKENDT") == 0 ? "" : std::string("Aktie \xC6 ") + isin);
}

EXPORT int32_t GetObligationNavn(const char* dbPath, const char* isin, char* name,
                                 int32_t nameCapacity, double* termDate, int32_t* compounding,
                                 double* rate) {
    Log(std::string("GetObligationNavn ") + dbPath + " " + isin);
    FailOn(isin);
    if (std::strcmp(isin, "UKENDT") == 0) return 0;
    Copy(name, static_cast<std::size_t>(nameCapacity), std::string("Obligation ") + isin);
    *termDate = 40000;  // 5 July 2009
    *compounding = 4;
    *rate = 5.5;
    return 1;
}

EXPORT double Get3112Kurs(const char* dbPath, const char* isin, int32_t year) {
    Log(std::string("Get3112Kurs ") + dbPath + " " + isin + " " + std::to_string(year));
    FailOn(isin);
    return year + 0.25;
}

#ifndef LYRO_PRICEDB_WITHOUT_GETKURS
EXPORT double GetKurs(const char* dbPath, const char* isin, double date) {
    Log(std::string("GetKurs ") + dbPath + " " + isin + " " +
        std::to_string(static_cast<long>(date)));
    FailOn(isin);
    return date / 100;
}
#endif

#ifndef LYRO_PRICEDB_WITHOUT_GETKURS
EXPORT void ShowDownload(uintptr_t, const char* target, const char* helpFile, int32_t helpContext) {
    Log(std::string("ShowDownload ") + target + " " + helpFile + " " + std::to_string(helpContext));
}
#endif
