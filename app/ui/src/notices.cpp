// The two notices: the limits of the transfer to the tax program, with the setting that keeps
// the notice from the exit of an integrated run, and the entry values, whose link runs the
// main window's entry-prices command while the notice stays open.
#include "app/ui/notices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/core/constants.h"
#include "app/core/screen.h"
#include "app/ui/dirdlg.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "window/build.h"
#include "window/textcopy.h"

namespace lyro::app {
namespace {

// Each constructor builds its whole window in one pass: title, help number and texts, then a
// layout in pnlClient, the copy shortcut, the size and the place over the main form. The one thing
// that outlives a window is a stored boolean: SkatBemHidden reads it, and OK in the first notice
// writes it. The second notice stores nothing here and looks up its command only when the link is
// clicked.
constexpr const char* kSkatBemSection = "DefaultSetting";
// SkatBemHidden and btnOKClick share this name and the section above. Changing either string makes
// the program lose sight of choices already stored.
constexpr const char* kSkatBemValue = "AfslutningsinfoVedOpstartViaSkat";

// Builds the read-only text both notices use. The paragraphs are joined with an empty line between
// them and set as plain text, so no character in them is taken as markup; the lines wrap at the
// width of the edit and follow a resize.
QTextEdit* NoticeText(QWidget* parent, const char* name, const QStringList& paragraphs) {
    auto* t = Named(new QTextEdit(parent), name);
    t->setReadOnly(true);
    t->setLineWrapMode(QTextEdit::WidgetWidth);
    t->setPlainText(paragraphs.join(QStringLiteral("\n\n")));
    return t;
}

}  // namespace

bool SkatBemHidden() {
    // The notice's constructor presets its check box from this same read, so the box and a caller
    // that asks here agree on the stored choice.
    return ReadBoolFromRegDB(0, RegDBAppKey(kSkatBemSection), kSkatBemValue, false);
}

// Being hidden does not stop the notice from being built: the constructor uses the setting only to
// preset the check box. Whether to show the notice at all is for the code that opens it to decide.
TfSkatBem::TfSkatBem(QWidget* parent) : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fSkatBem"));
    setWindowTitle(QStringLiteral("Bemærkninger vedr. overførsler til ") +
                   QString::fromUtf8(kTaxProgramName));
    HelpContext = 53210;
    CloseCheckArmed = false;
    btnCancel->hide();

    lblIntro = Named(new QLabel(QStringLiteral("Følgende forhold bør bemærkes i relation til "
                                               "overførslen af data fra LY:Duderuvavo til LY:Zira "
                                               "og NQ (regnskabsmodulet):"),
                                pnlClient),
                     "lblIntro");
    // A QLabel does not wrap by default; on one line this long sentence would force the window
    // very wide.
    lblIntro->setWordWrap(true);
    reNotice = NoticeText(
        pnlClient, "reNotice",
        {QStringLiteral(
             "Udenlandske aktier/aktiebaserede investeringsforeningsbeviser overføres ikke. Data "
             "vedrørende disse skal indtastes manuelt i udlands- og regnskabsmodulet. Sondringen "
             "mellem danske og udenlandske aktier/aktiebaserede investeringsforeningsbeviser, og "
             "dermed om det er dansk eller udenlandsk indkomst, foretages på baggrund af "
             "ISIN-koden. Hvis ISIN-koden starter med DK betragter programmet gevinst/tab som "
             "værende dansk indkomst, som derfor overføres til LY:Zira. Man skal i denne "
             "forbindelse være opmærksom på, at ISIN-koden ikke i alle situationer er en rigtig "
             "indikator for, om det er dansk eller udenlandsk indkomst. Fordelingen af "
             "gevinst/tab mellem dansk og udenlandsk indkomst har dog ingen betydning for den "
             "endelige skatteberegning."),
         QStringLiteral("Gevinst, tab, genvundne afskrivninger samt kildeartsbegrænsede tab "
                        "vedrørende ejendomme overføres ikke."),
         QStringLiteral("Kildeartsbegrænsede tab i relation til værdipapirer overføres ikke. Disse "
                        "håndteres/indtastes i LY:Zira.")});
    chkVisIkke = Named(
        new QCheckBox(QStringLiteral(
                          "Vis ikke denne meddelelse (kan genaktiveres under menupunktet 'Hjælp')"),
                      pnlClient),
        "chkVisIkke");
    chkVisIkke->setChecked(SkatBemHidden());

    auto* layout = new QVBoxLayout(pnlClient);
    layout->addWidget(lblIntro);
    // The stretch factor gives spare height to the text, while the label and the check box keep
    // the height they need.
    layout->addWidget(reNotice, 1);
    layout->addWidget(chkVisIkke);
    CopyShownTextOnCtrlC(*this, {lblIntro, reNotice});
    // The size is set before the centring, which needs the final width and height to find the
    // middle.
    resize(ScaleByDpi(410), ScaleByDpi(383));
    CentreOverMainForm(this);
}

// The choice is written on each OK, checked or not, so clearing the box brings the notice back. It
// is written before the base class handles the click; closing the window without OK does not pass
// through here and leaves the stored value alone.
void TfSkatBem::btnOKClick() {
    WriteBoolToRegDB(0, RegDBAppKey(kSkatBemSection), kSkatBemValue, chkVisIkke->isChecked());
    TfModalAnc::btnOKClick();
}

TfIndVrdi::TfIndVrdi(QWidget* parent) : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fIndVrdi"));
    setWindowTitle(QStringLiteral("Indgangsværdier"));
    CloseCheckArmed = false;
    btnHelp->hide();
    // Without a Hjælp button F1 still opens the entry values' page, the page of the menu item
    // "Indgangsværdier (kurser)" that opens this notice.
    HelpContext = 1459;

    lblHeading =
        Named(new QLabel(QStringLiteral("Syntetiske værdier eller faktiske anskaffelseskurser"),
                         pnlClient),
              "lblHeading");
    // A copy of the label's own font is changed and set back, so family and size stay and only the
    // weight differs.
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    reText = NoticeText(
        pnlClient, "reText",
        {QStringLiteral(
             "Efter aktieavancebeskatningslovens § 46 kan gevinst og tab på aktier, der har fået "
             "syntetiske værdier før 1. januar 2006, opgøres enten på grundlag af de faktiske "
             "anskaffelseskurser eller på grundlag af de syntetiske kurser. De sidste syntetiske "
             "værdier er kurserne pr. 31. december 2005."),
         QStringLiteral("Valget træffes for hver ISIN-kode for sig. Valget er bindende og kan ikke "
                        "ændres fra det ene indkomstår til det næste."),
         QStringLiteral("Et tab kan ikke overstige det tab, der opgøres på grundlag af de "
                        "syntetiske kurser. De syntetiske kurser bør derfor altid indtastes."),
         QStringLiteral("Via linket nedenfor åbnes vinduet, hvor princippet vælges og de "
                        "syntetiske kurser indtastes. Som standard benyttes de syntetiske kurser."),
         QStringLiteral("(Husk! Der må ikke vælges nyt princip næste indkomstår)")});
    gbPrincip =
        Named(new QGroupBox(QStringLiteral(" Princip og ekstra kurser "), pnlClient), "gbPrincip");
    labPrincip = Named(new TClickLabel(QStringLiteral("Valg af princip (syntetiske kontra faktiske "
                                                      "anskaffelseskurser), samt angivelse af "
                                                      "ekstra kurser"),
                                       gbPrincip),
                       "labPrincip");
    labPrincip->setWordWrap(true);
    labPrincip->setStyleSheet(QStringLiteral("color: #000080;"));
    (new QVBoxLayout(gbPrincip))->addWidget(labPrincip);
    // With this as the context object Qt drops the connection when the notice is destroyed.
    connect(labPrincip, &TClickLabel::clicked, this, [] {
        // The command is looked up at each click, not when the notice is built, so the one
        // installed at that moment runs. With none installed the click does nothing.
        if (EntryPricesCommand* command = InstalledPort<EntryPricesCommand>()) command->Run();
    });

    CopyShownTextOnCtrlC(*this, {lblHeading, reText});
    // The order of the addWidget calls sets the order from top to bottom, whatever order the
    // widgets were made in. labPrincip is not added here, because it lies in the layout of
    // gbPrincip.
    auto* layout = new QVBoxLayout(pnlClient);
    layout->addWidget(lblHeading);
    layout->addWidget(reText, 1);
    layout->addWidget(gbPrincip);
    resize(ScaleByDpi(524), ScaleByDpi(550));
    CentreOverMainForm(this);
}

}  // namespace lyro::app
