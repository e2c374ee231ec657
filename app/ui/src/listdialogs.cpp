// The customer list's small windows: the progress window's pie gauge, the run-number choice
// with its delete rule, the search over the list window and the column dialog; and the ports
// the core asks them through.
#include "app/ui/listdialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/customerlist.h"
#include "app/ui/messagedlg.h"
#include "store/util/strutil.h"
#include "window/build.h"

namespace lyro::app {

// ---- the gauge and the progress window

TPieGauge::TPieGauge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Gauge1"));
}

// An unchanged percentage costs no repaint. A changed one only queues it, and the painting happens
// when events are next processed.
void TPieGauge::SetProgress(int percent) {
    if (percent == progress_) return;
    progress_ = percent;
    update();
}

// Paints in layers: the background, a full navy disc, a white slice for the part done, and the
// percentage on top.
void TPieGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // Leaves two pixels on each side of the shorter dimension. At 380 by 139 the side is 139 - 4 =
    // 135, and the circle starts at x = 122.5 and y = 2, centred in the gauge.
    const int side = std::min(width(), height()) - 4;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(circle);
    // The white slice covers the navy disc as work proceeds. At 25 percent the span is -25 * 360 *
    // 16 / 100 = -1440, a quarter turn from the top to three o'clock; at 100 it is -5760, the
    // whole circle. Multiplying before dividing keeps the integer rounding small.
    p.setBrush(Qt::white);
    // Clockwise from twelve o'clock; Qt counts sixteenths of a degree counter-clockwise.
    if (progress_ > 0) p.drawPie(circle, 90 * 16, -progress_ * 360 * 16 / 100);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(19);
    font.setBold(true);
    p.setFont(font);
    // The text stays readable on both halves: white with a dark outline.
    const QString text = QString::number(progress_) + QLatin1Char('%');
    p.setPen(QColor(0, 0, 128));
    // The outline is four navy copies, each moved one pixel diagonally. The white text must come
    // last to lie over them.
    for (int dx : {-1, 1})
        for (int dy : {-1, 1}) p.drawText(rect().translated(dx, dy), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text);
}

TfProgressDlg::TfProgressDlg(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fProgressDlg"));
    // CustomizeWindowHint with only the title hint asks for a title bar without a close button, as
    // the window is closed by the code that does the work.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ScreenCentred = true;
    Gauge1 = new TPieGauge(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);
    // The layout has no margins, so the gauge fills the whole window. The size is in plain pixels,
    // not scaled by ScaleByDpi as in the other dialogs.
    setFixedSize(380, 139);
}

void TfProgressDlg::SetProgress(int value, int total) {
    // The percentage now shown goes along as the third argument, so that ProgressPercent can take
    // it into account.
    Gauge1->SetProgress(ProgressPercent(value, total, Gauge1->Progress()));
    // The caller is busy working and does not return to the event loop, so the queued repaint is
    // let through here. User input is held back, so a click or key press cannot start another
    // action in the middle of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- the run-number choice

TfLoebLstDlg::TfLoebLstDlg(QWidget* parent, const std::vector<std::string>& items, bool multiple,
                           bool deleteRule)
    : TfGABaseDialog(parent, bsDialog),
      items_(items),
      multiple_(multiple),
      deleteRule_(deleteRule) {
    setObjectName(QStringLiteral("fLoebLstDlg"));
    HelpContext = 56301;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    // A fixed-pitch font gives every character the same width, so text padded with spaces lines up
    // from row to row. The style hint asks for a similar font where Courier New is absent.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    ListBox1->setFont(mono);
    // Only the displayed text is converted; items_ keeps the original strings. The list is not
    // sorted, so row i is always items_[i], which Choice() depends on.
    for (const std::string& item : items)
        ListBox1->addItem(QString::fromStdString(RunNumberItemText(item)));
    OKBtn = DialogButton(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = DialogButton(this, "CancelBtn", QStringLiteral("Annuller"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(ButtonRow({OKBtn, CancelBtn}));
    resize(ScaleByDpi(320), ScaleByDpi(220));

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A double-click goes through OKBtnClick as well, so that it cannot bypass the delete rule.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
}

// Chooses the first row when the window is shown, so Enter works at once. An empty list is left
// without a current row.
void TfLoebLstDlg::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    ListBox1->setFocus();
    if (ListBox1->count() == 0) return;
    if (multiple_)
        ListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    else
        ListBox1->setCurrentRow(0);
}

// Collects row numbers and lets RunNumberChoice turn them into the result. With multiple choice
// the selected rows count, in list order; otherwise the current row does. With rows 0 and 2
// selected, chosen is {0, 2}; with nothing chosen it is empty.
std::string TfLoebLstDlg::Choice() const {
    std::vector<int> chosen;
    if (multiple_) {
        for (int i = 0; i < ListBox1->count(); ++i)
            if (ListBox1->item(i)->isSelected()) chosen.push_back(i);
    } else if (ListBox1->currentRow() >= 0) {
        chosen.push_back(ListBox1->currentRow());
    }
    return RunNumberChoice(items_, chosen);
}

// The delete rule is tested only when the caller asked for it, on the choice together with the
// number of rows in the list. A refusal shows the message and leaves the dialog open for another
// choice.
void TfLoebLstDlg::OKBtnClick() {
    if (deleteRule_ && RunNumberDeleteRefused(Choice(), ListBox1->count())) {
        ShowMessageDlgCentered(kRunNumberOneDeleteText, mtWarning, mbOK,
                               static_cast<QWidget*>(this));
        return;
    }
    done(mrOk);
}

// ---- the search

TfSeek::TfSeek(TfKundeValg* list) : TfGABaseDialog(list, bsDialog), list_(list) {
    setObjectName(QStringLiteral("fSeek"));
    setWindowTitle(QStringLiteral("Søgning"));
    HelpContext = 56400;
    edSoeg = new QLineEdit(this);
    edSoeg->setObjectName(QStringLiteral("edSoeg"));
    edSoeg->setMaxLength(20);
    rgSoegPaa = new QGroupBox(QStringLiteral("Søg på"), this);
    rgSoegPaa->setObjectName(QStringLiteral("rgSoegPaa"));
    rbKundenr = new QRadioButton(QStringLiteral("Kundenr"), rgSoegPaa);
    rbKundenr->setObjectName(QStringLiteral("rbKundenr"));
    rbNavn = new QRadioButton(QStringLiteral("Navn"), rgSoegPaa);
    rbNavn->setObjectName(QStringLiteral("rbNavn"));
    rbNavn->setChecked(true);
    auto* radios = new QHBoxLayout(rgSoegPaa);
    radios->addWidget(rbKundenr);
    radios->addWidget(rbNavn);
    SoegBtn = DialogButton(this, "SoegBtn", QStringLiteral("&Søg"));
    SoegBtn->setDefault(true);
    NaesteBtn = DialogButton(this, "NaesteBtn", QStringLiteral("&Find næste"));
    LukBtn = DialogButton(this, "LukBtn", QStringLiteral("&Luk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edSoeg);
    layout->addWidget(rgSoegPaa);
    layout->addLayout(ButtonRow({SoegBtn, NaesteBtn, LukBtn}));
    resize(ScaleByDpi(300), ScaleByDpi(150));
    // Called once for each dialog made, before the buttons are connected, so the list's core is
    // told before the first search reaches it.
    list_->Core().StartSearchDialog();

    connect(SoegBtn, &QPushButton::clicked, this, [this] { Search(false); });
    connect(NaesteBtn, &QPushButton::clicked, this, [this] { Search(true); });
    connect(LukBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The core does the searching, starting from the list's current row; this only passes on the text,
// the field and whether to look for the next match. Kundenr is sent as kind 0 and Navn as 2. A
// negative row leaves the list where it is, and the dialog stays open either way.
void TfSeek::Search(bool next) {
    const int kind = rbKundenr->isChecked() ? 0 : 2;
    const int row =
        list_->Core().Search(edSoeg->text().toStdString(), kind, next, list_->CurrentRow());
    if (row >= 0) list_->SetCurrentRow(row);
}

// ---- the column dialog

TfKLCust::TfKLCust(QWidget* parent, const std::vector<std::string>& names)
    : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fKLCust"));
    setWindowTitle(QStringLiteral("Opsætning"));
    lbKolonner = new QListWidget(this);
    lbKolonner->setObjectName(QStringLiteral("lbKolonner"));
    for (const std::string& name : names) lbKolonner->addItem(QString::fromStdString(name));
    OKBtn = DialogButton(this, "OKBtn", QStringLiteral("&OK"));
    OKBtn->setDefault(true);
    FortrydBtn = DialogButton(this, "FortrydBtn", QStringLiteral("&Fortryd"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbKolonner);
    layout->addLayout(ButtonRow({OKBtn, FortrydBtn}));
    resize(ScaleByDpi(240), ScaleByDpi(220));
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(FortrydBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// ---- the ports

QtCustomerListProgress::~QtCustomerListProgress() = default;

// A second Show replaces the earlier window. The dialog is shown without exec(), so control
// returns to the caller, and handling events here lets the window be drawn before the work starts.
void QtCustomerListProgress::Show(const std::string& caption) {
    dialog_ = std::make_unique<TfProgressDlg>(QApplication::activeWindow());
    dialog_->setWindowTitle(QString::fromStdString(caption));
    dialog_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Does nothing before Show or after Hide, so callers need not keep track of whether the window
// exists.
void QtCustomerListProgress::SetProgress(int position, int total) {
    if (dialog_) dialog_->SetProgress(position, total);
}

// Destroys the window rather than hiding it. A repeated call is harmless, and a later Show makes a
// new one.
void QtCustomerListProgress::Hide() {
    dialog_.reset();
}

std::optional<std::string> QtRunNumberChooser::Choose(const std::vector<std::string>& items,
                                                      const std::string& caption, bool multiple,
                                                      bool deleteRule) {
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = ProgramMainWindow();
    TfLoebLstDlg dlg(over, items, multiple, deleteRule);
    dlg.setWindowTitle(QString::fromStdString(caption));
    // Cancel gives nullopt, which the caller can tell from any string Choice() returns. The dialog
    // object still exists after exec(), so its list can be read.
    if (dlg.exec() != mrOk) return std::nullopt;
    return dlg.Choice();
}

// ---- the kept copies

TfBevaredeKopier::TfBevaredeKopier(QWidget* parent, const std::string& caption,
                                   const std::string& text, const std::vector<std::string>& items)
    : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fBevaredeKopier"));
    setWindowTitle(QString::fromStdString(caption));
    HelpContext = 52600;
    auto* label = new QLabel(QString::fromStdString(text), this);
    label->setObjectName(QStringLiteral("lbTekst"));
    label->setWordWrap(true);
    lbKopier = new QListWidget(this);
    lbKopier->setObjectName(QStringLiteral("lbKopier"));
    lbKopier->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& item : items) lbKopier->addItem(QString::fromStdString(item));
    LaegTilbageBtn = DialogButton(this, "LaegTilbageBtn", QStringLiteral("&Læg tilbage"));
    LaegTilbageBtn->setDefault(true);
    CancelBtn = DialogButton(this, "CancelBtn", QStringLiteral("Annuller"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lbKopier);
    layout->addLayout(ButtonRow({LaegTilbageBtn, CancelBtn}));
    resize(ScaleByDpi(420), ScaleByDpi(260));
    // With no row chosen the button does nothing and the dialog stays open. A double-click needs
    // no such test, since it always comes from an item.
    connect(LaegTilbageBtn, &QPushButton::clicked, this, [this] {
        if (Choice() >= 0) done(mrOk);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(lbKopier, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });
}

// Makes the first copy current only if no row is yet, so a row chosen earlier is kept when the
// window is shown again.
void TfBevaredeKopier::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    lbKopier->setFocus();
    if (lbKopier->count() > 0 && lbKopier->currentRow() < 0) lbKopier->setCurrentRow(0);
}

// The rows stand in the order of the items given, so the row is also the index into the caller's
// list; -1 means none.
int TfBevaredeKopier::Choice() const {
    return lbKopier->currentRow();
}

std::optional<int> QtKeptCopyChooser::Choose(const std::string& caption, const std::string& text,
                                             const std::vector<std::string>& items) {
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = ProgramMainWindow();
    TfBevaredeKopier dlg(over, caption, text, items);
    // Checks the row as well as the result, so a returned index always points to one of the items.
    if (dlg.exec() != mrOk || dlg.Choice() < 0) return std::nullopt;
    return dlg.Choice();
}

}  // namespace lyro::app
