#pragma once
// The binding to the outside price-database library: each call loads the library from its
// configured path, looks up one export, calls it and unloads the library again, also after a
// failure. Nothing is cached. On top of the calls, the routines that fill a customer's
// year-end prices and share-limit prices from the database.
//
// Failures: a library that cannot be loaded raises Exception "[LoadLibrary Fail] GetLastError
// reports: <errno>"; a missing export "[GetProcAddress Fail (<export>)] GetLastError reports:
// <errno>". A failure inside an export reaches the caller as an Exception with the export's
// own message (the export's exception object cannot outlive the unloaded library).
#include <cstdint>
#include <string>

namespace lyro {

class TBusinessObjList;
class TAktieGranserAll;

// The settings section and value that name the library; empty unless an office sets it.
inline constexpr const char* kPriceDbSection = "Kursdatabase";
inline constexpr const char* kPriceDbLibraryValue = "Bibliotek";

// The library path: the setting, read on first use; SetPriceDbLibraryPath replaces it for the
// rest of the run (tests; the program itself only reads the setting).
std::string PriceDbLibraryPath();
void SetPriceDbLibraryPath(const std::string& path);
// Whether the price commands may be offered: the library path names an existing file and the
// run context reports the price database present.
bool PriceDbAvailable();

// The four lookups, each with the run context's price-database path as first argument.
void GetAktieNavn(const std::string& code, std::string& name);
bool GetObligationNavn(const std::string& code, std::string& name, double& termDate,
                       std::int32_t& compounding, double& rate);
double Get3112Kurs(const std::string& code, std::int32_t year);
double GetKurs(const std::string& code, double date);
// The library's download dialog for the price-database file `target`.
void ShowDownload(std::uintptr_t owner, const std::string& target, const std::string& helpFile,
                  std::int32_t helpContext);

// Every annual record of every share (bond) in list order, whatever its owner: Kurs :=
// Get3112Kurs(paper's code, record's year). A failing call stops the loop; prices already
// set stay set.
void UpdateShareYearEndPrices(const TBusinessObjList& shares);
void UpdateBondYearEndPrices(const TBusinessObjList& bonds);
// One person's share limits: per share limit, the limit prices of the dates on or after the
// day of the share's earliest movement of the customer's selected person := GetKurs(code,
// limit date). A share the customer no longer holds, or one without movements of that person,
// fetches nothing. A failing call stops; prices already set stay set.
void UpdateLimitPricesFromDb(TAktieGranserAll& limits);

}  // namespace lyro
