#pragma once
// The C interface the outside price-database library exports, looked up by name after the
// library is loaded by path. Codes and names are NUL-terminated single-byte (Windows-1252)
// strings of at most 255 characters; paths are passed as the file system spells them; dates
// are OLE dates (days since 30-12-1899) as doubles. Every lookup takes the price database's
// path first. Out texts are written into the caller's buffer of kPriceDbTextCapacity bytes,
// NUL-terminated.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { kPriceDbTextCapacity = 256 };

// The share's name into `name`; an empty name means none was found.
typedef void (*PriceDbGetAktieNavnFn)(const char* dbPath, const char* isin, char* name);
// Non-zero when the bond was found: its name (at most nameCapacity bytes with the NUL), term
// date (0 when none), compounding kind and interest rate.
typedef int32_t (*PriceDbGetObligationNavnFn)(const char* dbPath, const char* isin, char* name,
                                              int32_t nameCapacity, double* termDate,
                                              int32_t* compounding, double* rate);
// The paper's price on 31 December of the year.
typedef double (*PriceDbGet3112KursFn)(const char* dbPath, const char* isin, int32_t year);
// The share's price on the date.
typedef double (*PriceDbGetKursFn)(const char* dbPath, const char* isin, double date);
// The library's download dialog: the dialog owner's handle, the price-database file to fill,
// the help file and the help context.
typedef void (*PriceDbShowDownloadFn)(uintptr_t owner, const char* target, const char* helpFile,
                                      int32_t helpContext);

#ifdef __cplusplus
}
#endif
