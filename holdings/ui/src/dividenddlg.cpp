// The dividend dialog: its fields, the opening of the 25 % fields, the change mark, the focus
// order and its row in the table of data dialogs.
#include "holdings/ui/dividenddlg.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/messagedlg.h"
#include "holdings/ui/dialogtable.h"
#include "window/build.h"

namespace lyro::holdings {

namespace {}  // namespace

// Takes four dividend amounts and, for each, the part that falls under 25 % dividend tax. The row
// registered at the end copies the request's amounts into the members and sets Investeringsbevis,
// then Setup moves them into the edits; OkClick copies the edits back, and the row reads the
// members again for the report. While the dialog is open the event filter watches the eight edits,
// marks a changed text in Modified and opens or closes a row's part field by its amount.
TfUdbytte::TfUdbytte(QWidget* parent) : TfKVDlg(parent) {
    setObjectName(QStringLiteral("fUdbytte"));
    auto* outer = new QVBoxLayout(ClientArea);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = Named(new QWidget(ClientArea), "Panel1");
    outer->addWidget(Panel1);
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(app::ScaleByDpi(8), app::ScaleByDpi(8), app::ScaleByDpi(8),
                             app::ScaleByDpi(8));
    auto* head = new QLabel(QStringLiteral("Hvor stor en del vedrører 25% udbytteskat?"), Panel1);
    head->setWordWrap(true);
    grid->addWidget(head, 0, 3, 1, 2);
    const char* captions[] = {"Udbytte, KI", "Udbytte, AI", "Udbytteskat", "Ej udbytteskat"};
    pbUdbytteKI = Named(new app::TPBNumEdit(Panel1), "pbUdbytteKI");
    pbUdbytteKI25 = Named(new app::TPBNumEdit(Panel1), "pbUdbytteKI25");
    pbUdbytteAI = Named(new app::TPBNumEdit(Panel1), "pbUdbytteAI");
    pbUdbytteAI25 = Named(new app::TPBNumEdit(Panel1), "pbUdbytteAI25");
    pbUdbytteskat = Named(new app::TPBNumEdit(Panel1), "pbUdbytteskat");
    pbUdbytteskat25 = Named(new app::TPBNumEdit(Panel1), "pbUdbytteskat25");
    pbEjUdbytteskat = Named(new app::TPBNumEdit(Panel1), "pbEjUdbytteskat");
    pbEjUdbytteskat25 = Named(new app::TPBNumEdit(Panel1), "pbEjUdbytteskat25");
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[row]), Panel1), row + 1, 0);
        grid->addWidget(Amount(row), row + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("kr."), Panel1), row + 1, 2);
        grid->addWidget(Part(row), row + 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("kr."), Panel1), row + 1, 4);
    }
    grid->setRowStretch(5, 1);
    // The focus order; Qt's chain skips the closed fields both ways.
    QWidget* order[] = {pbUdbytteKI,   pbUdbytteKI25,   pbUdbytteAI,     pbUdbytteAI25,
                        pbUdbytteskat, pbUdbytteskat25, pbEjUdbytteskat, pbEjUdbytteskat25,
                        bnxOK,         bnxCancel,       bnxHelp};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    // Even i is an amount and odd i a part, the same numbering as FieldIndex: i = 5 gives Part(2),
    // pbUdbytteskat25.
    for (int i = 0; i < 8; ++i)
        (i % 2 == 0 ? Amount(i / 2) : Part(i / 2))->installEventFilter(this);
    bnxOK->installEventFilter(this);
    bnxHelp->installEventFilter(this);
    // Drops every earlier receiver of the click, so that it reaches OkClick alone, which calls
    // bnxOKClick itself once the values are copied.
    disconnect(bnxOK, &QPushButton::clicked, nullptr, nullptr);
    connect(bnxOK, &QPushButton::clicked, this, [this] { OkClick(); });
}

app::TPBNumEdit* TfUdbytte::Amount(int row) const {
    app::TPBNumEdit* const fields[] = {pbUdbytteKI, pbUdbytteAI, pbUdbytteskat, pbEjUdbytteskat};
    return fields[row];
}

app::TPBNumEdit* TfUdbytte::Part(int row) const {
    app::TPBNumEdit* const fields[] = {pbUdbytteKI25, pbUdbytteAI25, pbUdbytteskat25,
                                       pbEjUdbytteskat25};
    return fields[row];
}

// Numbers the fields in focus order: a row's amount gets row * 2 and its part the next number, so
// pbUdbytteAI25 (row 1) is 3. Other objects and null give -1, which OkClick relies on when nothing
// has the focus.
int TfUdbytte::FieldIndex(const QObject* field) const {
    for (int row = 0; row < 4; ++row) {
        if (field == Amount(row)) return row * 2;
        if (field == Part(row)) return row * 2 + 1;
    }
    return -1;
}

// The four amounts come first and the four parts after them, so row r sits at r and 4 + r; this is
// not the order of FieldIndex. SetValues must keep the same layout.
std::array<double, 8> TfUdbytte::Values() const {
    return {UdbytteKI,   UdbytteAI,   Udbytteskat,   EjUdbytteskat,
            UdbytteKI25, UdbytteAI25, Udbytteskat25, EjUdbytteskat25};
}

void TfUdbytte::SetValues(const std::array<double, 8>& v) {
    UdbytteKI = v[0], UdbytteAI = v[1], Udbytteskat = v[2], EjUdbytteskat = v[3];
    UdbytteKI25 = v[4], UdbytteAI25 = v[5], Udbytteskat25 = v[6], EjUdbytteskat25 = v[7];
}

// Needs the amounts and Investeringsbevis set beforehand, as it reads both; the argument is not
// used.
void TfUdbytte::Setup(int) {
    HelpContext = 1440;
    bnxOK->setText(QStringLiteral("&OK"));
    bnxCancel->setText(QStringLiteral("&Annuller"));
    bnxHelp->setText(QStringLiteral("&Hjælp"));
    for (int row = 0; row < 4; ++row) {
        app::SetNumEditType(Amount(row), app::kAmountType);
        app::SetNumEditType(Part(row), app::kAmountType);
    }
    const std::array<double, 8> v = Values();
    for (int row = 0; row < 4; ++row) {
        Amount(row)->SetValue(v[row]);
        Part(row)->SetValue(v[4 + row]);
    }
    // Only an investment certificate can have the first and last amounts; otherwise they are
    // zeroed and closed, whatever the caller gave.
    if (!Investeringsbevis) {
        for (app::TPBNumEdit* closed : {pbUdbytteKI, pbEjUdbytteskat}) {
            closed->SetValue(0);
            closed->setEnabled(false);
        }
    }
    // Must follow the zeroing above, so that the rows just closed get their part fields closed
    // too.
    for (int row = 0; row < 4; ++row) Part(row)->setEnabled(Amount(row)->Value() > 0);
    resize(app::ScaleByDpi(437), app::ScaleByDpi(218));
}

void TfUdbytte::UpdatePart(int row) {
    Part(row)->setEnabled(Amount(row)->Value() != 0);
}

void TfUdbytte::showEvent(QShowEvent* e) {
    TfKVDlg::showEvent(e);
    // The dialog counts as unchanged each time it is shown, so values put in by Setup are not
    // reported as edits.
    Modified = false;
    // Setup may have closed pbUdbytteKI, and a disabled widget cannot take the focus; it does not
    // close pbUdbytteAI, hence the fallback.
    if (pbUdbytteKI->isVisible() && pbUdbytteKI->isEnabled())
        pbUdbytteKI->setFocus();
    else
        pbUdbytteAI->setFocus();
}

bool TfUdbytte::eventFilter(QObject* watched, QEvent* event) {
    const int index = FieldIndex(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
            if (index >= 0) enterText_ = static_cast<app::TPBNumEdit*>(watched)->text();
            break;
        case QEvent::KeyPress: {
            // Tab decides the row's 25 % field before the focus moves on, so that a part just
            // opened is the next stop.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (index >= 0 && index % 2 == 0 && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
                UpdatePart(index / 2);
            break;
        }
        case QEvent::FocusOut: {
            if (watched == bnxOK) {
                // OK gives the same position as the last field, and Hjælp below gives that of the
                // first.
                TabPosition = 8;
                break;
            }
            if (watched == bnxHelp) {
                TabPosition = 1;
                break;
            }
            if (index < 0) break;
            // Positions count from 1: leaving pbUdbytteAI, index 2, gives 3.
            TabPosition = static_cast<std::uint8_t>(index + 1);
            // Qt moves the application's focus before it delivers FocusOut, so this is already the
            // widget being entered, or null when there is none.
            const QWidget* next = QApplication::focusWidget();
            // Towards Annuller or Hjælp nothing is decided.
            if (next == bnxCancel || next == bnxHelp) break;
            // Compared with the text at entry, so passing through a field, or typing and restoring
            // the same text, marks nothing.
            if (static_cast<app::TPBNumEdit*>(watched)->text() != enterText_) Modified = true;
            // Covers the ways out other than Tab, such as a mouse click; after Tab it repeats the
            // same decision.
            if (index % 2 == 0) UpdatePart(index / 2);
            break;
        }
        default:
            break;
    }
    return TfKVDlg::eventFilter(watched, event);
}

void TfUdbytte::OkClick() {
    // OK by the keyboard leaves no field: the one being typed in counts as left, else its
    // change would not be reported and the host would drop it.
    if (FieldIndex(QApplication::focusWidget()) >= 0 &&
        static_cast<app::TPBNumEdit*>(QApplication::focusWidget())->text() != enterText_)
        Modified = true;
    std::array<double, 8> v{};
    for (int row = 0; row < 4; ++row) {
        v[row] = Amount(row)->Value();
        v[4 + row] = Part(row)->Value();
    }
    // Has to come before bnxOKClick, since the report is built from the members once the dialog is
    // done.
    SetValues(v);
    bnxOKClick();
}

void RegisterDividendDialogs(DataDialogTable& table) {
    table.Set<TDividendRequest>(TDataDialog::Dividend, [](const TDividendRequest& request) {
        // Not a business form: the amounts come and go in the request and the report.
        return lyro::ShowDataDialog<TfUdbytte>(
            request,
            [&request](TfUdbytte& dialog) {
                dialog.SetValues(request.Amounts);
                dialog.Investeringsbevis = request.InvestmentCertificate;
                dialog.Setup(1);
            },
            [](TfUdbytte& dialog, int result) {
                // Filled in for every result: after Annuller the amounts are still those of the
                // request, as only OkClick writes the edits back.
                TDividendReport report;
                report.ModalResult = result;
                report.IsModified = dialog.IsChanged();
                report.Amounts = dialog.Values();
                return report;
            });
    });
}

}  // namespace lyro::holdings
