#pragma once
// The customer page: the business panel of the main window that edits the open customer's
// master data (taxation, accounting period, civil status, the two persons or the company,
// address, telephone and e-mail), shows each person's age, starts the mail program, links to
// the valuation principle and, when the period start moves, warns about the modified prices
// the change deletes or leaves missing. Read-only when the tax program started the program.
// The main window is reached through the CustomerPageHost port.
#include <cstdint>
#include <string>

#include "app/core/postbykom.h"
#include "app/ui/busianc.h"
#include "window/linklabel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lyro {
class TKunde;
}

namespace lyro::app {

class TCPREdit;
class TDateEd;
class TPBEdit;
class TPBMaskEdit;
class TPostNrComboBox;
class TByNavnComboBox;

// What the customer page needs of the main window. With none installed: a stand-alone run, no
// system folder, no newly installed customer, and the commands do nothing.
class CustomerPageHost {
  public:
    virtual ~CustomerPageHost() = default;
    virtual bool IntegratedRun() const = 0;
    // The system folder of the data paths (it holds the postcode register).
    virtual std::string SystemPath() const = 0;
    // Whether the main window marked the customer as newly installed; the mark is cleared.
    virtual bool TakeNewCustomerMark() = 0;
    // The "Person 1" (0) or "Person 2" (1) command, its menu item checked.
    virtual void SelectPerson(std::uint8_t person) = 0;
    // Enables or disables the "Person 2" menu item and speed button.
    virtual void EnablePerson2(bool enabled) = 0;
    // The valuation-principle command.
    virtual void ShowValuationPrinciple() = 0;
};

class TfKunde : public TfTreePnl {
    Q_OBJECT
  public:
    explicit TfKunde(QWidget* parent = nullptr);
    ~TfKunde() override;

    // The customer shown (set by ObjToControls).
    TKunde* BoundKunde = nullptr;
    // 0 while ObjToControls fills the controls.
    std::uint8_t ControlsReady = 1;
    // Set once the page stored a start date other than the customer's; never cleared.
    std::uint8_t PeriodChanged = 0;
    // The start date's text when the field was entered.
    std::string OldStartText;

    // Obj must be a TKunde.
    void ObjToControls(TBusinessObj& obj) override;
    void ControlsToObj(TBusinessObj& obj) override;
    void ShowData() override;
    bool CommitData(bool silent, bool focusOnError) override;
    void SetEditable();
    void FocusFirstField();
    void UpdatePerson2();

    TPostByKomLink PostByKomLink1;

    QFrame *panelBeskatningRegn, *panelCivilstant, *panelPersoner, *panelAdr, *panelByTlfEmail;
    QFrame* panelSlutdato;
    QGroupBox *gbBeskatning, *gbRegnskab, *gbCivilstand, *gbPerson1, *gbPerson2, *gbAdresse,
        *gbAndre;
    QComboBox* cbBeskatning;
    TDateEd *deStartdato, *deSlutdato;
    QRadioButton *rbGift, *rbUgift, *rbSamboende;
    QCheckBox* checkboxGift;
    QLabel *labCprPerson1, *labSeNummer, *labNavn1, *labPerson1Alder;
    TCPREdit* exCPRPerson1;
    TPBMaskEdit* exSEnr;
    TPBEdit* pbPerson1Navn;
    QLabel *labCprPerson2, *labNavn2, *labPerson2Alder;
    TCPREdit* exCPRPerson2;
    TPBEdit* pbPerson2Navn;
    TPBEdit *pbAdr1, *pbAdr2, *pbAdr3, *pbAdr4;
    TPostNrComboBox* cbPNr;
    TByNavnComboBox* cbBy;
    TPBEdit *pbTlf, *pbEmail;
    QPushButton* bSendMail;
    TLinkLabel* labVurderingsprincip;

    // The handlers, as the user's actions run them.
    void cbBeskatningChange();
    void rbClick();
    void exSEnrExit();
    void deStartdatoEnter();
    void deStartdatoExit();
    void pbEmailKeyUp();
    void bSendMailClick();
    void labVurderingsprincipClick();
    void ShowAge(const TCPREdit* edit, QLabel* label);
    // The CVR edit's number: its text without the blanks of the mask.
    std::string SeNrText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The CVR check, a person's age and the start date's check of the modified prices.
    void FieldLeft(QWidget* control) override;

  private:
    // The page's controls, group by group from the top; each piece returns its row.
    void BuildControls();
    QWidget* BuildTaxationAndPeriod();
    QWidget* BuildCivilStatus();
    QWidget* BuildPersons();
    QWidget* BuildAddress();
    QWidget* BuildValuationPrinciple();
    void TightenLayouts(QLayout* page);
    void ConnectHandlers();
    bool IntegratedRun() const;
    bool IsCompany() const;
    void CheckCivilstand(std::uint8_t civilstand);
    int CheckedCivilstand() const;
    void PaintControls(bool editable);
    bool radioHandlers_ = true;
    bool beskatningHandler_ = true;
};

// The customer page as the main window's panel for the customer node.
TfTreePnl* CreateCustomerPanel(QWidget* parent);

}  // namespace lyro::app
