// The split information panel: the two group panels its hosts dock, the radio rule with the
// proposal of holdings/core, the partial-sale layout and "Beregn".
#include "holdings/ui/simafs.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "app/ui/picturefield.h"
#include "domain/aktie.h"
#include "domain/edition.h"
#include "holdings/core/annualsheet.h"
#include "holdings/core/splitrules.h"
#include "holdings/ui/annualpanel.h"
#include "store/util/strutil.h"
#include "window/basedlg.h"
#include "window/build.h"

namespace lyro::holdings {

namespace {

// Builds two framed panels for a host to dock, one for recording a missing share split and one for
// the split of a partial sale, and fills them from the bound share. The constructor makes the
// controls of both panels; SetMode then chooses which of them gets its texts and proposed values.
// SetMode reads the business object, and in mode 0 also SplitPerson and SplitIndex, so the host
// sets those first. The radio buttons lead to rbOpretClick, which opens or locks the split fields.
// ComputeSplit passes the percentage on to the annual sheet and has its views rebuilt.
constexpr int kNewIsinHelp = 1474;
constexpr int kPctHelp = 1475;
constexpr int kNewNameHelp = 1487;

// The text is read as UTF-8, so Danish letters may stand directly in the literals. The parent owns
// the label.
QLabel* SimAfsLabel(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

TfSimAfs::TfSimAfs(QWidget* parent) : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fSimAfs"));
    // Never shown itself: its host docks one of the group panels.
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildSplitPanel();
    BuildPartialSalePanel();
    layout->addWidget(pnlAktiesplit);
    layout->addWidget(pnDADelsalg);
}

// Lays the fields out in four grid columns. The texts and radio buttons span all four, while
// column 3 holds no field of its own and takes the spare width, which keeps the fields together on
// the left.
void TfSimAfs::BuildSplitPanel() {
    pnlAktiesplit = Named(new QFrame(this), "pnlAktiesplit");
    auto* grid = new QGridLayout(pnlAktiesplit);
    grid->addWidget(SimAfsLabel(pnlAktiesplit, "Tidspunkt (dato / klokkeslet) for aktiesplit"), 0,
                    0, 1, 2);
    dePDato = Named(new app::TDateEd(pnlAktiesplit), "dePDato");
    dePDato->AllowEmpty = true;
    dePDato->setFixedWidth(app::ScaleByDpi(80));
    eTime = Named(new app::TOvcPictureFieldEx(pnlAktiesplit), "eTime");
    eTime->DataType = app::TFieldDataType::String;
    // Two digits, a colon and two digits; the space after the semicolon is what Qt shows in
    // positions not yet typed.
    eTime->setInputMask(QStringLiteral("99:99; "));
    eTime->setFixedWidth(app::ScaleByDpi(45));
    auto* moment = new QHBoxLayout;
    moment->addWidget(dePDato);
    moment->addWidget(eTime);
    moment->addStretch();
    grid->addLayout(moment, 1, 0, 1, 2);
    grid->addWidget(SimAfsLabel(pnlAktiesplit, "Bilagsnummer"), 0, 2);
    exBilagsnr = Named(new app::TOvcPictureFieldEx(pnlAktiesplit), "exBilagsnr");
    exBilagsnr->setFixedWidth(app::ScaleByDpi(80));
    grid->addWidget(exBilagsnr, 1, 2);
    labAptiesplit = Named(new QLabel(pnlAktiesplit), "labAptiesplit");
    labAptiesplit->setWordWrap(true);
    grid->addWidget(labAptiesplit, 2, 0, 1, 4);
    grid->addWidget(
        SimAfsLabel(pnlAktiesplit, "Behovet opstår mellem de to bevægelser der er markeret op."), 3,
        0, 1, 4);
    // The radio buttons are made without a parent; adding them to the grid makes them children of
    // pnlAktiesplit. As siblings there they exclude one another without a button group.
    rbOpret = Named(new QRadioButton(QStringLiteral("Opret manglende aktiesplit")), "rbOpret");
    rbIgnorer = Named(
        new QRadioButton(QStringLiteral("Ignorer aktuel aktiesplit (dette er en fejl jeg selv "
                                        "retter)")),
        "rbIgnorer");
    rbIgnorerAlle = Named(new QRadioButton(QStringLiteral("Ignorer alle behov for aktiesplit")),
                          "rbIgnorerAlle");
    // Rows 0 to 3 hold the captions, the fields and the two texts, so the radio buttons take rows
    // 4, 5 and 6.
    int row = 4;
    for (QRadioButton* rb : {rbOpret, rbIgnorer, rbIgnorerAlle}) {
        grid->addWidget(rb, row++, 0, 1, 4);
        // All three buttons share one handler, which looks only at whether rbOpret is checked. Qt
        // emits clicked for the user's choice and not for setChecked, so code that checks a button
        // must call rbOpretClick itself, as SetMode does.
        connect(rb, &QRadioButton::clicked, this, [this] { rbOpretClick(); });
    }
    rbOpret->setChecked(true);
    grid->setColumnStretch(3, 1);
}

// Makes the percentage group and the share group side by side. The share group's title and
// captions stay empty here; SetMode writes them for a mode other than 0.
void TfSimAfs::BuildPartialSalePanel() {
    pnDADelsalg = Named(new QFrame(this), "pnDADelsalg");
    auto* row = new QHBoxLayout(pnDADelsalg);
    gbDADelsalg =
        Named(new QGroupBox(QStringLiteral(" Oplysninger om split "), pnDADelsalg), "gbDADelsalg");
    auto* pct = new QGridLayout(gbDADelsalg);
    pct->addWidget(SimAfsLabel(gbDADelsalg, "Delingsprocent"), 0, 0);
    pbDelingsPct = Named(new app::TPBNumEdit(gbDADelsalg), "pbDelingsPct");
    pbDelingsPct->setFixedWidth(app::ScaleByDpi(60));
    pct->addWidget(pbDelingsPct, 0, 1);
    pct->addWidget(SimAfsLabel(gbDADelsalg, "%"), 0, 2);
    bBeregn = Named(new QPushButton(QStringLiteral("Beregn"), gbDADelsalg), "bBeregn");
    pct->addWidget(bBeregn, 1, 1, 1, 2);
    connect(bBeregn, &QPushButton::clicked, this, [this] { bBeregnClick(); });
    row->addWidget(gbDADelsalg);

    gbAnlOpl = Named(new QGroupBox(pnDADelsalg), "gbAnlOpl");
    auto* info = new QGridLayout(gbAnlOpl);
    labDAISINCaption = Named(new QLabel(gbAnlOpl), "labDAISINCaption");
    labDAISIN = Named(new QLabel(gbAnlOpl), "labDAISIN");
    labDANAVN = Named(new QLabel(gbAnlOpl), "labDANAVN");
    info->addWidget(labDAISINCaption, 0, 0);
    info->addWidget(labDAISIN, 0, 1);
    info->addWidget(labDANAVN, 0, 2);
    labNyDAnr = Named(new QLabel(gbAnlOpl), "labNyDAnr");
    pbNyDAnr = Named(new app::TPBEdit(gbAnlOpl), "pbNyDAnr");
    labNyDaNavn = Named(new QLabel(gbAnlOpl), "labNyDaNavn");
    pbNyDaNavn = Named(new app::TPBEdit(gbAnlOpl), "pbNyDaNavn");
    info->addWidget(labNyDAnr, 1, 0);
    info->addWidget(pbNyDAnr, 1, 1, 1, 2);
    info->addWidget(labNyDaNavn, 2, 0);
    info->addWidget(pbNyDaNavn, 2, 1, 1, 2);
    info->setColumnStretch(2, 1);
    // Stretch 1 gives the share group the spare width, while the percentage group keeps its
    // natural size.
    row->addWidget(gbAnlOpl, 1);
}

// Mode 0 prepares the split panel and returns; any other value prepares the partial-sale panel.
// Mode is stored first because ComputeSplit reads it later.
void TfSimAfs::SetMode(std::uint8_t mode) {
    Mode = mode;
    if (mode == 0) {
        app::SetPictureFieldType(exBilagsnr, app::kVoucherType);
        rbOpret->setChecked(true);
        // Called directly, since setChecked does not run the click handler; this is what enables
        // the fields and fills in the proposal.
        rbOpretClick();
        return;
    }
    SetHelpContext(pbNyDAnr, kNewIsinHelp);
    SetHelpContext(pbDelingsPct, kPctHelp);
    SetHelpContext(pbNyDaNavn, kNewNameHelp);
    gbAnlOpl->setTitle(QStringLiteral(" Aktieoplysninger "));
    labDAISINCaption->setText(QStringLiteral("ISIN-kode:"));
    labNyDAnr->setText(QStringLiteral("ISIN-kode for ny aktie"));
    labNyDaNavn->setText(QString::fromUtf8("Navnet på den nye aktie"));
    app::SetEditType(pbNyDAnr, app::kIsinType);
    app::SetEditType(pbNyDaNavn, app::kNameType);
    app::SetNumEditDigits(pbDelingsPct, 3, 2);
    pbDelingsPct->SetValue(kProposedDelingsPct);
    // A missing business object, or one that is not a TAktie, fails the cast, and the share's
    // names and codes are then left as they were.
    if (const auto* share = dynamic_cast<const TAktie*>(BusinessObj())) {
        const QString isin = QString::fromStdString(share->FondsKode);
        labDAISIN->setText(isin);
        labDANAVN->setText(QString::fromStdString(TrimBoth(share->Navn)));
        // The new share starts with the old share's ISIN code as a proposal the user can
        // overwrite.
        pbNyDAnr->setText(isin);
        pbNyDaNavn->setText(QString::fromStdString(ProposedSplitName(share->Navn)));
    }
}

// With one of the two ignore choices the voucher, date and time fields are locked and keep their
// text. With rbOpret they are opened and filled with the proposal, which also replaces what was
// typed there before.
void TfSimAfs::rbOpretClick() {
    if (!rbOpret->isChecked()) {
        // The list type is written out because the controls have different classes, from which the
        // compiler could not deduce a common element type.
        for (QWidget* w : std::initializer_list<QWidget*>{exBilagsnr, dePDato, eTime})
            app::DisableControl(w, true);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{exBilagsnr, dePDato, eTime})
        app::EnableControl(w);
    const auto* share = dynamic_cast<const TAktie*>(BusinessObj());
    TSplitProposal proposal;
    // The null test must come first, as the share is dereferenced in the call after it. Without a
    // proposal the fields stay open with their present text.
    if (share == nullptr || !ProposeMissingSplit(*share, SplitPerson, SplitIndex, proposal)) return;
    exBilagsnr->setText(QString::fromStdString(proposal.Bilagsnr));
    dePDato->setText(QString::fromStdString(proposal.DateText));
    eTime->setText(QString::fromStdString(proposal.TimeText));
}

// Returns true when the views were shown with the percentage, and false when there is no table or
// the percentage is refused.
bool TfSimAfs::ComputeSplit() {
    if (Table == nullptr) return false;
    TAnnualSheet& sheet = Table->Sheet();
    // Stays set through each ShowData call below and is cleared after the last one.
    sheet.RebuildRows = true;
    const double pct = pbDelingsPct->Value();
    if (!DelingsPctAllowed(pct)) {
        // The message is centred on the host when there is one, as this widget is itself hidden.
        app::ShowMessageDlgCentered(kDelingsPctTooHigh, mtError, mbOK, Host ? Host : this, 0);
        pbDelingsPct->setFocus();
        return false;
    }
    if (Mode == 1) {
        sheet.SplitPct = pct;
        // The view of the page not shown is built first, then the shown page's view.
        const bool secondPage = HostPage && HostPage() == 1;
        // With page 1 in front, the posts view is built first and the annual view last; on another
        // page, or with no HostPage set, it is the other way round. The sheet is thus left in the
        // mode of the page the user sees.
        sheet.Mode = secondPage ? kSplitPosts : kSplitAnnual;
        Table->ShowData();
        sheet.Mode = secondPage ? kSplitAnnual : kSplitPosts;
    }
    // In mode 1 this is the second build, for the shown page. In other modes it is the single
    // build, with the sheet's mode untouched.
    Table->ShowData();
    sheet.RebuildRows = false;
    return true;
}

}  // namespace lyro::holdings
