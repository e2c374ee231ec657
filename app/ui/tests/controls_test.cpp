// The program's own controls and the common routines that work on controls.
#include "app/ui/controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <clocale>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/core/testing/recording_services.h"
#include "app/ui/commonui.h"
#include "app/ui/dateedits.h"
#include "app/ui/picturefield.h"
#include "app/ui/testing/uitest.h"
#include "domain/testing/customer_builder.h"
#include "store/util/clock.h"
#include "window/testing/typing.h"

namespace lyro::app {
namespace {

using testing::ScriptedMessageService;

// Dates in these tests depend on what today is, so the clock is replaced by one that gives the
// same Now at each call. The fixture sets it to 15 June 2009, and the expected centuries and
// refusals below are worked out from that day.
class StoppedClock : public Clock {
  public:
    explicit StoppedClock(double now) : now_(now) {}
    double Now() const override { return now_; }

  private:
    double now_;
};

// A dialog with the control under test, a second edit to leave it for, and an OK button.
class EditFixture : public ::testing::Test {
  protected:
    EditFixture() : scoped_(&ui), clock_(EncodeOleDate(2009, 6, 15, 10)), scopedClock_(&clock_) {
        layout_ = new QVBoxLayout(&dlg);
        // Neither this edit nor the button goes into the layout yet. Show adds them, so they end
        // up below the controls that a test has added first.
        other = new QLineEdit(&dlg);
        ok = new QPushButton(QStringLiteral("OK"), &dlg);
        // As the default button it answers an Enter that the focused field lets through. The tests
        // read from the dialog's visibility and result whether the key got that far.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    }
    // The dialog is the parent and owns the control, so a test never deletes it. Insertion is at
    // index 0, which puts the control added last at the top.
    template <class T>
    T* Add() {
        auto* c = new T(&dlg);
        layout_->insertWidget(0, c);
        return c;
    }
    // Call this after Add, with the control that shall start with the focus. The ASSERT inside
    // leaves only this helper when it fails, not the test that called it.
    void Show(QWidget* focus) {
        layout_->addWidget(other);
        layout_->addWidget(ok);
        dlg.show();
        dlg.activateWindow();
        // A widget reports hasFocus only while its window is the active one, so the focus is set
        // after the window system has activated the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        focus->setFocus();
        // Work queued by the focus change is finished here, before the test starts typing or sets
        // its handlers.
        QCoreApplication::processEvents();
    }
    // Types into the focused control and leaves it; the queued exit check runs.
    void TypeAndLeave(QWidget* w, const QString& text) {
        testing::Type(w, text);
        testing::Leave(other);
    }
    // The order of these members matters: they are built from the top and destroyed from the
    // bottom. The message service and the clock are there before the objects that install them,
    // and the dialog with its controls goes before the services do.
    ScriptedMessageService ui;
    ScopedMessageService scoped_;
    StoppedClock clock_;
    ScopedClock scopedClock_;
    QDialog dlg;
    QVBoxLayout* layout_;
    QLineEdit* other;
    QPushButton* ok;
};

using CprEditTest = EditFixture;

// Only the date part is typed. Leaving the field fills the four missing digits with zeros, and the
// result is accepted without a message. CprText gives the ten bare digits, MaskedText the same
// with the hyphen after the sixth.
TEST_F(CprEditTest, SixDigitsGetSerialZeros) {
    auto* cpr = Add<TCPREdit>();
    Show(cpr);
    TypeAndLeave(cpr, QStringLiteral("150309"));
    EXPECT_EQ(cpr->CprText(), "1503090000");
    EXPECT_EQ(cpr->MaskedText(), "150309-0000");
    EXPECT_TRUE(ui.Messages.empty());
    testing::SaveShot(&dlg, QStringLiteral("cpredit"));
}

TEST_F(CprEditTest, ABadDateOfBirthIsRefusedWithTheCaretAtTheStart) {
    auto* cpr = Add<TCPREdit>();
    Show(cpr);
    // The first six digits read 31-02-09, and February has no 31st, so the date part fails
    // although all ten digits are there.
    TypeAndLeave(cpr, QStringLiteral("3102091234"));
    ASSERT_EQ(ui.Texts(), (std::vector<std::string>{"Fødselsdatoen i CPR-nummeret er ugyldig"}));
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_EQ(ui.Messages[0].Buttons, mbOK);
    // The refusal takes the focus back from the second edit, and the caret goes to the front so
    // that the number can be typed over from its first digit.
    EXPECT_TRUE(cpr->hasFocus());
    EXPECT_EQ(cpr->cursorPosition(), 0);
}

TEST_F(CprEditTest, EmptiedIsSilentOnlyWithAllowEmpty) {
    auto* allowing = Add<TCPREdit>();
    allowing->AllowEmpty = true;
    auto* refusing = Add<TCPREdit>();
    Show(allowing);
    for (TCPREdit* cpr : {allowing, refusing}) {
        // The scripted service collects messages from the whole test, so each round starts with an
        // empty list.
        ui.Messages.clear();
        const bool allowEmpty = cpr->AllowEmpty;
        // A full number with a valid date (15-03-09) is put in first and then deleted by key, so
        // the field is emptied the way a user does it, not merely left blank from the start.
        cpr->SetCprText("1503091234");
        cpr->setFocus();
        cpr->selectAll();
        QTest::keyClick(cpr, Qt::Key_Delete);
        other->setFocus();
        // The exit check is queued by the focus change and has not run until the events are
        // processed. Reading the messages before this would find none for either field.
        QCoreApplication::processEvents();
        if (allowEmpty)
            EXPECT_TRUE(ui.Messages.empty());
        else
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Det angivne CPR-nummer er ugyldigt"}));
    }
}

TEST_F(CprEditTest, EnterOnABadNumberIsSwallowedAndOnAGoodOneReachesTheDefaultButton) {
    auto* cpr = Add<TCPREdit>();
    Show(cpr);
    cpr->setFocus();
    QTest::keyClicks(cpr, QStringLiteral("3102091234"));
    // The field checks its content on Enter. The number has the date 31-02-09, so the message
    // comes and the key stops in the field; the OK button never sees it and the dialog stays open.
    QTest::keyClick(cpr, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui.Messages.size(), 1u);
    // With everything selected the next digits replace the refused number.
    cpr->selectAll();
    QTest::keyClicks(cpr, QStringLiteral("0101801234"));
    QTest::keyClick(cpr, Qt::Key_Return);
    // 01-01-80 is a real date, so the same key now goes on to the default button, which accepts
    // the dialog.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CprEditTest, AfterEnterFollowsTheFocusAndBeforeExitCanSkipTheCheck) {
    auto* cpr = Add<TCPREdit>();
    auto* date = Add<TDateEd>();
    // The focus starts in the second edit, so the CPR field is first entered by the typing below,
    // after its handlers are in place, and the count of entries starts at nothing.
    Show(other);
    int entered = 0;
    cpr->AfterEnter = [&](QObject* sender) { entered += sender == cpr; };
    // The flag comes by reference. Clearing it drops the check for this exit, so a number with the
    // date 31-02-09, refused in the tests above, is left without a message.
    cpr->BeforeExit = [](QObject*, bool& doValidate) { doValidate = false; };
    TypeAndLeave(cpr, QStringLiteral("3102091234"));
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(ui.Messages.empty());
    // A click into an empty date edit selects the whole mask, so typing starts at the front.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 5, date->height() / 2));
    EXPECT_EQ(date->selectionStart(), 0);
    // Ten characters are the whole mask: eight digits and two hyphens. The click lands near the
    // right edge, yet the selection covers everything from position 0.
    EXPECT_EQ(date->selectionLength(), 10);
}

TEST(CprEdit, ErrorTextsAndFallback) {
    ScriptedMessageService ui;
    ScopedMessageService scoped(&ui);
    TCPREdit cpr;
    // The X stands where the year's last digit belongs, so this is refused as a malformed number
    // and not as a wrong date of birth.
    cpr.SetCprText("15030X1234");
    // With true the check only returns its answer; with false, further down, it also shows the
    // message.
    EXPECT_FALSE(cpr.Validate(true));
    EXPECT_TRUE(ui.Messages.empty());
    // The list now has a single line, and it is not the one that belongs to this error. The
    // built-in text is shown all the same, so a list that is too short falls back and is not read
    // past its end.
    cpr.ErrorMessages = QStringList{QStringLiteral("Kun én linje")};
    EXPECT_FALSE(cpr.Validate(false));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Det angivne CPR-nummer er ugyldigt"}));
}

using DateEdTest = EditFixture;

TEST_F(DateEdTest, TwoDigitYearsAreCompletedByMode) {
    struct Row {
        TWhenModify Mode;
        const char* Typed;
        const char* Shown;
    };
    // Today is 15-06-2009. The future mode takes the first matching date after today: 15-06-09 is
    // today in 2009 and so becomes 2109, while 16-06-09 can stay in 2009. The past mode mirrors
    // it, with 15-06-09 becoming 1909 and 14-06-09 staying in 2009.
    const Row rows[] = {
        {wmUseEpoch, "150309", "15-03-2009"},      // the program's pivot: 09 is 2009
        {wmUseEpoch, "150320", "15-03-1920"},      // 20 is the first year of the 1900s
        {wmAlwaysFuture, "150609", "15-06-2109"},  // today itself is not in the future
        {wmAlwaysFuture, "160609", "16-06-2009"},
        {wmAlwaysPast, "150609", "15-06-1909"},  // nor in the past
        {wmAlwaysPast, "140609", "14-06-2009"},
    };
    // Each row gets its own edit, and all are made before Show so that they stand in the layout
    // together, also in the picture saved at the end.
    std::vector<TDateEd*> edits;
    for (const Row& r : rows) {
        edits.push_back(Add<TDateEd>());
        edits.back()->WhenModify = r.Mode;
    }
    Show(edits.front());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        TypeAndLeave(edits[i], QString::fromLatin1(rows[i].Typed));
        // The century is filled in when the field is left, so the masked text is read only after
        // that. The typed digits are streamed to tell which row failed.
        EXPECT_EQ(edits[i]->MaskedText(), rows[i].Shown) << rows[i].Typed;
    }
    EXPECT_TRUE(ui.Messages.empty());
    testing::SaveShot(&dlg, QStringLiteral("dateedits"));
}

TEST_F(DateEdTest, RefusedAndInvalidDates) {
    struct Row {
        TRejectDates Reject;
        const char* Typed;
        const char* Message;  // nullptr: accepted
    };
    // The limits lie one day to each side of the stopped clock's today: the 15th passes both
    // rules, the 16th fails only as future and the 14th only as past. 31-02 is no date at all and
    // is refused even with rdNone.
    const Row rows[] = {
        {rdFuture, "15062009", nullptr},  // today always passes
        {rdPast, "15062009", nullptr},
        {rdFuture, "16062009", "Datoen må ikke være fremtidig"},
        {rdPast, "14062009", "Datoen må ikke være fortidig"},
        {rdNone, "31022009", "Datoen er ugyldig"},
    };
    // One edit serves all rows, so each row has to leave it with an accepted date and without the
    // focus before the next begins.
    auto* edit = Add<TDateEd>();
    Show(edit);
    for (const Row& r : rows) {
        ui.Messages.clear();
        // The rule is changed while the field still holds the previous row's date. It takes effect
        // when the field is next left.
        edit->RejectDates = r.Reject;
        TypeAndLeave(edit, QString::fromLatin1(r.Typed));
        if (!r.Message) {
            EXPECT_TRUE(ui.Messages.empty()) << r.Typed;
            continue;
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{r.Message}) << r.Typed;
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->cursorPosition(), 0);
        // The refused field keeps the focus until it holds an accepted date.
        TypeAndLeave(edit, QStringLiteral("15062009"));
        // Still one message, the refusal from before: today's date passes under each of the three
        // rules, so the second leaving adds none.
        EXPECT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(edit->Date(), EncodeOleDate(2009, 6, 15));
    }
}

// A date before the floor that the program put into the field (a filled form, an earlier file)
// was never typed, so the field is unmodified: leaving it is still refused with the floor's text,
// and so is Enter, so the date never reaches the calculation through a field passed through.
TEST_F(DateEdTest, ADateBeforeTheFloorPutThereByTheProgramIsRefusedOnLeaving) {
    auto* edit = Add<TDateEd>();
    // This is the day before the floor, which is 1 January 1900.
    edit->SetDate(EncodeOleDate(1899, 12, 31));
    // QLineEdit's modified flag tells typed text from text set by the program. It is cleared
    // explicitly so that the field counts as untouched whatever SetDate does with the flag.
    edit->setModified(false);
    Show(edit);
    testing::Leave(other);
    // The expected text is read from the edit itself, so the test follows the field's own wording.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{edit->MinDateMessage});
    EXPECT_TRUE(edit->hasFocus());
    ui.Messages.clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{edit->MinDateMessage});
    // The default button would have set Accepted. Any other result shows that Enter was stopped in
    // the field.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // The first day of the floor passes unasked.
    ui.Messages.clear();
    edit->SetDate(EncodeOleDate(1900, 1, 1));
    edit->setModified(false);
    testing::Leave(other);
    // The streamed text is evaluated only when the expectation fails, and then there is at least
    // one message, so front() is never called on an empty list.
    EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
}

// An empty date or CPR field takes the digits typed from its first, however the focus came to it:
// by Tab, by a click, or set by the program after a dialog closed (the caret was left at the
// end by the filling, where the mask takes nothing, and the typed date was lost).
TEST_F(DateEdTest, AnEmptyFieldTakesTheDigitsHoweverTheFocusCame) {
    auto* date = Add<TDateEd>();
    auto* cpr = Add<TCPREdit>();
    Show(other);
    struct Row {
        Qt::FocusReason Reason;
        const char* What;
    };
    // Qt passes the reason along with the focus event, and a control may place its caret
    // differently for each. Five reasons with two edits give ten passes.
    const Row rows[] = {{Qt::TabFocusReason, "Tab"},
                        {Qt::BacktabFocusReason, "Shift+Tab"},
                        {Qt::MouseFocusReason, "a click"},
                        {Qt::OtherFocusReason, "the program"},
                        {Qt::ActiveWindowFocusReason, "the window coming back"}};
    for (const Row& r : rows) {
        // The braces need one common type, so both edits are cast to their shared base class.
        for (TCustomDateCprEdit* edit :
             {static_cast<TCustomDateCprEdit*>(date), static_cast<TCustomDateCprEdit*>(cpr)}) {
            SCOPED_TRACE(std::string(r.What) + " " + edit->metaObject()->className());
            // The focus is moved away first, because setFocus on a widget that already has it
            // would be no change and would send no focus event.
            other->setFocus();
            // The field is emptied by the program, as a form does when it is filled. It is done
            // while the focus is elsewhere, so placing the caret is left to the entry that
            // follows.
            edit->setText(QString());
            QCoreApplication::processEvents();
            edit->setFocus(r.Reason);
            QCoreApplication::processEvents();
            QTest::keyClicks(edit, edit == date ? "04052009" : "0707614285");
            // The complete masked text is compared, so a first digit lost to a wrongly placed
            // caret would show up here.
            EXPECT_EQ(edit->MaskedText(), edit == date ? "04-05-2009" : "070761-4285");
            other->setFocus();
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(ui.Messages.empty());
}

// The parameter is the name of a C library locale, and the test body runs once for each name in
// the list below.
class PictureFieldTest : public ::testing::TestWithParam<const char*> {};

// Sets the C library's locale for one test and puts back the one it found, however the test ends.
class ScopedLocale {
  public:
    // Called with nullptr, setlocale only reports the current setting. The name is copied into a
    // string because the returned storage may be overwritten by the next call, which comes in the
    // body.
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        // setlocale gives nullptr and changes nothing when the machine lacks the locale. The test
        // asks IsSet, so that it does not pass while running under the wrong one.
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool IsSet() const { return set_; }

  private:
    std::string previous_;
    bool set_ = false;
};

TEST_P(PictureFieldTest, FixedDecimalsUnfocusedRawEntryFocused) {
    const ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.IsSet()) << "sproget " << GetParam()
                                << " findes ikke på maskinen (scripts/setup genererer det)";
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* field = new TOvcPictureFieldEx(&form);
    auto* other = new QLineEdit(&form);
    layout->addWidget(field);
    layout->addWidget(other);
    SetPictureFieldType(field, static_cast<TFieldType>(3));  // "99,999,999.99"
    field->SetDecimalPlacesFixed(true);
    // This comes after the decimals are fixed because the separators can be switched on only then,
    // as the last lines of the test show.
    field->SetDrawThousandSep(true);
    field->SetAsFloat(1234567.5);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    // Without the focus 1234567.5 is painted with points between the thousands, a comma and two
    // decimals, under either locale.
    EXPECT_EQ(field->PaintedText(), QStringLiteral("1.234.567,50"));
    testing::SaveShot(&form, QStringLiteral("picturefield"));
    field->setFocus();
    EXPECT_TRUE(field->HasFocus());
    // With the focus the separators are gone for editing, but both decimals stay, and the value
    // read back is unchanged.
    EXPECT_EQ(field->PaintedText(), QStringLiteral("1234567,50"));
    EXPECT_DOUBLE_EQ(field->AsFloat(), 1234567.5);
    // Without fixed decimals the thousands separators go too.
    field->SetDecimalPlacesFixed(false);
    EXPECT_FALSE(field->DrawThousandSep());
    // Asking for separators again has no effect as long as the decimals are not fixed.
    field->SetDrawThousandSep(true);
    EXPECT_FALSE(field->DrawThousandSep());
}

// The C locale has a point as decimal sign and the Danish one a comma. The same expectations under
// both show that painting and reading the number do not depend on the C library's setting.
INSTANTIATE_TEST_SUITE_P(Locales, PictureFieldTest, ::testing::Values("C", "da_DK.UTF-8"));

TEST(PictureField, MasksKeepTheEntryInShape) {
    TOvcPictureFieldEx field;
    SetPictureFieldType(&field, kRateType);
    EXPECT_EQ(field.DecimalPlaces, 5);
    EXPECT_EQ(field.maxLength(), 16);
    EXPECT_TRUE(field.RightAligned());
    QTest::keyClicks(&field, QStringLiteral("123456789,1234567"));
    // The ninth digit before the comma and the last two decimals are dropped. What remains is 8 +
    // 1 + 5 = 14 characters, below the length limit of 16, so it is the mask that stops them and
    // not the length.
    EXPECT_EQ(field.text(), QStringLiteral("12345678,12345"));  // 8 digits, 5 decimals
    // The same field is given a new type, which must replace the length, the data type and the
    // alignment left by the rate.
    SetPictureFieldType(&field, kIsinType);
    EXPECT_EQ(field.DataType, TFieldDataType::String);
    EXPECT_EQ(field.maxLength(), 12);
    EXPECT_FALSE(field.RightAligned());
    field.clear();
    SetPictureFieldType(&field, kCurrencyCodeType);
    // The letters are turned into capitals and the digit is refused, although there is still room
    // for a third character.
    QTest::keyClicks(&field, QStringLiteral("dk1"));
    EXPECT_EQ(field.text(), QStringLiteral("DK"));  // "AAA": letters only, upper case
}

TEST(ProPanel, WideningKeepsSharesAndSpreadsTheRemainder) {
    QWidget form;
    form.resize(100, 60);
    auto* panel = new TProPanel(&form);
    panel->setFrameStyle(QFrame::Box);
    panel->setGeometry(0, 0, 100, 60);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(new QPushButton(QString::number(i + 1), panel));
        // The buttons stand at 0, 33 and 66 and fill 99 of the panel's 100 pixels, which is where
        // the share of 0.33 for each comes from.
        buttons.back()->setGeometry(i * 33, 5, 33, 20);
    }
    form.show();
    // The width must differ from the present 100, since Qt sends no resize event for an unchanged
    // size.
    panel->resize(101, 60);  // the first resize records the design
    form.resize(1000, 60);
    panel->resize(1000, 60);
    EXPECT_EQ(panel->Layout().ColumnCount(), 3);
    // Each 0.33 of 1000 = 330; 1000 - 990 - 1 (margin) = 9 pixels spread, 3 per column.
    for (int i = 0; i < 3; ++i) {
        // Each button gets 330 + 3 = 333 pixels and they start at 0, 333 and 666. They end at 999,
        // which leaves the one pixel of margin.
        EXPECT_EQ(buttons[i]->width(), 333);
        EXPECT_EQ(buttons[i]->x(), i * 333);
    }
    testing::SaveShot(&form, QStringLiteral("propanel"));
}

TEST(StandardButtons, SeventyFiveByTwentyFiveUnlessScaled) {
    QWidget form;
    form.resize(260, 40);
    TKVBtn b(&form);
    b.setText(QStringLiteral("OK"));
    // The position is taken as given, but the size asked for, 200 by 60, is replaced by the
    // standard one.
    b.SetBounds(10, 20, 200, 60);
    EXPECT_EQ(b.geometry(), QRect(10, 20, 75, 25));
    // DpiFactor returns a reference to a value shared by the whole process, so it is kept here and
    // put back below.
    const double previous = DpiFactor();
    DpiFactor() = 1.25;
    b.SetBounds(10, 20, 94, 31);
    // 75 and 25 times 1.25 are 93.75 and 31.25, rounded 94 and 31. With the factor set, the button
    // keeps the size its scaled owner gives it.
    EXPECT_EQ(b.geometry(), QRect(10, 20, 94, 31));
    // A button whose owner is not scaled goes back to 75 by 25, even while the factor is 1.25.
    b.OwnerScaled = false;
    b.SetBounds(10, 20, 94, 31);
    EXPECT_EQ(b.geometry(), QRect(10, 20, 75, 25));
    DpiFactor() = previous;
    // A size of nothing at all also ends as the standard size.
    b.SetBounds(8, 8, 0, 0);
    EXPECT_EQ(b.size(), QSize(75, 25));

    TKVBmpBtn glyph(&form);
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    glyph.setIcon(QIcon(pm));
    glyph.setText(QStringLiteral("&Gem"));
    EXPECT_FALSE(BitmapButtonGlyphsHidden());
    glyph.SetBounds(90, 8, 75, 25);
    TKVBmpBtn before(&form);
    before.setIcon(QIcon(pm));
    before.setText(QStringLiteral("Før"));
    before.SetBounds(170, 8, 75, 25);
    // Loaded runs while the glyphs are still shown, so the icon stays.
    before.Loaded();
    EXPECT_FALSE(before.icon().isNull());
    // The switch is for the whole process: put it back for the tests that follow.
    struct GlyphsRestored {
        // The setting is read when the object is made, so it has to stand before the call that
        // hides the glyphs. Its destructor puts the setting back however the test ends.
        bool hidden = BitmapButtonGlyphsHidden();
        ~GlyphsRestored() { SetBitmapButtonGlyphsHidden(hidden); }
    } restored;
    HideBitmapButtonGlyphs();
    form.show();
    // The test never called Loaded for this button. With the switch on, its icon is gone once the
    // form is shown, while the text keeps its ampersand.
    EXPECT_TRUE(glyph.icon().isNull());
    EXPECT_EQ(glyph.text(), QStringLiteral("&Gem"));
    testing::SaveShot(&form, QStringLiteral("buttons"));
}

TEST(ScrollBox, TheHandlerSeesAndMayChangeEachScroll) {
    TScrlBx box;
    box.resize(100, 100);
    auto* content = new QWidget;
    // The content is larger than the box both ways, which gives both scroll bars a range to move
    // in.
    content->resize(500, 500);
    box.setWidget(content);
    box.show();
    std::vector<std::pair<bool, int>> seen;
    box.OnScrlBxScroll = [&](TScrlBx*, bool vertical, TScrollMessage& msg) {
        seen.emplace_back(vertical, msg.Action);
        // Only vertical scrolls are changed, so the horizontal bar shows what happens when the
        // handler leaves the message alone.
        if (vertical) msg.Position = 42;
    };
    // Qt reports a triggered action after working out the new position but before the value
    // changes, which is the moment when a handler can still put another position in.
    box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    box.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0],
              std::make_pair(true, static_cast<int>(QAbstractSlider::SliderSingleStepAdd)));
    EXPECT_FALSE(seen[1].first);
    // The handler's 42 has replaced the single step. The horizontal bar, which was not interfered
    // with, has moved by its own page step.
    EXPECT_EQ(box.verticalScrollBar()->value(), 42);
    EXPECT_GT(box.horizontalScrollBar()->value(), 0);
}

TEST(ControlRoutines, VisualTextByClass) {
    QWidget form;
    auto* line = new QLineEdit(QStringLiteral("abc"), &form);
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Et"), QStringLiteral("To")});
    combo->setCurrentIndex(1);
    auto* check = new QCheckBox(&form);
    check->setChecked(true);
    auto* radio = new QRadioButton(&form);
    auto* date = new TDateEd(&form);
    date->setText(QStringLiteral("01-02-2009"));
    auto* cpr = new TCPREdit(&form);
    cpr->SetCprText("0102091234");
    auto* mask = new TPBMaskEdit(&form);
    mask->setInputMask(QStringLiteral("AA-99"));
    mask->setText(QStringLiteral("DK12"));
    auto* num = new TPBNumEdit(&form);
    num->Decimals = 2;
    num->SetValue(1234.5);
    auto* picture = new TOvcPictureFieldEx(&form);
    picture->setText(QStringLiteral("17,25"));
    struct Row {
        QWidget* Control;
        const char* Text;
    };
    // Boxes and radio buttons have no text of their own to compare, so their state comes back as a
    // marker. Masked fields come with their separators and the number as it is shown, with a point
    // and two decimals.
    for (const Row& r : {Row{line, "abc"}, Row{combo, "To"}, Row{check, "@@TRUE@@"},
                         Row{radio, "@@FALSE@@"}, Row{date, "01-02-2009"}, Row{cpr, "010209-1234"},
                         Row{mask, "DK-12"}, Row{num, "1.234,50"}, Row{picture, "17,25"}})
        EXPECT_EQ(GetVisualControlStr(r.Control), r.Text) << r.Control->metaObject()->className();
    // A class the routine does not handle raises an exception naming the class and the routine.
    // ADD_FAILURE is reached only when nothing was thrown.
    QSlider slider;
    try {
        GetVisualControlStr(&slider);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "'QSlider' is unsupported in 'GetVisualControlStr'");
    }
    try {
        // SetColor handles other classes than the text routine: the plain line edit, whose text
        // was read above, is refused here.
        SetColor(line, Qt::red);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "'QLineEdit' is unsupported in 'SetColor'");
    }
    SetColor(num, Qt::red);
    EXPECT_EQ(num->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST(ControlRoutines, EnablingActsOnTheListedClassesOnly) {
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->addItem(QStringLiteral("Et"));
    auto* date = new TDateEd(&form);
    date->setText(QStringLiteral("01-02-2009"));
    auto* edit = new TPBEdit(&form);
    edit->setText(QStringLiteral("tekst"));
    auto* picture = new TOvcPictureFieldEx(&form);
    picture->setText(QStringLiteral("5"));
    auto* cpr = new TCPREdit(&form);  // not in the list
    // Without Q_OBJECT its metaobject still says QComboBox, so neither className nor qobject_cast
    // can tell it from a plain combo. That it is left alone means the exact C++ type decides.
    class OwnCombo : public QComboBox {};
    auto* own = new OwnCombo;  // a descendant: not in the list either
    own->setParent(&form);
    // With true as the second argument the control is emptied as well as disabled, as the checks
    // on index and texts below show.
    for (QWidget* w : std::initializer_list<QWidget*>{combo, date, edit, picture, cpr, own})
        DisableControl(w, true);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->palette().color(QPalette::Base), ButtonFaceColour());
    EXPECT_FALSE(date->isEnabled());
    // The mask leaves its separators in the displayed text even when no digit is there, so they
    // are stripped before the field is judged empty.
    EXPECT_TRUE(StripDateText(date->displayText().toStdString()).empty());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(picture->text().isEmpty());
    EXPECT_TRUE(cpr->isEnabled());
    EXPECT_TRUE(own->isEnabled());
    EnableControl(combo);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->palette().color(QPalette::Base), WindowColour());
}

TEST(ControlRoutines, PanelsColourOnlyTheirNumericEditsAndCombos) {
    QFrame panel;
    auto* label = new QLabel(QStringLiteral("Beløb"), &panel);
    auto* num = new TPBNumEdit(&panel);
    auto* combo = new QComboBox(&panel);
    DisablePanel(&panel);  // a label among the children raises nothing
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(num->palette().color(QPalette::Base), ButtonFaceColour());
    EXPECT_EQ(combo->palette().color(QPalette::Base), ButtonFaceColour());
    // Qt sets this attribute when a widget is given a palette of its own. Testing it shows that
    // the label was passed over, which comparing colours could not prove.
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetPalette));
    EnablePanel(&panel);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(num->palette().color(QPalette::Base), WindowColour());
}

// The paper-list form fills both combos from the papers in list order and selects by ISIN,
// else by name, else nothing.
TEST(ControlRoutines, PaperCombosFromAPaperList) {
    auto customer = testing::CustomerBuilder().Build();
    // The shares are not added in ISIN order, but the list holds them so: DK0010244508 (Mærsk B)
    // is 0, DK0010274414 (Danske Bank) 1 and DK0060534915 (Novo Nordisk B) 2. The expected indexes
    // below rest on this.
    testing::ShareOf(*customer, "DK0010274414").Navn("Danske Bank");
    testing::ShareOf(*customer, "DK0060534915").Navn("Novo Nordisk B");
    testing::ShareOf(*customer, "DK0010244508").Navn("Mærsk B");
    const TBusinessObjList& papers = *customer->AktieList;
    QComboBox isin, name;
    struct Case {
        const char* text;
        int index;
    } cases[] = {{"DK0060534915", 2},
                 {"dk0010244508 ", 0},
                 {" mærsk b", 0},
                 {"Danske Bank", 1},
                 {"ukendt", -1}};
    // The same combos are filled again for each case, and the count stays at three because the old
    // entries are removed first. Letter case and surrounding blanks do not matter in the search,
    // and an unknown text leaves both without a selection.
    for (const Case& c : cases) {
        FillPaperCombos(&isin, &name, papers, QString::fromUtf8(c.text));
        ASSERT_EQ(isin.count(), 3);
        EXPECT_EQ(isin.currentIndex(), c.index) << c.text;
        EXPECT_EQ(name.currentIndex(), c.index) << c.text;
        // An index of -1 has no paper behind it, so the name is looked up only for a match.
        if (c.index >= 0) {
            EXPECT_EQ(name.currentText().toStdString(),
                      papers.ItemAs<TZuvedoZoruz>(c.index)->GetNavn());
        }
    }
}

TEST(ControlRoutines, FieldTypesCombosAndEllipsis) {
    TPBNumEdit num;
    SetNumEditType(&num, kPriceType);
    EXPECT_EQ(num.Decimals, 2);
    EXPECT_EQ(num.maxLength(), 13);  // 8 + 8 div 3 + 2 + 1
    // Without decimals the limit is the bare number of digits. The sum above would have given 3 +
    // 1 + 0 + 1 = 5.
    SetNumEditDigits(&num, 3, 0);
    EXPECT_EQ(num.maxLength(), 3);
    TPBEdit edit;
    SetEditType(&edit, kCurrencyCodeType);
    EXPECT_EQ(edit.maxLength(), 3);
    QTest::keyClicks(&edit, QStringLiteral("dkk"));
    EXPECT_EQ(edit.text(), QStringLiteral("DKK"));
    EXPECT_TRUE(edit.alignment() & Qt::AlignLeft);
    SetEditType(&edit, static_cast<TFieldType>(7));  // a type no form names
    // A type without a case of its own is aligned to the right, like a number.
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);

    QComboBox isin, name;
    // This form takes the ISINs and the names as two lists in the same order. The text matches the
    // second name, so both combos go to index 1.
    FillPaperCombos(&isin, &name, {"DK0010274414", "DK0060534915"},
                    {"Danske Bank", "Novo Nordisk B"}, QStringLiteral(" novo nordisk b "));
    EXPECT_EQ(isin.count(), 2);
    EXPECT_EQ(name.currentIndex(), 1);
    EXPECT_EQ(isin.currentIndex(), 1);
    FillPaperCombos(&isin, &name, {"DK0010274414"}, {"Danske Bank"},
                    QStringLiteral("dk0010274414"));
    EXPECT_EQ(name.currentIndex(), 0);
    SelectComboText(QStringLiteral("ukendt"), &name);
    EXPECT_EQ(name.currentIndex(), -1);

    // The width of the letters depends on the machine's font, so only the dots at the end are
    // checked and not where the text was cut.
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("En meget lang tekst der ikke kan være i feltet");
    const QString fitted = FitTextEllipsis(text, 80, fm);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("...")));
    EXPECT_EQ(FitTextEllipsis(QStringLiteral(" kort "), 200, fm), QStringLiteral("kort"));

    QWidget main;
    // True stops the redrawing and false starts it again, the reverse of what the routine's name
    // suggests.
    SetMainWindowRedraw(&main, true);
    EXPECT_FALSE(main.updatesEnabled());
    SetMainWindowRedraw(&main, false);
    EXPECT_TRUE(main.updatesEnabled());
    // There may be no main window. The call has nothing to check but that it returns.
    SetMainWindowRedraw(nullptr, true);
}

}  // namespace
}  // namespace lyro::app
