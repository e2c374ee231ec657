// The postcode combos and the customer page, driven with keys and clicks against a small
// register and a fake main window: postcode and town following each other, the municipalities
// of a postcode, leaving a combo with an unknown text; the page filling and storing the
// customer, the CVR number, ages, e-mail, civil status with person 2's data, company, the
// period start with its question, the commit and an integrated run.
#include "app/ui/kundeform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/core/faultlog.h"
#include "app/core/helppages.h"
#include "app/core/kundepage.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/postbykomui.h"
#include "app/ui/testing/fillers.h"
#include "app/ui/testing/uitest.h"
#include "app/ui/valuationdlg.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "store/settings/appfolders.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "window/testing/modal.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"
#include "window/testing/windowchecks.h"

namespace lyro::app {
namespace {

using testing::RecordingUrlLauncher;
using testing::SaveShot;
using testing::ScriptedMessageService;

const char* const kPageRegister = R"(<?xml version="1.0" encoding="UTF-8"?>
<PostByKom>
  <Version versno="1"/>
  <Postnummer postnr="800"><ByNavn>Høje Taastrup</ByNavn><KommuneNr komnr="169"/></Postnummer>
  <Postnummer postnr="5000"><ByNavn>Odense C</ByNavn>
    <KommuneNr komnr="461"/><KommuneNr komnr="420"/></Postnummer>
  <Postnummer postnr="5100"><ByNavn>Odense C</ByNavn></Postnummer>
  <Postnummer postnr="5200"><ByNavn>Odense V</ByNavn><KommuneNr komnr="461"/></Postnummer>
  <Postnummer postnr="8000"><ByNavn>Århus C</ByNavn><KommuneNr komnr="751"/></Postnummer>
  <Postnummer postnr="9000"><ByNavn>Aalborg</ByNavn><KommuneNr komnr="851"/></Postnummer>
  <Kommune komnr="169" startAar="2007"><KommuneNavn>Høje-Taastrup</KommuneNavn></Kommune>
  <Kommune komnr="420" startAar="2007"><KommuneNavn>Assens</KommuneNavn></Kommune>
  <Kommune komnr="461" startAar="2007"><KommuneNavn>Odense</KommuneNavn></Kommune>
  <Kommune komnr="751" startAar="2007"><KommuneNavn>Aarhus</KommuneNavn></Kommune>
  <Kommune komnr="851" startAar="2007"><KommuneNavn>Aalborg</KommuneNavn></Kommune>
</PostByKom>
)";

double Day(int y, int m, int d) {
    return EncodeOleDate(y, m, d);
}

std::string Text(const QComboBox* c) {
    return c->currentText().toStdString();
}

using testing::Enter;
using testing::Leave;

// The four combos of one register in a window.
class ComboTest : public ::testing::Test {
  protected:
    ComboTest() : scoped_(&ui) {
        auto* box = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{post, by, navn, nr, other})
            box->addWidget(w);
        link.SetAppYear(2009);
        link.SetXMLFile(dir.Write("pbk2007.xml", kPageRegister));
        post->SetLink(&link);
        by->SetLink(&link);
        navn->SetLink(&link);
        nr->SetLink(&link);
        link.ActivateLink();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    lyro::testing::TempDir dir;
    TPostByKomLink link;
    QWidget window;
    TPostNrComboBox* post = new TPostNrComboBox(&window);
    TByNavnComboBox* by = new TByNavnComboBox(&window);
    TKomNavnComboBox* navn = new TKomNavnComboBox(&window);
    TKomNrComboBox* nr = new TKomNrComboBox(&window);
    QLineEdit* other = new QLineEdit(&window);
};

TEST_F(ComboTest, PostcodeAndTownFollowEachOther) {
    EXPECT_EQ(post->Item(0), "0800");
    EXPECT_EQ(by->count(), 5);  // "Odense C" once
    Enter(post);
    QTest::keyClicks(post, "8000");
    EXPECT_EQ(Text(by), "Århus C");
    EXPECT_EQ(Text(navn), "Aarhus");
    EXPECT_EQ(Text(nr), "751");
    // A town given twice selects its first postcode; its municipalities follow, the one the
    // town's name begins with selected (in Danish order: Assens, Odense).
    Enter(by);
    by->lineEdit()->selectAll();
    QTest::keyClicks(by, "Odense C");
    EXPECT_EQ(Text(post), "5000");
    ASSERT_EQ(navn->count(), 2);
    EXPECT_EQ(navn->itemText(0).toStdString(), "Assens");
    EXPECT_EQ(Text(navn), "Odense");
    EXPECT_EQ(Text(nr), "461");
    // A postcode the register lacks clears the town and the municipalities; it stays when the
    // combo is left, and so does the town typed for it.
    Enter(post);
    post->lineEdit()->selectAll();
    QTest::keyClicks(post, "9999");
    EXPECT_EQ(Text(by), "");
    EXPECT_EQ(by->currentIndex(), -1);
    EXPECT_EQ(navn->count(), 0);
    EXPECT_EQ(nr->count(), 0);
    Leave(by);
    EXPECT_EQ(Text(post), "9999");
    QTest::keyClicks(by, "Ny by");
    EXPECT_EQ(Text(post), "9999");
    Leave(other);
    EXPECT_EQ(Text(by), "Ny by");
    EXPECT_EQ(Text(post), "9999");
    // A text that is no postcode is emptied.
    Enter(post);
    post->lineEdit()->selectAll();
    QTest::keyClicks(post, "99");
    Leave(other);
    EXPECT_EQ(Text(post), "");
    // With a default value, leaving selects that.
    post->DefaultValue = "9000";
    Enter(post);
    QTest::keyClicks(post, "12");
    Leave(other);
    EXPECT_EQ(Text(post), "9000");
}

TEST_F(ComboTest, MunicipalitiesOnTheirOwn) {
    link.SetKomLinkToPostBy(false);
    EXPECT_EQ(navn->count(), 5);
    EXPECT_EQ(nr->count(), 5);
    Enter(navn);
    QTest::keyClicks(navn, "Odense");
    EXPECT_EQ(Text(nr), "461");
    // Choosing a postcode leaves them alone.
    Enter(post);
    QTest::keyClicks(post, "8000");
    EXPECT_EQ(Text(navn), "Odense");
    EXPECT_EQ(navn->count(), 5);
    // A second combo of a kind takes the link over.
    TPostNrComboBox second(&window);
    second.SetLink(&link);
    EXPECT_EQ(post->Link(), nullptr);
    EXPECT_EQ(link.Combo(rckPostNr), &second);
}

// The main window as the page sees it.
class FakeHost : public CustomerPageHost {
  public:
    bool IntegratedRun() const override { return integrated; }
    std::string SystemPath() const override { return systemPath; }
    bool TakeNewCustomerMark() override { return std::exchange(newCustomer, false); }
    void SelectPerson(std::uint8_t person) override { persons.push_back(person); }
    void EnablePerson2(bool enabled) override { person2Enabled = enabled; }
    void ShowValuationPrinciple() override { ++valuation; }
    bool integrated = false;
    std::string systemPath;
    bool newCustomer = false;
    std::vector<int> persons;
    bool person2Enabled = true;
    int valuation = 0;
};

class KundePageTest : public ::testing::Test {
  protected:
    KundePageTest() : scoped_(&ui), urls_(&launcher), host_(&host) {
        dir.Write("pbk2007.xml", kPageRegister);
        host.systemPath = dir / "";
        kunde->Beskatning = bPerson;
        kunde->Civilstand = 0;
        kunde->GiftHeleAaret = 1;
        kunde->StartDato = Day(2009, 1, 1);
        kunde->SlutDato = Day(2009, 12, 31);
        kunde->GetPerson1().CprNr = "0101501234";
        kunde->GetPerson1().Navn = "Jens Hansen";
        kunde->GetPerson2().CprNr = "0202552345";
        kunde->GetPerson2().Navn = "Hanne Hansen";
        kunde->Adresse1 = "Vestergade 1";
        kunde->PostNr = 8000;
        kunde->PostBy = "Århus C";
        kunde->Telefon = "86 12 34 56";
        kunde->Email = "jens@hansen.dk";
        dir.Write("user/.keep", "");
        SetUserFolderForTesting(dir / "user");
    }
    ~KundePageTest() override { SetUserFolderForTesting(""); }
    // The page showing the customer, as the main window installs it.
    std::unique_ptr<TfKunde> Show() {
        auto page = std::make_unique<TfKunde>();
        page->resize(720, 560);
        page->SetBusinessObj(kunde.get(), 0, 0);
        page->ObjToControls(*kunde);
        if (!host.integrated) {
            page->SetEditable();
            page->FocusFirstField();
        }
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return page;
    }
    void AddShare(const std::string& isin, double tilDato) {
        auto a = kunde->NewAktie();
        a->FondsKode = isin;
        a->TilDato = tilDato;
        a->OpretModifKurser();
        kunde->AddAktie(std::move(a));
    }

    ScriptedMessageService ui;
    RecordingUrlLauncher launcher;
    ScopedMessageService scoped_;
    ScopedUrlLauncher urls_;
    FakeHost host;
    ScopedPort<CustomerPageHost> host_;
    lyro::testing::TempDir dir;
    std::unique_ptr<TKunde> kunde = TBusinessObj::Create<TKunde>(nullptr);
};

TEST_F(KundePageTest, FillsThePageFromTheCustomer) {
    kunde->PostNr = 800;
    kunde->PostBy = "Ukendt by";
    kunde->SeNr = "";
    auto page = Show();
    SaveShot(page.get(), "TfKunde_couple");
    EXPECT_EQ(page->cbBeskatning->currentText(), "Person");
    EXPECT_EQ(page->deStartdato->displayText(), "01-01-2009");
    EXPECT_TRUE(page->rbGift->isChecked());
    EXPECT_TRUE(page->checkboxGift->isChecked());
    EXPECT_EQ(page->exCPRPerson1->CprText(), "0101501234");
    EXPECT_EQ(page->labPerson1Alder->text(), "Alder: 59 år");
    EXPECT_EQ(page->labPerson2Alder->text(), "Alder: 54 år");
    EXPECT_EQ(Text(page->cbPNr), "0800");
    EXPECT_EQ(Text(page->cbBy), "Ukendt by");  // shown as stored
    EXPECT_TRUE(page->bSendMail->isEnabled());
    EXPECT_TRUE(page->exSEnr->isHidden());
    EXPECT_EQ(page->gbPerson1->title(), " Person 1 ");
    EXPECT_TRUE(page->cbBeskatning->hasFocus());
    EXPECT_TRUE(host.person2Enabled);
    // The CVR number "" becomes "00000000" in the page and the customer.
    EXPECT_EQ(page->SeNrText(), "00000000");
    EXPECT_EQ(kunde->SeNr, "00000000");
    // Leaving the town keeps only a town of the register; a postcode fills its town.
    Enter(page->cbBy);
    Leave(page->pbTlf);
    EXPECT_EQ(Text(page->cbBy), "");
    Enter(page->cbPNr);
    page->cbPNr->lineEdit()->selectAll();
    QTest::keyClicks(page->cbPNr, "8000");
    EXPECT_EQ(Text(page->cbBy), "Århus C");
    // Postcode 0 selects no item.
    kunde->PostNr = 0;
    page->ObjToControls(*kunde);
    EXPECT_EQ(page->cbPNr->currentIndex(), -1);
}

TEST_F(KundePageTest, PersonTwoCprShownOnlyWhenReal) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"020255234", ""}, {"0101000000", ""}, {"0202552345", "0202552345"}};
    for (const auto& c : cases) {
        kunde->GetPerson2().CprNr = c.stored;
        auto page = Show();
        EXPECT_EQ(TrimBoth(page->exCPRPerson2->CprText()), c.shown) << c.stored;
    }
}

TEST_F(KundePageTest, TypingCprCvrAndEmail) {
    kunde->GetPerson1().CprNr = "";
    kunde->Email = "";
    auto page = Show();
    EXPECT_TRUE(page->labPerson1Alder->isHidden());
    Enter(page->exCPRPerson1);
    QTest::keyClicks(page->exCPRPerson1, "0101501234");
    Leave(page->pbPerson1Navn);
    EXPECT_EQ(page->labPerson1Alder->text(), "Alder: 59 år");
    EXPECT_FALSE(page->labPerson1Alder->isHidden());
    EXPECT_TRUE(ui.Messages.empty());
    // A wrong e-mail leaves "Send mail" off; a right one turns it on and opens the mail program.
    Enter(page->pbEmail);
    QTest::keyClicks(page->pbEmail, "fornavn.efternavn@firma");
    EXPECT_FALSE(page->bSendMail->isEnabled());
    QTest::keyClicks(page->pbEmail, ".dk");
    EXPECT_TRUE(page->bSendMail->isEnabled());
    QTest::mouseClick(page->bSendMail, Qt::LeftButton);
    EXPECT_EQ(launcher.urls, std::vector<std::string>{"mailto:fornavn.efternavn@firma.dk"});
    // The CVR edit of a company: blanks dropped on leaving, nothing gives "00000000".
    page->cbBeskatning->setCurrentIndex(1);
    EXPECT_EQ(page->gbPerson1->title(), " Selskab ");
    const struct {
        const char* typed;
        const char* shown;
    } cvr[] = {{"12345", "12345"}, {"", "00000000"}, {"12345678", "12345678"}};
    for (const auto& c : cvr) {
        Enter(page->exSEnr);
        page->exSEnr->clear();
        QTest::keyClicks(page->exSEnr, c.typed);
        Leave(page->pbPerson1Navn);
        EXPECT_EQ(page->SeNrText(), c.shown) << c.typed;
    }
}

TEST_F(KundePageTest, UnmarriedAsksAboutPersonTwosData) {
    AddShare("DK0010244508", Day(2009, 12, 31));
    {  // Cancel: back to "Gift".
        auto page = Show();
        ui.Script({mrCancel});
        QTest::mouseClick(page->rbUgift, Qt::LeftButton);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text,
                  "Du har valgt ugift og person 2 vil derfor blive låst. Ønsker du at nulstille "
                  "personens data?");
        EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        EXPECT_EQ(ui.Messages[0].Buttons, mbYesNoCancel);
        EXPECT_EQ(ui.Messages[0].Owner, page.get());
        EXPECT_TRUE(page->rbGift->isChecked());
        EXPECT_TRUE(page->exCPRPerson2->isEnabled());
        EXPECT_EQ(kunde->AktieCount(), 1);
    }
    {  // No: unmarried, person 2 locked, the data kept.
        ui.Messages.clear();
        auto page = Show();
        ui.Script({mrNo});
        QTest::mouseClick(page->rbUgift, Qt::LeftButton);
        EXPECT_EQ(ui.Messages.size(), 1u);
        EXPECT_TRUE(page->rbUgift->isChecked());
        EXPECT_FALSE(page->exCPRPerson2->isEnabled());
        EXPECT_FALSE(host.person2Enabled);
        EXPECT_EQ(host.persons.back(), 0);
        EXPECT_EQ(TrimBoth(page->exCPRPerson2->CprText()), "0202552345");
        EXPECT_EQ(kunde->AktieCount(), 1);
    }
    {  // Yes: the edits emptied and person 2's data deleted at once.
        ui.Messages.clear();
        auto page = Show();
        ui.Script({mrYes});
        QTest::mouseClick(page->rbUgift, Qt::LeftButton);
        EXPECT_EQ(ui.Messages.size(), 1u);
        EXPECT_TRUE(page->exCPRPerson2->IsEmptyText());
        EXPECT_TRUE(page->pbPerson2Navn->text().isEmpty());
        EXPECT_EQ(kunde->AktieCount(), 0);  // the paper left without movements
        SaveShot(page.get(), "TfKunde_person");
    }
    {  // Without person-2 data nothing is asked.
        ui.Messages.clear();
        kunde->GetPerson2().CprNr = "";
        kunde->GetPerson2().Navn = "";
        auto page = Show();
        QTest::mouseClick(page->rbUgift, Qt::LeftButton);
        EXPECT_TRUE(ui.Messages.empty());
        EXPECT_TRUE(page->rbUgift->isChecked());
    }
}

TEST_F(KundePageTest, MarriedAllYearSurvivesUnmarriedAndBack) {
    kunde->GetPerson2().CprNr = "";
    kunde->GetPerson2().Navn = "";
    auto page = Show();
    QTest::mouseClick(page->rbUgift, Qt::LeftButton);
    EXPECT_FALSE(page->checkboxGift->isChecked());
    EXPECT_FALSE(page->checkboxGift->isEnabled());
    QTest::mouseClick(page->rbGift, Qt::LeftButton);
    EXPECT_TRUE(page->checkboxGift->isChecked());
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->Civilstand, 0);
    EXPECT_EQ(kunde->GiftHeleAaret, 1);
}

TEST_F(KundePageTest, CommitStoresThePage) {
    auto page = Show();
    page->exCPRPerson2->clear();
    page->pbPerson2Navn->clear();
    page->pbAdr2->setText("2. sal");
    QTest::mouseClick(page->rbSamboende, Qt::LeftButton);
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->GetPerson2().CprNr, "0202552345");  // an emptied CPR edit keeps it
    EXPECT_EQ(kunde->GetPerson2().Navn, "");
    EXPECT_EQ(kunde->Adresse2, "2. sal");
    EXPECT_EQ(kunde->Civilstand, 2);
    EXPECT_EQ(kunde->PostNr, 8000);
    EXPECT_EQ(page->PeriodChanged, 0);
    EXPECT_TRUE(ui.Messages.empty());

    // A company: person 2's edits emptied; on commit person 1's CPR number goes and the CVR
    // number comes from its edit.
    page->cbBeskatning->setCurrentIndex(1);
    EXPECT_TRUE(page->pbPerson2Navn->text().isEmpty());
    EXPECT_FALSE(page->rbGift->isEnabled());
    Enter(page->exSEnr);
    page->exSEnr->clear();
    QTest::keyClicks(page->exSEnr, "12345678");
    Leave(page->pbPerson1Navn);
    SaveShot(page.get(), "TfKunde_company");
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->Beskatning, bSelskab);
    EXPECT_EQ(kunde->GetPerson1().CprNr, "");
    EXPECT_EQ(kunde->GetPerson2().Navn, "");
    EXPECT_EQ(kunde->SeNr, "12345678");
    // A person again: person 2's edits show the customer's person 2 as stored.
    page->cbBeskatning->setCurrentIndex(0);
    EXPECT_EQ(TrimBoth(page->exCPRPerson2->CprText()), "0202552345");
    EXPECT_TRUE(page->pbPerson2Navn->isEnabled());
}

// A stored postcode the register lacks is shown and stored back as it is, with its town:
// showing the customer changes nothing; one typed is kept with the town typed for it.
TEST_F(KundePageTest, APostcodeTheRegisterLacksIsKept) {
    kunde->PostNr = 9990;
    kunde->PostBy = "Skagen";
    kunde->SeNr = "00000000";
    const std::unique_ptr<TKunde> before = TBusinessObj::Create<TKunde>(nullptr);
    before->Assign(*kunde, true, 0, 0);
    auto page = Show();
    EXPECT_EQ(Text(page->cbPNr), "9990");
    EXPECT_EQ(Text(page->cbBy), "Skagen");
    // Through both fields by keyboard, leaving each.
    Enter(page->cbPNr);
    Leave(page->cbBy);
    Leave(page->pbTlf);
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->PostNr, 9990);
    EXPECT_EQ(kunde->PostBy, "Skagen");
    EXPECT_TRUE(kunde->SameAs(*before, true, 0, 0));
    // Another unknown postcode typed, and its town.
    Enter(page->cbPNr);
    page->cbPNr->lineEdit()->selectAll();
    QTest::keyClicks(page->cbPNr, "5970");
    QTest::keyClick(page->cbPNr, Qt::Key_Tab);
    QApplication::processEvents();
    QTest::keyClicks(page->cbBy, "Ærøskøbing");
    Leave(page->pbTlf);
    SaveShot(page.get(), "TfKunde_unlisted_postcode");
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->PostNr, 5970);
    EXPECT_EQ(kunde->PostBy, "Ærøskøbing");
    EXPECT_TRUE(ui.Messages.empty());
}

// An invalid CPR number is refused at every exit of the field and at the commit, and never
// reaches the customer.
TEST_F(KundePageTest, AnInvalidCprNumberIsRefusedAtEveryExitAndAtTheCommit) {
    auto page = Show();
    Enter(page->exCPRPerson1);
    page->exCPRPerson1->selectAll();
    QTest::keyClicks(page->exCPRPerson1, "3201701234");
    Leave(page->pbPerson1Navn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Fødselsdatoen i CPR-nummeret er ugyldig"});
    EXPECT_TRUE(page->exCPRPerson1->hasFocus());
    EXPECT_TRUE(page->labPerson1Alder->isHidden());  // no age of a number that is none
    // After OK the text stays; leaving again says it again.
    Leave(page->pbPerson1Navn);
    EXPECT_EQ(ui.Messages.size(), 2u);
    SaveShot(page.get(), "TfKunde_invalid_cpr");
    // The commit (as Gem and a node change run it) refuses and stores nothing.
    ui.Messages.clear();
    EXPECT_FALSE(page->CommitData(false, true));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Fødselsdatoen i CPR-nummeret er ugyldig"});
    EXPECT_TRUE(page->exCPRPerson1->hasFocus());
    EXPECT_EQ(kunde->GetPerson1().CprNr, "0101501234");
    // Silent, as the valuation-principle link commits: refused without a message.
    ui.Messages.clear();
    EXPECT_FALSE(page->CommitData(true, true));
    EXPECT_TRUE(ui.Messages.empty());
    // Person 2's edit likewise; a valid number then goes in.
    page->exCPRPerson1->SetCprText("0101501234");
    page->exCPRPerson2->SetCprText("3102551234");
    EXPECT_FALSE(page->CommitData(false, true));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Fødselsdatoen i CPR-nummeret er ugyldig"});
    EXPECT_EQ(kunde->GetPerson2().CprNr, "0202552345");
    page->exCPRPerson2->SetCprText("0303603456");
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->GetPerson2().CprNr, "0303603456");
}

// Every plain field of the shell's forms over the customer, one row a bound control: what the
// operator leaves in it and the field that must then hold it. Each form is filled, the object's
// plain fields are blanked, and the form commits: a binding dropped or bound to another field
// fails its row, and a binding with no row fails the form's count.
TEST_F(KundePageTest, EveryBoundControlOfTheFormsReachesItsField) {
    using Row = lyro::testing::BoundRow<TKunde>;
    const auto text = lyro::testing::FillText;
    const auto cpr = [](const char* t) {
        return [t](QWidget* w) { dynamic_cast<TCPREdit*>(w)->SetCprText(t); };
    };
    const auto date = lyro::testing::FillDate;
    const auto check = lyro::testing::FillTick(true);
    const std::vector<Row> page = {
        {"cbBeskatning", lyro::testing::FillIndex(0),
         [](const TKunde& k) { return k.Beskatning == bPerson; }},
        {"deStartdato", date(Day(2009, 3, 1)),
         [](const TKunde& k) { return k.StartDato == Day(2009, 3, 1); }},
        {"deSlutdato", date(Day(2010, 2, 28)),
         [](const TKunde& k) { return k.SlutDato == Day(2010, 2, 28); }},
        {"exCPRPerson1", cpr("0303601234"),
         [](const TKunde& k) { return k.GetPerson1().CprNr == "0303601234"; }},
        {"pbPerson1Navn", text("Ole Olsen"),
         [](const TKunde& k) { return k.GetPerson1().Navn == "Ole Olsen"; }},
        {"exCPRPerson2", cpr("0404652345"),
         [](const TKunde& k) { return k.GetPerson2().CprNr == "0404652345"; }},
        {"pbPerson2Navn", text("Eva Olsen"),
         [](const TKunde& k) { return k.GetPerson2().Navn == "Eva Olsen"; }},
        {"pbAdr1", text("Adresse et"), [](const TKunde& k) { return k.Adresse1 == "Adresse et"; }},
        {"pbAdr2", text("Adresse to"), [](const TKunde& k) { return k.Adresse2 == "Adresse to"; }},
        {"pbAdr3", text("Adresse tre"),
         [](const TKunde& k) { return k.Adresse3 == "Adresse tre"; }},
        {"pbAdr4", text("Adresse fire"),
         [](const TKunde& k) { return k.Adresse4 == "Adresse fire"; }},
        {"pbTlf", text("99 88 77 66"), [](const TKunde& k) { return k.Telefon == "99 88 77 66"; }},
        {"pbEmail", text("ole@olsen.dk"),
         [](const TKunde& k) { return k.Email == "ole@olsen.dk"; }},
    };
    const std::vector<Row> valuation = {
        {"rbVurderingFast", check, [](const TKunde& k) { return k.VurderingFast == 1; }},
        {"rbVurderingLavest", check, [](const TKunde& k) { return k.VurderingFast == 0; }},
        {"rbVrdiansSlutkurs", check, [](const TKunde& k) { return k.VrdiansSlutkurs == 1; }},
        {"rbVrdiansAnskaf", check, [](const TKunde& k) { return k.VrdiansSlutkurs == 0; }},
        {"rbPrincipGns", check, [](const TKunde& k) { return k.PrincipGns == 1; }},
        {"rbPrincipFifo", check, [](const TKunde& k) { return k.PrincipGns == 0; }},
    };
    // The page's controls whose fields it fills and stores by its own rule (TfKunde's
    // ObjToControls and ControlsToObj), each step on its own so a failing one leaves the rest.
    const std::vector<lyro::testing::UnboundControl> pageByHand = {
        {"exSEnr", "stored by the page's own rule: a company's CVR number, a person keeps it"},
        {"cbPNr", "stored by the page's own rule: the postcode's number from the list's text"},
        {"cbBy", "stored by the page's own rule: the town from the list's text"},
        {"rbGift", "stored by the page's own rule: the civil status from the three buttons"},
        {"rbUgift", "stored by the page's own rule: the civil status from the three buttons"},
        {"rbSamboende", "stored by the page's own rule: the civil status from the three buttons"},
        {"checkboxGift", "stored by the page's own rule: only while it is enabled"},
    };
    const std::unique_ptr<TKunde> blank = TBusinessObj::Create<TKunde>(nullptr);
    // Fills the rows' controls, blanks the customer's own fields and the persons' names and
    // numbers, commits, and checks each row.
    const auto run = [&](TfBusinessAnc& form, const std::vector<Row>& rows,
                         const std::vector<lyro::testing::UnboundControl>& unbound,
                         const char* name) {
        SCOPED_TRACE(name);
        lyro::testing::FillEachBoundControl(form, *kunde, rows, unbound, [&](TKunde& k) {
            k.Assign(*blank, false, 0, 0);
            k.GetPerson1().Navn = k.GetPerson2().Navn = "";
            k.GetPerson1().CprNr = k.GetPerson2().CprNr = "";
        });
    };
    {
        auto form = Show();
        run(*form, page, pageByHand, "TfKunde");
    }
    {
        TfVrdiAns form;
        form.SetBusinessObj(kunde.get(), 1, 0);
        form.show();
        run(form, valuation, {}, "TfVrdiAns");
    }
}

TEST_F(KundePageTest, AFailingStepGoesToTheFaultLogAndTheRestGoesOn) {
    auto page = Show();
    page->cbBeskatning->setCurrentIndex(-1);  // no taxation text: its step raises
    page->deStartdato->SetDate(Day(2009, 7, 1));
    page->deSlutdato->SetDate(Day(2010, 6, 30));
    page->ControlsToObj(*kunde);
    EXPECT_EQ(kunde->Beskatning, bPerson);
    EXPECT_EQ(kunde->StartDato, Day(2009, 7, 1));
    EXPECT_EQ(page->PeriodChanged, 1);
    std::ifstream log(FaultLogPath(), std::ios::binary);
    std::ostringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("StrToBeskatning"), std::string::npos) << FaultLogPath() << "\n"
                                                                     << text.str();
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(KundePageTest, PeriodStartGivesTheEnd) {
    const struct {
        const char* typed;
        const char* end;
    } cases[] = {
        {"01072009", "30-06-2010"},
        {"29022008", "28-02-2009"},
        {"01032008", "28-02-2009"},
    };
    for (const auto& c : cases) {
        kunde->StartDato = Day(2009, 1, 1);
        kunde->SlutDato = Day(2009, 12, 31);
        auto page = Show();
        Enter(page->deStartdato);
        page->deStartdato->selectAll();
        QTest::keyClicks(page->deStartdato, c.typed);
        Leave(page->pbAdr1);
        EXPECT_EQ(page->deSlutdato->displayText().toStdString(), c.end) << c.typed;
        EXPECT_TRUE(page->CommitData(false, true)) << c.typed;
        EXPECT_EQ(page->PeriodChanged, 1);
        EXPECT_EQ(DateToText(kunde->SlutDato), c.end);
    }
    EXPECT_TRUE(ui.Messages.empty());
}

// The page's check (as Gem and leaving the page run it) finishes the field typed in last
// without moving the focus: the field keeps what was typed (a date completed with the period's
// end following it, a postcode with its town), the customer gets it, and the focus stays in
// the field; a date the edit refuses fails the check with its message, the focus kept there.
// The taxation box takes the focus no more than the other group boxes do.
TEST_F(KundePageTest, TheCheckFinishesTheFieldTypedInAndKeepsTheFocusThere) {
    const struct {
        const char* what;
        QWidget* (*field)(TfKunde&);
        const char* typed;
        bool accepted;
        std::function<void(const TfKunde&, const TKunde&)> check;
    } cases[] = {
        {"telephone", [](TfKunde& p) -> QWidget* { return p.pbTlf; }, "33 44 55 66", true,
         [](const TfKunde& p, const TKunde& k) {
             EXPECT_EQ(p.pbTlf->text(), "33 44 55 66");
             EXPECT_EQ(k.Telefon, "33 44 55 66");
         }},
        {"start date", [](TfKunde& p) -> QWidget* { return p.deStartdato; }, "01072009", true,
         [](const TfKunde& p, const TKunde& k) {
             EXPECT_EQ(p.deStartdato->displayText(), "01-07-2009");
             EXPECT_EQ(p.deSlutdato->displayText(), "30-06-2010");
             EXPECT_EQ(k.StartDato, Day(2009, 7, 1));
             EXPECT_EQ(k.SlutDato, Day(2010, 6, 30));
         }},
        {"postcode", [](TfKunde& p) -> QWidget* { return p.cbPNr; }, "5200", true,
         [](const TfKunde& p, const TKunde& k) {
             EXPECT_EQ(Text(p.cbPNr), "5200");
             EXPECT_EQ(Text(p.cbBy), "Odense V");
             EXPECT_EQ(k.PostNr, 5200);
             EXPECT_EQ(k.PostBy, "Odense V");
         }},
        {"a date that does not exist", [](TfKunde& p) -> QWidget* { return p.deStartdato; },
         "31022009", false,
         [](const TfKunde& p, const TKunde& k) {
             EXPECT_EQ(p.deStartdato->displayText(), "31-02-2009");
             EXPECT_EQ(k.StartDato, Day(2009, 1, 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Messages.clear();
        kunde->StartDato = Day(2009, 1, 1);
        kunde->SlutDato = Day(2009, 12, 31);
        auto page = Show();
        EXPECT_EQ(page->gbBeskatning->focusPolicy(), page->gbRegnskab->focusPolicy());
        QWidget* field = c.field(*page);
        lyro::testing::Type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(page->CommitData(false, true), c.accepted);
        lyro::testing::Settle();
        EXPECT_EQ(lyro::testing::FocusedControl(), field);
        c.check(*page, *kunde);
        if (c.accepted)
            EXPECT_TRUE(ui.Messages.empty());
        else
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Datoen er ugyldig"});
    }
}

// The period's start is a date the calculation reads: 31-12-1899 typed and left by Tab or
// Enter is refused there with the date floor's text, the focus kept and the period unchanged.
TEST_F(KundePageTest, AStartBefore1900IsRefusedWhereItIsTyped) {
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(leave == Qt::Key_Tab ? "Tab" : "Enter");
        ui.Messages.clear();
        auto page = Show();
        lyro::testing::Type(page->deStartdato, QStringLiteral("31121899"));
        QTest::keyClick(page->deStartdato, leave);
        lyro::testing::Settle();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Dato kan tidligst være 01-01-1900."});
        EXPECT_EQ(lyro::testing::FocusedControl(), page->deStartdato);
        EXPECT_EQ(page->deSlutdato->displayText(), "31-12-2009");
        EXPECT_EQ(kunde->StartDato, Day(2009, 1, 1));
    }
}

TEST_F(KundePageTest, BadAndClearedStartDates) {
    auto page = Show();
    // A date that does not exist: the edit's Danish message, the end unchanged.
    Enter(page->deStartdato);
    page->deStartdato->selectAll();
    QTest::keyClicks(page->deStartdato, "31022009");
    Leave(page->pbAdr1);
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"Datoen er ugyldig"});
    EXPECT_EQ(page->deSlutdato->displayText(), "31-12-2009");
    // Cleared: leaving says the start is missing and keeps the focus and the end; the commit
    // (Gem, F4) says the same and focuses it.
    const std::string missing = "Under regnskabsmæssige oplysninger mangler startdatoen.";
    ui.Messages.clear();
    Enter(page->deStartdato);
    page->deStartdato->clear();
    page->deStartdato->setModified(true);
    Leave(page->pbAdr1);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{missing});
    EXPECT_TRUE(page->deStartdato->hasFocus());
    EXPECT_EQ(page->deSlutdato->displayText(), "31-12-2009");
    ui.Messages.clear();
    EXPECT_FALSE(page->CommitData(false, true));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, missing);
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_TRUE(page->deStartdato->hasFocus());
}

TEST_F(KundePageTest, ChangedPeriodAsksAboutModifiedPrices) {
    AddShare("DK0000000001", Day(2009, 12, 31));  // its prices go missing
    AddShare("DK0000000002", Day(2009, 6, 30));   // its prices are deleted
    TModifiedPricePapers papers;
    papers.AktierNy = {"DK0000000002"};
    papers.AktierGammel = {"DK0000000001"};
    const std::string question = PeriodChangeQuestion(Day(2009, 1, 1), Day(2009, 7, 1), papers);
    for (int answer : {mrNo, mrYes}) {
        ui.Messages.clear();
        auto page = Show();
        ui.Script({answer});
        Enter(page->deStartdato);
        page->deStartdato->selectAll();
        QTest::keyClicks(page->deStartdato, "01072009");
        Leave(page->pbAdr1);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, question);
        EXPECT_EQ(ui.Messages[0].Buttons, mbYesNo);
        TAktie* deleted = kunde->FindAktie("DK0000000002");
        if (answer == mrNo) {
            EXPECT_EQ(page->deStartdato->displayText(), "01-01-2009");
            EXPECT_EQ(page->deSlutdato->displayText(), "31-12-2009");
            EXPECT_GT(deleted->ModifKursCount(), 0);
        } else {
            EXPECT_EQ(page->deSlutdato->displayText(), "30-06-2010");
            EXPECT_EQ(deleted->ModifKursCount(), 0);
        }
    }
}

TEST_F(KundePageTest, FocusFieldAndShowData) {
    auto page = Show();
    const std::pair<int, QWidget*> fields[] = {
        {12612, page->deStartdato},   {12701, page->pbPerson1Navn}, {12702, page->exCPRPerson1},
        {12703, page->pbPerson2Navn}, {12704, page->exCPRPerson2},
    };
    for (auto [id, control] : fields) {
        page->FocusField(id);
        EXPECT_TRUE(control->hasFocus()) << id;
    }
    page->FocusField(1);
    EXPECT_TRUE(page->exCPRPerson2->hasFocus());
    // ShowData refills only a newly installed customer.
    kunde->GetPerson1().Navn = "Ny";
    page->ShowData();
    EXPECT_EQ(page->pbPerson1Navn->text(), "Jens Hansen");
    host.newCustomer = true;
    page->ShowData();
    EXPECT_EQ(page->pbPerson1Navn->text(), "Ny");
    EXPECT_FALSE(host.newCustomer);
    // The valuation link commits silently, then runs the command.
    QTest::mouseClick(page->labVurderingsprincip, Qt::LeftButton);
    EXPECT_EQ(host.valuation, 1);
    // A missing register stops the filling with its message.
    host.systemPath = dir / "ingen";
    TfKunde fresh;
    EXPECT_THROW(fresh.ObjToControls(*kunde), Exception);
}

TEST_F(KundePageTest, FocusFieldReachesEveryBoundFieldByItsId) {
    auto page = Show();
    // The end date is never edited on the page; enabled here only to see its id reach it.
    page->panelSlutdato->setEnabled(true);
    const struct {
        int id;
        QWidget* control;
    } fields[] = {
        {TKunde::ErrorField::StartDato, page->deStartdato},
        {TKunde::ErrorField::SlutDato, page->deSlutdato},
        {TPerson::kId + 1, page->pbPerson1Navn},
        {TPerson::ErrorField::CprNrPerson1, page->exCPRPerson1},
        {TPerson::kId + 3, page->pbPerson2Navn},
        {TPerson::ErrorField::CprNrPerson2, page->exCPRPerson2},
    };
    for (const auto& f : fields) {
        page->pbAdr1->setFocus();
        page->FocusField(f.id);
        EXPECT_TRUE(f.control->hasFocus()) << f.id;
    }
    // Every field id of the binding list is in the table, with the control bound to it.
    int withId = 0;
    for (const TFieldBinding& b : page->Bindings()) {
        if (b.FieldId < 0) continue;
        ++withId;
        const auto* f = std::find_if(std::begin(fields), std::end(fields),
                                     [&](const auto& e) { return e.id == b.FieldId; });
        ASSERT_NE(f, std::end(fields)) << b.FieldId;
        EXPECT_EQ(f->control, b.Control) << b.FieldId;
    }
    EXPECT_EQ(withId, static_cast<int>(std::size(fields)));
}

TEST_F(KundePageTest, IntegratedRunIsReadOnly) {
    host.integrated = true;
    auto page = Show();
    EXPECT_FALSE(page->panelPersoner->isEnabled());
    EXPECT_FALSE(page->panelByTlfEmail->isEnabled());
    page->pbPerson1Navn->setText("Ændret");
    EXPECT_TRUE(page->CommitData(false, true));
    EXPECT_EQ(kunde->GetPerson1().Navn, "Jens Hansen");
    QTest::mouseClick(page->bSendMail, Qt::LeftButton);
    EXPECT_EQ(launcher.urls, std::vector<std::string>{"mailto:jens@hansen.dk"});
    QTest::mouseClick(page->labVurderingsprincip, Qt::LeftButton);
    EXPECT_EQ(host.valuation, 1);
}

// The help key on the customer page opens its page, from a field with a context of its own
// and from one without; no key belongs to two of its commands.
TEST_F(KundePageTest, TheHelpKeyOpensTheCustomerPage) {
    auto page = Show();
    for (QWidget* w :
         {static_cast<QWidget*>(page->pbPerson1Navn), static_cast<QWidget*>(page->cbBeskatning),
          static_cast<QWidget*>(page->deStartdato)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const std::vector<int> asked = lyro::testing::HelpContextsOfHelpKey(page.get());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(HelpPageOf(asked[0]), "kunde.html") << asked[0];
    }
    EXPECT_TRUE(lyro::testing::KeysClaimedTwice(page.get()).empty());
}

// By keys: Tab enters " Civilstand " at the checked choice, from either side, and never at
// another where a Space would change it; the valuation link is a stop that Space and Enter
// follow.
TEST_F(KundePageTest, TabEntersTheCivilStatusAtItsChoiceAndReachesTheValuationLink) {
    struct Case {
        std::uint8_t civilstand;
        const char* checked;
    } const cases[] = {{0, "rbGift"}, {1, "rbUgift"}, {2, "rbSamboende"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        kunde->Civilstand = c.civilstand;
        auto page = Show();
        page->deStartdato->setFocus(Qt::TabFocusReason);
        const std::vector<std::string> chain = lyro::testing::TabChain();
        ASSERT_GE(chain.size(), 2u);
        EXPECT_EQ(chain[1], c.checked);
        for (const char* radio : {"rbGift", "rbUgift", "rbSamboende"})
            EXPECT_EQ(std::count(chain.begin(), chain.end(), radio), radio == c.checked ? 1 : 0)
                << radio;
        // The link is the page's last stop before the round starts again.
        EXPECT_EQ(chain[chain.size() - 2], "labVurderingsprincip");
        // Shift+Tab from the field after the group comes back to the choice.
        QWidget* after = page->findChild<QWidget*>(QString::fromStdString(chain[2]));
        ASSERT_NE(after, nullptr);
        after->setFocus(Qt::TabFocusReason);
        QTest::keyClick(after, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.checked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(page->findChild<QRadioButton*>(c.checked)->isChecked());
        if (c.civilstand == 0) SaveShot(page.get(), "TfKunde_keys_gift");
    }
    auto page = Show();
    page->labVurderingsprincip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->labVurderingsprincip, Qt::Key_Space);
    QTest::keyClick(page->labVurderingsprincip, Qt::Key_Return);
    EXPECT_EQ(host.valuation, 2);
}

TEST_F(KundePageTest, TheFactoryMakesTheCustomerPage) {
    std::unique_ptr<TfTreePnl> panel(CreateCustomerPanel(nullptr));
    EXPECT_NE(dynamic_cast<TfKunde*>(panel.get()), nullptr);
    EXPECT_EQ(panel->objectName(), "fKunde");
    EXPECT_EQ(NearestHelpContext(panel.get()), 1011);
}

}  // namespace
}  // namespace lyro::app
