// The customer-number dialogs and the open dialogs with a customer-file preview.
#include "app/ui/custdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/ui/controls.h"
#include "app/ui/historyctl.h"
#include "app/ui/messagedlg.h"
#include "domain/runcontext.h"
#include "store/util/edition.h"
#include "window/build.h"

namespace lyro::app {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

int Scaled(double factor, int pixels) {
    // Adding 0.5 before the cast rounds a positive size to the nearest pixel: 350 at 1.25 is 437.5
    // and becomes 438.
    return static_cast<int>(pixels * factor + 0.5);
}

// The setup object of the run, when there is one.
TAnSetupObj* Setup() {
    // The cast also gives null when the installed context is of another class, so callers check
    // the result before using it.
    return dynamic_cast<TAnSetupObj*>(InstalledPort<RunContext>());
}

std::string YearDigitOfRun() {
    TAnSetupObj* setup = Setup();
    return setup ? setup->YearDigit : std::string(kIncomeYearDigit);
}

// "text|mask|text|mask" as the dialog's name filters.
QStringList NameFilters(const std::string& filter) {
    // "Text|*.txt|All (*.*)|*.*" becomes "Text (*.txt)" and "All (*.*)". Qt takes the patterns
    // from the parentheses, so a mask missing from the text is appended. A last part without a
    // partner is dropped.
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString& mask = parts[i + 1];
        out << (text.contains("(" + mask + ")") ? text : text + " (" + mask + ")");
    }
    return out;
}

}  // namespace

// --- TfNytKundeNr ---

TfNytKundeNr::TfNytKundeNr(QWidget* owner, double scaleFactor, const std::string& yearDigit,
                           const std::string& dataYearPath)
    : TfGABaseDialog(owner, bsDialog),
      scaleFactor_(scaleFactor),
      yearDigit_(yearDigit),
      dataYearPath_(dataYearPath) {
    setObjectName("fNytKundeNr");
    setWindowTitle("Gem kunde");
    HelpContext = 54200;
    ScreenCentred = true;
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel("Indtast kundenummer:", this);
    Label1->setObjectName("Label1");
    NytKundeNr = new TPBMaskEdit(this);
    NytKundeNr->setObjectName("NytKundeNr");
    NytKundeNr->setMaxLength(kLongCustomerNumberLength);
    NytKundeNr->setFixedWidth(Scaled(scaleFactor_, 300));
    column->addWidget(Label1);
    column->addWidget(NytKundeNr);
    auto* row = new QHBoxLayout;
    KVOk1 = Named(new TKVBmpBtn(QStringLiteral("OK"), this), "KVOk1");
    KVCancel1 = Named(new TKVBmpBtn(QStringLiteral("Annuller"), this), "KVCancel1");
    KVBmpBtn1 = Named(new TKVBmpBtn(QStringLiteral("&Hjælp"), this), "KVBmpBtn1");
    KVOk1->setDefault(true);
    row->addWidget(KVOk1);
    row->addWidget(KVCancel1);
    row->addWidget(KVBmpBtn1);
    row->addStretch();
    column->addLayout(row);
    // The height comes from sizeHint(), so this follows the filling of the layout.
    resize(Scaled(scaleFactor_, 350), sizeHint().height());
    connect(KVOk1, &QPushButton::clicked, this, [this] { KVOk1Click(); });
    connect(KVCancel1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(KVBmpBtn1, &QPushButton::clicked, this, [this] { HelpClick(); });
}

bool TfNytKundeNr::Validate() {
    const NewNumberCheck check =
        ValidateNewCustomerNumber(NytKundeNr->text().toStdString(), dataYearPath_, yearDigit_);
    // The number from the check replaces the typed one even when the check fails. GetFileName()
    // reads the field again, so it works with this number and not with the first input.
    if (!check.Number.empty()) NytKundeNr->setText(Q(check.Number));
    if (check.Ok) return true;
    QApplication::beep();
    MessageDlg(check.Message, mtError, mbOK);
    NytKundeNr->setFocus();
    return false;
}

std::string TfNytKundeNr::GetFileName() const {
    return NewCustomerFileName(NytKundeNr->text().toStdString(), yearDigit_);
}

void TfNytKundeNr::KVOk1Click() {
    // A failed check leaves the dialog open with the focus back in the field, so the user can try
    // again.
    if (Validate()) done(mrOk);
}

std::string AskNewCustomerNumber() {
    TAnSetupObj* setup = Setup();
    // The factor 1.25 makes the field 375 pixels wide and the dialog 438. Without a setup object
    // the data path is empty.
    TfNytKundeNr dlg(FrontWindow(), 1.25, YearDigitOfRun(), setup ? setup->GetDataYearPath() : "");
    // An empty string means that the user gave up. The name is read while the dialog still exists,
    // since it is built from the field's text.
    return dlg.exec() == mrOk ? dlg.GetFileName() : std::string();
}

// --- TfTastNrNy ---

TfTastNrNy::TfTastNrNy(QWidget* parent) : TfModalAnc(parent) {
    setObjectName("fTastNrNy");
    setWindowTitle("Indtast kundenummer...");
    // Nothing is bound: the close check has nothing to store.
    CloseCheckArmed = false;
    auto* client = new QVBoxLayout(pnlClient);
    GroupBox1 = new QGroupBox(" Indtast et kundenummer (blank for kundeliste) ", pnlClient);
    GroupBox1->setObjectName("GroupBox1");
    auto* inner = new QVBoxLayout(GroupBox1);
    edKundeNr = new THistoryCombo(GroupBox1);
    edKundeNr->setObjectName("edKundeNr");
    inner->addWidget(edKundeNr);
    client->addWidget(GroupBox1);
    // The number is typed at once and Enter opens it.
    edKundeNr->setFocus();
}

// Has to run before the dialog is shown and before GetFileName(): it stores the year digit that
// goes into the file name and fits the field to long or short customer numbers.
void TfTastNrNy::Init(const std::string& yearDigit) {
    yearDigit_ = yearDigit;
    LongNumbers = LongCustomerNumbers();
    const TastNrLayout layout = TastNrLayoutFor(LongNumbers);
    edKundeNr->lineEdit()->setMaxLength(layout.MaxLength);
    edKundeNr->setFixedWidth(ScaleByDpi(layout.ComboWidth));
    resize(ScaleByDpi(layout.FormWidth), sizeHint().height());
    edKundeNr->clear();
    edKundeNr->setEditText("");
}

std::string TfTastNrNy::GetFileName() const {
    return TypedCustomerFileName(edKundeNr->currentText().toStdString(), yearDigit_);
}

void TfTastNrNy::btnOKClick() {
    // The characters are tested before the base class can close the dialog. On a forbidden one the
    // dialog stays open and the focus returns to the field.
    if (HasForbiddenCharacter(edKundeNr->currentText().toStdString())) {
        QApplication::beep();
        MessageDlg(kForbiddenCharactersText, mtError, mbOK);
        edKundeNr->setFocus();
        return;
    }
    // Moving the focus makes the combo box lose it before the base class handles the click.
    btnOK->setFocus();
    TfModalAnc::btnOKClick();
}

// The result is one of three kinds: a file name after OK, "cancel" after Annuller, and "nil" for
// any other way of closing. Callers have to compare with these two words before using the result
// as a name.
std::string AskCustomerNumber() {
    TfTastNrNy dlg(FrontWindow());
    dlg.ScreenCentred = true;
    dlg.Init(YearDigitOfRun());
    dlg.HelpContext = 1056;
    const int result = dlg.exec();
    if (result == mrOk) return dlg.GetFileName();
    if (result == mrCancel) return "cancel";
    return "nil";
}

// --- Open dialogs with preview ---

TLYOpenPreviewDialog::TLYOpenPreviewDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName("LYOpenPreviewDialog");
    // The preview needs Qt's own dialog: a native one has no widget layout to add it to. The
    // option is therefore set before layout() is asked for.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    PreviewText = new QTextEdit(this);
    PreviewText->setObjectName("PreviewText");
    PreviewText->setReadOnly(true);
    PreviewText->setMinimumWidth(ScaleByDpi(220));
    // The preview takes a new column at the right and spans all rows. In a grid of 4 rows and 3
    // columns it lands in column 3 and covers rows 0 to 3.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(PreviewText, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { ShowPreview(path); });
}

bool TLYOpenPreviewDialog::Execute() {
    // Product name and year feed the filter below, so the dialog refuses to open until the preview
    // has been initialized.
    if (!PreviewInitialized()) throw ELYPreviewNotInitialized("LYPreview not initialized");
    const PreviewFilter filter =
        BuildPreviewFilter(PreviewProductName(), PreviewYear(), yearOffset_, yearSet_);
    // Stored before the dialog runs, because ShowPreview() compares each highlighted file's
    // extension with this list.
    extensions_ = filter.Extensions;
    setNameFilters(NameFilters(filter.Filter));
    // The folder is set before the file: a FileName with a full path moves the dialog to its own
    // folder, which then wins over InitialDir.
    if (!InitialDir.empty()) setDirectory(Q(InitialDir));
    if (!FileName.empty()) selectFile(Q(FileName));
    // After a cancel FileName keeps its earlier value.
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return false;
    FileName = selectedFiles().first().toStdString();
    return true;
}

void TLYOpenPreviewDialog::SetPreviewLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << Q(line);
    PreviewText->setPlainText(text.join('\n'));
    // The preview's text sits on the field's own background.
    PreviewText->selectAll();
    QTextCharFormat format;
    format.setBackground(PreviewText->palette().base());
    // The format is merged, so only the background changes. It applies to the selection made just
    // above, which the move to the start then removes.
    PreviewText->textCursor().mergeCharFormat(format);
    PreviewText->moveCursor(QTextCursor::Start);
}

void TLYOpenPreviewDialog::ShowPreview(const QString& path) {
    // Set before OnPreview is called, because the handler gets only the extension and asks the
    // dialog for the file.
    previewFile_ = path.toStdString();
    // The suffix is what follows the last dot, without the dot: "a.b.txt" gives "txt". Entries in
    // extensions_ match only in that form, in upper or lower case.
    const std::string extension = QFileInfo(path).suffix().toStdString();
    bool known = false;
    for (const std::string& e : extensions_)
        known = known || QString::compare(Q(e), Q(extension), Qt::CaseInsensitive) == 0;
    // Cleared first, so a folder or a file of another type leaves the preview empty instead of
    // showing the last file's text.
    PreviewText->clear();
    if (known && OnPreview && QFileInfo(path).isFile()) OnPreview(*this, extension);
}

TRoOpenPreviewDialog::TRoOpenPreviewDialog(QWidget* parent) : TLYOpenPreviewDialog(parent) {
    setObjectName("RoOpenPreviewDialog");
    OnPreview = [](TLYOpenPreviewDialog& dialog, const std::string& extension) {
        BuildCustomerPreview(dialog, extension);
    };
}

void BuildCustomerPreview(TLYOpenPreviewDialog& dialog, const std::string& extension) {
    (void)extension;  // the reader takes it from the file's name
    dialog.SetPreviewLines(ReadCustomerPreview(PreviewProductName(), dialog.PreviewFile()));
}

}  // namespace lyro::app
