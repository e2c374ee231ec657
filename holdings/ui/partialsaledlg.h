#pragma once
// TfDelSalg, "Opsplitning af aktie": a percentage of every movement of the selected person of a
// share goes to a new share with its own ISIN and name. The top area holds the split panel of
// TfSimAfs (percentage, new ISIN, new name, "Beregn"); the notebook shows the annual table
// TfTabEAO as the split of the movements (first page) or the share's annual lines (second
// page). OK writes the split into the share and the new share only with a new ISIN that no
// share of the customer has and that is 12 letters or digits; a refused ISIN keeps the dialog
// open with the focus on it. The opener binds the share, sets NewShare (its own) and calls
// Setup; the dialog owns the panels it embeds.
#include <memory>

#include "app/ui/busianc.h"

class QFrame;
class QTabWidget;

namespace lyro {
class TAktie;
}

namespace lyro::holdings {

class TfSimAfs;
class TfTabEAO;

class TfDelSalg : public app::TfZazDlg {
  public:
    explicit TfDelSalg(QWidget* parent = nullptr);
    ~TfDelSalg() override;

    // The new share, not yet in a list; given its ISIN and name on OK. The opener's.
    TAktie* NewShare = nullptr;
    // Set while the new ISIN is refused; closing is refused meanwhile, Annuller clears it.
    bool RefuseClose = false;

    // After binding and NewShare: builds both views of the table with the percentage and
    // docks the split panel in mode 1.
    void Setup(double percentage);
    // The table commits its edits; when it can, it moves to the page with the page's view and
    // shows its rows as they are (not built again); when it can't, the page stays.
    void TabbedNotebookChange(int page);

    TfTabEAO* Table() const { return table_; }
    TfSimAfs* SimAfs() const { return simAfs_; }

    QFrame* pTop;
    QTabWidget* TabbedNotebook;
    QWidget* panBev;
    QWidget* panAar;

  protected:
    // The rows computed again when the percentage shown is not the one they were computed
    // with, the ISIN check, then the split written and the new share named, then the family's
    // OK.
    void btnOKClick() override;
    // The close query: refused while RefuseClose; Annuller (Escape, the close box) clears it
    // first. A split written before the family's checks kept the dialog open is undone by
    // Annuller.
    void done(int r) override;

  private:
    TfSimAfs* simAfs_;
    TfTabEAO* table_ = nullptr;
    int page_ = 0;
    bool splitWritten_ = false;
};

}  // namespace lyro::holdings
