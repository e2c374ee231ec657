// The binding of a section layer to its print component.
#include "print/engine/sections/sectionprint.h"

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/sections/hiprintnt.h"

namespace lyro {

// The handlers capture hp by reference and hp keeps a pointer to print, so both objects must stay
// alive for as long as either may call the other.
void BindSectionPrint(TProgPrint& print, TTablePrint& table, THiPrintNT& hp,
                      TSectionCodeAnswer answer) {
    print.SetTable(&table);
    hp.ProgPrint = &print;
    print.OnCreatePrint = [&hp](TProgPrint& p) {
        p.FormFooterOnFirstPage = true;
        hp.PrintBody();
    };
    print.OnGetHeader = [&hp](TProgPrint&, bool form) {
        form ? hp.PrintFormHeader() : hp.PrintPageHeader();
    };
    print.OnGetFooter = [&hp](TProgPrint&, bool form) {
        form ? hp.PrintFormFooter() : hp.PrintPageFooter();
    };
    // The answer moves into the handler, which passes the current code in and overwrites it with
    // the result. Binding again without an answer clears the handler, so an earlier one does not
    // linger.
    if (answer)
        print.OnGetUserCode2 = [answer = std::move(answer)](TProgPrint&, std::uint8_t,
                                                            std::uint16_t page, std::uint16_t total,
                                                            std::string& code) {
            code = answer(code, page, total);
        };
    else
        print.OnGetUserCode2 = nullptr;
}

}  // namespace lyro
