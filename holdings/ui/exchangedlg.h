#pragma once
// TfAktOmb, "Skattefri aktieombytning": the selected owner's holding and unit size of a share,
// the new holding and unit size the operator types, and both nominal amounts. OK refuses a
// holding or unit size of 0 (and a share without a movement of the owner), then asks whether
// everything is to be converted; on Ja the share is converted by holdings/core's rules (its
// movements of both owners, its annual prices and the customer's limit prices), on Nej nothing
// is, and the dialog ends with OK either way. The fields are no fields of the share (it changes
// only by the conversion), so they are not in the binding list. The share panel opens it through
// the table of data dialogs (sharechangedlgs.h).
#include <cstdint>
#include <memory>

#include "app/ui/busianc.h"
#include "holdings/core/shareexchange.h"

class QFrame;
class QLabel;

namespace lyro::app {
class TPBNumEdit;
}

namespace lyro::holdings {

class TfAktOmb : public app::TfZazDlg {
  public:
    explicit TfAktOmb(QWidget* parent = nullptr);

    // 0 when the main window's "Person 1" is ticked, else 1; set when the share is shown.
    std::uint8_t Person = 0;

    QLabel* labFondskode;
    QLabel* labNavn;
    QFrame *panelNuvaerende, *panelNuvaerendeStr, *panelNuvaerendeNominel, *panelNyNominel;
    app::TPBNumEdit* pbNuvaerende;
    app::TPBNumEdit* pbNuvaerendeStr;
    app::TPBNumEdit* pbNuvaerendeNominel;
    app::TPBNumEdit* pbNyAktiebeh;
    app::TPBNumEdit* pbNyNuvaerendeStr;
    app::TPBNumEdit* pbNyNominel;

    // Formats, the owner, the labels, the current and new values, the focus and the nominal
    // amounts.
    void ObjToControls(TBusinessObj& obj) override;
    // Leaving a field records a change and computes the nominal amounts again.
    void InputFieldExit(QWidget* control) override;
    void ComputeNominel();
    // The values typed, as the conversion takes them.
    TShareExchange Exchange() const;

  protected:
    void btnOKClick() override;
    // Annuller (and Escape, and the close box) clears the change mark and takes back a
    // conversion already made.
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // A number edit finished in place records its change and computes the nominal amounts,
    // as leaving it does (they are not bound).
    void FieldLeft(QWidget* control) override;

  private:
    // Taken before the first conversion: Annuller after a conversion that the share's own
    // checks then refused puts the share and its limit prices back.
    std::unique_ptr<TExchangeUndo> undo_;
};

}  // namespace lyro::holdings
