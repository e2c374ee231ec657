#pragma once
// The order of ISIN codes and of upper-cased names used by the customer's sorted lists.
#include <string>

namespace lyro {

// Both codes left-padded with "0" to 12 characters (a longer code stays as it is) and
// compared as unsigned bytes, a shorter text before a longer one it begins: -1, 0 or 1.
int CompareIsin(const std::string& a, const std::string& b);
// Two names upper-cased (Danish rules) and compared the same way.
int CompareUndergruppeNavn(const std::string& a, const std::string& b);

}  // namespace lyro
