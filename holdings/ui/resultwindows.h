#pragma once
// ResultWindows: the program's factory of the results windows (TfResult) and the sale
// simulation dialog (TfSimula) for the main window's calculation commands. HoldingsPanels
// installs one for its life. The windows are centred on the active window.
#include "app/core/resultwindows.h"

namespace lyro::holdings {

class ResultWindows : public app::ResultWindowFactory {
  public:
    std::unique_ptr<app::ResultWindow> MakeResult(TBusinessObj& bound,
                                                  app::ResultKind kind) override;
    std::unique_ptr<app::SimulationDialog> MakeSimulation(TBusinessObjList& shares,
                                                          const std::string& caption) override;
};

}  // namespace lyro::holdings
