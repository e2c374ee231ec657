// The share movement dialog.
#include "holdings/ui/ksaktie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <cmath>

#include "app/core/controltext.h"
#include "app/core/fieldtypes.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "holdings/core/movementrules.h"
#include "holdings/ui/msgdlg.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

namespace {

// Edits one share movement, such as a purchase, a sale or a split, on a form where the post type
// decides which fields are open and what sign the count takes. ObjToControls loads the movement
// and has cbBevTypeChange set the fields for its type; ControlsToObj works out the signed count
// and the nominal amount when storing. Leaving count, price, costs or exchange rate runs Recalc
// for the settlement amount, while a new paper, date or time runs UpdateUnitSize. Types that take
// sale information can also open a further dialog through bNomBelobClick.
constexpr const char* kShareCaption = "Aktier - køb og salg m.v. (indsæt)";
constexpr const char* kShareSaleInfoCaption = "Værdipapirer - yderligere oplysninger ved salg";
constexpr int kShareFormHelp = 1417;

std::string ComboText(const QComboBox* combo) {
    return TrimBoth(combo->currentText().toStdString());
}

// The share type as the type combo's index: none for no type.
int ShareTypeIndex(const TBevagelseAktie& m) {
    if (m.Aktietype == aktNoType) return -1;
    std::vector<std::string> list;
    FillAktieTypeList(list);
    return app::SelectComboIndex(list, AktieTypeToStr(m.Aktietype));
}

// The reverse of ShareTypeIndex, over the same list. An index outside the list, such as -1 for no
// selection, and a blank entry both store aktNoType.
void SetShareTypeIndex(TBevagelseAktie& m, int index) {
    std::vector<std::string> list;
    FillAktieTypeList(list);
    const std::string text =
        index < 0 || index >= static_cast<int>(list.size()) ? std::string() : TrimBoth(list[index]);
    m.Aktietype = text.empty() ? aktNoType : StrToAktieType(text);
}

}  // namespace

TfKSAktie::TfKSAktie(QWidget* parent) : TfPaperMovementDlg(parent, kShareCaption) {
    setObjectName(QStringLiteral("fKSAktie"));
    SetHelpContext(this, kShareFormHelp);
    // A second name for the base dialog's date field, not a new control: handlers set on dePDato
    // act on tradeDate_.
    dePDato = tradeDate_;
    dePDato->setObjectName(QStringLiteral("dePDato"));
    cbHovedaktionaer =
        Named(new QCheckBox(QStringLiteral("Hovedaktionær"), pnlClient), "cbHovedaktionaer", 1348);
    cbAktietype = Named(new QComboBox(pnlClient), "cbAktietype", 1313);
    std::vector<std::string> list;
    FillAktieTypeList(list);
    for (const std::string& t : list) cbAktietype->addItem(QString::fromStdString(t));
    panelAktietype = PanelAround(pnlClient, "panelAktietype", cbAktietype);
    exStykStr = Named(new app::TPBNumEdit(pnlClient), "exStykStr", 1396);
    panelStykStr = PanelAround(pnlClient, "panelStykStr", exStykStr);
    cbBevType = Named(new QComboBox(pnlClient), "cbBevType", 1326);
    FillAktiePostTypeList(list);
    for (const std::string& t : list) cbBevType->addItem(QString::fromStdString(t));
    pbAntal = Named(new app::TPBNumEdit(pnlClient), "pbAntal", 1322);
    panelSubtotal = PanelAround(pnlClient, "panelSubtotal", pbSubtotal);
    // The settlement amount is worked out by Recalc and never typed, so its panel is closed from
    // the start.
    app::DisablePanel(panelSubtotal);

    // The order of these rows is also the tab order, since OrderTabsByLayout at the end goes by
    // the layout. A row moved here moves in both.
    AddLeadingRows();
    AddRow(QStringLiteral("Valutakurs"), {pbValuta, pbValKurs});
    AddRow(QString(), {cbHovedaktionaer});
    AddRow(QStringLiteral("Aktie&type (Ctrl+T)"), {panelAktietype});
    AddRow(QStringLiteral("Stykstørrelse"), {panelStykStr});
    AddRow(QStringLiteral("&Bevægelsestype (Ctrl+B)"), {cbBevType});
    AddRow(QStringLiteral("Antal stk."), {pbAntal, bNomBelob});
    AddRow(QStringLiteral("Kurs"), {pbKurs});
    AddRow(QStringLiteral("Omk. i DKK"), {pbOmkostninger});
    AddRow(QStringLiteral("Afregningsbeløb"), {panelSubtotal});
    grid_->setRowStretch(rows_, 1);

    BindCurrency<TBevagelseAktie>();
    Bind(
        cbHovedaktionaer,
        +[](const TBevagelseAktie& m) { return m.Hovedaktionaer == asHovedAktienar; },
        +[](TBevagelseAktie& m, bool v) {
            m.Hovedaktionaer = v ? asHovedAktienar : asEjHovedAktionar;
        });
    Bind(exStykStr, &TBevagelseAktie::Stykstoerrelse, TBevagelseAktie::ErrorField::Stykstoerrelse,
         app::kUnitSizeType);
    Bind(pbKurs, &TBevagelseAktie::Kurs, TBevagelseAktie::ErrorField::Kurs, app::kRateType);
    Bind(cbAktietype, &ShareTypeIndex, &SetShareTypeIndex, TBevagelseAktie::ErrorField::Aktietype);
    // The type gives the count its sign, and both the nominal amount and the corrected count.
    BindByHand(cbBevType, TBevagelse::ErrorField::PostType);
    BindByHand(pbAntal, TBevagelseAktie::ErrorField::Antal);

    OnExit(pbAntal, [this](bool changed) { exAntalExit(changed); });
    // The casts give the braced list one element type; without them the mixed pointer types would
    // not compile in the loop.
    for (QWidget* w : {static_cast<QWidget*>(pbKurs), static_cast<QWidget*>(pbOmkostninger),
                       static_cast<QWidget*>(pbValKurs)})
        OnExit(w, [this](bool) { Recalc(); });
    OnExit(pbTime, [this](bool) { UpdateUnitSize(); });
    finishOnModified_ = {pbKurs, dePDato};

    dePDato->BeforeExit = [this](QObject*, bool& doValidate) {
        EmptyBadDateOnCancel(dePDato, doValidate);
    };
    // The unit size at the trade date the field took, completed and checked.
    dePDato->AfterAccept = [this](QObject*, bool) { UpdateUnitSize(); };
    // The activated signal comes from a choice by the user, not from a selection made in code.
    // That is why ObjToControls has to call cbBevTypeChange itself after selecting the type.
    connect(cbBevType, qOverload<int>(&QComboBox::activated), this, [this] { cbBevTypeChange(); });
    connect(cbAktietype, qOverload<int>(&QComboBox::activated), this,
            [this] { cbAktietypeChange(); });
    connect(bNomBelob, &QPushButton::clicked, this, [this] { bNomBelobClick(); });
    auto* ctrlT = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    connect(ctrlT, &QShortcut::activated, this, [this] {
        // A split closes the share type panel, and the shortcut must then not lead into it.
        if (panelAktietype->isEnabled()) cbAktietype->setFocus(Qt::ShortcutFocusReason);
    });
    auto* ctrlB = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(ctrlB, &QShortcut::activated, this,
            [this] { cbBevType->setFocus(Qt::ShortcutFocusReason); });
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

// Reads the type from the combo's text, so the texts have to match the kPost constants. Anything
// that is neither a sale nor a split, an empty combo included, counts as a purchase.
std::uint8_t TfKSAktie::PostType() const {
    const std::string text = ComboText(cbBevType);
    if (text == kPostSalg) return ptSalg;
    if (text == kPostAktiesplit) return ptAktiesplit;
    return ptKob;
}

void TfKSAktie::ObjToControls(TBusinessObj& obj) {
    auto& m = static_cast<TBevagelseAktie&>(obj);
    app::SetNumEditType(pbAntal, app::kShareCountType);
    CommonToControls(m);
    // The count shows unsigned; the post type gives its sign.
    pbAntal->SetValue(std::fabs(m.AntalStyk));
    // Remembered from loading, because ControlsToObj needs to know whether raw and corrected count
    // agreed before the user typed a new one.
    CountsEqual = m.AntalStyk == m.Antal;
    // The post type sets what the other fields may take, so it is filled by hand first.
    app::SelectComboText(QString::fromStdString(PostTypeToStr(m.PostType)), cbBevType);
    // Before the bound fields: it fills count, price, unit size and share type from the paper,
    // and the movement's own values win.
    cbBevTypeChange();
    TfMovementDlg::ObjToControls(m);
    KeepLoadedMoment(m);
    // Focus, amount and Modified follow from all the fields filled.
    FocusFirstOpenField();
    Recalc();
    // Cleared last, since filling the fields above may set it; an untouched movement must not
    // count as changed.
    Modified = false;
}

void TfKSAktie::ControlsToObj(TBusinessObj& obj) {
    auto& m = static_cast<TBevagelseAktie&>(obj);
    CommonToObj(m);
    // Has to run before the nominal amount is worked out: it stores the unit size, currency and
    // price that the lines below read back from the movement.
    TfMovementDlg::ControlsToObj(m);
    // The date typed, kept apart from the moment.
    m.DatoKopi = ParseDateText(dePDato->displayText().toStdString(), 0);
    // Count and nominal amount come from the post type and the bound unit size and rate.
    const std::uint8_t type = PostType();
    const double count = SignedShareCount(type, pbAntal->Value());
    // The corrected count still held by the movement goes into the calculation as the old value,
    // so it is read before SetAntal replaces it.
    m.SetAntal(CorrectedCount(count, m.Antal, CountsEqual));
    m.AntalStyk = count;
    m.PostType = type;
    m.NominelBelob = ShareNominal(count, m.Stykstoerrelse, m.Valuta->ValutaKurs);
    m.NominelKopi = m.NominelBelob;
    // The copies follow the values just stored, so they belong after both the bound fields and the
    // nominal amount.
    m.KursKopi = m.Kurs;
}

// Opens and closes fields for the chosen type. It runs on the user's choice and while loading,
// where the bound fields are filled afterwards and overwrite what is set here.
void TfKSAktie::cbBevTypeChange() {
    const std::uint8_t type = PostType();
    const TShareTypeState state = ShareTypeState(type);
    bNomBelob->setEnabled(state.SaleInfo);
    if (state.Split) {
        // A split is always booked as aktFondsAktie, so the type is selected and then locked. The
        // unit size stays open, while count, price, costs and settlement amount are closed.
        app::SelectComboText(QString::fromStdString(AktieTypeToStr(aktFondsAktie)), cbAktietype);
        app::DisablePanel(panelAktietype);
        app::EnablePanel(panelStykStr);
        for (QWidget* w :
             {static_cast<QWidget*>(pbAntal), static_cast<QWidget*>(pbKurs),
              static_cast<QWidget*>(pbOmkostninger), static_cast<QWidget*>(pbSubtotal)})
            app::DisableControl(w, true);
    } else {
        const auto* m = dynamic_cast<const TBevagelseAktie*>(BusinessObj());
        for (QWidget* w :
             {static_cast<QWidget*>(pbAntal), static_cast<QWidget*>(pbKurs),
              static_cast<QWidget*>(pbOmkostninger), static_cast<QWidget*>(pbSubtotal)})
            app::EnableControl(w);
        // Count, price and costs come from the bound movement again, replacing what the fields
        // show. With no movement bound they are only opened.
        if (m != nullptr) {
            pbAntal->SetValue(std::fabs(m->AntalStyk));
            pbKurs->SetValue(m->Kurs);
            pbOmkostninger->SetValue(m->GetOmkostninger());
        }
        // A closed share type panel means that a split was selected before, and its forced type is
        // put back to aktAktie. If the panel is open, the user's own choice of type stays.
        if (!panelAktietype->isEnabled()) {
            app::EnablePanel(panelAktietype);
            app::SelectComboText(QString::fromStdString(AktieTypeToStr(aktAktie)), cbAktietype);
        }
        if (TAktie* share = CurrentKindPaper()) {
            // The date is validated before Moment is read, as both the lock and the unit size
            // below depend on that moment.
            dePDato->ValidateDate();
            if (share->IsStykStrLocked(type, Moment()))
                app::DisablePanel(panelStykStr);
            else
                app::EnablePanel(panelStykStr);
            exStykStr->SetValue(share->GetStykStr(SelectedOwner(), exStykStr->Value(), Moment()));
        } else {
            app::EnablePanel(panelStykStr);
        }
    }
    // Runs for a split too, where Recalc returns at once.
    Recalc();
}

void TfKSAktie::cbAktietypeChange() {
    const std::string text = ComboText(cbAktietype);
    // An empty text is sorted out first, so StrToAktieType is not asked about a missing type.
    if (!text.empty() && NeedsShareTypeNotice(StrToAktieType(text)))
        ShowTegningsretterFondsaktierNotice(false);
}

void TfKSAktie::Recalc() {
    // A split carries no amount: the field stays empty.
    if (ShareTypeState(PostType()).Split) return;
    // The count goes in unsigned and the post type separately, so the direction of the amount
    // comes from the type and not from a sign typed in the field.
    pbSubtotal->SetValue(ShareSettlement(PostType(), std::fabs(pbAntal->Value()),
                                         pbValKurs->Value(), pbKurs->Value(),
                                         pbOmkostninger->Value()));
}

// Fetches the unit size that applies to the selected owner at the movement's moment. The field
// keeps what it shows when no share is found, the moment is not positive, or the owner has no
// movements in the share. The value shown is passed along to GetStykStr.
void TfKSAktie::UpdateUnitSize() {
    TAktie* share = CurrentKindPaper();
    const double moment = Moment();
    if (share == nullptr || moment <= 0 || share->BevagelseCountForPerson(SelectedOwner()) == 0)
        return;
    exStykStr->SetValue(share->GetStykStr(SelectedOwner(), exStykStr->Value(), moment));
}

void TfKSAktie::AfterIsinExit(bool) {
    UpdateUnitSize();
    if (TZuvedoZoruz* paper = CurrentPaper())
        pbValuta->setText(QString::fromStdString(paper->DefaultValuta->ValutaKode));
    // Leaving the field with the same ISIN does not count as a change, even though unit size and
    // currency were filled again.
    if (IsinText() != isinEntered_) Modified = true;
}

void TfKSAktie::exAntalExit(bool changed) {
    Recalc();
    // The button's enabled state stands for the type's SaleInfo flag, set in cbBevTypeChange. So
    // the dialog opens by itself only after a changed count, and only for a type that takes sale
    // information.
    if (!changed || !bNomBelob->isEnabled()) return;
    const TZuvedoZoruz* share = CurrentPaper();
    if (share != nullptr && ShareSaleInfoOnCountExit(share->GetFoersteDato(SelectedOwner())))
        bNomBelobClick();
}

void TfKSAktie::bNomBelobClick() {
    auto* share = dynamic_cast<TAktie*>(CurrentPaper());
    if (share == nullptr) return;
    const double typed = ParseDateText(dePDato->displayText().toStdString(), 0);
    const double first = share->GetFoersteDato(SelectedOwner());
    TShareSaleInfoRequest request;
    request.Obj = share;
    request.AssignMode = 1;
    request.Caption = kShareSaleInfoCaption;
    // The earlier of the typed date and the share's first date, with a typed date of 0 ignored.
    // With a first date of 40000, typing 39990 gives 39990, while 40010 or 0 gives 40000.
    request.FirstDate = typed > 0 && typed < first ? typed : first;
    const TKunde* customer = Customer();
    // Person index 0 is the first person and 1 the other; without a customer it is 0.
    const std::uint8_t person = customer == nullptr || customer->IsPerson1Valgt() ? 0 : 1;
    // If there is no latest movement, or it is not a share movement, MainShareholder keeps the
    // request's default.
    if (const auto* latest =
            dynamic_cast<const TBevagelseAktie*>(share->GetSidsteBevagelse(person)))
        request.MainShareholder = latest->Hovedaktionaer == asHovedAktienar;
    RunDialog(request);
}

bool TfKSAktie::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the price field stays there (its exit handling runs), rather than pressing OK.
    if (watched == pbKurs && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Recalc();
            pbKurs->setFocus(Qt::OtherFocusReason);
            // Reports the key as handled, so it goes no further; other keys and fields pass to the
            // base filter.
            return true;
        }
    }
    return TfMovementDlg::eventFilter(watched, e);
}

}  // namespace lyro::holdings
