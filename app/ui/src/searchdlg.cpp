// The portal search's dialog: a click in the term's edit clears the placeholder, leaving it
// empty puts the placeholder back, and OK hands the term, the area and the exclusion to the
// core's search.
#include "app/ui/searchdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "store/util/strutil.h"
#include "window/build.h"

namespace lyro::app {

// Asks for a search term, a subject area and whether external sources are left out.
// SearchTavlundDialog wraps the dialog in a callable that fills it through SetValues, runs it and
// reads it back through Values after OK. The dialog watches the events of the term's edit through
// eventFilter, which swaps the placeholder in and out.
TfSearchTavlund::TfSearchTavlund(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fSearchTavlund"));
    setWindowTitle(QStringLiteral("Søg faglig information ..."));

    cbPerspective = new QComboBox(this);
    cbPerspective->setObjectName(QStringLiteral("cbPerspective"));
    // Items are added in enum order, and SetValues and Values cast between index and TPerspective,
    // so the enum has to start at 0 and have no gaps.
    for (int p = static_cast<int>(TPerspective::perspectiveAlt);
         p <= static_cast<int>(TPerspective::perspectiveJura); ++p)
        cbPerspective->addItem(QString::fromUtf8(PerspectiveText(static_cast<TPerspective>(p))));
    eSoegeord = new QLineEdit(this);
    eSoegeord->setObjectName(QStringLiteral("eSoegeord"));
    eSoegeord->installEventFilter(this);
    cbEkskluderEksterne = new QCheckBox(QStringLiteral("Ekskluder eksterne kilder"), this);
    cbEkskluderEksterne->setObjectName(QStringLiteral("cbEkskluderEksterne"));

    btnOK = DialogButton(this, "btnOK", QStringLiteral("&OK"));
    btnOK->setDefault(true);
    btnCancel = DialogButton(this, "btnCancel", QStringLiteral("&Annuller"));
    btnHelp = DialogButton(this, "btnHelp", QStringLiteral("&Hjælp"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbPerspective);
    layout->addWidget(eSoegeord);
    layout->addWidget(cbEkskluderEksterne);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnOK, btnCancel, btnHelp}));
    resize(ScaleByDpi(257), ScaleByDpi(140));
    SetValues({});

    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
}

void TfSearchTavlund::SetValues(const SearchDialogValues& values) {
    cbPerspective->setCurrentIndex(static_cast<int>(values.Perspective));
    eSoegeord->setText(QString::fromStdString(values.Soegeord));
    cbEkskluderEksterne->setChecked(values.EkskluderEksterne);
}

// The term is trimmed at both ends. The placeholder gets no special treatment here: if it still
// stands in the edit, it is returned as the term.
SearchDialogValues TfSearchTavlund::Values() const {
    SearchDialogValues v;
    v.Perspective = static_cast<TPerspective>(cbPerspective->currentIndex());
    v.Soegeord = TrimBoth(eSoegeord->text().toStdString());
    v.EkskluderEksterne = cbEkskluderEksterne->isChecked();
    return v;
}

// Looks at the edit's events without consuming them, so the click still places the cursor. Text of
// blanks alone counts as empty. Only a mouse press clears the placeholder; reaching the edit with
// Tab leaves it in place.
bool TfSearchTavlund::eventFilter(QObject* watched, QEvent* e) {
    if (watched == eSoegeord) {
        const std::string text = TrimBoth(eSoegeord->text().toStdString());
        if (e->type() == QEvent::MouseButtonPress && text == kDefaultSearchTerm)
            eSoegeord->clear();
        else if (e->type() == QEvent::FocusOut && text.empty())
            eSoegeord->setText(QString::fromUtf8(kDefaultSearchTerm));
    }
    return TfGABaseDialog::eventFilter(watched, e);
}

void TfSearchTavlund::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    // Moves the focus to the term, as the area combo was created first and precedes it in the tab
    // order.
    eSoegeord->setFocus();
}

SearchDialog SearchTavlundDialog() {
    return [](SearchDialogValues& values, int helpContext) {
        TfSearchTavlund dlg(ProgramMainWindow());
        dlg.HelpContext = helpContext;
        // The term and the exclusion are carried over from the caller, but the area starts at
        // perspectiveAlt whatever values.Perspective holds.
        dlg.SetValues({TPerspective::perspectiveAlt, values.Soegeord, values.EkskluderEksterne});
        CentreOverMainForm(&dlg);
        // Cancelling leaves the caller's values as they were.
        if (dlg.exec() != mrOk) return false;
        values = dlg.Values();
        return true;
    };
}

}  // namespace lyro::app
