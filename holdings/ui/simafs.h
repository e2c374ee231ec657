#pragma once
// TfSimAfs, the split information panel: a panel form that is never shown on its own. Its host
// dialog owns it, binds the share and docks one of its two group panels into its own top area:
//   - mode 0, the missing share split (pnlAktiesplit): create the split at a date, time and
//     voucher proposed from the two marked movements, ignore it once, or ignore every split;
//   - mode 1, the split of a share (pnDADelsalg): the division percentage, the new share's ISIN
//     and name, and "Beregn", which rebuilds the host's two split views of the annual table.
// The hosts read the controls directly. The rules are in holdings/core/splitrules.h.
//
//   auto* simAfs = new TfSimAfs(this);          // owned by the host
//   simAfs->Table = table;                      // the host's TfTabEAO
//   simAfs->SetBusinessObj(&share, 0, 0);
//   simAfs->SetMode(1);                         // or SplitPerson, SplitIndex, then SetMode(0)
//   pTop->layout()->addWidget(simAfs->pnDADelsalg);
#include <cstdint>
#include <functional>

#include "app/ui/busianc.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lyro::app {
class TDateEd;
class TOvcPictureFieldEx;
class TPBEdit;
class TPBNumEdit;
}  // namespace lyro::app

namespace lyro::holdings {

class TfTabEAO;

class TfSimAfs : public app::TfTreePnl {
  public:
    explicit TfSimAfs(QWidget* parent = nullptr);

    // 0 missing split, 1 split of a share; set by SetMode.
    std::uint8_t Mode = 0;
    // Mode 0: the owner and the index among the owner's movements of the first movement with
    // the changed unit size (the movements SplitIndex - 1 and SplitIndex enclose the split).
    std::uint8_t SplitPerson = 0;
    std::int32_t SplitIndex = 0;
    // The annual data table the host shows beside the panel (not owned).
    TfTabEAO* Table = nullptr;
    // Mode 1: the host dialog (the owner of "Beregn"'s message) and its notebook page shown
    // (0 the movements, 1 the annual records); without it the first page counts as shown.
    QWidget* Host = nullptr;
    std::function<int()> HostPage;
    // Set by the share-split dialog while its OK check fails; read by its close query.
    bool RefuseClose = false;

    // Mode 0: the voucher's field type, then the radio rule as if "Opret manglende aktiesplit"
    // had been clicked. Mode 1: help contexts, the captions in share terms, the edit types, 50 %,
    // the current share's ISIN and name and the proposed new ISIN and name.
    void SetMode(std::uint8_t mode);
    // "Opret manglende aktiesplit" opens the date, time and voucher with the proposal; the two
    // ignore choices clear and close them.
    void rbOpretClick();
    // "Beregn": ComputeSplit.
    void bBeregnClick() { (void)ComputeSplit(); }
    // Mode 1: checks the percentage (at most 100) and rebuilds the table's views with it; false
    // when it was refused (the error shown, the focus on the percentage, the rows kept).
    bool ComputeSplit();

    // Mode 0.
    QFrame* pnlAktiesplit;
    app::TDateEd* dePDato;
    app::TOvcPictureFieldEx* eTime;
    app::TOvcPictureFieldEx* exBilagsnr;
    QLabel* labAptiesplit;
    QRadioButton* rbOpret;
    QRadioButton* rbIgnorer;
    QRadioButton* rbIgnorerAlle;

    // Mode 1.
    QFrame* pnDADelsalg;
    QGroupBox* gbDADelsalg;
    app::TPBNumEdit* pbDelingsPct;
    QPushButton* bBeregn;
    QGroupBox* gbAnlOpl;
    QLabel* labDAISINCaption;
    QLabel* labDAISIN;
    QLabel* labDANAVN;
    QLabel* labNyDAnr;
    QLabel* labNyDaNavn;
    app::TPBEdit* pbNyDAnr;
    app::TPBEdit* pbNyDaNavn;

  private:
    void BuildSplitPanel();
    void BuildPartialSalePanel();
};

}  // namespace lyro::holdings
