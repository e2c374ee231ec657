// The page header and footer editor, offscreen: edits to the selected cells of each tab,
// codes, frames and fonts through their dialogs, copying the first page, the shade drawn in
// the grid, the margin option, and Execute through the installed editor; the window and its
// two dialogs walked by Tab, and a footer typed and saved by keys alone.
#include "print/qt/headfootdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "print/qt/testing/keys.h"
#include "print/qt/testing/qtapp.h"
#include "store/testing/tempdir.h"
#include "window/testing/modal.h"
#include "window/testing/qttestmain.h"
#include "window/testing/recordingprompts.h"
#include "window/testing/tabchain.h"

namespace lyro {
namespace {

// Read as bytes, so two saves can be compared exactly. A file that cannot be opened gives an empty
// string, which the caller checks for.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test works on its own header definition, dlg, with its file in a temporary folder. Open
// puts an editor window on it, and Find and Select need that window. Edits in the window reach dlg
// at once, so Text can check them without saving.
class HeadFootEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApp();
        dlg = CreateFormPrintHeaderDlg();
        dlg->FileName = dir / "user/PrnHead.dat";
        // The tests count on the cells starting with empty texts and default values after this
        // load.
        dlg->LoadFromFile();
    }
    // Closes the window while prompts is still installed; left to the destructors, prompts would
    // go first, being declared last.
    void TearDown() override { window.reset(); }
    // The window reads dlg when it opens, so tests that need prepared cells fill them before this
    // call.
    TfHeaderFooterDlg& Open() {
        window = std::make_unique<TfHeaderFooterDlg>(*dlg);
        window->show();
        return *window;
    }
    template <class T>
    T* Find(const QString& name) {
        // Looks by object name and type together, so a control of another type under the same name
        // also counts as missing.
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Selects cells first..last (numbers 1 to 9, a rectangle) on a tab.
    void Select(int page, int first, int last) {
        window->findChild<QTabWidget*>("OnbPages")->setCurrentIndex(page);
        QTableWidget* g = window->Grid(page);
        // The earlier selection goes first, otherwise its cells would take the next edit as well.
        g->clearSelection();
        // Cell n is at row (n - 1) / 3 and column (n - 1) % 3: cell 6 is row 1, column 2. first is
        // the top left corner of the rectangle and last the bottom right, so 4 to 6 is the middle
        // row.
        g->setCurrentCell((first - 1) / 3, (first - 1) % 3);
        g->setRangeSelected(QTableWidgetSelectionRange((first - 1) / 3, (first - 1) % 3,
                                                       (last - 1) / 3, (last - 1) % 3),
                            true);
    }
    // Page 0 is the first page and 1 the remaining pages. Cells count from 1 here and from 0 in
    // Items.
    std::string Text(int page, int cell) { return dlg->Cells(page).Items(cell - 1).Text; }
    testing::TempDir dir;
    std::unique_ptr<TPrintHeaderDlg> dlg;
    std::unique_ptr<TfHeaderFooterDlg> window;
    lyro::testing::ScopedRecordingPrompts prompts;
    // The answer to the next question.
    void Answer(int answer) { prompts.answers = {answer}; }
};

TEST_F(HeadFootEditorTest, TypingGoesToEverySelectedCellOfItsOwnTab) {
    Open();
    Select(0, 4, 6);
    // The text arrives key by key, and each key must reach all three cells for them to end with
    // the whole string.
    QTest::keyClicks(Find<QLineEdit>("OpfTextP1"), "Side %Side%");
    for (int n : {4, 5, 6}) EXPECT_EQ(Text(0, n), "Side %Side%") << n;
    for (int n : {1, 2, 3, 7, 8, 9}) EXPECT_EQ(Text(0, n), "") << n;

    Select(0, 2, 2);
    QLineEdit* text = Find<QLineEdit>("OpfTextP1");
    // The field must follow the selection to the empty cell; with the old text still in it, the
    // typing below would add to "Side %Side%".
    EXPECT_EQ(text->text(), "");
    QTest::keyClicks(text, "Kunde");
    EXPECT_EQ(Text(0, 2), "Kunde");
    EXPECT_EQ(Text(0, 5), "Side %Side%");

    // The remaining pages take the values of their own tab's controls.
    Select(1, 7, 9);
    QTest::keyClicks(Find<QLineEdit>("OpfTextP2"), "Bund");
    Find<QDoubleSpinBox>("OpfWidthP2")->setValue(3.25);
    // Index 2 is Centre; index 1 is Right, as the next test shows.
    Find<QComboBox>("CbAdjustmentP2")->setCurrentIndex(2);
    Find<QCheckBox>("CbClipP2")->setChecked(true);
    for (int n : {7, 8, 9}) {
        const TPrtCell& c = dlg->Cells(1).Items(n - 1);
        EXPECT_EQ(c.Text, "Bund");
        EXPECT_EQ(c.Width, 3.25);
        EXPECT_EQ(c.Adjustment, CellAdjustment::Centre);
        EXPECT_TRUE(c.Clip);
    }
    // Items(5) is cell 6, just outside the selection, and keeps the width of a new cell. The two
    // checks after it look at cell 7 of the other tab, which was selected only here.
    EXPECT_EQ(dlg->Cells(1).Items(5).Width, 5.0);
    EXPECT_EQ(Text(0, 7), "");
    EXPECT_FALSE(dlg->Cells(0).Items(6).Clip);
}

// Filling the controls from a cell changes their values just as a user would. Two cells with
// different values are shown in turn, and neither may take on the other's or a control's default.
TEST_F(HeadFootEditorTest, ShowingACellIsNotAnEdit) {
    TPrtCell& one = dlg->Cells(0).Items(0);
    one.Text = "Første";
    one.SetShadePercent(20);
    one.Adjustment = CellAdjustment::Right;
    one.Font.Style = TFontData::fsBold | TFontData::fsUnderline;
    TPrtCell& two = dlg->Cells(0).Items(1);
    two.Text = "Anden";
    two.Width = 2.5;
    Open();
    EXPECT_EQ(Find<QLineEdit>("OpfTextP1")->text(), "Første");
    EXPECT_EQ(Find<QSpinBox>("OpfShadesP1")->value(), 20);
    EXPECT_EQ(Find<QComboBox>("CbAdjustmentP1")->currentIndex(), 1);
    EXPECT_EQ(Find<QLabel>("LbAttrP1")->text(), "Fed, Understreget");
    // The size and font name were not set above, so these are the values of a new cell.
    EXPECT_EQ(Find<QLabel>("LbSizeP1")->text(), "8");
    EXPECT_EQ(Find<QLabel>("LbFontNameP1")->text(), "MS Sans Serif");
    EXPECT_TRUE(Find<QLineEdit>("OpfTextP1")->font().bold());
    Select(0, 2, 2);
    EXPECT_EQ(Find<QLineEdit>("OpfTextP1")->text(), "Anden");
    EXPECT_EQ(Find<QDoubleSpinBox>("OpfWidthP1")->value(), 2.5);
    EXPECT_EQ(Find<QLabel>("LbAttrP1")->text(), "");
    // Read after the move to the second cell, when its values have gone through the same controls.
    EXPECT_EQ(one.Text, "Første");
    EXPECT_EQ(one.ShadesPct, 20);
    EXPECT_EQ(one.Adjustment, CellAdjustment::Right);
    EXPECT_EQ(two.Width, 2.5);
    EXPECT_EQ(two.ShadesPct, 0);
}

TEST_F(HeadFootEditorTest, ShadePercentSetsColourAndPaintsTheGrey) {
    Open();
    Select(0, 5, 5);
    Find<QSpinBox>("OpfShadesP1")->setValue(50);
    const TPrtCell& five = dlg->Cells(0).Items(4);
    EXPECT_EQ(five.ShadesPct, 50);
    // Half of 255 is 127.5, and the grey is 127, or 7F, in each channel: the fraction is dropped.
    EXPECT_EQ(five.Shades, 0x7F7F7F);
    EXPECT_EQ(Find<QWidget>("PnlColorP1")->palette().color(QPalette::Window),
              QColor(127, 127, 127));
    QTableWidget* g = window->Grid(0);
    QApplication::processEvents();
    const QImage shot = g->viewport()->grab().toImage();
    const QRect r = g->visualRect(g->model()->index(1, 1));
    // Row 1, column 1 is cell 5. The point lies 3 pixels in from the corner, clear of the frame
    // drawn along the edge.
    EXPECT_EQ(shot.pixelColor(r.right() - 3, r.bottom() - 3), QColor(127, 127, 127));
    const QRect white = g->visualRect(g->model()->index(0, 0));
    EXPECT_EQ(shot.pixelColor(white.right() - 3, white.bottom() - 3), QColor(255, 255, 255));
    // A shown frame side is drawn black, the others in the fill colour.
    dlg->Cells(0).Items(4).FrameArr[FrameSide::Left].Shown = true;
    // The frame was set on the cell directly, past the window's controls, so the grid has to be
    // told to paint again.
    g->viewport()->update();
    QApplication::processEvents();
    const QImage framed = g->viewport()->grab().toImage();
    EXPECT_EQ(framed.pixelColor(r.left(), r.center().y()), QColor(0, 0, 0));
    EXPECT_EQ(framed.pixelColor(r.right(), r.center().y()), QColor(127, 127, 127));
    testing::OutputFolder shots;
    ASSERT_TRUE(window->grab().save(shots.filePath("headfootdlg.png")));
}

TEST_F(HeadFootEditorTest, CodeIsAppendedToEachSelectedCell) {
    dlg->Cells(0).Items(0).Text = "Udskrevet ";
    Open();
    Select(0, 1, 2);
    // The handler is set before the click, because the click does not return until the modal
    // dialog has closed.
    testing::OnNextModalNamed("TfPrintCodes", [](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("LbPrtCodes");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 13) << "the enabled codes only";
        const auto items = list->findItems("Dato", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items[0]);
        w->findChild<QPushButton*>("BtnOk")->click();
    });
    Find<QPushButton>("BtnCodesP1")->click();
    // The code goes after what each cell holds: "Udskrevet " becomes "Udskrevet %Dato%", the empty
    // cell gets the code alone, and cell 3 was not selected.
    EXPECT_EQ(Text(0, 1), "Udskrevet %Dato%");
    EXPECT_EQ(Text(0, 2), "%Dato%");
    EXPECT_EQ(Text(0, 3), "");

    // One cell: the field's text plus the code; Annuller and a double-click.
    Select(0, 3, 3);
    testing::OnNextModalNamed("TfPrintCodes",
                              [](QWidget* w) { w->findChild<QPushButton*>("BtnCancel")->click(); });
    Find<QPushButton>("BtnCodesP1")->click();
    EXPECT_EQ(Text(0, 3), "");
    testing::OnNextModalNamed("TfPrintCodes", [](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("LbPrtCodes");
        // value(0) gives null for an empty result, which the next line turns into a failure; that
        // ASSERT leaves only the handler, not the test.
        QListWidgetItem* item = list->findItems("Side", Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        list->setCurrentItem(item);
        // Sends the list's own signal in place of a mouse double-click; the dialog must accept it
        // without OK.
        emit list->itemDoubleClicked(item);
    });
    window->ChooseCode();
    EXPECT_EQ(Text(0, 3), "%Side%");
    EXPECT_EQ(Find<QLineEdit>("OpfTextP1")->text(), "%Side%");
}

TEST_F(HeadFootEditorTest, CopiedFirstPageSharesItsCellsUntilSaved) {
    dlg->IncludeLinePageOne = {true, false, true};
    dlg->Cells(0).Items(0).Text = "Forside";
    Open();
    // With No the question is asked but nothing is copied; the second round answers Yes and
    // expects both the cells and the line switches.
    Answer(mrNo);
    Find<QPushButton>("BtnCopy")->click();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              "Ønsker du at kopiere \"Forside - toptekster\" til \"Rest. sider - toptekster\" ?");
    EXPECT_EQ(Text(1, 1), "");

    Answer(mrYes);
    Find<QPushButton>("BtnCopy")->click();
    EXPECT_EQ(Text(1, 1), "Forside");
    EXPECT_EQ(dlg->IncludeLineRemainPages, (std::array<bool, 3>{true, false, true}));
    Select(1, 1, 1);
    EXPECT_EQ(Find<QLineEdit>("OpfTextP2")->text(), "Forside");
    QTest::keyClicks(Find<QLineEdit>("OpfTextP2"), " og resten");
    // Typed on the second tab and read from the first: after the copy both tabs hold the same
    // cells, so an edit on either side shows on both.
    EXPECT_EQ(Text(0, 1), "Forside og resten");
    Select(1, 4, 4);
    Find<QSpinBox>("OpfShadesP2")->setValue(30);
    EXPECT_EQ(dlg->Cells(0).Items(3).ShadesPct, 30);

    // The window goes before the cells are loaded anew beneath it.
    window.reset();
    dlg->SaveToFile();
    dlg->LoadFromFile();
    for (int i = 0; i < kHeadFootCells; ++i)
        EXPECT_TRUE(SameCell(dlg->Cells(0).Items(i), dlg->Cells(1).Items(i))) << i;
    // Compares addresses, since equal contents alone would not show whether the pages still share
    // their cells.
    EXPECT_NE(&dlg->Cells(0).Items(0), &dlg->Cells(1).Items(0)) << "separate after a reload";
    EXPECT_EQ(Text(1, 1), "Forside og resten");
}

// Chooses Liberation Serif in the font dialog: the font must be installed (fonts-liberation2,
// which scripts/setup installs).
TEST_F(HeadFootEditorTest, FrameAndFontDialogsSetEverySelectedCell) {
    ASSERT_TRUE(QFontDatabase::families().contains("Liberation Serif"))
        << "skrifttypen Liberation Serif er ikke installeret (pakken fonts-liberation2)";
    Open();
    Select(0, 2, 3);
    testing::OnNextModalNamed("TfFrame", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Definition af ramme");
        EXPECT_EQ(w->property("HelpContext").toInt(), 4514);
        w->findChild<QCheckBox*>("CbTop")->click();
        w->findChild<QSpinBox*>("OpfTop")->setValue(3);
        // The example shows the ticked sides in black, the others in its own colour.
        auto* example = w->findChild<QWidget*>("PbEks");
        ASSERT_NE(example, nullptr);
        // Taken before Right is ticked, with only the top side on. The samples are the middle of
        // the top edge, expected black, and the middle of the left edge, expected in the
        // background colour.
        const QImage shot = example->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, 0), QColor(0, 0, 0));
        EXPECT_EQ(shot.pixelColor(0, shot.height() / 2),
                  example->palette().color(QPalette::Window));
        // Its width is left alone, so the check below expects 1 for Right against the 3 set for
        // Top.
        w->findChild<QCheckBox*>("CbRight")->setChecked(true);
        w->findChild<QPushButton*>("BtnOk")->click();
    });
    Find<QPushButton>("BtnFrameP1")->click();
    for (int n : {2, 3}) {
        const auto& f = dlg->Cells(0).Items(n - 1).FrameArr;
        EXPECT_EQ(f[FrameSide::Top], (TPrtFrame{true, 3})) << n;
        EXPECT_EQ(f[FrameSide::Right], (TPrtFrame{true, 1})) << n;
        EXPECT_FALSE(f[FrameSide::Left].Shown);
    }
    EXPECT_FALSE(dlg->Cells(0).Items(0).FrameArr[FrameSide::Top].Shown);

    testing::OnNextModalNamed("FontDialog", [](QWidget* w) {
        auto* fonts = qobject_cast<QFontDialog*>(w);
        ASSERT_NE(fonts, nullptr);
        QFont f("Liberation Serif", 14);
        f.setBold(true);
        f.setItalic(true);
        fonts->setCurrentFont(f);
        fonts->accept();
    });
    Find<QPushButton>("BtnFontsP1")->click();
    for (int n : {2, 3}) {
        const TFontData& f = dlg->Cells(0).Items(n - 1).Font;
        EXPECT_EQ(f.Name, "Liberation Serif");
        EXPECT_EQ(f.Size(), 14);
        EXPECT_EQ(f.Style, TFontData::fsBold | TFontData::fsItalic);
        // A QFont carries no colour, so the cell must keep the one it had.
        EXPECT_EQ(f.Color, TFontData{}.Color) << "the colour is not taken";
    }
    EXPECT_EQ(Find<QLabel>("LbAttrP1")->text(), "Fed, Italic");
    EXPECT_EQ(Find<QLabel>("LbSizeP1")->text(), "14");
    EXPECT_EQ(dlg->Cells(0).Items(0).Font.Name, "MS Sans Serif");
}

TEST_F(HeadFootEditorTest, MenuTogglesTheFlagOfTheCurrentTab) {
    Open();
    Select(1, 5, 5);
    // The menu is examined without being opened, and its action is triggered directly.
    QMenu* menu = window->findChild<QMenu*>("PopupMenu");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    QAction* wrap = nullptr;
    for (QAction* a : menu->actions()) {
        captions << (a->isSeparator() ? "-" : a->text());
        if (a->text() == "Orddeling") wrap = a;
    }
    EXPECT_EQ(captions,
              (QStringList{"Tekst", "Bredde", "Skygger", "Justering", "Orddeling", "Ordklip",
                           "Autobredde", "-", "Ramme", "Koder", "-", "Vælg skrifttype"}));
    // The action toggles, so its starting state must be known before the trigger can prove
    // anything.
    ASSERT_TRUE(wrap->isChecked()) << "a new cell wraps";
    wrap->trigger();
    EXPECT_FALSE(dlg->Cells(1).Items(4).Wrap);
    EXPECT_FALSE(Find<QCheckBox>("CbWrapP2")->isChecked());
    // The same cell on the other tab must keep its own flag.
    EXPECT_TRUE(dlg->Cells(0).Items(4).Wrap);
}

TEST_F(HeadFootEditorTest, LineSwitchesAndMarginOption) {
    dlg->IncludeLinePageOne = {false, true, false};
    dlg->Margin = true;
    Open();
    EXPECT_TRUE(Find<QCheckBox>("CbLine2P1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CbLine1P1")->isChecked());
    QCheckBox* margin = Find<QCheckBox>("cbHeaderMargin");
    EXPECT_TRUE(margin->isVisible());
    EXPECT_TRUE(margin->isChecked());
    margin->click();
    EXPECT_FALSE(dlg->Margin);
    Find<QCheckBox>("CbLine3P2")->click();
    EXPECT_EQ(dlg->IncludeLineRemainPages, (std::array<bool, 3>{false, false, true}));

    window.reset();
    auto footer = CreateFormPrintFooterDlg();
    // Header and footer share this window class; the definition passed in decides the title, the
    // tab captions and whether the margin box is shown.
    window = std::make_unique<TfHeaderFooterDlg>(*footer);
    window->show();
    EXPECT_FALSE(Find<QCheckBox>("cbHeaderMargin")->isVisible());
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(prompts.helped, std::vector<int>{4550});
    EXPECT_EQ(window->windowTitle(), "Definition af bundtekster");
    EXPECT_EQ(window->findChild<QTabWidget*>("OnbPages")->tabText(1), "Rest. sider - bundtekster");
}

TEST_F(HeadFootEditorTest, ExecuteOpensTheEditorAndSavesOnOk) {
    QtHeadFootEditor editor;
    // Execute finds its editor through this port, which is installed only for the length of the
    // test.
    ScopedPort<THeadFootEditor> installed(&editor);
    testing::OnNextModalNamed("TfHeaderFooterDlg", [](QWidget* w) {
        auto* text = w->findChild<QLineEdit*>("OpfTextP1");
        ASSERT_NE(text, nullptr);
        QTest::keyClicks(text, "%Dato%");
        w->findChild<QPushButton*>("BtnOk")->click();
    });
    EXPECT_TRUE(dlg->Execute());
    // The bytes are kept so that the cancelled round can be compared with them. Only the file is
    // compared there, not the cells in memory.
    const std::string saved = ReadAll(dlg->FileName);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(dlg->GetCells(0).Items(0).Text, "%Dato%");

    testing::OnNextModalNamed("TfHeaderFooterDlg", [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>("OpfTextP1"), "X");
        w->findChild<QPushButton*>("BtnCancel")->click();
    });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_EQ(ReadAll(dlg->FileName), saved);
}

// --- by the keyboard alone ---------------------------------------------------------------

TEST_F(HeadFootEditorTest, TabWalksEachTabInTheOrderShown) {
    struct Case {
        bool footer;
        int page;
        std::vector<std::string> chain;  // from the tab's grid
    };
    // The chains differ in two places: only the first page has BtnCopy, and only the header has
    // cbHeaderMargin. Each ends at the tab bar, the last stop before the grid comes round again.
    const std::vector<Case> cases = {
        {false, 0, {"SgPrtCellsP1",   "CbLine1P1",  "CbLine2P1",  "CbLine3P1",
                    "BtnCopy",        "OpfTextP1",  "OpfWidthP1", "OpfShadesP1",
                    "CbAdjustmentP1", "CbWrapP1",   "CbClipP1",   "CbAutoWidthP1",
                    "BtnFrameP1",     "BtnCodesP1", "BtnFontsP1", "cbHeaderMargin",
                    "BtnOk",          "BtnCancel",  "Button1",    "qt_tabwidget_tabbar"}},
        {false,
         1,
         {"SgPrtCellsP2", "CbLine1P2", "CbLine2P2", "CbLine3P2", "OpfTextP2", "OpfWidthP2",
          "OpfShadesP2", "CbAdjustmentP2", "CbWrapP2", "CbClipP2", "CbAutoWidthP2", "BtnFrameP2",
          "BtnCodesP2", "BtnFontsP2", "cbHeaderMargin", "BtnOk", "BtnCancel", "Button1",
          "qt_tabwidget_tabbar"}},
        {true,
         0,
         {"SgPrtCellsP1", "CbLine1P1", "CbLine2P1", "CbLine3P1", "BtnCopy", "OpfTextP1",
          "OpfWidthP1", "OpfShadesP1", "CbAdjustmentP1", "CbWrapP1", "CbClipP1", "CbAutoWidthP1",
          "BtnFrameP1", "BtnCodesP1", "BtnFontsP1", "BtnOk", "BtnCancel", "Button1",
          "qt_tabwidget_tabbar"}},
        {true,
         1,
         {"SgPrtCellsP2", "CbLine1P2", "CbLine2P2", "CbLine3P2", "OpfTextP2", "OpfWidthP2",
          "OpfShadesP2", "CbAdjustmentP2", "CbWrapP2", "CbClipP2", "CbAutoWidthP2", "BtnFrameP2",
          "BtnCodesP2", "BtnFontsP2", "BtnOk", "BtnCancel", "Button1", "qt_tabwidget_tabbar"}},
    };
    auto footer = CreateFormPrintFooterDlg();
    for (const Case& k : cases) {
        SCOPED_TRACE((k.footer ? "footer, page " : "header, page ") + std::to_string(k.page + 1));
        window.reset();
        // The cast gives both branches the base type, so edited refers to the object itself and
        // not to a copy.
        TPrintDlg& edited = k.footer ? static_cast<TPrintDlg&>(*footer) : *dlg;
        window = std::make_unique<TfHeaderFooterDlg>(edited);
        window->show();
        ASSERT_TRUE(testing::Activate(*window));
        ASSERT_EQ(testing::FocusedName(), "SgPrtCellsP1")
            << "the focus starts in the first page's grid";
        if (k.page == 1) {
            // Sent to the focused grid, so this also checks that the grid lets Ctrl+Tab through to
            // the tabs.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(window->CurrentPage(), 1) << "Ctrl+Tab turns to the other tab";
            ASSERT_TRUE(testing::TabTo("SgPrtCellsP2"));
        }
        EXPECT_EQ(lyro::testing::TabChain(), k.chain);
        std::vector<std::string> back = k.chain;
        // Backwards the walk also starts at the grid, so the first name stays put and the rest
        // turns round: A B C D becomes A D C B.
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(lyro::testing::BacktabChain(), back);
        lyro::testing::SaveShot(
            window.get(),
            QString("headfoot_%1_page%2").arg(k.footer ? "footer" : "header").arg(k.page + 1));
    }
}

// A footer typed by keys alone through Execute: an arrow picks the cell in the grid, Tab goes
// on to Tekst, the text is typed, Tab goes on to OK and Space presses it; the file is saved.
TEST_F(HeadFootEditorTest, FooterTypedAndSavedByKeysAlone) {
    QtHeadFootEditor editor;
    ScopedPort<THeadFootEditor> installed(&editor);
    auto footer = CreateFormPrintFooterDlg();
    footer->FileName = dir / "user/PrnFoot.dat";
    footer->LoadFromFile();
    testing::OnNextModalNamed("TfHeaderFooterDlg", [](QWidget* w) {
        ASSERT_TRUE(testing::Activate(*w));
        ASSERT_EQ(testing::FocusedName(), "SgPrtCellsP1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // cell 2
        ASSERT_TRUE(testing::TabTo("OpfTextP1"));
        QTest::keyClicks(QApplication::focusWidget(), "Side %Side%");
        // The walk starts from the text field, so it also shows that the field lets Tab go on
        // after typing.
        ASSERT_TRUE(testing::TabTo("BtnOk"));
        lyro::testing::SaveShot(w, "headfoot_footer_typed");
        // Comes last, as it closes the dialog and lets Execute return; the picture has to be taken
        // before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    EXPECT_TRUE(footer->Execute());
    EXPECT_EQ(footer->GetCells(0).Items(1).Text, "Side %Side%");
    EXPECT_EQ(footer->GetCells(0).Items(0).Text, "") << "only the cell picked";
    // A second object reads the file, so the text must come from the disk and not from the memory
    // of the first.
    auto reread = CreateFormPrintFooterDlg();
    reread->FileName = footer->FileName;
    reread->LoadFromFile();
    EXPECT_EQ(reread->GetCells(0).Items(1).Text, "Side %Side%") << "saved to the file";
}

// The frame dialog and the code picker: every control by Tab in the order shown.
TEST_F(HeadFootEditorTest, FrameDialogAndCodePickerWalkByTab) {
    struct Case {
        // A function instead of a finished widget, so each dialog is made only when its turn comes
        // and is gone before the next.
        std::function<std::unique_ptr<QWidget>()> make;
        std::vector<std::string> chain;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<TfFrame>(); },
         {"CbLeft", "OpfLeft", "CbRight", "OpfRight", "CbTop", "OpfTop", "CbBottom", "OpfBottom",
          "BtnOk", "BtnCancel", "Button1"}},
        {[this] {
             // SetCodes belongs to the concrete class, so it is called before the pointer is
             // turned into one to QWidget. The codes come from the fixture's dlg, which is why the
             // lambda captures this.
             auto codes = std::make_unique<TfPrintCodes>();
             codes->SetCodes(dlg->PrintCodeList);
             return std::unique_ptr<QWidget>(std::move(codes));
         },
         {"LbPrtCodes", "BtnOk", "BtnCancel", "Button1"}},
    };
    for (const Case& k : cases) {
        std::unique_ptr<QWidget> w = k.make();
        w->show();
        ASSERT_TRUE(testing::Activate(*w));
        EXPECT_EQ(lyro::testing::TabChain(), k.chain) << w->objectName().toStdString();
    }
}

}  // namespace
}  // namespace lyro
