#pragma once
// The print document of the print component: its six event operations fire the events of
// the component registered as event target (the last one that started a document). An
// event that is not assigned leaves the arguments unchanged.
#include "print/engine/document/docuobj.h"

namespace lyro {

class TShellDocuObj : public TDocuObj {
  public:
    const char* ClassName() const override { return "TShellDocuObj"; }
    void GetHeader(bool isFormHeader) override;
    void GetFooter(bool isFormFooter) override;
    void GetUserCode1(std::uint8_t mode, std::string& codeStr) override;
    void GetUserCode2(std::uint8_t mode, std::uint16_t page, std::uint16_t totPages,
                      std::string& codeStr) override;
    void GetTableCode1(std::uint8_t mode, std::string& codeStr) override;
    void IsStringANumber(const std::string& s, bool& isNumber) override;
};

}  // namespace lyro
