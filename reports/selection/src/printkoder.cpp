// The report print codes and the header and footer placeholders.
#include "reports/selection/printkoder.h"

#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/runcontext.h"
#include "print/engine/headfoot/headfootfile.h"
#include "print/engine/headfoot/printdlg.h"
#include "store/settings/appfolders.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"
#include "store/util/stringwarnings.h"
#include "store/util/strutil.h"

namespace lyro {

// Turns customer data, the clock and the customer file's name into named codes, and expands the
// numbered lines of the page header and footer with them. The codes are filled into a parser made
// for one customer, and the resolver hands that parser to the expansion together with the page
// numbers. A missing customer or person yields empty values, not an error.
LYRO_STRING_FALSE_WARNINGS_OFF
std::string FormatCprNummer(const std::string& cpr) {
    if (cpr.empty()) return {};
    std::string s = cpr;
    // Capping the position at the length keeps insert from throwing on short input: "0123456789"
    // becomes "012345-6789", and "123" becomes "123-".
    s.insert(std::min<std::size_t>(6, s.size()), "-");
    return s;
}
LYRO_STRING_FALSE_WARNINGS_ON

std::string KundenummerOf(const std::string& customerFile) {
    return CopyBefore(FileNamePart(customerFile), ".");
}

std::string LoebenummerOf(const std::string& customerFile) {
    // The empty check is needed because size() - 1 would wrap around on an empty string.
    return customerFile.empty() ? std::string() : customerFile.substr(customerFile.size() - 1);
}

namespace {

std::string TimeText(double now) {
    return FormatOleDate("hh:nn:ss", now);
}

}  // namespace

void TPrintKodeParser::FillCodes() {
    // One reading of the clock serves both date and time, so they cannot fall on different sides
    // of midnight.
    const double now = NowOleDate();
    const TPerson* p1 = kunde_ ? kunde_->Person1.get() : nullptr;
    const TPerson* p2 = kunde_ ? kunde_->Person2.get() : nullptr;
    const std::string cpr1 = p1 ? FormatCprNummer(p1->CprNr) : "";
    const std::string cpr2 = p2 ? FormatCprNummer(p2->CprNr) : "";
    const std::string navn1 = p1 ? p1->Navn : "";
    const std::string navn2 = p2 ? p2->Navn : "";
    const std::string file = Ctx().CustomerFileName();
    const auto add = [this](const std::string& name, const std::string& value) {
        // The text to replace is the name between percent signs, so "Dato" answers to "%Dato%".
        Parser().Add(std::make_unique<TKode>(name, "%" + name + "%", value));
    };
    add("Dato", DateToText(now));
    add("Klokken", TimeText(now));
    add("Cpr-nummer person 1", cpr1);
    add("Cpr-nummer person 2", cpr2);
    // The separator stays even when a person is missing, so two empty numbers give " - ".
    add("Cpr-numre", cpr1 + " - " + cpr2);
    add("Kundenavn 1", navn1);
    add("Kundenavn 2", navn2);
    add("Kundenavne", navn1 + " - " + navn2);
    add("Programnavn", kApplicationTitle);
    add("Kundenummer", KundenummerOf(file));
    add("Løbenummer", LoebenummerOf(file));
}

std::string ResolveReportUserCode(const std::string& code, std::int32_t page,
                                  std::int32_t totalPages, const TKunde* kunde) {
    const bool header = code.size() == 7 && code.compare(0, 6, "HEADER") == 0;
    const bool footer = code.size() == 7 && code.compare(0, 6, "FOOTER") == 0;
    // The length test comes first, so code[6] exists when it is read. "HEADER3" goes on, while
    // "HEADER0" and unrelated codes return unchanged.
    if ((!header && !footer) || code[6] < '1' || code[6] > '9') return code;
    const char* name = header ? kPageHeaderFile : kPageFooterFile;
    TPrintDlg dlg;
    dlg.FileName = UserFileForWrite(name);
    dlg.ProgramFileName = ProgramFolder() + name;
    auto parser = TPrtTextParser::Create<TPrintKodeParser>(dlg, kunde);
    // Page 1 uses set 0 and later pages share set 1.
    const std::uint8_t pageSet = page > 1 ? 1 : 0;
    return ExpandHeaderFooterText(dlg, pageSet, code[6] - '0', page, totalPages, *parser);
}

}  // namespace lyro
