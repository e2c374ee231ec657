/*
 * Orders ISIN codes and subgroup names bytewise, after zero padding to 12 characters and Danish
 * uppercasing respectively, so names that differ only in case compare equal.
 */
#include "domain/isinorder.h"

#include "store/util/danish.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

int CompareBytes(const std::string& a, const std::string& b) {
    const int c = a.compare(b);  // char_traits<char>::compare orders as unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

int CompareIsin(const std::string& a, const std::string& b) {
    return CompareBytes(ZeroPad(a, 12), ZeroPad(b, 12));
}

int CompareUndergruppeNavn(const std::string& a, const std::string& b) {
    return CompareBytes(DanishUpper(a), DanishUpper(b));
}

}  // namespace lyro
