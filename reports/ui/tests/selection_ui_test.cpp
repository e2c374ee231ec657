// The report-selection dialog, its report list and its subgroup window as the operator meets
// them: boxes clicked and their year, date and principle fields following, remembered
// selections, the font button's crossed style keys, the one-report preview, the subgroup
// choice, the list windows, and a report previewed from the list and printed to PDF-fil with
// the user's page header and footer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/core/helppages.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "domain/testing/recording_calc.h"
#include "domain/undergruppe.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/printerbackend.h"
#include "print/engine/prtglo.h"
#include "print/qt/preview.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/avance.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/selection/printsettings.h"
#include "reports/selection/selectionboxes.h"
#include "reports/ui/showprint.h"
#include "reports/ui/tfprint.h"
#include "reports/ui/ugrpvlg.h"
#include "store/settings/appfolders.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/locale.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "window/taborder.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"
#include "window/testing/tabchain.h"
#include "window/testing/typing.h"
#include "window/testing/windowchecks.h"

namespace lyro {
namespace {

using testing::ClickIndicator;
using testing::Day;
using testing::OnNextModal;
using testing::OnNextModalOf;

// The controls of the window that Tab takes in reading order just now: shown, enabled, and of
// a group of radio buttons the one that is checked.
std::vector<std::string> ReadingOrderStops(QWidget* window) {
    std::vector<std::string> stops;
    for (QWidget* w : ControlsInReadingOrder(window)) {
        if (!w->isVisibleTo(window) || !w->isEnabled()) continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) continue;
        stops.push_back(w->objectName().toStdString());
    }
    return stops;
}

// The same list turned to start with `from`.
std::vector<std::string> RoundFrom(std::vector<std::string> stops, const std::string& from) {
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at != stops.end()) std::rotate(stops.begin(), at, stops.end());
    return stops;
}

class NoSaveChooser : public SaveFileChooser {
  public:
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

class PrintDialogTest : public ::testing::Test {
  protected:
    PrintDialogTest() {
        testing::EnsureQtApp();
        for (const char* key : {"Printvalg", "Print", "PrintFont"})
            DeleteRegDBKey(0, RegDBAppKey(key));
        Remember(false);
        kunde->SetStartdato(Day(2009, 1, 1));
        kunde->SetSlutdato(Day(2009, 12, 31));
        // The page header and footer files of these tests stay in a folder of their own.
        SetUserFolderForTesting(files.filePath("user").toStdString());
        SetProgramFolderForTesting(files.filePath("program").toStdString() + "/");
    }
    ~PrintDialogTest() override {
        SetUserFolderForTesting("");
        SetProgramFolderForTesting("");
        printer.Finish();
    }
    static void Remember(bool on) {
        WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "HuskValgteUdskrifter", on);
    }
    // A share of person 1 bought and partly sold.
    void AddSoldShare(int n) {
        const std::string isin = "DK00" + std::to_string(10000000 + n);
        testing::ShareOf(*kunde, isin)
            .Navn("Aktie nr. " + std::to_string(n))
            .Bev(0, Day(2008, 2, 1), 10)
            .Nominel(1000)
            .Kurs(100)
            .Bev(0, Day(2009, 5, 1), -4)
            .Nominel(-400)
            .Kurs(120)
            .PostType(ptSalg);
    }
    QStringList PdfFiles() const { return printer.Files(); }

    testing::ScriptedMessageService messages;
    app::ScopedMessageService installed{&messages};
    testing::FakeRunContext context;
    ScopedPort<RunContext> contextInstalled{&context};
    std::unique_ptr<TKunde> kunde =
        testing::CustomerBuilder().Person1("Anna Andersen", "1503091234").Build();
    testing::OutputFolder folder, files;
    testing::PdfFilPrinter printer{folder.path()};
};

// A print dialog, shown and active, whose runner only records the kinds of the reports run.
struct RecordedPrint {
    explicit RecordedPrint(TKunde& kunde) : dlg(kunde) {
        dlg.Runner = &recording;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
    }
    std::vector<int> ran;
    const TReportRunner recording = [this](const TReportKindInfo& r, TReportRun&) {
        ran.push_back(r.Kind);
    };
    TfPrint dlg;
};

TEST_F(PrintDialogTest, WithoutRememberingUntickingClearsAndRetickingFillsDefaults) {
    TfPrint dlg(*kunde);
    dlg.show();
    TfPrint::TabControls& a = dlg.A;
    EXPECT_FALSE(a.StatusPrEd->isEnabled());
    ClickIndicator(a.StatusChk);
    EXPECT_TRUE(a.StatusPrEd->isEnabled());
    EXPECT_EQ(a.StatusPrEd->text(), "2009");
    a.StatusPrEd->setText("2005");
    ClickIndicator(a.StatusChk);
    EXPECT_FALSE(a.StatusPrEd->isEnabled());
    EXPECT_EQ(a.StatusPrEd->text(), "");
    ClickIndicator(a.StatusChk);
    EXPECT_EQ(a.StatusPrEd->text(), "2009");

    ClickIndicator(a.DetailChk);
    EXPECT_EQ(a.DetailFraEd->text(), "01-01-2009");
    EXPECT_EQ(a.DetailTilEd->text(), "31-12-2009");
    a.DetailFraEd->setText("15-02-2009");
    ClickIndicator(a.DetailChk);
    EXPECT_TRUE(IsEmptyDateText(a.DetailFraEd->text().toStdString()));
    ClickIndicator(a.DetailChk);
    EXPECT_EQ(a.DetailFraEd->text(), "01-01-2009");

    ClickIndicator(a.RegnskabsnoteChk);
    EXPECT_TRUE(a.RegnskabsnoteAlleChk->isEnabled());
    ClickIndicator(a.RegnskabsnoteAlleChk);
    ClickIndicator(a.RegnskabsnoteChk);
    EXPECT_FALSE(a.RegnskabsnoteAlleChk->isChecked());
    EXPECT_FALSE(a.RegnskabsnoteAlleChk->isEnabled());

    ClickIndicator(a.Noter);
    EXPECT_EQ(a.cbPrincip->currentIndex(), 0);
    EXPECT_EQ(a.cbPrincip->currentText(), "Kursværdi");
    a.cbPrincip->setCurrentIndex(2);
    ClickIndicator(a.Noter);
    EXPECT_EQ(a.cbPrincip->currentIndex(), -1);
    EXPECT_FALSE(a.cbPrincip->isEnabled());
    testing::SaveShot(&dlg, "tfprint");
    EXPECT_TRUE(messages.Messages.empty());
}

// "Valg af udskrifter" opened five times without being moved stands each time where it stood
// the first time (its own area and its frame), at the place it was last closed (the screen's
// corner: the test screen is little larger than the dialog).
TEST_F(PrintDialogTest, TheRememberedPlaceAfterFiveOpeningsIsTheFirst) {
    const QPoint closedAt = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    {
        TfPrint dlg(*kunde);
        dlg.show();
        QApplication::processEvents();
        dlg.move(closedAt);
        QApplication::processEvents();
    }
    std::vector<std::pair<QRect, QRect>> openings;
    for (int opening = 1; opening <= 5; ++opening) {
        TfPrint dlg(*kunde);
        dlg.show();
        QApplication::processEvents();
        openings.emplace_back(dlg.geometry(), dlg.frameGeometry());
    }
    EXPECT_EQ(openings[0].second.topLeft(), closedAt);
    for (std::size_t i = 1; i < openings.size(); ++i) {
        EXPECT_EQ(openings[i].first, openings[0].first) << "opening " << i + 1;
        EXPECT_EQ(openings[i].second, openings[0].second) << "opening " << i + 1;
    }
}

// The help key opens the report selection's page from its boxes and fields as the Hjælp button
// does; the dialog with its frame fits an 800 x 600 screen, "Afgrænsning af udskrift" (the
// person choice) included; no key belongs to two of its commands.
TEST_F(PrintDialogTest, HelpKeyScreenAndKeys) {
    TfPrint dlg(*kunde);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    struct Case {
        QWidget* focus;
        int context;
    } cases[] = {{dlg.A.StamOplChk, 1024},
                 {dlg.A.DetailFraEd, 1472},
                 {dlg.cbDec, 1485},
                 {dlg.rbPerson2, 1024},
                 {dlg.PrintBtn, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString());
        c.focus->setEnabled(true);
        c.focus->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(testing::HelpContextsOfHelpKey(&dlg, app::HasHelpPage),
                  std::vector<int>{c.context});
        EXPECT_EQ(app::HelpPageOf(c.context), "udskriv.html");
    }
    {
        testing::ScopedRecordingPrompts prompts;
        QTest::mouseClick(dlg.HelpBtn, Qt::LeftButton);
        EXPECT_EQ(prompts.helped, std::vector<int>{1024});
    }
    EXPECT_EQ(testing::ScreenFitFault(&dlg), "");
    for (QWidget* w : {static_cast<QWidget*>(dlg.rbPerson1), static_cast<QWidget*>(dlg.rbPerson2)})
        EXPECT_TRUE(dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    EXPECT_TRUE(testing::KeysClaimedTwice(&dlg).empty());
    testing::SaveShot(&dlg, QStringLiteral("fPrint_800x600"));
}

// With "Avanceberegning" ticked (by Space), Tab runs through the share tab as it stands on the
// screen: the gain years, then "Indgangsværdier (kurser)" under them, then "Noter"; after the
// notebook the graphics group, the limits and the command buttons, then the tab bar.
TEST_F(PrintDialogTest, WithGainsTickedTabFollowsTheScreen) {
    AddSoldShare(1);
    TfPrint dlg(*kunde);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.A.StamOplChk->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != dlg.A.AvanceChk; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.A.AvanceChk);
    QTest::keyClick(dlg.A.AvanceChk, Qt::Key_Space);
    ASSERT_TRUE(dlg.A.AvanceChk->isChecked());
    ASSERT_TRUE(messages.Texts().empty());

    // From the ticked box once round, in the order the controls stand on the screen.
    std::vector<std::string> expected = {
        "A_AvanceChk",
        "A_AvanceDetailChk",
        "pbA_AvanceFraEd",
        "pbA_AvanceTilEd",
        "bAktieAvanceIndgangsvrdi",
        "A_Noter",
        "GrafikChk",
        "UndertrykZeroChk",
        "cbDec",
        "Button1",
        "rbPerson1",
        "PrintBtn",
        "ViewBtn",
        "ExcelEksportBtn",
        "LukBtn",
        "HelpBtn",
        "bSetup",
        "Button3",
        "Button4",
        "bSkrifttype",
        "qt_tabwidget_tabbar",
        "A_StamOplChk",
        "A_StatusChk",
        "A_DetailChk",
        "A_RegnskabsnoteChk",
        "A_AnlaegsnoteChk",
        "A_BevaegNomChk",
        "A_BevaegKursChk",
        "A_BevaegTotalChk",
    };
    if (!dlg.ExcelEksportBtn->isEnabled())
        expected.erase(std::find(expected.begin(), expected.end(), "ExcelEksportBtn"));
    EXPECT_EQ(testing::TabChain(), expected);

    // Space on the stop after "Noter" ticks off "Udskriv grafisk": no notice opens.
    dlg.A.Noter->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dlg.A.Noter, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.GrafikChk);
    const bool grafik = dlg.GrafikChk->isChecked();
    QTest::keyClick(dlg.GrafikChk, Qt::Key_Space);
    EXPECT_NE(dlg.GrafikChk->isChecked(), grafik);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &dlg);
}

// The selection names no default button: with "Avanceberegning" ticked, a year typed and
// Enter runs no button (not "Indgangsværdier (kurser)", the first button after the field, also
// once Tab has passed it); Enter on that button, with the focus on it, opens its notice. F1 in
// the font dialog the selection opens shows the selection's page.
TEST_F(PrintDialogTest, EnterInAYearRunsNoButtonAndF1InTheFontDialogOpensTheSelectionsPage) {
    AddSoldShare(1);
    TfPrint dlg(*kunde);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.DefaultButton(), nullptr);
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->window() == &dlg) {
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        }
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    dlg.A.StamOplChk->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != dlg.A.AvanceChk; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.A.AvanceChk);
    press(Qt::Key_Space);
    ASSERT_TRUE(dlg.A.AvanceChk->isChecked());
    ASSERT_TRUE(dlg.A.bIndgangsvrdi->isEnabled());

    std::vector<std::string> opened;
    OnNextModal([&opened](QWidget* w) {
        opened.push_back(w->metaObject()->className());
        static_cast<QDialog*>(w)->reject();
    });
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.A.AvanceFraEd);
    QTest::keyClicks(dlg.A.AvanceFraEd, QStringLiteral("2008"));
    press(Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_TRUE(dlg.isVisible());
    // Tab on past the button and back: still no button for Enter.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.A.bIndgangsvrdi);
    QTest::keyClick(dlg.A.bIndgangsvrdi, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(dlg.A.AvanceTilEd, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), dlg.A.AvanceFraEd);
    press(Qt::Key_Enter);
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(dlg.A.AvanceFraEd->text(), QStringLiteral("2008"));
    EXPECT_FALSE(dlg.A.bIndgangsvrdi->isDefault()) << "it looks like the default button";
    testing::SaveShot(&dlg, QStringLiteral("fPrint_enter_in_year"));
    // On the button Enter presses it: its notice opens.
    dlg.A.bIndgangsvrdi->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{"lyro::app::TfIndVrdi"});
    EXPECT_TRUE(messages.Texts().empty());

    std::vector<int> helped;
    OnNextModal([&helped](QWidget* w) {
        EXPECT_NE(qobject_cast<QFontDialog*>(w), nullptr);
        helped = testing::HelpContextsOfHelpKey(w, app::HasHelpPage);
        static_cast<QDialog*>(w)->reject();
    });
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.bSkrifttype->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(helped, std::vector<int>{1024});
}

// Every dialog of the report selection takes Tab in reading order, pressed by keys: the
// selection on either tab with every box ticked, the report list and the subgroup choice.
TEST_F(PrintDialogTest, EveryDialogOfTheSelectionTabsInReadingOrder) {
    AddSoldShare(1);
    TfPrint dlg(*kunde);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab == 0 ? "Aktier" : "Obligationer");
        dlg.Notebook->setCurrentIndex(tab);
        const TfPrint::TabControls& t = tab == 0 ? dlg.A : dlg.O;
        for (QCheckBox* b :
             {t.StamOplChk, t.StatusChk, t.DetailChk, t.RegnskabsnoteChk, t.AnlaegsnoteChk,
              t.BevaegNomChk, t.BevaegKursChk, t.BevaegTotalChk, t.Noter})
            if (!b->isChecked()) ClickIndicator(b);
        t.StamOplChk->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(testing::TabChain(),
                  RoundFrom(ReadingOrderStops(&dlg), t.StamOplChk->objectName().toStdString()));
    }

    TfPrint two(*kunde);
    two.show();
    ClickIndicator(two.A.StamOplChk);
    two.Notebook->setCurrentIndex(1);
    ClickIndicator(two.O.StamOplChk);
    ASSERT_TRUE(two.PrintValider());
    TfShowPrint list(two, false);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.PrintListBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testing::TabChain(), RoundFrom(ReadingOrderStops(&list), "PrintListBox"));

    for (int i = 1; i <= 3; ++i) {
        auto g = std::make_unique<TUndergruppeObj>();
        g->Navn = "Gruppe " + std::to_string(i);
        g->Valgt = 1;
        kunde->AddUndergruppe(std::move(g));
    }
    TfUGrpVlg groups;
    groups.SetBusinessObj(kunde->UndergruppeList.get(), 1, 0);
    groups.show();
    groups.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&groups));
    groups.rbDelgrupper->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testing::TabChain(), RoundFrom(ReadingOrderStops(&groups), "rbDelgrupper"));
}

TEST_F(PrintDialogTest, WithRememberingEnteredValuesSurvive) {
    Remember(true);
    TfPrint dlg(*kunde);
    dlg.show();
    TfPrint::TabControls& a = dlg.A;
    ClickIndicator(a.BevaegNomChk);
    EXPECT_EQ(a.BevaegFraEd->text(), "2009");
    a.BevaegFraEd->setText("2005");
    ClickIndicator(a.BevaegNomChk);
    EXPECT_FALSE(a.BevaegFraEd->isEnabled());
    EXPECT_EQ(a.BevaegFraEd->text(), "2005");
    ClickIndicator(a.BevaegNomChk);
    EXPECT_EQ(a.BevaegFraEd->text(), "2005");
    ClickIndicator(a.DetailChk);
    a.DetailTilEd->setText("30-06-2009");
    ClickIndicator(a.DetailChk);
    ClickIndicator(a.DetailChk);
    EXPECT_EQ(a.DetailTilEd->text(), "30-06-2009");
    ClickIndicator(a.BevaegTotalChk);
    ClickIndicator(a.BevaegTotalAlleChk);
    ClickIndicator(a.BevaegTotalChk);
    EXPECT_TRUE(a.BevaegTotalAlleChk->isChecked());
    ClickIndicator(a.Noter);
    a.cbPrincip->setCurrentIndex(1);
    ClickIndicator(a.Noter);
    EXPECT_EQ(a.cbPrincip->currentIndex(), 1);
}

TEST_F(PrintDialogTest, GainsWithoutSalesAreRefusedSilentlyWhileRestoring) {
    {
        TfPrint dlg(*kunde);
        dlg.show();
        ClickIndicator(dlg.A.AvanceChk);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Text,
                  "Der findes ingen aktier med salg for den valgte person. Derfor kan "
                  "avanceberegningen ikke udføres.");
        EXPECT_EQ(messages.Messages[0].Type, mtError);
        EXPECT_FALSE(dlg.A.AvanceChk->isChecked());
        EXPECT_FALSE(dlg.A.AvanceFraEd->isEnabled());
        dlg.Notebook->setCurrentIndex(1);
        ClickIndicator(dlg.O.AvanceChk);
        ASSERT_EQ(messages.Messages.size(), 2u);
        EXPECT_NE(messages.Messages[1].Text.find("ingen obligationer med salg"), std::string::npos);
        EXPECT_FALSE(dlg.O.AvanceChk->isChecked());
    }
    Remember(true);
    WritePrintvalgBool("A_AvanceChk", true);
    messages.Messages.clear();
    TfPrint dlg(*kunde);
    dlg.show();
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FALSE(dlg.A.AvanceChk->isChecked());
    // With a sale the box stays ticked.
    AddSoldShare(1);
    ClickIndicator(dlg.A.AvanceChk);
    EXPECT_TRUE(dlg.A.AvanceChk->isChecked());
    EXPECT_TRUE(dlg.A.bIndgangsvrdi->isEnabled());
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(PrintDialogTest, RememberedSelectionsRoundTrip) {
    Remember(true);
    WritePrintvalgBool("EJ_AvanceChk", true);
    {
        TfPrint dlg(*kunde);
        dlg.show();
        ClickIndicator(dlg.A.StatusChk);
        dlg.A.StatusPrEd->setText("2007");
        ClickIndicator(dlg.A.Noter);
        dlg.A.cbPrincip->setCurrentIndex(2);
        dlg.Notebook->setCurrentIndex(1);
        ClickIndicator(dlg.O.BevaegNomChk);
        dlg.O.BevaegFraEd->setText("1899");
        QTest::mouseClick(dlg.LukBtn, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(ReadSettingInt(0, "Printvalg", "A_StatusPr", -1), 2007);
    EXPECT_EQ(ReadSettingInt(0, "Printvalg", "pbO_BevaegFraEd", -1), 1899);
    EXPECT_EQ(ReadSettingInt(0, "Printvalg", "pbO_BevaegTilEd", -1), 2009);
    EXPECT_EQ(ReadSettingInt(0, "Printvalg", "pbA_AvanceFraEd", -1), 0);
    EXPECT_FALSE(RegDBValueExists(0, RegDBAppKey("Printvalg"), "EJ_AvanceChk"));
    TfPrint dlg(*kunde);
    dlg.show();
    EXPECT_TRUE(dlg.A.StatusChk->isChecked());
    EXPECT_EQ(dlg.A.StatusPrEd->text(), "2007");
    EXPECT_TRUE(dlg.A.StatusPrEd->isEnabled());
    EXPECT_EQ(dlg.A.cbPrincip->currentIndex(), 2);
    EXPECT_TRUE(dlg.O.BevaegNomChk->isChecked());
    EXPECT_EQ(dlg.O.BevaegFraEd->text(), "");  // 1899 restores an empty field
    EXPECT_EQ(dlg.O.BevaegTilEd->text(), "2009");
    EXPECT_FALSE(dlg.A.AvanceChk->isChecked());
    EXPECT_EQ(dlg.A.AvanceFraEd->text(), "");  // 0 too
}

// Every row of the box table on both tabs: what the operator gives its control reaches the
// selection's state, is saved under the row's setting when the dialog closes and comes back
// into the same control, switched on, when it opens again. Each control gets a value of its
// own, so two rows with their names or settings swapped would show.
TEST_F(PrintDialogTest, EveryControlOfTheBoxTableIsSavedAndRestoredUnderItsSetting) {
    Remember(true);
    AddSoldShare(1);
    testing::BondOf(*kunde, "DK0009922320")
        .Bev(0, Day(2008, 2, 1), 1000)
        .Kurs(100)
        .Bev(0, Day(2009, 5, 1), -400)
        .Kurs(101)
        .PostType(ptSalg);
    const auto rows = SelectionBoxes();
    // The text of row i's edit on tab 0 (shares) or 1 (bonds); the principle list's item.
    const auto text = [&rows](int tab, std::size_t i) {
        if (IsDateEdit(rows[i]))
            return QStringLiteral("%1-%2-2009")
                .arg(static_cast<int>(i) + 1, 2, 10, QChar('0'))
                .arg(tab + 1, 2, 10, QChar('0'));
        return QString::number(1990 + 30 * tab + static_cast<int>(i));
    };
    const auto item = [](int tab) { return tab == 0 ? 2 : 1; };
    TPrintValgState given;
    {
        TfPrint dlg(*kunde);
        dlg.show();
        for (int tab = 0; tab < 2; ++tab) {
            dlg.Notebook->setCurrentIndex(tab);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                QWidget* w = (tab == 0 ? dlg.A : dlg.O).Rows[i];
                SCOPED_TRACE(w->objectName().toStdString());
                ASSERT_TRUE(w->isEnabled()) << "switched on by its box";
                if (IsCheckBox(rows[i]))
                    ClickIndicator(static_cast<QCheckBox*>(w));
                else if (rows[i].Text)
                    static_cast<QLineEdit*>(w)->setText(text(tab, i));
                else
                    static_cast<QComboBox*>(w)->setCurrentIndex(item(tab));
            }
        }
        EXPECT_TRUE(messages.Messages.empty());
        given = dlg.ControlState();
        QTest::mouseClick(dlg.LukBtn, Qt::LeftButton);
    }
    TfPrint dlg(*kunde);
    dlg.show();
    const TPrintValgState back = dlg.ControlState();
    for (int tab = 0; tab < 2; ++tab) {
        const std::string prefix = tab == 0 ? "A_" : "O_";
        const TPrintTabState& before = tab == 0 ? given.A : given.O;
        const TPrintTabState& after = tab == 0 ? back.A : back.O;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TSelectionBox& row = rows[i];
            const std::string key = ForTab(row.Key, prefix);
            QWidget* w = (tab == 0 ? dlg.A : dlg.O).Rows[i];
            SCOPED_TRACE(key);
            EXPECT_TRUE(w->isEnabled());
            if (IsCheckBox(row)) {
                EXPECT_TRUE(before.*row.Tick);
                EXPECT_TRUE(ReadPrintvalgBool(key));
                EXPECT_TRUE(static_cast<QCheckBox*>(w)->isChecked());
                EXPECT_TRUE(after.*row.Tick);
            } else if (row.Text) {
                const std::string typed = text(tab, i).toStdString();
                EXPECT_EQ(before.*row.Text, typed);
                EXPECT_EQ(IsDateEdit(row) ? ReadPrintvalgDateText(key) : ReadPrintvalgYearText(key),
                          typed);
                EXPECT_EQ(static_cast<QLineEdit*>(w)->text().toStdString(), typed);
                EXPECT_EQ(after.*row.Text, typed);
            } else {
                EXPECT_EQ(before.*row.Index, item(tab));
                EXPECT_EQ(ReadPrintvalgIndex(key), item(tab));
                EXPECT_EQ(static_cast<QComboBox*>(w)->currentIndex(), item(tab));
                EXPECT_EQ(after.*row.Index, item(tab));
            }
        }
    }
}

// The state reads each named control of each tab into its own member: a tick of one box sets
// that box's member alone, and distinct texts and a principle reach their own members.
TEST_F(PrintDialogTest, TheStateReadsEachControlIntoItsOwnMember) {
    using S = TPrintTabState;
    TfPrint dlg(*kunde);
    dlg.show();
    for (const bool shares : {true, false}) {
        TfPrint::TabControls& c = shares ? dlg.A : dlg.O;
        const auto tab = [shares](const TPrintValgState& s) { return shares ? s.A : s.O; };
        const std::pair<QCheckBox*, bool S::*> boxes[] = {
            {c.StamOplChk, &S::StamOpl},
            {c.StatusChk, &S::Status},
            {c.DetailChk, &S::Detail},
            {c.RegnskabsnoteChk, &S::Regnskabsnote},
            {c.RegnskabsnoteAlleChk, &S::RegnskabsnoteAlle},
            {c.AnlaegsnoteChk, &S::Anlaegsnote},
            {c.AnlaegsnoteAlleChk, &S::AnlaegsnoteAlle},
            {c.BevaegNomChk, &S::BevaegNom},
            {c.BevaegKursChk, &S::BevaegKurs},
            {c.BevaegTotalChk, &S::BevaegTotal},
            {c.BevaegTotalAlleChk, &S::BevaegTotalAlle},
            {c.AvanceChk, &S::Avance},
            {c.AvanceDetailChk, &S::AvanceDetail},
            {c.Noter, &S::Noter},
        };
        for (const auto& [box, member] : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            box->setChecked(true);
            const TPrintTabState t = tab(dlg.ControlState());
            for (const auto& [other, otherMember] : boxes)
                EXPECT_EQ(t.*otherMember, other == box) << other->objectName().toStdString();
            box->setChecked(false);
        }
        const std::tuple<QLineEdit*, std::string S::*, const char*> edits[] = {
            {c.StatusPrEd, &S::StatusPr, "2001"},
            {c.DetailFraEd, &S::DetailFra, "02-01-2009"},
            {c.DetailTilEd, &S::DetailTil, "03-01-2009"},
            {c.BevaegFraEd, &S::BevaegFra, "2004"},
            {c.BevaegTilEd, &S::BevaegTil, "2005"},
            {c.BevaegKursFraEd, &S::BevaegKursFra, "2006"},
            {c.BevaegKursTilEd, &S::BevaegKursTil, "2007"},
            {c.AvanceFraEd, &S::AvanceFra, "2008"},
            {c.AvanceTilEd, &S::AvanceTil, "2009"},
        };
        for (const auto& [edit, member, text] : edits) edit->setText(QString::fromUtf8(text));
        c.cbPrincip->setCurrentIndex(shares ? 2 : 1);
        const TPrintTabState t = tab(dlg.ControlState());
        for (const auto& [edit, member, text] : edits)
            EXPECT_EQ(t.*member, text) << edit->objectName().toStdString();
        EXPECT_EQ(t.Princip, shares ? 2 : 1);
    }
}

TEST_F(PrintDialogTest, UnderlineOnlyStoresStyleStrikeoutAlone) {
    TfPrint dlg(*kunde);
    dlg.show();
    OnNextModalOf<QFontDialog>([](QFontDialog& fd) {
        QFont f(QStringLiteral("Liberation Serif"), 14);
        f.setUnderline(true);
        fd.setCurrentFont(f);
        fd.accept();
    });
    QTest::mouseClick(dlg.bSkrifttype, Qt::LeftButton);
    EXPECT_TRUE(ReadSettingBool(0, "PrintFont", "StyleStrikeout", false));
    for (const char* key : {"StyleUnderline", "StyleBold", "StyleItalic"})
        EXPECT_FALSE(ReadSettingBool(0, "PrintFont", key, true)) << key;
    EXPECT_EQ(ReadSettingInt(0, "PrintFont", "Fontsize", 0), 14);
    EXPECT_EQ(ReadPrintFont().Style, TFontData::fsUnderline);
    EXPECT_EQ(dlg.Switches.Font.Style, TFontData::fsUnderline);
    TfPrint again(*kunde);
    EXPECT_EQ(again.Switches.Font.Style, TFontData::fsUnderline);
}

// Every run gets the switches as the dialog shows them: the stored ones when it opens, then
// the boxes the operator clicks and the decimals chosen from the list; and the stored font.
TEST_F(PrintDialogTest, EveryRunGetsTheSwitchesTheDialogShows) {
    WritePrintSwitches(TPrintSwitches{false, false, 2});
    TFontData font;
    font.Name = "Arial";
    font.SetSize(9);
    WritePrintFont(font);
    TfPrint dlg(*kunde);
    std::vector<TReportSwitches> runs;
    const TReportRunner recording = [&runs](const TReportKindInfo&, TReportRun& run) {
        runs.push_back(run.Switches);
    };
    dlg.Runner = &recording;
    dlg.show();
    dlg.RunReport(1, nullptr);
    ClickIndicator(dlg.GrafikChk);
    ClickIndicator(dlg.UndertrykZeroChk);
    dlg.cbDec->setFocus();
    QTest::keyClick(dlg.cbDec, Qt::Key_Down);
    QTest::keyClick(dlg.cbDec, Qt::Key_Down);
    dlg.RunReport(16, nullptr);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].NoGraphics);
    EXPECT_FALSE(runs[0].SuppressZero);
    EXPECT_EQ(runs[0].Decimals, 2);
    EXPECT_FALSE(runs[1].NoGraphics);
    EXPECT_TRUE(runs[1].SuppressZero);
    EXPECT_EQ(runs[1].Decimals, 4);
    EXPECT_EQ(ReadSettingInt(0, "Print", "AntalDecimaler", -1), 4) << "the list's choice stored";
    for (const TReportSwitches& run : runs) {
        EXPECT_EQ(run.Font.Name, "Arial");
        EXPECT_EQ(run.Font.Size(), 9);
    }
}

TEST_F(PrintDialogTest, NothingSelectedOrAMissingYearRunsNothing) {
    TfPrint dlg(*kunde);
    std::vector<int> ran;
    const TReportRunner recording = [&ran](const TReportKindInfo& row, TReportRun&) {
        ran.push_back(row.Kind);
    };
    dlg.Runner = &recording;
    dlg.show();
    QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Ingen udskrifter valgt."});
    EXPECT_EQ(messages.Messages[0].Type, mtInformation);
    dlg.Notebook->setCurrentIndex(1);
    ClickIndicator(dlg.O.DetailChk);
    dlg.O.DetailTilEd->clear();
    QTest::mouseClick(dlg.ViewBtn, Qt::LeftButton);
    EXPECT_EQ(messages.Texts().back(), "Årstal mangler drdeh.");
    QTest::mouseClick(dlg.ExcelEksportBtn, Qt::LeftButton);
    EXPECT_EQ(messages.Texts().size(), 3u);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(PdfFiles().isEmpty());
}

// A year before 1900 is refused at print, and a missing year or date too: the message names
// the field where the text has it, and its tab shows with the field focused (a year selected), from
// whichever button and tab the print was started.
TEST_F(PrintDialogTest, ARefusedYearAtPrintIsFocusedAndNamed) {
    const std::string before1900 =
        "Dato kan tidligst være 01-01-1900. Ret feltet \"Fra år\" ved Bevægelsesoversigt, "
        "Nominel på fanen Obligationer.";
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "a missing date" : "a year before 1900");
        messages.Messages.clear();
        RecordedPrint print(*kunde);
        TfPrint& dlg = print.dlg;
        QLineEdit* field = nullptr;
        if (!missing) {
            dlg.Notebook->setCurrentIndex(1);
            ClickIndicator(dlg.O.BevaegNomChk);
            dlg.O.BevaegFraEd->setText("1899");
            field = dlg.O.BevaegFraEd;
        } else {
            ClickIndicator(dlg.A.DetailChk);
            dlg.A.DetailTilEd->clear();
            field = dlg.A.DetailTilEd;
        }
        ClickIndicator(dlg.A.StamOplChk);
        dlg.Notebook->setCurrentIndex(missing ? 1 : 0);
        dlg.PrintBtn->setFocus();
        QTest::keyClick(dlg.PrintBtn, Qt::Key_Space);
        testing::Settle();
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{missing ? "Årstal mangler drdeh." : before1900});
        EXPECT_TRUE(print.ran.empty());
        EXPECT_EQ(dlg.Notebook->currentIndex(), missing ? 0 : 1);
        EXPECT_EQ(QApplication::focusWidget(), field);
        if (!missing) {
            EXPECT_EQ(field->selectedText(), QStringLiteral("1899"));
            testing::SaveShot(&dlg, QStringLiteral("fPrint_refused_year"));
        }
    }
}

// The period of the detail reports is a date the calculation reads: 31-12-1899 typed in "Fra"
// or "Til" and left by Tab or Enter is refused there, with the focus kept and nothing run;
// 01-01-1900 passes the field.
TEST_F(PrintDialogTest, APeriodDateBefore1900IsRefusedWhereItIsTyped) {
    const struct {
        const char* what;
        int tab;
        app::TDateEd* TfPrint::TabControls::*field;
        Qt::Key leave;
    } rows[] = {
        {"shares, Til, Tab", 0, &TfPrint::TabControls::DetailTilEd, Qt::Key_Tab},
        {"shares, Fra, Enter", 0, &TfPrint::TabControls::DetailFraEd, Qt::Key_Return},
        {"bonds, Til, Enter", 1, &TfPrint::TabControls::DetailTilEd, Qt::Key_Return},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        messages.Messages.clear();
        RecordedPrint print(*kunde);
        TfPrint& dlg = print.dlg;
        dlg.Notebook->setCurrentIndex(row.tab);
        TfPrint::TabControls& t = row.tab == 0 ? dlg.A : dlg.O;
        ClickIndicator(t.DetailChk);
        app::TDateEd* date = t.*row.field;
        testing::Type(date, QStringLiteral("31121899"));
        QTest::keyClick(date, row.leave);
        testing::Settle();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Dato kan tidligst være 01-01-1900."});
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(print.ran.empty());
        messages.Messages.clear();
        testing::Type(date, QStringLiteral("01011900"));
        QTest::keyClick(date, Qt::Key_Tab);
        testing::Settle();
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_NE(QApplication::focusWidget(), date);
    }
}

TEST_F(PrintDialogTest, AOneReportPreviewWritesTheDecimalsAtOnce) {
    TfPrint dlg(*kunde);
    dlg.show();
    dlg.cbDec->setCurrentIndex(3);  // not through the list's own change: nothing written yet
    EXPECT_EQ(ReadSettingInt(0, "Print", "AntalDecimaler", -1), -1);
    ClickIndicator(dlg.A.StamOplChk);
    int during = -1;
    OnNextModalOf<TViewForm>([&during](TViewForm& view) {
        during = ReadSettingInt(0, "Print", "AntalDecimaler", -1);
        view.CloseWindow();
    });
    QTest::mouseClick(dlg.ViewBtn, Qt::LeftButton);
    EXPECT_EQ(during, 3);
    EXPECT_TRUE(PadCellLines);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(PdfFiles().isEmpty());  // closed without printing
}

TEST_F(PrintDialogTest, TheExportListStaysOpenThePreviewListClosesAfterPrinting) {
    NoSaveChooser chooser;
    ScopedPort<SaveFileChooser> chooserInstalled(&chooser);
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.StamOplChk);
    dlg.Notebook->setCurrentIndex(1);
    ClickIndicator(dlg.O.StamOplChk);
    ASSERT_TRUE(dlg.PrintValider());
    {
        TfShowPrint list(dlg, true);
        list.show();
        EXPECT_EQ(list.windowTitle(), "Excel eksport");
        EXPECT_EQ(list.ShowBtn->text(), "&Eksporter");
        EXPECT_EQ(list.HelpContext, 1064);
        ASSERT_EQ(list.PrintListBox->count(), 2);
        EXPECT_EQ(list.PrintListBox->item(1)->text(), "Obligationer: Stamoplysninger");
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
        EXPECT_EQ(chooser.asked, 1);
        EXPECT_TRUE(list.isVisible());
    }
    TfShowPrint list(dlg, false);
    list.show();
    EXPECT_EQ(list.HelpContext, 1063);
    EXPECT_EQ(list.PrintListBox->currentRow(), 0);
    testing::SaveShot(&list, "tfshowprint");
    OnNextModalOf<TViewForm>([](TViewForm& view) { view.CloseWindow(); });
    QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    OnNextModalOf<TViewForm>([](TViewForm& view) { view.PrintAndClose(); });
    list.PrintListBox->setCurrentRow(1);
    QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(PdfFiles().size(), 1);
}

// Several reports printed to PDF-fil: one notice names every file, and the dialog closes, as
// after a paper print; opened again with remembered selections it has its ticks.
TEST_F(PrintDialogTest, PrintingSeveralReportsToFilesTellsThemOnceAndCloses) {
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    Remember(true);
    {
        TfPrint dlg(*kunde);
        dlg.show();
        ClickIndicator(dlg.A.StamOplChk);
        dlg.Notebook->setCurrentIndex(1);
        ClickIndicator(dlg.O.StamOplChk);
        QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
        const QStringList files = PdfFiles();
        ASSERT_EQ(files.size(), 2);
        ASSERT_EQ(notices.texts.size(), 1u);
        EXPECT_EQ(notices.kinds[0], NoticeKind::Information);
        const std::string text = notices.texts[0];
        EXPECT_EQ(text.rfind("Udskrifterne er gemt i:\n", 0), 0u) << text;
        for (const QString& f : files)
            EXPECT_NE(text.find(QDir(folder.path()).filePath(f).toStdString()), std::string::npos)
                << text;
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_TRUE(messages.Texts().empty());
    }

    // One more print of the same ticks tells its two new files in a notice of its own.
    TfPrint dlg(*kunde);
    dlg.show();
    EXPECT_TRUE(dlg.A.StamOplChk->isChecked());
    EXPECT_TRUE(dlg.O.StamOplChk->isChecked());
    QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
    EXPECT_EQ(PdfFiles().size(), 4);
    EXPECT_EQ(notices.texts.size(), 2u);
    EXPECT_FALSE(dlg.isVisible());
}

// A calculation that fails is never told as a success: printing, previewing or exporting the
// share notes writes no file, shows no "gemt" notice and asks for no file name; one Danish
// message names the report, and the dialog stays open for another try. A report printed before
// the failing one in the same print keeps its file, told by no notice of its own.
TEST_F(PrintDialogTest, AFailedCalculationWritesNothingAndIsToldOnce) {
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    NoSaveChooser chooser;
    ScopedPort<SaveFileChooser> chooserInstalled(&chooser);
    testing::RecordingCalcService calc;
    calc.FailAt = "BeregnStatusAktie";
    ScopedPort<CalcService> calcInstalled(&calc);
    AddSoldShare(1);
    const std::string told = ReportCalcFailedText(GetPrintTitle(12));
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.Noter);
    for (QPushButton* button : {dlg.PrintBtn, dlg.ViewBtn, dlg.ExcelEksportBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        messages.Messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{told});
        EXPECT_EQ(messages.Messages[0].Type, mtError);
        EXPECT_TRUE(PdfFiles().isEmpty());
        EXPECT_TRUE(notices.texts.empty());
        EXPECT_EQ(chooser.asked, 0);
        EXPECT_TRUE(dlg.isVisible());
    }

    // Master data first, then the notes: the master data's file stays, and the one message is
    // the failure's.
    ClickIndicator(dlg.A.StamOplChk);
    messages.Messages.clear();
    QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(PdfFiles().size(), 1);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{told + "\n\nDenne udskrift blev gemt før fejlen:\n" +
                                       QDir(folder.path()).filePath(PdfFiles()[0]).toStdString()});
    EXPECT_TRUE(notices.texts.empty());
    EXPECT_TRUE(dlg.isVisible());
}

// A PDF-fil folder that cannot be written: one Danish error box names the file the report
// would have been saved as and the cause, from the print button and from a preview's print,
// never the program-fault box; no file and no "gemt" notice, and the dialog stays open.
TEST_F(PrintDialogTest, APdfFolderThatCannotBeWrittenIsToldWithTheFileAndTheCause) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    FixedClock clock(EncodeOleDate(2026, 12, 12, 9, 5, 7));
    ScopedClock scopedClock(&clock);
    // A folder below a regular file: no user can write there, root neither.
    QFile plain(files.filePath("fil"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString dir = files.filePath("fil/udskrifter");
    printer.SetFolder(dir);
    printer.Reinstall();
    const std::string told = "Udskriften kunne ikke gemmes i filen " +
                             QDir(dir).filePath("Udskrift 12-12-2026 09.05.07.pdf").toStdString() +
                             ", fordi " + IoCodeText(kIoFileNotFound) + ".";
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.StamOplChk);
    QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{told});
    EXPECT_EQ(messages.Messages[0].Type, mtError);
    EXPECT_TRUE(notices.texts.empty());
    EXPECT_TRUE(dlg.isVisible());

    messages.Messages.clear();
    OnNextModalOf<TViewForm>([](TViewForm& view) { view.PrintAndClose(); });
    QTest::mouseClick(dlg.ViewBtn, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{told}) << "from the preview";
    EXPECT_TRUE(dlg.isVisible());

    dlg.Notebook->setCurrentIndex(1);
    ClickIndicator(dlg.O.StamOplChk);
    ASSERT_TRUE(dlg.PrintValider());
    TfShowPrint list(dlg, false);
    list.show();
    messages.Messages.clear();
    OnNextModalOf<TViewForm>([](TViewForm& view) { view.PrintAndClose(); });
    QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{told}) << "from the report list";
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(notices.texts.empty());
    EXPECT_FALSE(QFileInfo::exists(dir));
}

// Several reports to PDF-fil where a later one cannot be written: the files already written
// stay, and the one message names the failing file with its cause and then each written file
// with its folder; no "gemt" notice besides it.
TEST_F(PrintDialogTest, ALaterReportThatCannotBeWrittenNamesTheFilesAlreadyWritten) {
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    FixedClock clock(EncodeOleDate(2026, 12, 12, 9, 5, 7));
    ScopedClock scopedClock(&clock);
    // The disk fills up before the second report's file is made.
    struct SecondPrintFails : FileOps {
        int OpenNew(const char* path, int flags, mode_t mode) override {
            if (std::string(path).find("/.Udskrift-") != std::string::npos && ++prints == 2) {
                errno = ENOSPC;
                return -1;
            }
            return FileOps::OpenNew(path, flags, mode);
        }
        int prints = 0;
    } ops;
    ScopedFileOps scoped(ops);
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.StamOplChk);
    dlg.Notebook->setCurrentIndex(1);
    ClickIndicator(dlg.O.StamOplChk);
    QTest::mouseClick(dlg.PrintBtn, Qt::LeftButton);
    ASSERT_EQ(PdfFiles(), QStringList{"Udskrift 12-12-2026 09.05.07.pdf"});
    const QDir out(folder.path());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "Udskriften kunne ikke gemmes i filen " +
                  out.filePath("Udskrift 12-12-2026 09.05.07 (2).pdf").toStdString() + ", fordi " +
                  IoCodeText(kIoDiskWriteError) + ".\n\nDenne udskrift blev gemt før fejlen:\n" +
                  out.filePath("Udskrift 12-12-2026 09.05.07.pdf").toStdString()});
    EXPECT_TRUE(notices.texts.empty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ops.prints, 2);
}

// Every report the dialog offers for a customer with sold shares, ticked and printed at once to
// PDF-fil through the program's own boxes: the notice naming the 19 files, and the failure's
// box when the last report cannot be written naming the 18 before it, each fits an 800 x 600
// screen with its frame, its OK button inside it, and closes by Return.
TEST_F(PrintDialogTest, TheBoxesAfterPrintingEveryReportFitTheSmallestScreen) {
    app::WindowServices services;
    AddSoldShare(1);
    struct LastPrintFails : FileOps {
        int OpenNew(const char* path, int flags, mode_t mode) override {
            if (std::string(path).find("/.Udskrift-") != std::string::npos && ++prints == failAt) {
                errno = ENOSPC;
                return -1;
            }
            return FileOps::OpenNew(path, flags, mode);
        }
        int prints = 0;
        int failAt = 0;
    } ops;
    ScopedFileOps scoped(ops);
    struct Row {
        const char* name;
        int failAt;  // 0: every file is written
        int listed;
        const char* heading;
    } const rows[] = {{"notice", 0, 19, "Udskrifterne er gemt i:"},
                      {"failure", 19, 18, "Disse udskrifter blev gemt før fejlen:"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ops.prints = 0;
        ops.failAt = row.failAt;
        const int before = PdfFiles().size();
        TfPrint dlg(*kunde);
        dlg.show();
        for (int tab = 0; tab < 2; ++tab) {
            dlg.Notebook->setCurrentIndex(tab);
            const TfPrint::TabControls& t = tab == 0 ? dlg.A : dlg.O;
            for (QCheckBox* b :
                 {t.StamOplChk, t.StatusChk, t.DetailChk, t.RegnskabsnoteChk, t.AnlaegsnoteChk,
                  t.BevaegNomChk, t.BevaegKursChk, t.BevaegTotalChk, t.Noter})
                if (!b->isChecked()) ClickIndicator(b);
        }
        dlg.Notebook->setCurrentIndex(0);
        ClickIndicator(dlg.A.AvanceChk);
        ASSERT_TRUE(dlg.A.AvanceChk->isChecked());
        bool seen = false;
        OnNextModal([&](QWidget* w) {
            seen = true;
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            const QString given = box->text();
            const std::string text = given.toStdString();
            EXPECT_NE(text.find(row.heading), std::string::npos) << text;
            // One line a file after the heading.
            const QStringList after = given.section(QString::fromUtf8(row.heading), 1)
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(after.size(), row.listed) << text;
            const QRect frame = box->frameGeometry();
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " over " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " "
                << dlg.frameGeometry().width() << "x" << dlg.frameGeometry().height();
            EXPECT_LE(box->width() + kFrameAllowance.width(), kSmallestScreen.width());
            EXPECT_LE(box->height() + kFrameAllowance.height(), kSmallestScreen.height());
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("OK")) ok = b;
            ASSERT_NE(ok, nullptr);
            const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(ok->isVisible());
            EXPECT_TRUE(box->geometry().contains(okOnScreen));
            // Each file on a line of its own: in the list that scrolls, or beside the icon as
            // the label wraps its text.
            if (box->findChild<QPlainTextEdit*>(QStringLiteral("MessageLines")) == nullptr) {
                std::vector<std::string> files;
                for (const QString& file : after) files.push_back(file.toStdString());
                EXPECT_EQ(lyro::testing::LinesWrappedBesideTheIcon(*box, files),
                          std::vector<std::string>{});
            }
            testing::SaveShot(box, QStringLiteral("print_every_report_") + QLatin1String(row.name));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_Return);
        });
        QTest::keyClick(dlg.PrintBtn, Qt::Key_Space);
        EXPECT_TRUE(seen);
        EXPECT_EQ(PdfFiles().size() - before, row.listed);
        EXPECT_EQ(dlg.isVisible(), row.failAt != 0) << "a failure keeps the dialog open";
    }
}

// A workbook that cannot be saved says so, naming the file and the cause, from the dialog's
// Excel button (one report) and from its report list (several).
TEST_F(PrintDialogTest, AFailedExcelSaveIsToldFromTheButtonAndTheList) {
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    struct : SaveFileChooser {
        std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
            return Answer;
        }
        std::optional<std::string> Answer;
    } chooser;
    const std::string file = folder.path().toStdString() + "/mangler/rapport.xlsx";
    chooser.Answer = file;
    ScopedPort<SaveFileChooser> chooserInstalled(&chooser);
    const std::string told =
        "Regnearket kunne ikke gemmes i filen " + file + ".\nMappen findes ikke.";
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.StamOplChk);
    QTest::mouseClick(dlg.ExcelEksportBtn, Qt::LeftButton);
    ASSERT_EQ(notices.texts, std::vector<std::string>{told});
    EXPECT_EQ(notices.kinds[0], NoticeKind::Error);

    dlg.Notebook->setCurrentIndex(1);
    ClickIndicator(dlg.O.StamOplChk);
    ASSERT_TRUE(dlg.PrintValider());
    TfShowPrint list(dlg, true);
    list.show();
    QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
    EXPECT_EQ(notices.texts, (std::vector<std::string>{told, told}));
    EXPECT_TRUE(list.isVisible());
}

// The remarks of the gain reports printed from the dialog straight to PDF-fil (no preview
// first): each "-" stands on the first line of its remark, beside the remark's first word,
// also where the remark wraps.
TEST_F(PrintDialogTest, ARemarksDashStandsOnItsFirstLine) {
    TfPrint dlg(*kunde);
    TReportRun run{*kunde, dlg.HiPrintNT, 0, nullptr};
    run.Switches.Font.Name = "MS Sans Serif";
    run.Switches.Font.SetSize(10);
    ASSERT_EQ(kunde->Beskatning, bPerson);
    ResetReportLayout(dlg.HiPrintNT);
    ReportAvanceBemaerkninger(run);
    dlg.ProgPrint.SetPrintOrient(1);
    dlg.ProgPrint.Print();
    ASSERT_EQ(PdfFiles().size(), 1);
    const auto pages = testing::PdfWords(QDir(folder.path()).filePath(PdfFiles()[0]));
    ASSERT_FALSE(pages.empty());
    const auto& words = pages[0];
    std::vector<std::string> firstWords;
    for (const testing::PdfWord& dash : words) {
        if (dash.text != "-") continue;
        const testing::PdfWord* next = nullptr;
        for (const testing::PdfWord& w : words)
            if (std::abs(w.yMin - dash.yMin) < 1.0 && w.xMin > dash.xMax &&
                (next == nullptr || w.xMin < next->xMin))
                next = &w;
        firstWords.push_back(next ? next->text : "(nothing)");
    }
    EXPECT_EQ(firstWords,
              (std::vector<std::string>{"Feltnumrene", "Opgørelsen", "Opgørelsen", "Sondringen"}));
}

TEST_F(PrintDialogTest, SubgroupButtonWithoutSubgroupsInforms) {
    TfPrint dlg(*kunde);
    dlg.show();
    EXPECT_EQ(dlg.labUndergrupper->text(), "Der er ingen undergrupper valgt.");
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kIngenUndergrupperOprettet});
}

class SubgroupWindowTest : public PrintDialogTest {
  protected:
    SubgroupWindowTest() {
        for (int i = 1; i <= 12; ++i) {
            auto g = kunde->NewUndergruppe();
            g->Navn = QStringLiteral("Gruppe %1").arg(i, 2, 10, QChar('0')).toStdString();
            g->Valgt = i == 1 || i >= 11 ? 1 : 0;
            kunde->AddUndergruppe(std::move(g));
        }
    }
    std::vector<int> Flags() const {
        std::vector<int> f;
        for (int i = 0; i < kunde->UndergruppeCount(); ++i)
            f.push_back(kunde->GetUndergruppe(i)->Valgt);
        return f;
    }
};

TEST_F(SubgroupWindowTest, TwelveSubgroupsTenBoxesAndTheFlagsBeyondKept) {
    TfUGrpVlg dlg;
    const int base = dlg.height();
    dlg.SetBusinessObj(kunde->UndergruppeList.get(), 1, 0);
    dlg.show();
    EXPECT_EQ(dlg.height(), base + 336);
    int shown = 0;
    for (QCheckBox* b : dlg.CheckBoxes) shown += b->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(dlg.CheckBoxes[9]->text(), "Gruppe 10");
    EXPECT_EQ(dlg.CheckBoxes[1]->pos(), QPoint(24, 28 + 73));
    EXPECT_TRUE(dlg.rbDelgrupper->isChecked());
    EXPECT_TRUE(dlg.CheckBoxes[0]->isChecked());
    testing::SaveShot(&dlg, "tfugrpvlg");
    ClickIndicator(dlg.CheckBoxes[1]);
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

// The choice opens centred over the selection dialog, wherever that stands.
TEST_F(SubgroupWindowTest, AlleAndOkClearsEveryFlag) {
    TfPrint print(*kunde);
    print.show();
    print.move(0, 0);
    EXPECT_EQ(print.labUndergrupper->text(), "Der er valgt undergrupper.");
    OnNextModalOf<TfUGrpVlg>([&print](TfUGrpVlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Undergrupper");
        const QPoint off = dlg.frameGeometry().center() - print.frameGeometry().center();
        EXPECT_LE(std::abs(off.x()), 1) << off.x();
        EXPECT_LE(std::abs(off.y()), 1) << off.y();
        ClickIndicator(dlg.rbAlle);
        EXPECT_FALSE(dlg.CheckBoxes[0]->isChecked());
        EXPECT_FALSE(dlg.CheckBoxes[0]->isEnabled());
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(print.Button1, Qt::LeftButton);
    EXPECT_EQ(Flags(), std::vector<int>(12, 0));
    EXPECT_EQ(print.labUndergrupper->text(), "Der er ingen undergrupper valgt.");
}

TEST_F(SubgroupWindowTest, NoTickRefusesOkButCancelClosesSilently) {
    TfUGrpVlg dlg;
    dlg.SetBusinessObj(kunde->UndergruppeList.get(), 1, 0);
    dlg.show();
    ClickIndicator(dlg.CheckBoxes[0]);  // untick the one ticked box
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Der er ikke valgt nogen undergrupper."});
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

// The user's header "Kunde: %Kundenavn 1%" and footer "Side %Side% / %Sider ialt%" on both
// page sets; 60 shares; kinds 1 and 10 ticked; the list opens, kind 1 is previewed and printed.
TEST_F(PrintDialogTest, AReportFromTheListPrintsWithTheUsersHeaderAndFooter) {
    for (const bool header : {true, false}) {
        TPrintDlg def;
        def.FileName = UserFileForWrite(header ? "PrnHead.dat" : "PrnFood.dat");
        def.LoadFromFile();
        for (int page = 0; page <= 1; ++page) {
            def.IncludeLines(page)[0] = true;
            def.Cells(page).Items(1).Text =
                header ? "Kunde: %Kundenavn 1%" : "Side %Side% / %Sider ialt%";
        }
        def.SaveToFile();
    }
    for (int n = 1; n <= 60; ++n) AddSoldShare(n);
    TfPrint dlg(*kunde);
    dlg.show();
    ClickIndicator(dlg.A.StamOplChk);
    ClickIndicator(dlg.A.AvanceChk);
    ASSERT_TRUE(dlg.A.AvanceChk->isChecked());
    int listed = 0;
    OnNextModalOf<TfShowPrint>([&listed](TfShowPrint& list) {
        listed = list.PrintListBox->count();
        EXPECT_EQ(list.PrintListBox->item(0)->text(), "Aktier: Stamoplysninger");
        EXPECT_EQ(list.PrintListBox->item(1)->text(), "Aktier: Avanceberegning");
        OnNextModalOf<TViewForm>([](TViewForm& view) { view.PrintAndClose(); });
        QTest::mouseClick(list.ShowBtn, Qt::LeftButton);
    });
    QTest::mouseClick(dlg.ViewBtn, Qt::LeftButton);
    EXPECT_EQ(listed, 2);
    const QStringList files = PdfFiles();
    ASSERT_EQ(files.size(), 1);
    const QString pdf = QDir(folder.path()).filePath(files[0]);
    ASSERT_EQ(testing::PdfPageCount(pdf), 2);
    const std::vector<std::string> pages = testing::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2u);
    const std::string& page1 = pages[0];
    const std::string& page2 = pages[1];
    EXPECT_NE(page1.find("Kunde: Anna Andersen"), std::string::npos) << page1;
    EXPECT_NE(page1.find("Side 1 / 2"), std::string::npos) << page1;
    EXPECT_NE(page2.find("Kunde: Anna Andersen"), std::string::npos) << page2;
    EXPECT_NE(page2.find("Side 2 / 2"), std::string::npos) << page2;
    EXPECT_NE(page1.find("Aktie nr. 1"), std::string::npos);
}

}  // namespace
}  // namespace lyro
