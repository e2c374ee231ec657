#pragma once
// The rule of the valuation dialog (TfVrdiAns): which of its choices are open.
namespace lyro::app {

// The valuation choice is open unless the lowest value is used; the acquisition principle
// (FIFO/GNS) unless the fixed principle values at the year-end price.
struct TValuationEnabling {
    bool ValuationEnabled = true;
    bool AcquisitionEnabled = true;
};
TValuationEnabling ValuationRule(bool lowestValue, bool fixedPrinciple, bool yearEndPrice);

}  // namespace lyro::app
