// The report-selection dialog: its controls, the boxes' enabling rules, the print, preview and
// export commands, the settings it restores and keeps, and the print components' events.
#include "reports/ui/tfprint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/core/installation.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/dateedits.h"
#include "app/ui/messagedlg.h"
#include "app/ui/notices.h"
#include "app/ui/treeanc.h"
#include "domain/kunde.h"
#include "print/engine/document/divcalc.h"
#include "print/engine/kvprint.h"
#include "print/engine/sections/sectionprint.h"
#include "print/qt/printersetupdlg.h"
#include "print/qt/qtprinter.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/selection/printkoder.h"
#include "reports/selection/printsettings.h"
#include "reports/selection/selectionboxes.h"
#include "reports/ui/showprint.h"
#include "reports/ui/ugrpvlg.h"
#include "store/settings/appfolders.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro {

namespace {

// Lets the operator tick reports for shares and bonds on two tabs, checks the ticks and prints,
// previews or exports the result. A table of rows, SelectionBoxes(), drives both tabs: each row is
// matched by index to a widget in Rows, and the enabling rules and the state handed to validation
// walk the two together. PrintValider comes before any run, since the commands then read
// SelectionList. Each report is laid by RunReport from the customer, the person, the list and
// Switches. Settings are read at the first showing and written back in done().
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The window colour when on, the button face when off.
void SetFieldColour(QWidget* w, bool on) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               w->style()->standardPalette().color(on ? QPalette::Base : QPalette::Button));
    w->setPalette(p);
}

// The inverse of FromQFont: the Style bits become Qt's separate flags, so the font dialog can open
// on the stored font.
QFont ToQFont(const TFontData& f) {
    QFont font(Q(f.Name), f.Size());
    font.setBold(f.Style & TFontData::fsBold);
    font.setItalic(f.Style & TFontData::fsItalic);
    font.setUnderline(f.Style & TFontData::fsUnderline);
    font.setStrikeOut(f.Style & TFontData::fsStrikeOut);
    return font;
}

void FromQFont(const QFont& font, TFontData& f) {
    f.Name = font.family().toStdString();
    // Qt gives -1 as the point size of a font set in pixels; the old size is then kept.
    if (font.pointSize() > 0) f.SetSize(font.pointSize());
    // Cleared first because the lines below only add bits; a style the operator switched off would
    // otherwise stay on.
    f.Style = 0;
    if (font.bold()) f.Style |= TFontData::fsBold;
    if (font.italic()) f.Style |= TFontData::fsItalic;
    if (font.underline()) f.Style |= TFontData::fsUnderline;
    if (font.strikeOut()) f.Style |= TFontData::fsStrikeOut;
}

}  // namespace

// Runs the selection dialog modally for one customer and returns its result code. The person given
// decides which radio button starts ticked.
int RunPrintDialog(TKunde& kunde, std::uint8_t person) {
    int result = 0;
    {
        // The inner block destroys the dialog, with its controls and their handlers, before the
        // customer's person is set below.
        TfPrint dlg(kunde);
        dlg.Person = person;
        result = dlg.exec();
    }
    // The radio buttons change the customer's chosen person while the dialog is open. This puts
    // the caller's value back: entered with 0 and switched to 'Person 2', the customer ends at 0
    // again.
    kunde.SetPersonValgt(person);
    return result;
}

// Common frame for the print, preview and export commands: the action runs inside one set of
// handlers, so an exception becomes a message instead of passing through Qt's event loop. A return
// inside the action ends that action, nothing more.
template <class F>
void TfPrint::Guarded(F&& action) {
    // The two expected failures are caught ahead of std::exception, so they get their own message
    // and do not fall to the general handler.
    try {
        action();
    } catch (const EReportCalcFailed& e) {
        // Told once, in Danish; nothing of the report was printed or saved.
        app::ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
    } catch (const EPrintFileFailed& e) {
        // A file that cannot be written: its name and the cause, no program fault.
        app::ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
    } catch (const std::exception& e) {
        app::HandleUncaught(e);
    }
}

// The order of the calls below matters: the font is read before the font dialog is made from it,
// the controls exist before they are wired, and the subgroup label is created before its text is
// set. Saved settings wait until the first showing.
TfPrint::TfPrint(TKunde& kunde, QWidget* parent) : TfGABaseDialog(parent, bsDialog), kunde_(kunde) {
    // FormCreate.
    setObjectName(QStringLiteral("fPrint"));
    setWindowTitle(QStringLiteral("Valg af udskrifter"));
    HelpContext = 1024;
    SuppressEmptyPages = true;
    // Every cell of a row that wraps gets as many lines as the row's tallest cell, its text on
    // the first: a report prints as it previews (a remark's "-" beside the remark's first
    // line), whether it is printed at once, from the preview or from the report list.
    PadCellLines = true;

    SetUpPrintComponents();
    Switches.Font = ReadPrintFont();
    FontDialog1 = Named(new QFontDialog(ToQFont(Switches.Font), this), "FontDialog1");

    BuildControls();
    WireControls();
    SetSubgroupLabel();
}

// Sets the page defaults and ties the print components together. They hold pointers to each other
// and a callback to this dialog, so they rely on being members with the same lifetime. Orientation
// is just a start value here; LayKind sets it again for each report it lays.
void TfPrint::SetUpPrintComponents() {
    ProgPrint.SetLineSpace(1.0);
    ProgPrint.SetTopMargin(1.0);
    ProgPrint.SetLeftMargin(1.0);
    ProgPrint.SetRightMargin(1.0);
    ProgPrint.SetBotMargin(0);
    ProgPrint.SetFontName("Times New Roman");
    ProgPrint.SetFontSize(12);
    ProgPrint.SetFontColor(0);
    ProgPrint.SetPrintOrient(0);
    ProgPrint.SetCopies(1);
    ProgPrint.SetCollate(false);
    ProgPrint.SetViewer(&ViewPrint);
    // The placeholders of the user's header and footer files are the customer's and the page's.
    BindSectionPrint(ProgPrint, TablePrint, HiPrintNT,
                     [this](const std::string& code, std::uint16_t page, std::uint16_t total) {
                         return ResolveReportUserCode(code, page, total, &kunde_);
                     });
    HiPrintNTFormHeader.ProgPrint = &ProgPrint;
    PrintHeaderDlg = CreateFormPrintHeaderDlg();
    PrintFooterDlg = CreateFormPrintFooterDlg();
}

// Builds the two tabs, then the groups and buttons around them. The layouts take the finished
// parts, so each part is built before it is placed.
void TfPrint::BuildControls() {
    Notebook = Named(new QTabWidget(this), "Notebook");
    Notebook->addTab(BuildTab(A, QStringLiteral("A_"), true), QStringLiteral("A&ktier"));
    Notebook->addTab(BuildTab(O, QStringLiteral("O_"), false), QStringLiteral("&Obligationer"));
    // Must follow the BuildTab call for O, which creates this box.
    SetHelpContext(O.Noter, 1026);

    QGroupBox* grafik = BuildGraphicsGroup();
    QGroupBox* limit = BuildLimitGroup();
    QVBoxLayout* buttons = BuildCommandButtons();
    // The two groups side by side under the notebook: the dialog with its frame fits an
    // 800 x 600 screen.
    auto* groups = new QHBoxLayout;
    groups->addWidget(grafik);
    groups->addWidget(limit, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Notebook, 1);
    left->addLayout(groups);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    resize(app::ScaleByDpi(588), app::ScaleByDpi(606));
    // Tab runs as the controls stand on the screen, not in the order they were made: the entry
    // values button under the gain years, before "Noter".
    OrderTabsByLayout(this);
}

// Creates the controls behind Switches: graphics, zero suppression and decimals. They get no
// values here; FormShow fills them from the stored settings.
QGroupBox* TfPrint::BuildGraphicsGroup() {
    auto* grafik = new QGroupBox(QStringLiteral(" Grafisk layout "), this);
    GrafikChk = Named(new QCheckBox(QStringLiteral("Udskriv grafisk (streger, raster)"), grafik),
                      "GrafikChk");
    UndertrykZeroChk =
        Named(new QCheckBox(QStringLiteral("Undertryk nulbeløb"), grafik), "UndertrykZeroChk");
    cbDec = Named(new QComboBox(grafik), "cbDec", 1485);
    // Offers 0 to 5. The text is what gets read back as the number, so each item must stay a plain
    // integer.
    for (int i = 0; i <= 5; ++i) cbDec->addItem(QString::number(i));
    auto* grafikLayout = new QGridLayout(grafik);
    grafikLayout->addWidget(GrafikChk, 0, 0, 1, 2);
    grafikLayout->addWidget(UndertrykZeroChk, 1, 0, 1, 2);
    grafikLayout->addWidget(cbDec, 2, 0);
    grafikLayout->addWidget(new QLabel(QStringLiteral("decimaler der vises"), grafik), 2, 1);
    return grafik;
}

// Holds what narrows a report: the subgroups and the person. The two radio buttons share this
// group as parent, which is what makes Qt treat them as exclusive.
QGroupBox* TfPrint::BuildLimitGroup() {
    auto* limit = new QGroupBox(QStringLiteral(" Afgrænsning af udskrift "), this);
    labUndergrupper = Named(new QLabel(limit), "labUndergrupper");
    Button1 = Named(new QPushButton(QStringLiteral("Valg af undergruppe"), limit), "Button1");
    Button5 = Named(new QPushButton(QStringLiteral("?"), limit), "Button5", 1483);
    Button5->hide();
    rbPerson1 =
        Named(new QRadioButton(QStringLiteral("Udskriften skal gælde for 'Person 1'"), limit),
              "rbPerson1");
    rbPerson2 =
        Named(new QRadioButton(QStringLiteral("Udskriften skal gælde for 'Person 2'"), limit),
              "rbPerson2");
    auto* limitLayout = new QGridLayout(limit);
    limitLayout->addWidget(labUndergrupper, 0, 0);
    limitLayout->addWidget(Button1, 0, 1);
    limitLayout->addWidget(Button5, 0, 2);
    limitLayout->addWidget(rbPerson1, 1, 0, 1, 3);
    limitLayout->addWidget(rbPerson2, 2, 0, 1, 3);
    return limit;
}

// Creates the column of commands. Two loops fill it, with a gap between the commands that act on
// the reports and those that set up the printing.
QVBoxLayout* TfPrint::BuildCommandButtons() {
    PrintBtn = Named(new QPushButton(QStringLiteral("&Udskriv"), this), "PrintBtn");
    ViewBtn = Named(new QPushButton(QStringLiteral("&Vis udskrift"), this), "ViewBtn");
    ExcelEksportBtn =
        Named(new QPushButton(QStringLiteral("&Excel eksport"), this), "ExcelEksportBtn");
    LukBtn = Named(new QPushButton(QStringLiteral("&Annuller"), this), "LukBtn");
    HelpBtn = Named(new QPushButton(QStringLiteral("&Hjælp"), this), "HelpBtn");
    bSetup = Named(new QPushButton(QStringLiteral("&Printervalg"), this), "bSetup");
    Button3 = Named(new QPushButton(QStringLiteral("&Toptekster"), this), "Button3");
    Button4 = Named(new QPushButton(QStringLiteral("&Bundtekster"), this), "Button4");
    bSkrifttype = Named(new QPushButton(QStringLiteral("Skri&fttype"), this), "bSkrifttype");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {PrintBtn, ViewBtn, ExcelEksportBtn, LukBtn, HelpBtn})
        buttons->addWidget(b);
    buttons->addSpacing(app::ScaleByDpi(16));
    for (QPushButton* b : {bSetup, Button3, Button4, bSkrifttype}) buttons->addWidget(b);
    buttons->addStretch(1);
    return buttons;
}

// Connects the controls after they all exist. The check boxes use clicked and the combo uses
// activated, which Qt sends for the operator's actions and not for setChecked or setCurrentIndex;
// code that sets them must therefore update Switches or call the handler itself.
void TfPrint::WireControls() {
    WireTab(A, true);
    WireTab(O, false);
    // The box says "with graphics" while the switch says "without", hence the negation here and in
    // SetSwitchesFromControls.
    connect(GrafikChk, &QCheckBox::clicked, this, [this](bool on) { Switches.NoGraphics = !on; });
    connect(UndertrykZeroChk, &QCheckBox::clicked, this,
            [this](bool on) { Switches.SuppressZero = on; });
    connect(cbDec, &QComboBox::activated, this, [this] { cbDecChange(); });
    // Uses toggled, unlike the boxes, so that FormActivate's setChecked also passes the person on
    // to the customer.
    connect(rbPerson1, &QRadioButton::toggled, this, [this](bool on) {
        // A change of person sends toggled twice, once from the button going off and once from the
        // one going on. Only the latter may write, or the result would depend on the order of the
        // signals.
        if (!on) return;
        Person = 0;
        kunde_.SetPersonValgt(0);
    });
    connect(rbPerson2, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Person = 1;
        kunde_.SetPersonValgt(1);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button5, &QPushButton::clicked, this, [] { OpenHelp(1483); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ViewBtn, &QPushButton::clicked, this, [this] { ViewBtnClick(); });
    connect(ExcelEksportBtn, &QPushButton::clicked, this, [this] { ExcelEksportBtnClick(); });
    connect(LukBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { OpenHelp(1024); });
    connect(bSetup, &QPushButton::clicked, this, [] { RunPrinterSetup(); });
    connect(Button3, &QPushButton::clicked, this, [this] { EditPageTexts(true); });
    connect(Button4, &QPushButton::clicked, this, [this] { EditPageTexts(false); });
    connect(bSkrifttype, &QPushButton::clicked, this, [this] { bSkrifttypeClick(); });
}

TfPrint::~TfPrint() = default;

// Builds one tab in a fixed order: controls first, then the rows that look them up by name, then
// the layouts, whose labels are collected last. The page has no parent until addTab takes it over.
// The prefix keeps the names on the two tabs apart.
QWidget* TfPrint::BuildTab(TabControls& t, const QString& p, bool shares) {
    auto* page = Named(new QWidget, p + QStringLiteral("Page"));
    QGroupBox* grp = BuildTabControls(t, page, p, shares);
    BindTabRows(t, page, p);
    LayOutMovementGroup(t, grp, page);
    LayOutTab(t, page, grp);
    // Each year or date edit switches its label with it.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->buddy()) labels_[l->buddy()] = l;
    return page;
}

// Creates the tab's controls and names them by prefix; the names are how BindTabRows,
// RestoreSelections and SaveSelections find them. Masked edits take "pb" in front of the tab's
// prefix, so the status year on the share tab is "pbA_StatusPrEd". The movement group is returned
// because the layouts still need it.
QGroupBox* TfPrint::BuildTabControls(TabControls& t, QWidget* page, const QString& p, bool shares) {
    const QString pb = QStringLiteral("pb") + p;
    // In a Qt input mask each 9 stands for a digit, and the character after the semicolon, here a
    // space, is shown for positions not yet filled.
    const QString yearMask = QStringLiteral("9999; ");
    const int yearWidth = app::ScaleByDpi(48);
    t.StamOplChk = Named(new QCheckBox(QStringLiteral("Stamoplysninger"), page), p + "StamOplChk");
    t.StatusChk = Named(new QCheckBox(QStringLiteral("Statusoversigt"), page), p + "StatusChk");
    t.StatusPrEd = MaskedEdit(page, pb + "StatusPrEd", yearMask, yearWidth);
    t.DetailChk = Named(new QCheckBox(QStringLiteral("Detailoversigt"), page), p + "DetailChk");
    t.DetailFraEd = Named(new app::TDateEd(page), p + "DetailFraEd", 1472);
    t.DetailTilEd = Named(new app::TDateEd(page), p + "DetailTilEd", 1472);
    t.RegnskabsnoteChk =
        Named(new QCheckBox(QStringLiteral("Regnskabsnote"), page), p + "RegnskabsnoteChk");
    t.RegnskabsnoteAlleChk =
        Named(new QCheckBox(QStringLiteral("Alle værdipapirer"), page), p + "RegnskabsnoteAlleChk");
    t.AnlaegsnoteChk =
        Named(new QCheckBox(QStringLiteral("Rudizevorarori"), page), p + "AnlaegsnoteChk");
    t.AnlaegsnoteAlleChk =
        Named(new QCheckBox(QStringLiteral("Alle værdipapirer"), page), p + "AnlaegsnoteAlleChk");
    auto* grp = Named(new QGroupBox(QStringLiteral(" Bevægelsesoversigt "), page),
                      shares ? "A_BevaegGrp" : "B_BevaegGrp");
    t.BevaegNomChk = Named(new QCheckBox(QStringLiteral("Nominel"), grp), p + "BevaegNomChk");
    t.BevaegFraEd = MaskedEdit(grp, pb + "BevaegFraEd", yearMask, yearWidth);
    t.BevaegTilEd = MaskedEdit(grp, pb + "BevaegTilEd", yearMask, yearWidth);
    t.BevaegKursChk = Named(new QCheckBox(QStringLiteral("Kursværdi"), grp), p + "BevaegKursChk");
    t.BevaegKursFraEd = MaskedEdit(grp, pb + "BevaegKursFraEd", yearMask, yearWidth);
    t.BevaegKursTilEd = MaskedEdit(grp, pb + "BevaegKursTilEd", yearMask, yearWidth);
    t.BevaegTotalChk =
        Named(new QCheckBox(QStringLiteral("Totaloversigt"), grp), p + "BevaegTotalChk");
    t.BevaegTotalAlleChk =
        Named(new QCheckBox(QStringLiteral("Alle værdipapirer"), grp), p + "BevaegTotalAlleChk");
    t.AvanceChk = Named(new QCheckBox(QStringLiteral("Avanceberegning"), page), p + "AvanceChk");
    t.AvanceDetailChk =
        Named(new QCheckBox(QStringLiteral("Detaljeret"), page), p + "AvanceDetailChk");
    t.AvanceFraEd = MaskedEdit(page, pb + "AvanceFraEd", yearMask, yearWidth);
    t.AvanceTilEd = MaskedEdit(page, pb + "AvanceTilEd", yearMask, yearWidth);
    t.Noter = Named(new QCheckBox(QStringLiteral("Noter"), page), p + "Noter");
    t.cbPrincip = Named(new QComboBox(page), p + "cbPrincip");
    // Shares have three principles and bonds two, so index 2 exists on the share tab alone.
    // RunReport passes the indexes on as they are, which makes the order of the items part of the
    // contract.
    if (shares)
        t.cbPrincip->addItems({QStringLiteral("Kursværdi"), QStringLiteral("Anskaffelsessum - GNS"),
                               QStringLiteral("Anskaffelsessum - Fifo")});
    else
        t.cbPrincip->addItems({QStringLiteral("Kursværdi"), QStringLiteral("Anskaffelsessum")});
    // Qt selects the first item when an empty combo is filled; -1 undoes that, so no principle is
    // chosen until the rules or the restored settings choose one.
    t.cbPrincip->setCurrentIndex(-1);
    // The entry values button belongs to shares; the layout, the wiring and the enabling rule each
    // test the pointer before using it. It starts disabled because the gains box starts unticked.
    if (shares) {
        t.bIndgangsvrdi = Named(new QPushButton(QStringLiteral("Indgangsværdier (kurser)"), page),
                                "bAktieAvanceIndgangsvrdi");
        t.bIndgangsvrdi->setEnabled(false);
    }
    return grp;
}

// Fills Rows with one widget for each table row, in table order. WireTab, ApplyBoxRule and
// ControlState rely on Rows[i] being the control of row i, and cast it by what the row says it is.
void TfPrint::BindTabRows(TabControls& t, QWidget* page, const QString& p) {
    for (const TSelectionBox& row : SelectionBoxes()) {
        const QString name = Q(ForTab(row.Control, p.toStdString()));
        QWidget* w = page->findChild<QWidget*>(name);
        // Skipping a missing control would shift the later widgets against their rows and make
        // those casts wrong, so a name that does not match stops the dialog while it is being
        // built.
        if (w == nullptr) throw std::logic_error("no control " + name.toStdString());
        t.Rows.push_back(w);
        if (row.Role == TBoxRole::Box) continue;
        // Controls other than the main boxes start disabled, matching main boxes that start
        // unticked; ApplyBoxRule opens them when their box is ticked.
        w->setEnabled(false);
        // Date edits and the principle combo have their field colour set by hand, here and in
        // their Enable functions; the year edits do not.
        if (IsDateEdit(row) || row.Role == TBoxRole::Princip) SetFieldColour(w, false);
    }
}

// Two rows with a from and a to year, then the total row. The layout moves the labels into the
// group, but BuildTab still finds them because its search goes down through nested widgets.
void TfPrint::LayOutMovementGroup(TabControls& t, QGroupBox* grp, QWidget* page) {
    auto* g = new QGridLayout(grp);
    g->addWidget(t.BevaegNomChk, 0, 0);
    g->addWidget(BuddyLabel(page, QStringLiteral("Fra år"), t.BevaegFraEd), 0, 1);
    g->addWidget(t.BevaegFraEd, 0, 2);
    g->addWidget(BuddyLabel(page, QStringLiteral("Til år"), t.BevaegTilEd), 0, 3);
    g->addWidget(t.BevaegTilEd, 0, 4);
    g->addWidget(t.BevaegKursChk, 1, 0);
    g->addWidget(BuddyLabel(page, QStringLiteral("Fra år"), t.BevaegKursFraEd), 1, 1);
    g->addWidget(t.BevaegKursFraEd, 1, 2);
    g->addWidget(BuddyLabel(page, QStringLiteral("Til år"), t.BevaegKursTilEd), 1, 3);
    g->addWidget(t.BevaegKursTilEd, 1, 4);
    g->addWidget(t.BevaegTotalChk, 2, 0);
    g->addWidget(t.BevaegTotalAlleChk, 2, 1, 1, 4);
}

// Lays the tab out row by row. The counter r moves on with the last widget of each row, so a new
// control in a row must leave the increment at the end of that row.
void TfPrint::LayOutTab(TabControls& t, QWidget* page, QGroupBox* grp) {
    auto* l = new QGridLayout(page);
    int r = 0;
    l->addWidget(t.StamOplChk, r++, 0);
    l->addWidget(t.StatusChk, r, 0);
    l->addWidget(BuddyLabel(page, QStringLiteral("Pr."), t.StatusPrEd), r, 1);
    l->addWidget(t.StatusPrEd, r++, 2);
    l->addWidget(t.DetailChk, r, 0);
    l->addWidget(BuddyLabel(page, QStringLiteral("Fra"), t.DetailFraEd), r, 1);
    l->addWidget(t.DetailFraEd, r, 2);
    l->addWidget(BuddyLabel(page, QStringLiteral("Til"), t.DetailTilEd), r, 3);
    l->addWidget(t.DetailTilEd, r++, 4);
    l->addWidget(t.RegnskabsnoteChk, r, 0);
    l->addWidget(t.RegnskabsnoteAlleChk, r++, 1, 1, 4);
    l->addWidget(t.AnlaegsnoteChk, r, 0);
    l->addWidget(t.AnlaegsnoteAlleChk, r++, 1, 1, 4);
    l->addWidget(grp, r++, 0, 1, 5);
    l->addWidget(t.AvanceChk, r, 0);
    l->addWidget(t.AvanceDetailChk, r++, 1, 1, 4);
    l->addWidget(BuddyLabel(page, QStringLiteral("Fra år"), t.AvanceFraEd), r, 1);
    l->addWidget(t.AvanceFraEd, r, 2);
    l->addWidget(BuddyLabel(page, QStringLiteral("Til år"), t.AvanceTilEd), r, 3);
    l->addWidget(t.AvanceTilEd, r++, 4);
    // Without the button no row is used up: "Noter" stands in row 9 on the share tab and in row 8
    // on the bond tab.
    if (t.bIndgangsvrdi) l->addWidget(t.bIndgangsvrdi, r++, 1, 1, 4);
    l->addWidget(t.Noter, r, 0);
    l->addWidget(t.cbPrincip, r++, 1, 1, 4);
    // By now r is one past the last used row; that empty row takes the spare height and keeps the
    // controls together at the top.
    l->setRowStretch(r, 1);
}

// Connects the check boxes among the rows to ChkBoxClick, the sub-boxes too; for those
// ApplyBoxRule finds no main box and changes nothing. The lambda copies the pointer b, since the
// loop variable is gone when the click comes.
void TfPrint::WireTab(TabControls& t, bool) {
    const auto rows = SelectionBoxes();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!IsCheckBox(rows[i])) continue;
        auto* b = static_cast<QCheckBox*>(t.Rows[i]);
        connect(b, &QCheckBox::clicked, this, [this, b] { ChkBoxClick(b); });
    }
    if (t.bIndgangsvrdi)
        connect(t.bIndgangsvrdi, &QPushButton::clicked, this, [this] {
            app::TfIndVrdi info(this);
            info.exec();
        });
}

// Settings are loaded once, at the first showing. A later show event must not read them again, as
// that would overwrite what the operator has chosen since.
void TfPrint::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormShow();
    FormActivate();
}

// Puts the stored settings into the controls, then copies the controls into Switches.
void TfPrint::FormShow() {
    const TPrintSwitches s = ReadPrintSwitches();
    GrafikChk->setChecked(s.Grafik);
    UndertrykZeroChk->setChecked(s.UndertrykZero);
    app::SelectComboText(QString::number(s.AntalDecimaler), cbDec);
    // Read before the selections are restored, because the Enable functions called along the way
    // pass this flag on when they work out each field's new content.
    RememberSelections = ReadRememberSelections();
    if (RememberSelections) {
        // While the flag is set, ChkBoxClick clears a gains box that has nothing to show without a
        // message; otherwise the dialog could open with an error the operator did nothing to
        // cause.
        Restoring = true;
        RestoreSelections();
        Restoring = false;
    }
    // Setting the boxes from code sends no clicked signal, so the wired handlers have not run and
    // Switches must be filled here.
    SetSwitchesFromControls();
}

// Ticking the radio button also sets Person and the customer's person through toggled. A Person
// other than 1 selects the first button and so becomes 0.
void TfPrint::FormActivate() {
    (Person == 1 ? rbPerson2 : rbPerson1)->setChecked(true);
    std::string path;
    // Export is offered only when a path to Excel is reported; the path itself is not used further
    // here.
    ExcelEksportBtn->setEnabled(app::GetExcelPath(path));
    Notebook->setCurrentIndex(0);
}

// Reads the three controls into Switches in one go, for when they were set from code. A combo
// without text gives 0 decimals, since toInt returns 0 for what it cannot read.
void TfPrint::SetSwitchesFromControls() {
    Switches.SuppressZero = UndertrykZeroChk->isChecked();
    Switches.NoGraphics = !GrafikChk->isChecked();
    Switches.Decimals = static_cast<std::uint8_t>(cbDec->currentText().toInt());
}

// Goes through the stored items in table order and sets each control by its name; an item whose
// control is not found is skipped. The casts trust the item's type to match the control.
void TfPrint::RestoreSelections() {
    for (const TPrintvalgItem& item : PrintvalgItems()) {
        QWidget* w = findChild<QWidget*>(Q(item.Control));
        if (!w) continue;
        switch (item.Type) {
            case TPrintvalgItem::Box: {
                auto* box = static_cast<QCheckBox*>(w);
                const bool v = ReadPrintvalgBool(item.Name);
                // The boxes start unticked, so a stored false needs no work and the enabling rule
                // runs just for the boxes that change.
                if (box->isChecked() == v) break;
                box->setChecked(v);
                ChkBoxClick(box);  // as a user's click
                break;
            }
            case TPrintvalgItem::Year:
                static_cast<QLineEdit*>(w)->setText(Q(ReadPrintvalgYearText(item.Name)));
                break;
            case TPrintvalgItem::Date:
                static_cast<QLineEdit*>(w)->setText(Q(ReadPrintvalgDateText(item.Name)));
                break;
            case TPrintvalgItem::Combo:
                static_cast<QComboBox*>(w)->setCurrentIndex(ReadPrintvalgIndex(item.Name));
                break;
        }
    }
}

// The counterpart of RestoreSelections, over the same items and types. A kind of item added to one
// switch is needed in the other, or it will be saved without being restored, or the reverse.
void TfPrint::SaveSelections() {
    for (const TPrintvalgItem& item : PrintvalgItems()) {
        QWidget* w = findChild<QWidget*>(Q(item.Control));
        if (!w) continue;
        switch (item.Type) {
            case TPrintvalgItem::Box:
                WritePrintvalgBool(item.Name, static_cast<QCheckBox*>(w)->isChecked());
                break;
            case TPrintvalgItem::Year:
                WritePrintvalgYear(item.Name, static_cast<QLineEdit*>(w)->text().toStdString());
                break;
            case TPrintvalgItem::Date:
                WritePrintvalgDate(item.Name, static_cast<QLineEdit*>(w)->text().toStdString());
                break;
            case TPrintvalgItem::Combo:
                WritePrintvalgIndex(item.Name, static_cast<QComboBox*>(w)->currentIndex());
                break;
        }
    }
}

// Handles a tick from the operator or from RestoreSelections. The name's prefix tells which tab
// the box belongs to, then the gains boxes are checked against the customer before the enabling
// rule is applied.
void TfPrint::ChkBoxClick(QCheckBox* box) {
    const bool shares = box->objectName().startsWith(QStringLiteral("A_"));
    TabControls& t = shares ? A : O;
    if (box == t.AvanceChk || box == t.AvanceDetailChk) {
        const bool hasGains = shares ? kunde_.HasAktieAvance() : kunde_.HasObligationAvance();
        if (!hasGains) {
            if (!Restoring)
                app::ShowMessageDlgCentered(IngenAvanceText(shares ? "aktier" : "obligationer"),
                                            mtError, mbOK, this, 0);
            // The box is cleared without sending signals. The rule below then reads it again, so a
            // gains box just ticked by the operator counts as off and its years, sub-box and
            // button stay disabled.
            const QSignalBlocker quiet(t.AvanceChk);
            t.AvanceChk->setChecked(false);
        }
    }
    // Reads the box afresh instead of keeping its state from the start, because the block above
    // may have cleared it.
    ApplyBoxRule(t, box, box->isChecked());
}

// Switches the controls that depend on a main box. The first loop finds which report the box
// stands for, the second visits the rows of that report. For the detail overview on the share tab
// this opens the from and to dates, which get the customer's StartDato and SlutDato as their
// defaults.
void TfPrint::ApplyBoxRule(TabControls& t, QCheckBox* box, bool on) {
    const auto rows = SelectionBoxes();
    TReportBox switched = TReportBox::None;
    // The role is tested too, because a sub-box shares its report with the main box and must not
    // switch the other fields when clicked.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (t.Rows[i] == box && rows[i].Role == TBoxRole::Box) switched = rows[i].Box;
    if (switched == TReportBox::None) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TSelectionBox& row = rows[i];
        if (row.Box != switched) continue;
        QWidget* w = t.Rows[i];
        switch (row.Role) {
            case TBoxRole::Box:
                break;
            case TBoxRole::Alle:
            case TBoxRole::Detaljeret:
                EnableSubCheckBox(static_cast<QCheckBox*>(w), on);
                break;
            case TBoxRole::From:
            case TBoxRole::To:
                if (IsDateEdit(row))
                    EnableDateEdit(static_cast<app::TDateEd*>(w),
                                   row.Role == TBoxRole::From ? kunde_.StartDato : kunde_.SlutDato,
                                   on);
                else
                    EnableYearEdit(static_cast<QLineEdit*>(w), on);
                break;
            case TBoxRole::Princip:
                EnablePrincipCombo(static_cast<QComboBox*>(w), on);
                break;
        }
    }
    // The entry values button is no row in the table, so the loop does not reach it and it is
    // switched here.
    if (box == t.AvanceChk && t.bIndgangsvrdi) t.bIndgangsvrdi->setEnabled(on);
}

// Switches a year field and its label together; the new text is worked out from the on state, the
// remember setting and the text already there.
void TfPrint::EnableYearEdit(QLineEdit* edit, bool on) {
    edit->setEnabled(on);
    // The lookup adds a null entry for an edit that has no label, hence the test before use.
    if (QLabel* l = labels_[edit]) l->setEnabled(on);
    edit->setText(Q(EnableYearEditText(on, RememberSelections, edit->text().toStdString())));
}

// As for the year field, with two additions: the colour shows whether the field is open, and a
// default date goes into the choice of text.
void TfPrint::EnableDateEdit(app::TDateEd* edit, double defaultDate, bool on) {
    edit->setEnabled(on);
    if (QLabel* l = labels_[edit]) l->setEnabled(on);
    SetFieldColour(edit, on);
    edit->setText(
        Q(EnableDateEditText(on, RememberSelections, edit->text().toStdString(), defaultDate)));
}

// The new tick is worked out from the main box, the remember setting and the present tick. It is
// set from code, which sends no clicked signal, so ChkBoxClick does not run again.
void TfPrint::EnableSubCheckBox(QCheckBox* box, bool on) {
    box->setChecked(EnableSubCheckBoxTick(on, RememberSelections, box->isChecked()));
    box->setEnabled(on);
}

// Works out the new index from the present one, which may be -1 when nothing has been chosen.
void TfPrint::EnablePrincipCombo(QComboBox* combo, bool on) {
    combo->setCurrentIndex(EnablePrincipIndex(on, RememberSelections, combo->currentIndex()));
    combo->setEnabled(on);
    SetFieldColour(combo, on);
}

// Copies both tabs into a plain state, so that validation needs no widgets. Each row names the
// member its control fills through a member pointer, and the same row serves both tabs.
TPrintValgState TfPrint::ControlState() const {
    TPrintValgState s;
    const auto rows = SelectionBoxes();
    for (const auto& [state, c] : {std::pair{&s.A, &A}, std::pair{&s.O, &O}}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TSelectionBox& row = rows[i];
            const QWidget* w = c->Rows[i];
            // Tick is tried first, then Text, and Index is used without a test; a row must
            // therefore have at least one of them set.
            if (row.Tick != nullptr)
                state->*row.Tick = static_cast<const QCheckBox*>(w)->isChecked();
            else if (row.Text != nullptr)
                state->*row.Text = static_cast<const QLineEdit*>(w)->text().toStdString();
            else
                state->*row.Index = static_cast<const QComboBox*>(w)->currentIndex();
        }
    }
    return s;
}

// The gate before the print, preview and export commands: false means the operator has been told
// and the command must stop. On true the callers go on to read SelectionList.
bool TfPrint::PrintValider() {
    TValiderMessage message;
    // The lyro:: is needed: inside the class the bare name means this member function, not the
    // free one that does the checking.
    if (lyro::PrintValider(ControlState(), kunde_, SelectionList, message)) return true;
    app::ShowMessageDlgCentered(message.Text, message.Type, mbOK, this, 0);
    // The refused year or date is corrected where it is: its tab shows, the field has the focus.
    if (auto* field = message.Control.empty()
                          ? nullptr
                          : findChild<QWidget*>(QString::fromStdString(message.Control))) {
        // The tab is brought forward before the focus is set, as a field on a hidden page could
        // not be seen or typed in.
        for (int i = 0; i < Notebook->count(); ++i)
            if (Notebook->widget(i)->isAncestorOf(field)) Notebook->setCurrentIndex(i);
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    }
    return false;
}

// Entry for callers that hold just the kind number, such as the report list; it looks up the row
// and passes it on.
void TfPrint::RunReport(int kind, TMSExcel* excel) {
    RunReport(ReportKindInfo(kind), excel);
}

// Gathers what a report needs and hands it to the free function of the same name. The values are
// given by position, so they must follow the order of TReportDispatch's fields. The indexes are
// read at the time of the call and may be -1. A null excel means the print components are used, as
// in LayKind.
void TfPrint::RunReport(const TReportKindInfo* row, TMSExcel* excel) {
    const TReportDispatch d{kunde_,
                            HiPrintNT,
                            Person,
                            SelectionList,
                            A.cbPrincip->currentIndex(),
                            O.cbPrincip->currentIndex(),
                            Runner,
                            Switches};
    lyro::RunReport(d, row, excel);
}

// Common first step of printing and previewing: the report is laid out in the print components,
// without a workbook.
void TfPrint::LayKind(int kind) {
    // The run and the orientation read the one row.
    const TReportKindInfo* row = ReportKindInfo(kind);
    RunReport(row, nullptr);
    // Set for each report, so a portrait report after a landscape one does not inherit its
    // orientation. A kind without a row gets 0 as well.
    ProgPrint.SetPrintOrient(row != nullptr && row->Landscape ? 1 : 0);
}

void TfPrint::PrintKind(int kind) {
    LayKind(kind);
    ProgPrint.Print();
}

// Returns true when the operator chose to print from the preview and the printing went through.
// The report list closes on that answer; the preview button ignores it, so this dialog stays open.
bool TfPrint::PreviewKind(int kind) {
    LayKind(kind);
    // The layout made for the preview is printed as it is, with no second run of the report.
    if (ProgPrint.Preview() != PreviewResult::Print) return false;
    ProgPrint.Print();
    return true;
}

// Prints the selected reports in list order and closes the dialog when they have all gone through.
void TfPrint::PrintBtnClick() {
    Guarded([this] {
        if (!PrintValider()) return;
        {
            // The files PDF-fil writes are told in one notice when the last report is printed.
            // A report that fails ends the print; the files of the reports before it stay, and
            // its message names them.
            PdfFileBatch files;
            // Takes the names collected so far out of the batch and puts them in the error
            // message. With three reports and a failure in the second, the message names any file
            // written for the first.
            const auto tell = [this, &files](const Exception& e) {
                const std::vector<std::string> written = files.TakeFiles();
                app::ShowMessageDlgCentered(e.Message() + PdfFilesWrittenBeforeText(written),
                                            written, mtError, mbOK, this, 0);
            };
            // Caught here and not left to Guarded, because the batch of file names is still within
            // reach. Other exceptions go on to Guarded, and in both cases done(mrOk) is not
            // reached.
            try {
                for (int i = 0; i < SelectionList.Count(); ++i)
                    PrintKind(SelectionList.GetItem(i)->Kind);
            } catch (const EReportCalcFailed& e) {
                tell(e);
                return;
            } catch (const EPrintFileFailed& e) {
                tell(e);
                return;
            }
        }
        // Printed, on paper or to files, the dialog closes; a report that failed keeps it open.
        done(mrOk);
    });
}

// A single report is previewed straight away; otherwise the list opens and runs its own previews,
// with its own error handling. The dialog stays open afterwards in both cases.
void TfPrint::ViewBtnClick() {
    Guarded([this] {
        if (!PrintValider()) return;
        TfShowPrint list(*this, false);
        if (SelectionList.Count() == 1) {
            // Stores the decimals as shown, before the preview starts.
            WriteAntalDecimaler(cbDec->currentText().toInt());
            PadCellLines = true;
            PreviewKind(SelectionList.GetItem(0)->Kind);
        } else {
            list.exec();
        }
    });
}

// Follows the same split as the preview. For a single report the connection lives to the end of
// its branch, so it is still open when the filled workbook is saved.
void TfPrint::ExcelEksportBtnClick() {
    Guarded([this] {
        if (!PrintValider()) return;
        TfShowPrint list(*this, true);
        if (SelectionList.Count() == 1) {
            auto excel = CreateExcelConnection();
            RunReport(SelectionList.GetItem(0)->Kind, excel.get());
            SaveExcelAs(*excel);
        } else {
            list.exec();
        }
    });
}

// Keeps the switch used by the next report and the stored setting in step as soon as the operator
// picks a number.
void TfPrint::cbDecChange() {
    Switches.Decimals = static_cast<std::uint8_t>(cbDec->currentText().toInt());
    WriteAntalDecimaler(Switches.Decimals);
}

// The font is written to the settings at once and does not wait for the dialog to close.
void TfPrint::bSkrifttypeClick() {
    // Sets the dialog back to the font in use, so that it does not open on what an earlier visit
    // left in it.
    FontDialog1->setCurrentFont(ToQFont(Switches.Font));
    FontDialog1->exec();  // whatever the answer, the dialog's font is taken
    FromQFont(FontDialog1->currentFont(), Switches.Font);
    WritePrintFont(Switches.Font);
}

// Opens the subgroup choice on the customer's own list, lent as a plain pointer while the customer
// keeps ownership. Without subgroups the operator gets a notice instead of an empty window.
void TfPrint::Button1Click() {
    if (kunde_.UndergruppeCount() > 0) {
        TfUGrpVlg dlg(this);
        dlg.SetBusinessObj(kunde_.UndergruppeList.get(), 1, 0);
        dlg.setWindowTitle(QStringLiteral("Undergrupper"));
        dlg.exec();
        // The choice may have changed, so the label is worked out again whatever the dialog
        // answered.
        SetSubgroupLabel();
    } else {
        app::ShowMessageDlgCentered(kIngenUndergrupperOprettet, mtInformation, mbOK, this, 0);
    }
}

// One routine for page headers and page footers; the flag picks both the file and the dialog.
void TfPrint::EditPageTexts(bool header) {
    const char* file = header ? "PrnHead.dat" : "PrnFood.dat";
    // The cast gives both branches the common base type, so one reference can stand for either
    // dialog.
    TPrintDlg& dlg = header ? static_cast<TPrintDlg&>(*PrintHeaderDlg) : *PrintFooterDlg;
    dlg.FileName = UserFileForWrite(file);
    // The same file name is used in the user's and the program's folder. The name is added
    // directly, so ProgramFolder() must end with a separator.
    dlg.ProgramFileName = ProgramFolder() + file;
    dlg.Position = TPosition::poMainFormCenter;
    dlg.ShowHeaderInMargin = false;
    // The header and footer buttons do not go through Guarded, so a failure is caught and shown
    // here.
    try {
        dlg.Execute();
    } catch (const std::exception& e) {
        app::ShowMessageDlgCentered(e.what(), mtError, mbOK, this, 0);
    }
}

void TfPrint::SetSubgroupLabel() {
    labUndergrupper->setText(kunde_.AnyUndergruppeValgt()
                                 ? QStringLiteral("Der er valgt undergrupper.")
                                 : QStringLiteral("Der er ingen undergrupper valgt."));
}

// Stores the switches at every close, whichever button was used, but the selections only when they
// are to be remembered.
void TfPrint::FormCloseQuery() {
    TPrintSwitches s;
    s.Grafik = GrafikChk->isChecked();
    s.UndertrykZero = UndertrykZeroChk->isChecked();
    s.AntalDecimaler = cbDec->currentText().toInt();
    WritePrintSwitches(s);
    if (!RememberSelections) return;
    SaveSelections();
    DeleteObsoletePrintvalg();
}

// Qt leads accept, reject and the window's close button to done, so overriding this one function
// is enough to save the settings on each of those ways out.
void TfPrint::done(int r) {
    FormCloseQuery();  // closing is always allowed
    TfGABaseDialog::done(r);
}

}  // namespace lyro
