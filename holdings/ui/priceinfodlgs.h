#pragma once
// The three small dialogs of a paper's historical prices, all on TfPriceInfoDlg (the paper's
// ISIN and name in a header, the price edits bound with their edit type, "Ny" hidden):
// TfAkNoter, the day a share went from listed to unlisted and its price that day; TfAkYdObl, a
// share's price of 19 May 1993, which only a holding of that day may give; TfObYdObl, a bond's
// prices of 31 December 1997, 16 June 1992 and 31 December 1990, each only when the opener
// says the sale needs it (a missing 1997 price is fetched from the price database).
#include <QCheckBox>
#include <QLabel>
#include <string>

#include "app/ui/busianc.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"

namespace lyro {
class TZuvedoZoruz;
}

namespace lyro::holdings {

class TfPriceInfoDlg : public app::TfZazDlg {
  public:
    explicit TfPriceInfoDlg(QWidget* parent = nullptr);

  protected:
    // The header: the bold captions and the value labels (named isinName / "labNavn").
    void BuildHeader(const char* isinName);
    // ISIN and name; a positive fitWidth shortens the name with "..." to that many pixels.
    void ShowPaper(const TZuvedoZoruz& paper, int fitWidth);
    // A price edit, bound to the price (8 digits and 2 decimals); stored only while the edit
    // is enabled when onlyEnabled.
    template <class O>
    app::TPBNumEdit* PriceEdit(const char* name, double O::*price, std::int32_t fieldId = -1,
                               bool onlyEnabled = false);
    bool eventFilter(QObject* watched, QEvent* e) override;
    // OK: the edit being left runs its exit before the close check.
    void btnOKClick() override;

    QWidget* header_ = nullptr;
    QLabel* labIsin_ = nullptr;

  public:
    QLabel* labNavn = nullptr;
};

class TfAkNoter : public TfPriceInfoDlg {
  public:
    explicit TfAkNoter(QWidget* parent = nullptr);
    app::TDateEd* deDato;
    app::TPBNumEdit* pbKurs;
    QLabel* labNr() const { return labIsin_; }

    void ObjToControls(TBusinessObj& obj) override;
    void ControlsToObj(TBusinessObj& obj) override;
};

class TfAkYdObl : public TfPriceInfoDlg {
  public:
    explicit TfAkYdObl(QWidget* parent = nullptr);
    // Given by the opener: the holding's earliest date and the main-shareholder mark.
    double FirstDate = 0;
    bool MainShareholder = false;

    app::TPBNumEdit* pbDato190593;
    QCheckBox* cbNoteret;
    QCheckBox* cbHovedaktionaer;
    QLabel* labFondskode() const { return labIsin_; }

    void ObjToControls(TBusinessObj& obj) override;
};

class TfObYdObl : public TfPriceInfoDlg {
  public:
    explicit TfObYdObl(QWidget* parent = nullptr);
    // Given by the opener: which prices the sale needs.
    bool Need311297 = false;
    bool Need160692 = false;
    bool Need311290 = false;

    app::TPBNumEdit* pbDato311297;
    app::TPBNumEdit* pbDato160692;
    app::TPBNumEdit* pbDato311290;
    QLabel* labFondskode() const { return labIsin_; }

    void ObjToControls(TBusinessObj& obj) override;
};

}  // namespace lyro::holdings
