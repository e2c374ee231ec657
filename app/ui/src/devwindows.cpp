// The developer menu's windows and tree views over the harness, the record-size comparison,
// the text log reader and the text trees of the bridge.
#include "app/ui/devwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <exception>
#include <fstream>

#include "app/core/devtest.h"
#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/dirdlg.h"
#include "bridge/transferview.h"
#include "store/util/exception.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "window/build.h"
#include "window/waitcursor.h"

namespace lyro::app {
namespace {

// The object names of the test boxes, in the harness's order.
constexpr const char* kTestBoxNames[kDllTestCount] = {
    "cbNyeStykvaerdier",     "cbAarlAktie",
    "cbGranseKontrol",       "cbAvanceAktie",
    "cbSimAvance",           "cbStatusAktie",
    "cbOvsOgNoteAktie",      "cbNoteRegnskabAktie",
    "cbTotalOvsAktie",       "cbAarlObligation",
    "cbAvanceObligation",    "cbStatusObligation",
    "cbOvsOgNoteObligation", "cbNoteRegnskabObligation",
    "cbTotalOvsObligation",  "cbOverfoerNQSkat",
};

// "Courier New" of 11 pixels (Liberation Mono on this platform).
QFont DevMemoFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    // If the named family is missing, the hint and the fixed pitch steer Qt to another monospaced
    // font, so columns in the log and the results still line up.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

// A text as memo lines: CR LF and lone CR become line breaks.
QString DevMemoText(const std::string& text) {
    // The pair goes first: "a\r\nb\rc" becomes "a\nb\nc". If the lone CR were replaced first,
    // "\r\n" would turn into "\n\n" and show a blank line after the text.
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Puts a break between the lines and none after the last, so the memo ends without an extra blank
// line. An empty list gives an empty text, and an empty entry stays as a blank line.
QString DevJoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(static_cast<int>(lines.size()));
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

// Adds the node below the parent, then calls itself for the children, so the items keep the order
// and nesting of the text tree. The parent item owns the new one, and nothing here has to delete
// it.
void DevAddNode(QTreeWidgetItem* parent, const TTextNode& node) {
    auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(node.Text)));
    for (const TTextNode& child : node.Children) DevAddNode(item, child);
}

// Does the work of DevAddNode for a top-level node, whose item is made with the tree itself as
// owner. The item is returned so that the caller can expand it.
QTreeWidgetItem* DevAddRoot(QTreeWidget* tree, const TTextNode& node) {
    auto* item = new QTreeWidgetItem(tree, QStringList(QString::fromStdString(node.Text)));
    for (const TTextNode& child : node.Children) DevAddNode(item, child);
    return item;
}

// The item must already sit in a tree widget, because setExpanded does nothing on an item without
// a view. That is why SkatNqTest calls it after the nodes have been added.
void DevExpandAll(QTreeWidgetItem* item) {
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) DevExpandAll(item->child(i));
}

}  // namespace

// --- TfTest ---

TfTest::TfTest(TKunde* kunde, QWidget* parent) : TfGABaseDialog(parent, bsSizeable), kunde_(kunde) {
    setObjectName(QStringLiteral("fTest"));
    setWindowTitle(QStringLiteral("Test alle"));
    resize(ScaleByDpi(680), ScaleByDpi(575));

    pcTest = new QTabWidget(this);
    pcTest->setObjectName(QStringLiteral("pcTest"));
    // The page comes back without a parent, and addTab hands it to the tab widget, which then owns
    // it. The result page below goes the same way.
    tsTestudvalg = BuildSelectionPage();
    pcTest->addTab(tsTestudvalg, QStringLiteral("Testudvalg"));

    tsResultat = new QWidget;
    tsResultat->setObjectName(QStringLiteral("tsResultat"));
    memResultat = Named(new QPlainTextEdit(tsResultat), "memResultat");
    memResultat->setFont(DevMemoFont());
    // Long result lines run on to the right and are scrolled, so text lined up with spaces stays
    // in its columns.
    memResultat->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* resultLayout = new QVBoxLayout(tsResultat);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(memResultat);
    pcTest->addTab(tsResultat, QStringLiteral("Resultat"));

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(ScaleByDpi(41));
    labProgress = new QLabel(pnlBottom);
    labProgress->setObjectName(QStringLiteral("labProgress"));
    btnTestAlle = StandardButton(pnlBottom, "btnTestAlle", QStringLiteral("Test Alle"));
    // Stays hidden, but its handler is in use: btnTestClick calls btnTestAlleClick once per
    // repetition.
    btnTestAlle->hide();
    btnTest = StandardButton(pnlBottom, "btnTest", QStringLiteral("Test"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8));
    bottom->addWidget(labProgress, 1);
    bottom->addWidget(btnTestAlle);
    bottom->addWidget(btnTest);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pcTest, 1);
    layout->addWidget(pnlBottom);

    connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
    connect(btnTestAlle, &QPushButton::clicked, this, [this] { btnTestAlleClick(); });
    pcTest->setCurrentWidget(tsTestudvalg);
}

// Creates the boxes and the repetition field that Selection and the two button handlers read, so
// the constructor must run it before the buttons can be clicked. The starting ticks come from
// InitialDllTestSelection; the group boxes start unticked whatever that selection holds.
QWidget* TfTest::BuildSelectionPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsTestudvalg"));
    labForklaring = new QLabel(
        QStringLiteral("Afkryds herunder hvilke tests der ønskes udført. Test senariet kan "
                       "afprøves flere gentagne gange:"),
        page);
    labForklaring->setObjectName(QStringLiteral("labForklaring"));
    labForklaring->setWordWrap(true);
    eAntal = new QLineEdit(QString::fromLatin1(kDefaultRepetitions), page);
    eAntal->setObjectName(QStringLiteral("eAntal"));
    eAntal->setFixedWidth(ScaleByDpi(60));
    auto* antalLabel = new QLabel(QStringLiteral("Antal gentagelser:"), page);
    antalLabel->setBuddy(eAntal);

    const TDllTestSelection initial = InitialDllTestSelection();
    for (int k = 0; k < kDllTestCount; ++k) {
        cbTests[k] =
            Named(new QCheckBox(QString::fromUtf8(kDllTestCaptions[k]), page), kTestBoxNames[k]);
        cbTests[k]->setChecked(initial.Tests[k]);
    }
    cbAktieModul = Named(new QCheckBox(QStringLiteral("Aktie modulet"), page), "cbAktieModul");
    cbObligationModul =
        Named(new QCheckBox(QStringLiteral("Obligations modulet"), page), "cbObligationModul");
    cbTestAlle = Named(new QCheckBox(QStringLiteral("Test alle"), page), "cbTestAlle");
    cbFoerstePapir = Named(
        new QCheckBox(
            QStringLiteral("* Den givne beregning foretages kun for det første papir i listen!"),
            page),
        "cbFoerstePapir");
    // The box is the opposite of AllPapers: ticked means the first paper alone. Selection turns it
    // back in the same way, and the two must be changed together.
    cbFoerstePapir->setChecked(!initial.AllPapers);
    cbOverskriv = Named(new QCheckBox(QStringLiteral("Overskriv"), page), "cbOverskriv");
    cbOverskriv->setChecked(true);
    QFont bold = cbAktieModul->font();
    bold.setBold(true);
    for (QCheckBox* group : {cbAktieModul, cbObligationModul, cbTestAlle}) group->setFont(bold);

    // Held by value in the connections below, since they outlive this function; it carries nothing
    // but the dialog's pointer. The effect runs one way: ticking a single test leaves its group
    // box as it was.
    auto setGroup = [this](TDllTestGroup group, bool on) {
        for (int k = 0; k < kDllTestCount; ++k)
            if (InGroup(group, static_cast<TDllTestKind>(k))) cbTests[k]->setChecked(on);
    };
    connect(cbAktieModul, &QCheckBox::toggled, this,
            [setGroup](bool on) { setGroup(TDllTestGroup::Aktie, on); });
    connect(cbObligationModul, &QCheckBox::toggled, this,
            [setGroup](bool on) { setGroup(TDllTestGroup::Obligation, on); });
    // The two group boxes pass the state on to their tests through their own toggled signals. The
    // general test is set here directly.
    connect(cbTestAlle, &QCheckBox::toggled, this, [this](bool on) {
        cbAktieModul->setChecked(on);
        cbObligationModul->setChecked(on);
        cbTests[dtOverfoerNQSkat]->setChecked(on);
    });

    // Share tests in the left column, bond tests in the right, the general test and the run's
    // options below.
    auto* grid = new QGridLayout;
    // An empty strip of 16 scaled pixels. The headings span it while the tests start in the next
    // column, which indents them under their heading. Column 2 does the same for the right half.
    grid->setColumnMinimumWidth(0, ScaleByDpi(16));
    grid->addWidget(cbAktieModul, 0, 0, 1, 2);
    grid->addWidget(cbObligationModul, 0, 2, 1, 2);
    grid->setColumnMinimumWidth(2, ScaleByDpi(16));
    // The columns count their rows separately, so both fill without gaps whatever the order of the
    // kinds. Row 0 holds the headings.
    int shareRow = 1, bondRow = 1;
    // Stops before dtOverfoerNQSkat, which gets its own place below the grid. A test numbered
    // after it would be created but not placed here.
    for (int k = 0; k < dtOverfoerNQSkat; ++k) {
        if (InGroup(TDllTestGroup::Aktie, static_cast<TDllTestKind>(k)))
            grid->addWidget(cbTests[k], shareRow++, 1);
        else
            grid->addWidget(cbTests[k], bondRow++, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* antalRow = new QHBoxLayout;
    antalRow->addWidget(antalLabel);
    antalRow->addWidget(eAntal);
    antalRow->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(ScaleByDpi(12), ScaleByDpi(12), ScaleByDpi(12), ScaleByDpi(12));
    layout->addWidget(labForklaring);
    layout->addLayout(antalRow);
    layout->addSpacing(ScaleByDpi(8));
    layout->addLayout(grid);
    layout->addSpacing(ScaleByDpi(8));
    layout->addWidget(cbTests[dtOverfoerNQSkat]);
    layout->addSpacing(ScaleByDpi(8));
    layout->addWidget(cbTestAlle);
    layout->addWidget(cbFoerstePapir);
    layout->addWidget(cbOverskriv);
    layout->addStretch(1);
    return page;
}

// Reads the boxes as they stand at the call. btnTestAlleClick asks anew in each pass and keeps no
// earlier selection.
TDllTestSelection TfTest::Selection() const {
    TDllTestSelection selection;
    for (int k = 0; k < kDllTestCount; ++k) selection.Tests[k] = cbTests[k]->isChecked();
    selection.AllPapers = !cbFoerstePapir->isChecked();
    return selection;
}

// The callback through which TDllTest reports. An entry with line breaks becomes several memo
// lines, and new text goes below what is already there.
void TfTest::AddLine(const std::string& entry) {
    memResultat->appendPlainText(DevMemoText(entry));
}

// Turns to the result page, reads the repetition count and runs that many passes. "3" gives k = 1,
// 2 and 3; a count below 1 runs nothing. A text that RepetitionsOf refuses with EConvertError is
// reported and the memo keeps its earlier lines.
void TfTest::btnTestClick() {
    pcTest->setCurrentWidget(tsResultat);
    const std::string text = eAntal->text().toStdString();
    int repetitions = 0;
    try {
        repetitions = RepetitionsOf(text);
    } catch (const EConvertError& e) {
        ShowMessageDlgCentered(e.Message(), mtError, mbOK, this);
        return;
    }
    for (int k = 1; k <= repetitions; ++k) {
        labProgress->setText(QString::fromStdString(ProgressText(k, text)));
        // The label and the lines so far are painted; clicks wait for the run's end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        btnTestAlleClick();
    }
}

void TfTest::btnTestAlleClick() {
    // Done at the start of each pass, so with three repetitions and the box ticked the memo ends
    // up with the third pass alone. Unticked, the lines of all three follow one another.
    if (cbOverskriv->isChecked()) memResultat->clear();
    try {
        // Lives inside the try block, so it is destroyed before the catch block opens its message
        // box.
        const WaitCursor wait;
        TDllTest test;
        // Set before Run, so that the lines of the run have somewhere to go. The callback holds
        // the dialog's pointer, which is good for as long as the local test object lives.
        test.SetMemo([this](const std::string& entry) { AddLine(entry); });
        test.SetKunde(kunde_);
        test.Run(Selection());
    } catch (const std::exception& e) {
        // No customer or no calculation wrapper: each step's own failures are lines.
        ShowMessageDlgCentered(CutAtNul(e.what()), mtError, mbOK, this);
    }
}

// --- TfDllMemo ---

TfDllMemo::TfDllMemo(QWidget* parent) : TfGABaseDialog(parent, bsSizeable) {
    setObjectName(QStringLiteral("fDllMemo"));
    setWindowTitle(QStringLiteral("fDllMemo"));
    resize(ScaleByDpi(600), ScaleByDpi(934));
    Memo = Named(new QPlainTextEdit(this), "Memo");
    Memo->setFont(DevMemoFont());
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on Memo itself would miss
    // the clicks in the text.
    Memo->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo);
}

// A right click closes the window. Returning true keeps that press from the text widget; other
// events go on to the base class.
bool TfDllMemo::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Memo->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        reject();
        return true;
    }
    return TfGABaseDialog::eventFilter(watched, e);
}

void TfDllMemo::ShowText(const std::string& text) {
    Memo->clear();
    Memo->setPlainText(DevMemoText(text));
}

// The log is read afresh at each call, after the memo has been emptied, so no older text is left
// if the reading throws.
void TfDllMemo::ShowLogFile() {
    Memo->clear();
    Memo->setPlainText(DevJoinLines(ReadDllLogFile()));
}

void TfDllMemo::RecordSizeTest(const RO2009Api& api) {
    Memo->clear();
    // The qualifier is needed: inside this method the plain name would find the method itself, not
    // the free function that makes the report.
    const TRecordSizeReport report = lyro::RecordSizeTest(api);
    Memo->setPlainText(DevJoinLines(report.Lines));
    setWindowTitle(QString::fromStdString(report.Caption));
}

// --- TfXMLMemo ---

TfXMLMemo::TfXMLMemo(QWidget* parent) : TfGABaseDialog(parent, bsSizeable) {
    setObjectName(QStringLiteral("fXMLMemo"));
    setWindowTitle(QStringLiteral("fXMLMemo"));
    resize(ScaleByDpi(700), ScaleByDpi(500));
    Memo = Named(new QPlainTextEdit(this), "Memo");
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines wrap at the width of the window, which is why the horizontal scroll bar can stay off.
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo);
    CentreOverMainForm(this);
}

// Reads the whole file before touching the memo, so a failure throws EInOutError and leaves the
// shown text as it was. The messages carry the name as the caller gave it, not the resolved path.
void TfXMLMemo::LoadFromFile(const std::string& fileName) {
    const std::string path = ResolvePath(fileName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved first, because building the message text may change errno.
        const int err = errno;
        throw EInOutError("Filen kan ikke åbnes: " + fileName, IoCodeFromErrno(err));
    }
    std::vector<std::string> lines;
    // getline drops the line feed and the next line drops one CR before it: "a\r\nb\r\n" gives "a"
    // and "b", with no empty line at the end. A last line without a line feed is read as well.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // The normal end of the file sets eof and fail but not bad, so this catches real read errors
    // alone.
    if (in.bad()) throw EInOutError("Filen kan ikke læses: " + fileName, kIoReadPastEnd);
    Memo->setPlainText(DevJoinLines(lines));
}

// --- The developer views ---

void ShowTransferFieldsTree(QTreeWidget* tree, TCallDll* dll, TKunde& kunde,
                            const TransferFieldsHooks& hooks) {
    // A failed save has shown its own message: the view ends without a second one.
    bool saveTold = false;
    // The outer namespace's function builds the nodes and calls this block on the way. The order
    // inside matters: a refused save throws before the panel changes or the tree is cleared, so
    // the old view stays. Hooks that are not set are skipped, and a missing SaveCustomer counts as
    // saved.
    const TTransferFieldsTree view = lyro::ShowTransferFieldsTree(dll, kunde, [&] {
        if (hooks.SaveCustomer && !hooks.SaveCustomer()) {
            saveTold = true;
            throw Exception("Kunden blev ikke gemt.");
        }
        if (hooks.ShowEmptyPanel) hooks.ShowEmptyPanel();
        tree->clear();
    });
    // Roots and error do not exclude each other: whatever roots came back are added before the
    // message is shown.
    for (const TTextNode& root : view.Roots) DevAddRoot(tree, root);
    if (!view.Error.empty() && !saveTold) ShowMessageDlgCentered(view.Error, mtError, mbOK);
}

// Shows the same view and opens the first root down to its leaves; further roots stay collapsed.
// topLevelItem gives null for an empty tree, and then nothing is expanded.
void SkatNqTest(QTreeWidget* tree, TCallDll* dll, TKunde& kunde, const TransferFieldsHooks& hooks) {
    ShowTransferFieldsTree(tree, dll, kunde, hooks);
    if (QTreeWidgetItem* first = tree->topLevelItem(0)) DevExpandAll(first);
}

// Needs no save, as it takes the customer as const. The tree is cleared before the new root is
// built, and that root is opened one level, with deeper nodes left collapsed.
void ShowAktieGraenserTree(QTreeWidget* tree, const TKunde& kunde,
                           const std::function<void()>& showEmptyPanel) {
    if (showEmptyPanel) showEmptyPanel();
    tree->clear();
    DevAddRoot(tree, lyro::ShowAktieGraenserTree(kunde))->setExpanded(true);
}

}  // namespace lyro::app
