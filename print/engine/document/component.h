#pragma once
// What the print document needs of the print component that is building: its four stored
// margins and orientation, whether the form footer closes the first page, and where the list of
// placeholders left in a finished document goes. The component registers itself while it
// builds; with none registered the defaults apply.
#include <cstdint>
#include <string>
#include <vector>

namespace lyro {

class TActivePrintComponent {
  public:
    virtual ~TActivePrintComponent() = default;
    virtual double LeftMargin() const = 0;
    virtual double RightMargin() const = 0;
    virtual double TopMargin() const { return 0; }
    virtual double BotMargin() const { return 0; }
    virtual std::uint8_t PrintOrient() const = 0;  // 0 portrait, 1 landscape
    virtual bool FormFooterOnFirstPage() const = 0;
    // The names of the placeholders still present when the document is finished.
    virtual void SetUserCodes(const std::vector<std::string>& names) { (void)names; }
};

// nullptr removes the registration; the caller keeps ownership.
void RegisterActivePrintComponent(TActivePrintComponent* component);
TActivePrintComponent* ActivePrintComponent();

}  // namespace lyro
