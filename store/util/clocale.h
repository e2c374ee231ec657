#pragma once
// Writers that hand numbers to a C library which formats them with printf (the workbook
// writer) run inside a CNumericScope: for the calling thread only, numbers are formatted with
// the "C" locale's decimal point while the rest of the process keeps the user's locale, which
// the windows layer sets for the whole process.
#include <locale.h>

namespace lyro {

class CNumericScope {
  public:
    // Switches the calling thread to the "C" numeric rules; when the locale cannot be made the
    // thread keeps what it had (the "C" locale is always available, so this does not happen).
    CNumericScope();
    // Gives the thread back the locale it had.
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

  private:
    locale_t own_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace lyro
