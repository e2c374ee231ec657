#pragma once
// The report print codes of the page headers and footers ("%Dato%", "%Kundenavn 1%",
// "%Kundenummer%" ...) and the resolution of the "HEADERn"/"FOOTERn" placeholders that the
// report layout leaves in its header and footer sections: the user's cell n of the first-page
// or the later-pages definition with its codes and the page numbers expanded.
#include <cstdint>
#include <string>

#include "print/engine/headfoot/kode.h"

namespace lyro {

class TKunde;

// A CPR number with "-" after its sixth character; an empty number gives an empty text.
std::string FormatCprNummer(const std::string& cpr);
// The customer number of a customer file: its name without the folder, up to its first ".".
std::string KundenummerOf(const std::string& customerFile);
// The run number of a customer file: the last character of its path ("" for none).
std::string LoebenummerOf(const std::string& customerFile);

// The parser of the report codes; the values are taken when the codes are filled (the date
// and time from the installed clock, the file name from the run context).
class TPrintKodeParser : public TPrtTextParser {
  public:
    void FillCodes() override;

  private:
    friend class TPrtTextParser;
    TPrintKodeParser(TPrintDlg& dlg, const TKunde* kunde) : TPrtTextParser(dlg), kunde_(kunde) {}
    const TKunde* kunde_;  // not owned; nullptr gives empty person values
};

// The text of a user-code placeholder of page `page` of `totalPages`: "HEADER1".."HEADER9" and
// "FOOTER1".."FOOTER9" (exactly) become the user's header or footer cell, read afresh; any
// other code comes back unchanged.
std::string ResolveReportUserCode(const std::string& code, std::int32_t page,
                                  std::int32_t totalPages, const TKunde* kunde);

}  // namespace lyro
