// The form binding over every kind of bound control: a form built from its binding list alone
// round-trips an object whose every field differs from its default (a field left out of the
// list comes back at its default and fails the comparison), counts as changed exactly when one
// of its controls changes, tracks entering and leaving a control, and focuses the control
// bound to the field id a failed check reports.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "app/core/testing/recording_services.h"
#include "app/ui/busianc.h"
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

}  // namespace
}  // namespace lyro::app
