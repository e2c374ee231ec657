// The shell document: its events reach the registered print component.
#include "print/engine/components/shelldocuobj.h"

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"

namespace lyro {

// The event goes to whatever component ShellEventTarget() returns at the moment of the call, and
// the handler receives that component as its sender. Without a component or an assigned handler
// nothing happens.
void TShellDocuObj::GetHeader(bool isFormHeader) {
    TProgPrint* p = ShellEventTarget();
    if (p && p->OnGetHeader) p->OnGetHeader(*p, isFormHeader);
}

void TShellDocuObj::GetFooter(bool isFormFooter) {
    TProgPrint* p = ShellEventTarget();
    if (p && p->OnGetFooter) p->OnGetFooter(*p, isFormFooter);
}

void TShellDocuObj::GetUserCode1(std::uint8_t mode, std::string& codeStr) {
    TProgPrint* p = ShellEventTarget();
    if (p && p->OnGetUserCode1) p->OnGetUserCode1(*p, mode, codeStr);
}

void TShellDocuObj::GetUserCode2(std::uint8_t mode, std::uint16_t page, std::uint16_t totPages,
                                 std::string& codeStr) {
    TProgPrint* p = ShellEventTarget();
    if (p && p->OnGetUserCode2) p->OnGetUserCode2(*p, mode, page, totPages, codeStr);
}

// The event takes two steps, from the print component to its table, and either link may be
// missing. The sender is the table here. Unhandled, codeStr keeps what the caller put in it.
void TShellDocuObj::GetTableCode1(std::uint8_t mode, std::string& codeStr) {
    TProgPrint* p = ShellEventTarget();
    TTablePrint* t = p ? p->Table() : nullptr;
    if (t && t->OnGetTableCode1) t->OnGetTableCode1(*t, mode, codeStr);
}

// The caller needs an answer in isNumber, so without a handler the base class decides.
void TShellDocuObj::IsStringANumber(const std::string& s, bool& isNumber) {
    TProgPrint* p = ShellEventTarget();
    if (p && p->OnIsStringANumber)
        p->OnIsStringANumber(*p, s, isNumber);
    else
        TDocuObj::IsStringANumber(s, isNumber);
}

}  // namespace lyro
