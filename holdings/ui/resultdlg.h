#pragma once
// TfResult, the results window: a data dialog that shows the share gains, the bond gains or a
// sale simulation's result in the gain table (TfTabRes), or one person's entry prices in the
// annual data table's entry price view (TfTabEAO) for editing; it owns the table form it
// embeds for as long as it is open. The entry prices are written back on OK and can be
// fetched from the price database ("&Hent kurser"); the simulation's "&Genberegn" closes it to
// show the simulation dialog again.
#include <memory>

#include "app/core/resultwindows.h"
#include "app/ui/busianc.h"

namespace lyro::holdings {

class TfTabEAO;
class TfTabRes;

class TfResult : public app::TfZazDlg {
  public:
    explicit TfResult(QWidget* parent = nullptr);
    ~TfResult() override;

    // Once after binding, before showing: the buttons, the help and the embedded table of
    // the kind. For the entry prices it may run again ("&Hent kurser" rebuilds the table).
    void SetResultType(app::ResultKind kind);

    app::ResultKind ResultType = app::ResultKind::ShareGains;
    // Set by "&Genberegn".
    bool Recalculate = false;

    TfTabRes* TabRes() const { return tabRes_.get(); }
    TfTabEAO* TabEAO() const { return tabEao_.get(); }

    void done(int r) override;

  protected:
    // The entry prices: the table's edit ends (a refused value keeps the window open), then
    // the flags and prices go into the limits.
    void btnOKClick() override;
    // "&Hent kurser".
    void bNyClick() override;

  private:
    void btnCancelClick();
    // Gives the embedded table its panel back and frees it.
    void ReleaseTables();

    std::unique_ptr<TfTabRes> tabRes_;
    std::unique_ptr<TfTabEAO> tabEao_;
};

}  // namespace lyro::holdings
