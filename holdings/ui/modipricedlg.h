#pragma once
// TfTabModiLager, "Kurser til modificeret lagerprincip": the small modal dialog in which the
// operator types the year-end prices of one paper's modified mark-to-market principle, one
// line per stored date. The master data dialogs bind the paper's price list (assign mode 1),
// call Prepare and show it; the sheet (holdings/core's TModiPriceSheet) edits copies, and only
// OK writes them back.
#include <memory>

#include "app/ui/busianc.h"
#include "holdings/core/modipricesheet.h"

namespace lyro::holdings {

class TOvcTableEx;

class TfTabModiLager : public app::TfZazDlg {
  public:
    explicit TfTabModiLager(QWidget* parent = nullptr);
    ~TfTabModiLager() override;

    bool FitEnabled = false;

    // The rows from the bound list, then the sheet.
    void Prepare();
    // Cancel: the header's price cell becomes the current cell, then the dialog closes
    // without writing anything back.
    void reject() override;

    TOvcTableEx* Grid() const { return grid_; }
    TTableManager& Manager() { return manager_; }
    const TModiPriceSheet& Sheet() const { return *sheet_; }

  protected:
    // An open edit is ended keeping its value, the dialog closes as OK does, then the prices
    // are written back.
    void btnOKClick() override;

  private:
    TOvcTableEx* grid_;
    TTableManager manager_;
    std::unique_ptr<TModiPriceSheet> sheet_;
};

}  // namespace lyro::holdings
