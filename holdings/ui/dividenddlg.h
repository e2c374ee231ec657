#pragma once
// TfUdbytte, "Andel vedrørende 25% udbytteskat": the dividend amounts of one annual share line
// of 2000 or 2001 with the part of each that concerns the 25 % dividend tax. The host writes the
// eight value members and Investeringsbevis, calls Setup (layout 1) and shows the dialog; OK
// copies the fields into the members, Annuller leaves them as given. A 25 % field is open only
// while its amount is not 0 (decided when the amount is left); Tab and Shift+Tab run KI, KI
// 25 %, AI, AI 25 %, tax, tax 25 %, without tax, without tax 25 %, OK and skip closed fields.
// RegisterDividendDialogs makes it the data dialog TDataDialog::Dividend.
#include <array>
#include <cstdint>

#include "app/ui/basedlg.h"

class QLabel;

namespace lyro::app {
class TPBNumEdit;
}

namespace lyro::holdings {

class DataDialogTable;

class TfUdbytte : public app::TfKVDlg {
  public:
    explicit TfUdbytte(QWidget* parent = nullptr);

    // The values, in this order: KI, AI, dividend tax, without tax, then their 25 % parts.
    double UdbytteKI = 0, UdbytteAI = 0, Udbytteskat = 0, EjUdbytteskat = 0;
    double UdbytteKI25 = 0, UdbytteAI25 = 0, Udbytteskat25 = 0, EjUdbytteskat25 = 0;
    bool Investeringsbevis = false;
    bool Modified = false;
    // The field last left: 1 and 2 row 1's amount and part, ... 7 and 8 row 4's.
    std::uint8_t TabPosition = 0;

    // Layout 1: help, captions, formats, the values into the fields (KI and without tax 0 and
    // closed unless an investment certificate), the 25 % fields opened by their amounts, size.
    void Setup(int layout);
    bool IsChanged() const { return Modified; }
    std::array<double, 8> Values() const;
    void SetValues(const std::array<double, 8>& values);

    app::TPBNumEdit *pbUdbytteKI, *pbUdbytteAI, *pbUdbytteskat, *pbEjUdbytteskat;
    app::TPBNumEdit *pbUdbytteKI25, *pbUdbytteAI25, *pbUdbytteskat25, *pbEjUdbytteskat25;
    QWidget* Panel1;

  protected:
    // FormActivate: Modified cleared, the focus on KI when it is open, else on AI.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OkClick();
    // The row's 25 % field opened when its amount is not 0.
    void UpdatePart(int row);
    app::TPBNumEdit* Amount(int row) const;
    app::TPBNumEdit* Part(int row) const;
    int FieldIndex(const QObject* field) const;  // 0..7 (amount, part per row); -1

    QString enterText_;
};

// Fills the table's row of TDataDialog::Dividend: the request's amounts and investment mark in,
// the members and Modified out.
void RegisterDividendDialogs(DataDialogTable& table);

}  // namespace lyro::holdings
