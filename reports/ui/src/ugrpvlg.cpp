// The subgroup window of the report-selection dialog.
#include "reports/ui/ugrpvlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/screen.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "domain/businessobjlist.h"
#include "domain/undergruppe.h"

namespace lyro {

namespace {

// The vertical distance in pixels from one check box to the next. ObjToControls uses it both to
// place the boxes and to grow the window, so the two stay in step.
constexpr int kBoxStep = 28;

// The object passed in must be a TBusinessObjList, since the cast to it is unchecked. Gives null
// for an index past the end or an item of another type, so callers test the result.
TUndergruppeObj* Subgroup(TBusinessObj& obj, int index) {
    auto& list = static_cast<TBusinessObjList&>(obj);
    return index < list.Count() ? dynamic_cast<TUndergruppeObj*>(list.GetItem(index)) : nullptr;
}

}  // namespace

TfUGrpVlg::TfUGrpVlg(QWidget* parent) : app::TfZazDlg(parent) {
    setObjectName(QStringLiteral("fUGrpVlg"));
    pnNy->hide();
    HelpContext = 1483;
    GroupBox1 =
        new QGroupBox(QStringLiteral(" Valg af undergrupper der skal udskrives "), pnlClient);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 2, app::ScaleByDpi(330), app::ScaleByDpi(64));
    rbAlle = new QRadioButton(QStringLiteral("Alle skal udskrives"), GroupBox1);
    rbAlle->setObjectName(QStringLiteral("rbAlle"));
    rbAlle->move(12, 22);
    rbDelgrupper =
        new QRadioButton(QStringLiteral("Følgende undergrupper skal udskrives"), GroupBox1);
    rbDelgrupper->setObjectName(QStringLiteral("rbDelgrupper"));
    rbDelgrupper->move(12, 42);
    rbAlle->adjustSize();
    rbDelgrupper->adjustSize();
    // The boxes are made once, hidden, and ObjToControls shows as many as there are subgroups. The
    // number in the object name is the subgroup's position from 1, which ControlsToObj reads back.
    for (int i = 0; i < kSubgroupBoxes; ++i) {
        CheckBoxes[i] = new QCheckBox(pnlClient);
        CheckBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        CheckBoxes[i]->setProperty("Tag", i + 1);
        CheckBoxes[i]->hide();
    }
    connect(rbAlle, &QRadioButton::toggled, this, [this] { rbAlleClick(); });
    resize(app::ScaleByDpi(350), app::ScaleByDpi(150));
    app::CentreOverMainForm(this);
}

void TfUGrpVlg::ObjToControls(TBusinessObj& obj) {
    const int n = static_cast<TBusinessObjList&>(obj).Count();
    resize(width(), height() + kBoxStep * n);
    bool anyTicked = false;
    for (int i = 1; i <= n && i <= kSubgroupBoxes; ++i) {
        QCheckBox* box = CheckBoxes[i - 1];
        const TUndergruppeObj* g = Subgroup(obj, i - 1);
        // The first box stands at 73 and the third at 28 * 2 + 73 = 129.
        box->move(24, kBoxStep * (i - 1) + 73);
        box->setText(QString::fromStdString(g ? g->Navn : std::string()));
        box->setChecked(g && g->Valgt != 0);
        box->adjustSize();
        box->show();
        anyTicked = anyTicked || box->isChecked();
    }
    if (n == 0) {
        app::ShowMessageDlgCentered(kIngenUndergrupperOprettet, mtInformation, mbOK, this, 0);
        rbAlle->setChecked(true);
        rbDelgrupper->setEnabled(false);
    }
    (anyTicked ? rbDelgrupper : rbAlle)->setChecked(true);
    // Called directly as well, because the toggled signal does not come when rbAlle already has
    // the state it is given.
    rbAlleClick();
}

void TfUGrpVlg::rbAlleClick() {
    const bool all = rbAlle->isChecked();
    for (QCheckBox* box : CheckBoxes) {
        box->setEnabled(!all);
        // Choosing all drops the ticks, hidden boxes included, so going back to the selection
        // starts with none.
        if (all) box->setChecked(false);
    }
}

void TfUGrpVlg::ControlsToObj(TBusinessObj& obj) {
    auto& list = static_cast<TBusinessObjList&>(obj);
    // Printing all is stored as no subgroup marked, which ObjToControls turns back into rbAlle
    // when it finds no box ticked.
    if (rbAlle->isChecked()) {
        for (int i = 0; i < list.Count(); ++i)
            if (TUndergruppeObj* g = Subgroup(obj, i)) g->Valgt = 0;
        return;
    }
    for (QCheckBox* box : CheckBoxes) {
        bool ok = false;
        // "CheckBox" is eight characters long, so "CheckBox12" gives 12, the subgroup at index 11.
        const int position = box->objectName().mid(8).toInt(&ok);
        // Boxes beyond the list's count stand for no subgroup and are passed over.
        if (!ok || position < 1 || position > list.Count()) continue;
        if (TUndergruppeObj* g = Subgroup(obj, position - 1)) g->Valgt = box->isChecked() ? 1 : 0;
    }
}

void TfUGrpVlg::done(int r) {
    // The cancel button, Escape and the title bar all close through mrCancel. The check that
    // some subgroup is ticked comes before the family's close query, which stores the boxes:
    // a refused OK must leave the subgroups as they were.
    if (rbDelgrupper->isChecked() && r != mrCancel) {
        bool any = false;
        for (QCheckBox* box : CheckBoxes) any = any || box->isChecked();
        if (!any) {
            OKPressed = false;
            app::ShowMessageDlgCentered(kIngenUndergrupperValgt, mtError, mbOKCancel, this, 0);
            // Returning without the base class's done keeps the dialog open for another choice.
            return;
        }
    }
    if (CloseCheckEnabled()) {
        bool canClose = true;
        int result = r;
        // The query can refuse the close through canClose or change the code the dialog ends with
        // through result.
        CloseCheck({0, 1}, {0, 1}, AssignMode, AssignParam, canClose, result);
        if (!canClose) return;
        r = result;
    }
    app::TfBusinessAnc::done(r);
}

}  // namespace lyro
