// The form binding over every kind of bound control: a form built from its binding list alone
// round-trips an object whose every field differs from its default (a field left out of the
// list comes back at its default and fails the comparison), counts as changed exactly when one
// of its controls changes, tracks entering and leaving a control, and focuses the control
// bound to the field id a failed check reports. The table run of bound forms (fillers.h) fails
// on a control an operator types into that is neither bound nor listed with its reason.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/core/testing/recording_services.h"
#include "app/ui/busianc.h"
#include "app/ui/testing/fillers.h"
#include "app/ui/testing/uitest.h"

namespace lyro::app {
namespace {

// One field of every kind a form binds.
class KindsObject : public TBusinessFielded<KindsObject, TBusinessObj> {
  public:
    LYRO_BUSINESS_CLASS(KindsObject, 9992)
    struct ErrorField {
        static constexpr std::int32_t Navn = kId + 1;
        static constexpr std::int32_t CprNr = kId + 2;
        static constexpr std::int32_t Beloeb = kId + 3;
        static constexpr std::int32_t Kurs = kId + 4;
        static constexpr std::int32_t Dato = kId + 5;
        static constexpr std::int32_t Noteret = kId + 6;
        static constexpr std::int32_t Valgt = kId + 7;
        static constexpr std::int32_t Type = kId + 8;
        static constexpr std::int32_t Antal = kId + 9;
    };
    template <class V>
    static void Fields(V& v) {
        v(fields::ShortStr(&KindsObject::Navn, "Navn"));
        v(fields::ShortStr(&KindsObject::CprNr, "CprNr"));
        v(fields::Double(&KindsObject::Beloeb, "Beloeb"));
        v(fields::Double(&KindsObject::Kurs, "Kurs"));
        v(fields::OleDate(&KindsObject::Dato, "Dato"));
        v(fields::Byte(&KindsObject::Noteret, "Noteret"));
        v(fields::Byte(&KindsObject::Valgt, "Valgt"));
        v(fields::Byte(&KindsObject::Type, "Type"));
        v(fields::Int32(&KindsObject::antal_, "Antal"));
    }
    std::int32_t GetAntal() const { return antal_; }
    void SetAntal(std::int32_t a) { antal_ = a; }

    // Stage 1 fails with FailFieldId when it is set.
    bool Validate(TBusinessObj*, std::uint8_t stage, bool, std::int32_t, std::string& message,
                  std::int32_t& errorFieldId) override {
        if (stage != 1 || FailFieldId < 0) return true;
        message = "Feltet er forkert";
        errorFieldId = FailFieldId;
        return false;
    }

    std::string Navn;
    std::string CprNr;
    double Beloeb = 0;
    double Kurs = 0;
    double Dato = 0;
    std::uint8_t Noteret = 0;
    std::uint8_t Valgt = 0;
    std::uint8_t Type = 0;
    std::int32_t FailFieldId = -1;

  private:
    std::int32_t antal_ = 0;
};

// A form that states its fields only in its binding list.
class KindsForm : public TfModalAnc {
  public:
    KindsForm() {
        setObjectName("fKinds");
        pbNavn = new TPBEdit(pnlClient);
        ceCprNr = new TCPREdit(pnlClient);
        neBeloeb = new TPBNumEdit(pnlClient);
        neBeloeb->Decimals = 2;
        pfKurs = new TOvcPictureFieldEx(pnlClient);
        pfKurs->DecimalPlaces = 4;
        deDato = new TDateEd(pnlClient);
        cbNoteret = new QCheckBox(pnlClient);
        rbValgt = new QRadioButton(pnlClient);
        cbType = new QComboBox(pnlClient);
        cbType->addItems({"Ingen", "Aktie", "Obligation"});
        neAntal = new TPBNumEdit(pnlClient);
        using E = KindsObject::ErrorField;
        Bind(pbNavn, &KindsObject::Navn, E::Navn);
        Bind(ceCprNr, &KindsObject::CprNr, E::CprNr);
        Bind(neBeloeb, &KindsObject::Beloeb, E::Beloeb);
        Bind(pfKurs, &KindsObject::Kurs, E::Kurs);
        Bind(deDato, &KindsObject::Dato, E::Dato);
        Bind(cbNoteret, &KindsObject::Noteret, E::Noteret);
        Bind(rbValgt, &KindsObject::Valgt, E::Valgt);
        Bind(cbType, &KindsObject::Type, E::Type);
        Bind(neAntal, &KindsObject::GetAntal, &KindsObject::SetAntal, E::Antal);
    }
    TPBEdit* pbNavn;
    TCPREdit* ceCprNr;
    TPBNumEdit* neBeloeb;
    TOvcPictureFieldEx* pfKurs;
    TDateEd* deDato;
    QCheckBox* cbNoteret;
    QRadioButton* rbValgt;
    QComboBox* cbType;
    TPBNumEdit* neAntal;
};

// Every field away from its default.
void Fill(KindsObject& o) {
    o.Navn = "Novo Nordisk B";
    o.CprNr = "0101501234";
    o.Beloeb = 1234.5;
    o.Kurs = 98.7654;
    o.Dato = 39814;  // 01-01-2009
    o.Noteret = 1;
    o.Valgt = 1;
    o.Type = 2;
    o.SetAntal(250);
}

class FormBindingTest : public ::testing::Test {
  protected:
    FormBindingTest() : scoped_(&ui) {}
    testing::ScriptedMessageService ui;
    ScopedMessageService scoped_;
    KindsForm form;
};

TEST_F(FormBindingTest, EveryBoundFieldRoundTripsThroughItsControl) {
    EXPECT_EQ(form.Bindings().size(), 9u);
    KindsObject source;
    Fill(source);
    form.ObjToControls(source);
    KindsObject back;
    form.ControlsToObj(back);
    EXPECT_TRUE(back.SameAs(source, false, 0, 0));
    // Field by field, so a failure names the field.
    EXPECT_EQ(back.Navn, source.Navn);
    EXPECT_EQ(back.CprNr, source.CprNr);
    EXPECT_EQ(back.Beloeb, source.Beloeb);
    EXPECT_EQ(back.Kurs, source.Kurs);
    EXPECT_EQ(back.Dato, source.Dato);
    EXPECT_EQ(back.Noteret, source.Noteret);
    EXPECT_EQ(back.Valgt, source.Valgt);
    EXPECT_EQ(back.Type, source.Type);
    EXPECT_EQ(back.GetAntal(), source.GetAntal());
    EXPECT_FALSE(form.IsModified());
}

TEST_F(FormBindingTest, EachControlThatChangesMakesTheFormModifiedAndOnlyItsField) {
    // One change per bound control.
    const std::pair<QWidget*, std::function<void()>> changes[] = {
        {form.pbNavn, [&] { form.pbNavn->setText("Danske Bank"); }},
        {form.ceCprNr, [&] { form.ceCprNr->SetCprText("0202602345"); }},
        {form.neBeloeb, [&] { form.neBeloeb->SetValue(99.25); }},
        {form.pfKurs, [&] { form.pfKurs->SetAsFloat(101.5); }},
        {form.deDato, [&] { form.deDato->SetDate(39815); }},
        {form.cbNoteret, [&] { form.cbNoteret->setChecked(false); }},
        {form.rbValgt, [&] { form.rbValgt->setChecked(false); }},
        {form.cbType, [&] { form.cbType->setCurrentIndex(1); }},
        {form.neAntal, [&] { form.neAntal->SetValue(251); }},
    };
    for (const auto& [control, change] : changes) {
        KindsObject o;
        Fill(o);
        form.ObjToControls(o);
        ASSERT_FALSE(form.IsModified()) << control->metaObject()->className();
        change();
        EXPECT_TRUE(form.IsModified()) << control->metaObject()->className();
        for (const TFieldBinding& b : form.Bindings())
            EXPECT_EQ(form.FieldModified(b.Control), b.Control == control)
                << b.Control->metaObject()->className();
    }
}

TEST_F(FormBindingTest, LeavingAControlWithAnotherValueSetsModified) {
    KindsObject o;
    Fill(o);
    form.ObjToControls(o);
    form.InputFieldEnter(form.pbNavn);
    form.InputFieldExit(form.pbNavn);
    EXPECT_FALSE(form.Modified) << "left unchanged";
    form.InputFieldEnter(form.pbNavn);
    form.pbNavn->setText("Ændret");
    form.pbNavn->setText(QString::fromStdString(o.Navn));
    form.InputFieldExit(form.pbNavn);
    EXPECT_FALSE(form.Modified) << "changed back before leaving";
    form.InputFieldEnter(form.neBeloeb);
    form.neBeloeb->SetValue(7);
    form.InputFieldExit(form.neBeloeb);
    EXPECT_TRUE(form.Modified);
    form.ObjToControls(o);
    EXPECT_FALSE(form.Modified) << "filling starts afresh";
}

TEST_F(FormBindingTest, AFailedCheckFocusesTheControlOfTheReportedId) {
    KindsObject o;
    Fill(o);
    form.SetBusinessObj(&o, 1, 0);
    form.show();
    for (const TFieldBinding& b : form.Bindings()) {
        o.FailFieldId = b.FieldId;
        form.btnOK->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), b.Control) << b.FieldId;
    }
    EXPECT_EQ(ui.Messages.size(), form.Bindings().size());
    o.FailFieldId = -1;
    form.btnOK->click();
    EXPECT_FALSE(form.isVisible());
}

// A form with three bound controls and, beside them, what a table run must tell apart: a search
// edit no binding stores, an editable list (its own edit is a part of it, not a control of the
// form) and a plain button.
class TableForm : public TfModalAnc {
  public:
    TableForm() {
        setObjectName("fTable");
        auto* layout = new QVBoxLayout(pnlClient);
        const auto add = [layout](auto* control, const char* name) {
            control->setObjectName(QString::fromLatin1(name));
            layout->addWidget(control);
            return control;
        };
        pbNavn = add(new TPBEdit, "pbNavn");
        neBeloeb = add(new TPBNumEdit, "neBeloeb");
        neBeloeb->Decimals = 2;
        cbType = add(new QComboBox, "cbType");
        cbType->setEditable(true);
        cbType->addItems({"Ingen", "Aktie", "Obligation"});
        pbSoeg = add(new TPBEdit, "pbSoeg");
        add(new QPushButton(QStringLiteral("Søg")), "bSoeg");
        Bind(pbNavn, &KindsObject::Navn);
        Bind(neBeloeb, &KindsObject::Beloeb);
        Bind(cbType, &KindsObject::Type);
    }
    TPBEdit* pbNavn;
    TPBNumEdit* neBeloeb;
    QComboBox* cbType;
    TPBEdit* pbSoeg;
};

// The failure messages of run, which is run with its failures caught.
std::vector<std::string> FailuresOf(const std::function<void()>& run) {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

// The table run over a form whose rows or unbound list leave out, or wrongly name, one control:
// each mistake fails with a message that names the form and the control (and says which side
// lacks what); the form's table as it should be passes.
TEST(BoundTableRun, FailsOnAControlNeitherBoundNorListedAndNamesEachMismatch) {
    using Row = lyro::testing::BoundRow<KindsObject>;
    using Unbound = lyro::testing::UnboundControl;
    const Row navn{"pbNavn", lyro::testing::FillText("Danske Bank"),
                   [](const KindsObject& o) { return o.Navn == "Danske Bank"; }};
    const Row beloeb{"neBeloeb", lyro::testing::FillNumber(12.5),
                     [](const KindsObject& o) { return o.Beloeb == 12.5; }};
    const Row type{"cbType", lyro::testing::FillIndex(2),
                   [](const KindsObject& o) { return o.Type == 2; }};
    const Row soeg{"pbSoeg", lyro::testing::FillText("Novo"),
                   [](const KindsObject&) { return false; }};
    const Unbound search{"pbSoeg", "a search box"};
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<Unbound> unbound;
        std::vector<const char*> told;  // each in one failure; none: the run passes
    } cases[] = {
        {"every control bound or listed", {navn, beloeb, type}, {search}, {}},
        {"an edit neither bound nor listed",
         {navn, beloeb, type},
         {},
         {"fTable: the input control pbSoeg is neither bound nor listed as unbound"}},
        {"a binding without its row",
         {navn, type},
         {search},
         {"fTable: the bound control neBeloeb has no row in the table",
          "the form binds 3 controls, the table has 2 rows"}},
        {"a row without its binding",
         {navn, beloeb, type, soeg},
         {},
         {"fTable: the table's row pbSoeg has no binding",
          "the form binds 3 controls, the table has 4 rows"}},
        {"a bound control listed as unbound",
         {navn, beloeb, type},
         {search, {"pbNavn", "filled by code"}},
         {"fTable: pbNavn is listed as unbound but is bound"}},
        {"a listed control without its reason",
         {navn, beloeb, type},
         {{"pbSoeg", ""}},
         {"fTable: pbSoeg is listed as unbound without a reason"}},
        {"a listed control the form lacks",
         {navn, beloeb, type},
         {search, {"pbGammel", "a search box"}},
         {"fTable: pbGammel is listed as unbound but the form has no such control"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableForm form;
        KindsObject o;
        const std::vector<std::string> failures =
            FailuresOf([&] { lyro::testing::FillEachBoundControl(form, o, c.rows, c.unbound); });
        if (c.told.empty()) {
            EXPECT_TRUE(failures.empty()) << failures.front();
        }
        for (const char* text : c.told)
            EXPECT_TRUE(std::any_of(
                failures.begin(), failures.end(),
                [text](const std::string& f) { return f.find(text) != std::string::npos; }))
                << "no failure says: " << text;
    }
}

}  // namespace
}  // namespace lyro::app
