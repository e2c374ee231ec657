#pragma once
// TfTabAkSp, the share-split dialog "Importering af aktiedata fra LY:DEZIZ 2000": when the unit
// size of a share changes between two movements of an owner without a split movement between
// them, the share's split check asks here what to do. The owner's movements are shown with the
// two around the change marked (the annual data table in its movement view), and above them the
// missing-split panel of TfSimAfs: create the split at a date and time between the two
// movements, ignore it once, or ignore every split. OK checks the moment, adds the split
// movement and closes with Choice (0 create, 1 ignore this one, 2 ignore all); the dialog does
// not run the data dialogs' close validation and has no "Ny".
//
// RunAktieSplitDialog is what the program's message service opens for the question
// (app::SetAktieSplitDialog, installed by HoldingsPanels).
#include <cstdint>

#include "app/ui/busianc.h"
#include "domain/userinteraction.h"

class QFrame;

namespace lyro {
class TAktie;
}

namespace lyro::holdings {

class TfSimAfs;
class TfTabEAO;

class TfTabAkSp : public app::TfZazDlg {
  public:
    explicit TfTabAkSp(QWidget* parent = nullptr);
    ~TfTabAkSp() override;

    // After the share is bound (assign mode 1, compare mode 0): the owner's movements with
    // index - 1 and index marked (index counts among the owner's movements; index is the first
    // movement with the changed unit size), and the split panel with its proposal and message.
    void SetupSplit(std::uint8_t person, std::int32_t index);

    // 0 create the missing split, 1 ignore this one, 2 ignore all; read after OK.
    std::uint8_t Choice = 0;

    QFrame* pTop;
    QFrame* panBev;
    TfSimAfs* SimAfs() const { return simAfs_; }
    TfTabEAO* Table() const { return table_; }

    // Closing with OK is refused while the moment was refused; Annuller always closes.
    void done(int r) override;

  protected:
    // The choice; for "Opret manglende aktiesplit" the moment's check and the new movement.
    void btnOKClick() override;

  private:
    TfSimAfs* simAfs_;
    TfTabEAO* table_ = nullptr;
    std::uint8_t person_ = 0;
    std::int32_t index_ = 0;
};

// Binds the share to a TfTabAkSp over the main window, sets it up and shows it modally: OK
// gives Ok true and the choice, Annuller Ok false.
AktieSplitAnswer RunAktieSplitDialog(TAktie& aktie, std::uint8_t owner, int index);

}  // namespace lyro::holdings
