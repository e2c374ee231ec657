#pragma once
// The windows that show a computed result, as the main window's calculation commands use them:
// the results window (share gains, bond gains, a simulated sale, the entry prices) and the
// sale-simulation dialog. The holdings' windows implement them; the program installs the
// factory at start-up. With nothing installed the commands show no window.
#include <memory>
#include <string>

#include "store/util/port.h"

namespace lyro {
class TBusinessObj;
class TBusinessObjList;
}  // namespace lyro

namespace lyro::app {

// The kind of a results window: what it is bound to and which buttons it has.
enum class ResultKind : int {
    ShareGains = 0,   // bound to the customer's share list
    BondGains = 1,    // bound to the customer's bond list
    Simulation = 2,   // bound to the customer's simulated gains (TSimAvance); "&Genberegn"
    EntryPrices = 3,  // bound to one person's share limits (TAktieGranserAll), year 2009
};

// One results window, made for one showing and freed after it.
class ResultWindow {
  public:
    virtual ~ResultWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Shows the window modally; its modal result (1 OK, 2 cancel ...).
    virtual int ShowModal() = 0;
    // Whether "&Genberegn" closed it (the simulation is to be shown again).
    virtual bool Recalculate() const = 0;
};

// The sale-simulation dialog: one instance serves the whole simulation flow.
class SimulationDialog {
  public:
    virtual ~SimulationDialog() = default;
    // Shows the dialog modally, binding it afresh: 1 the inputs are stored in the chosen
    // share, 4 show it again, anything else ends the flow.
    virtual int ShowModal() = 0;
    // The chosen share's "<ISIN>: <name>", and its ISIN ("" when none was chosen).
    virtual std::string Title() const = 0;
    virtual std::string ChosenIsin() const = 0;
};

class ResultWindowFactory {
  public:
    virtual ~ResultWindowFactory() = default;
    // A results window of the kind, bound to the object (see ResultKind), set up for its kind.
    virtual std::unique_ptr<ResultWindow> MakeResult(TBusinessObj& bound, ResultKind kind) = 0;
    // The simulation dialog bound to the customer's share list, with its caption.
    virtual std::unique_ptr<SimulationDialog> MakeSimulation(TBusinessObjList& shares,
                                                             const std::string& caption) = 0;
};

// The installed factory (nullptr: none).
inline ResultWindowFactory* InstalledResultWindows() {
    return InstalledPort<ResultWindowFactory>();
}

}  // namespace lyro::app
