#pragma once
// Errors of the calculation library. The library never crashes on what it is given: a bad
// index, count, person, record pointer or date throws EBeregningsFejl, which crosses the
// exported function into the caller's guard.
#include <cstdint>
#include <exception>
#include <string>

namespace lyro::calc {

// The library's own error: it depends on nothing outside calclib/, and its callers catch
// std::exception. The message is UTF-8.
class EBeregningsFejl : public std::exception {
  public:
    explicit EBeregningsFejl(std::string tekst) : tekst_(std::move(tekst)) {}
    const char* what() const noexcept override { return tekst_.c_str(); }
    const std::string& Message() const noexcept { return tekst_; }
    const char* ClassName() const noexcept { return "EBeregningsFejl"; }

  private:
    std::string tekst_;
};

// Largest count the library accepts for papers, movements, rows, limits and prices.
inline constexpr std::int64_t kMaksAntal = 100000;

[[noreturn]] void Fejl(const std::string& tekst);

// The failures of TjekIndeks and TjekPerson, out of line.
[[noreturn]] void IndeksFejl(std::int64_t index, std::int64_t antal, const char* hvad);
[[noreturn]] void PersonFejl(std::int64_t p, const char* hvad);

// Throws unless 0 <= index < antal. `hvad` names the index in the message.
inline void TjekIndeks(std::int64_t index, std::int64_t antal, const char* hvad) {
    if (index < 0 || index >= antal) [[unlikely]]
        IndeksFejl(index, antal, hvad);
}

// Throws unless 0 <= antal <= kMaksAntal.
void TjekAntal(std::int64_t antal, const char* hvad);

// The years a record or a caller may give, so that no arithmetic on a year can overflow.
inline constexpr int kFoersteTilladteAar = 1900;
inline constexpr int kSidsteTilladteAar = 2100;

// Throws unless aar is 0 (not given) or within kFoersteTilladteAar..kSidsteTilladteAar;
// returns aar. `hvad` names the year in the message.
int TjekRecordAar(std::int64_t aar, const char* hvad);

// Throws unless p is 0 (person 1) or 1 (person 2); returns p.
inline int TjekPerson(std::int64_t p, const char* hvad) {
    if (p != 0 && p != 1) [[unlikely]]
        PersonFejl(p, hvad);
    return static_cast<int>(p);
}

// Throws when the caller passed no record.
template <class T>
T& TjekPeger(T* peger, const char* hvad) {
    if (peger == nullptr) Fejl(std::string("Manglende record: ") + hvad);
    return *peger;
}

}  // namespace lyro::calc
