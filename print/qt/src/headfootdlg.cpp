// The page header and footer editor window.
#include "print/qt/headfootdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "print/qt/qtcanvas.h"
#include "print/qt/src/utf8text.h"
#include "window/taborder.h"

namespace lyro {
namespace {

// The tab's suffix of its control names.
QString Suffix(int page) {
    // Page 0 is the first-page tab and page 1 the tab for the remaining pages; any value but 0
    // gives P2.
    return page == 0 ? "P1" : "P2";
}

// Names a control of a tab and gives it its help context.
template <class W>
W* Named(W* c, const QString& name, int page, int help) {
    // Both tabs are built by the same code, so the suffix keeps their object names apart: "CbWrap"
    // becomes "CbWrapP1" and "CbWrapP2".
    c->setObjectName(name + Suffix(page));
    SetHelpContext(c, help);
    return c;
}

// OK, Annuller and Hjælp in a row at the bottom right; OK closes as accepted.
QFrame* DialogButtons(TfGABaseDialog* d) {
    const TButtonBar bar = d->MakeButtonBar({"PnlButtons", "BtnOk", "BtnCancel", "Button1"});
    bar.row->setContentsMargins(0, 0, 0, 0);
    // QDialog::accept ends in the virtual done(Accepted), which is where TfPrintCodes picks up the
    // chosen code.
    QObject::connect(bar.ok, &QPushButton::clicked, d, &QDialog::accept);
    return bar.panel;
}

// Draws the four edges of r one pixel wide, black where the side is shown, else in `off`.
void DrawEdges(QPainter& p, const QRect& r, const std::array<bool, 4>& shown, const QColor& off) {
    // QRect::right() is left + width - 1, so the lines fall on the last pixels inside r: a box at
    // 0 that is 160 wide gets its right edge at 159. The order left, right, top, bottom must match
    // that of `shown`.
    const QLine edges[4] = {
        {r.left(), r.top(), r.left(), r.bottom()},      // left
        {r.right(), r.top(), r.right(), r.bottom()},    // right, one pixel inside
        {r.left(), r.top(), r.right(), r.top()},        // top
        {r.left(), r.bottom(), r.right(), r.bottom()},  // bottom, one pixel inside
    };
    // Hidden edges are drawn too, in `off`, and a later edge paints over the corner pixels of an
    // earlier one.
    for (int side = 0; side < 4; ++side) {
        // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the painter's scale.
        p.setPen(QPen(shown[side] ? QColor(Qt::black) : off, 0));
        p.drawLine(edges[side]);
    }
}

// Takes the family and the four attributes from f and leaves the rest, such as the size, as in
// base; the stored size therefore does not affect what the window draws. The family is the
// substitute for the stored name, so it may differ from f.Name.
QFont CellFont(const TFontData& f, const QFont& base) {
    QFont font = base;
    font.setFamily(SubstituteFontFamily(f.Name));
    font.setBold(f.Style & TFontData::fsBold);
    font.setItalic(f.Style & TFontData::fsItalic);
    font.setUnderline(f.Style & TFontData::fsUnderline);
    font.setStrikeOut(f.Style & TFontData::fsStrikeOut);
    return font;
}

// The paint box of the frame dialog's example.
class FrameExample : public QWidget {
  public:
    // The widget keeps no side states of its own: it calls `sides` at each paint, so whatever the
    // callback refers to must live as long as the widget. The order is that of DrawEdges.
    explicit FrameExample(QWidget* parent, std::function<std::array<bool, 4>()> sides)
        : QWidget(parent), sides_(std::move(sides)) {
        setObjectName("PbEks");
        setMinimumSize(160, 40);
        setAutoFillBackground(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Hidden sides get the Window colour so that they blend with the filled background.
        DrawEdges(p, rect(), sides_(), palette().color(QPalette::Window));
        p.setPen(Qt::black);
        // drawText at a point places the baseline there; adding the ascent puts the top of the
        // text 2 pixels below the edge.
        p.drawText(QPoint(2, 2 + p.fontMetrics().ascent()), "Dette er et eksempel");
    }

  private:
    std::function<std::array<bool, 4>()> sides_;
};

// Draws the cells of one tab's grid.
class CellDelegate : public QStyledItemDelegate {
  public:
    // The delegate reads the cells through a reference to dlg, which it does not own and which
    // must outlive the grid.
    CellDelegate(QObject* parent, TPrintDlg& dlg, int page)
        : QStyledItemDelegate(parent), dlg_(dlg), page_(page) {}

    // Cells are read from dlg_ at each paint and the table's own items are not used, so after an
    // edit a repaint is enough to show the new values.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* view = qobject_cast<const QTableWidget*>(option.widget);
        // Items counts from 0, row by row: row 1, column 2 is item 5.
        const TPrtCell& cell = dlg_.Cells(page_).Items(index.row() * 3 + index.column());
        const QRect r = option.rect;
        const bool several = view && view->selectionModel()->selectedIndexes().size() > 1;
        const QColor fill = ShadeGrey(cell.ShadesPct);
        p->save();
        // With several cells selected, the selected ones get the highlight colour and the others
        // no fill, so no shade fills a cell then. With one or none selected each cell is filled
        // with its own grey, the current one included.
        if (several && (option.state & QStyle::State_Selected))
            p->fillRect(r, option.palette.highlight());
        else if (!several)
            p->fillRect(r, fill);
        // Keeps a long text from running into the neighbouring cells; the restore below removes
        // the clip again.
        p->setClipRect(r);
        p->setFont(CellFont(cell.Font, option.font));
        p->setPen(Qt::black);
        const QString text = Q(cell.Text);
        const int w = p->fontMetrics().horizontalAdvance(text);
        // Text starts 2 pixels inside the cell. Example with a cell from 0 to 96 (97 wide) and a
        // text 40 wide: left gives 2, right gives 96 + 1 - 40 - 2 = 55, centred gives (0 + 96 + 1
        // - 40) / 2 = 28.
        int x = r.left() + 2;
        if (cell.Adjustment == CellAdjustment::Right)
            x = r.right() + 1 - w - 2;
        else if (cell.Adjustment == CellAdjustment::Centre)
            x = (r.left() + r.right() + 1 - w) / 2;
        p->drawText(QPoint(x, r.top() + 5 + p->fontMetrics().ascent()), text);
        // Drawn after the fill and the text so that the edges stay on top.
        DrawEdges(*p, r,
                  {cell.FrameArr[FrameSide::Left].Shown, cell.FrameArr[FrameSide::Right].Shown,
                   cell.FrameArr[FrameSide::Top].Shown, cell.FrameArr[FrameSide::Bottom].Shown},
                  fill);
        p->restore();
    }

  private:
    TPrintDlg& dlg_;
    int page_;
};

}  // namespace

// Turns a percentage of black into a grey: 0 gives 255 (white), 25 gives 75 * 255 / 100 = 191 and
// 100 gives 0 (black). Values outside 0 to 100 count as the nearest limit.
QColor ShadeGrey(int pct) {
    const int g = (100 - std::clamp(pct, 0, 100)) * 255 / 100;
    return QColor(g, g, g);
}

// The window writes each edit straight into dlg while it is open. The result only tells whether it
// was closed with OK; false does not mean that dlg is unchanged.
bool QtHeadFootEditor::Edit(TPrintDlg& dlg) {
    TfHeaderFooterDlg window(dlg);
    return window.exec() == QDialog::Accepted;
}

// TfFrame

TfFrame::TfFrame(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName("TfFrame");
    setWindowTitle("Definition af ramme");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    static const char* const kTitles[4] = {" Venstre rammelinie ", " Højre rammelinie ",
                                           " Top rammelinie ", " Bund rammelinie "};
    // Titles, names, shown_, width_ and the edges in DrawEdges share one index order: left, right,
    // top, bottom. Change them together.
    static const char* const kNames[4] = {"Left", "Right", "Top", "Bottom"};
    // The callback runs only when the example paints, by which time the loop below has filled
    // shown_; calling it earlier would use pointers that are not yet set.
    auto* example = new FrameExample(this, [this] {
        return std::array<bool, 4>{shown_[0]->isChecked(), shown_[1]->isChecked(),
                                   shown_[2]->isChecked(), shown_[3]->isChecked()};
    });
    for (int side = 0; side < 4; ++side) {
        auto* box = new QGroupBox(kTitles[side], this);
        auto* row = new QHBoxLayout(box);
        shown_[side] = new QCheckBox("Vis rammelinie", box);
        shown_[side]->setObjectName(QString("Cb") + kNames[side]);
        width_[side] = new QSpinBox(box);
        width_[side]->setObjectName(QString("Opf") + kNames[side]);
        width_[side]->setRange(1, 10);
        row->addWidget(shown_[side]);
        row->addWidget(new QLabel("Bredde", box));
        row->addWidget(width_[side]);
        // clicked comes from the user and not from setChecked, which is enough here: SetFrame is
        // called before the dialog is shown. The widths need no repaint, as the example does not
        // show them.
        connect(shown_[side], &QCheckBox::clicked, example, qOverload<>(&QWidget::update));
        // Two by two: sides 0 and 1 (left, right) in the first row, 2 and 3 (top, bottom) in the
        // second.
        grid->addWidget(box, side / 2, side % 2);
    }
    layout->addLayout(grid);
    auto* sample = new QGroupBox(" Eksempel ", this);
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(new QLabel("Bemærk: Bredden vises ikke på eksemplet", sample));
    sampleLayout->addWidget(example);
    layout->addWidget(sample);
    layout->addWidget(DialogButtons(this));
}

void TfFrame::SetFrame(const std::array<TPrtFrame, 4>& frame) {
    for (int side = 0; side < 4; ++side) {
        shown_[side]->setChecked(frame[side].Shown);
        // Same limits as the spin box. A stored width of 0 is shown as 1, and GetFrame then
        // returns 1 even if the user changed nothing.
        width_[side]->setValue(std::clamp(frame[side].Width, 1, 10));
    }
}

// The width is returned for hidden sides as well, so it is kept while a side is switched off.
std::array<TPrtFrame, 4> TfFrame::GetFrame() const {
    std::array<TPrtFrame, 4> frame;
    for (int side = 0; side < 4; ++side)
        frame[side] = {shown_[side]->isChecked(), width_[side]->value()};
    return frame;
}

// TfPrintCodes

TfPrintCodes::TfPrintCodes(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName("TfPrintCodes");
    setWindowTitle("Udskriftskoder");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Tekst / kode", this));
    list_ = new QListWidget(this);
    list_->setObjectName("LbPrtCodes");
    layout->addWidget(list_);
    layout->addWidget(DialogButtons(this));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        // Set before accept, so that it already holds when the dialog closes.
        ClosedByDoubleClick = true;
        accept();
    });
}

// Disabled codes are left out, so a row in the list need not match the index in codes; the choice
// is therefore passed back as text.
void TfPrintCodes::SetCodes(const TPrintCodeList& codes) {
    list_->clear();
    for (const TPrintCode& c : codes)
        if (c.Enabled) list_->addItem(Q(c.Code));
}

// Runs however the dialog is closed, by button or by double click. ChosenCode is set only on
// acceptance with a selected item; otherwise it keeps its value, and ChooseCode treats a blank one
// as no choice.
void TfPrintCodes::done(int result) {
    // In Qt an item can be current without being selected, so both are checked.
    if (result == QDialog::Accepted && list_->currentItem() && list_->currentItem()->isSelected())
        ChosenCode = list_->currentItem()->text().toStdString();
    TfGABaseDialog::done(result);
}

// TfHeaderFooterDlg

TfHeaderFooterDlg::TfHeaderFooterDlg(TPrintDlg& dlg, QWidget* parent)
    : TfGABaseDialog(parent, bsDialog), dlg_(dlg) {
    setObjectName("TfHeaderFooterDlg");
    setWindowTitle(Q(dlg.DialogCaption));
    HelpContext = dlg.HelpContext;
    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenu");
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("OnbPages");
    // BuildTab fills tabs_[page]. currentChanged is not connected until further down, so adding
    // the tabs does not call ShowCell.
    pages_->addTab(BuildTab(0), Q(dlg.Text_PageOne));
    pages_->addTab(BuildTab(1), Q(dlg.Text_RemainingPage));
    layout->addWidget(pages_);
    auto* panel8 = new QWidget(this);
    panel8->setObjectName("Panel8");
    auto* panelRow = new QHBoxLayout(panel8);
    panelRow->setContentsMargins(0, 0, 0, 0);
    headerMargin_ = new QCheckBox("Placer øverste venstre felt i margin", panel8);
    headerMargin_->setObjectName("cbHeaderMargin");
    SetHelpContext(headerMargin_, 4525);
    panelRow->addWidget(headerMargin_);
    headerMargin_->setVisible(dlg.ShowHeaderInMargin);
    // Uses clicked, so that the setChecked in showEvent does not write the value back.
    connect(headerMargin_, &QCheckBox::clicked, this, [this](bool on) { dlg_.Margin = on; });
    layout->addWidget(panel8);
    layout->addWidget(DialogButtons(this));
    // Comes after both tabs, whose fields it hooks to the menu, and before currentChanged is
    // connected, since ShowCell sets check marks on the actions created here.
    BuildPopupMenu();
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { ShowCell(page); });
    // Tab walks the window in reading order, the grids being one stop each; the focus starts
    // in the first page's grid.
    OrderTabsByLayout(this);
    tabs_[0].grid->setFocus();
}

// The popup menu acts on the current tab.
void TfHeaderFooterDlg::BuildPopupMenu() {
    // The tab is looked up when the entry is chosen, so one menu serves both tabs.
    connect(popup_->addAction("Tekst"), &QAction::triggered, this,
            [this] { tabs_[CurrentPage()].text->setFocus(); });
    connect(popup_->addAction("Bredde"), &QAction::triggered, this,
            [this] { tabs_[CurrentPage()].width->setFocus(); });
    connect(popup_->addAction("Skygger"), &QAction::triggered, this,
            [this] { tabs_[CurrentPage()].shades->setFocus(); });
    connect(popup_->addAction("Justering"), &QAction::triggered, this,
            [this] { tabs_[CurrentPage()].adjustment->setFocus(); });
    // Ties a checkable entry to the check box it stands for, given as a pointer to a member of Tab
    // and resolved for the current tab when triggered. Changing the box emits toggled, and the
    // handler from ConnectEdits then writes the cells.
    auto toggle = [this](QAction* action, QCheckBox* Tab::*box) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action, box](bool on) {
            action->setChecked(on);
            (tabs_[CurrentPage()].*box)->setChecked(on);
        });
    };
    menuWrap_ = popup_->addAction("Orddeling");
    toggle(menuWrap_, &Tab::wrap);
    menuClip_ = popup_->addAction("Ordklip");
    toggle(menuClip_, &Tab::clip);
    menuAutoWidth_ = popup_->addAction("Autobredde");
    toggle(menuAutoWidth_, &Tab::autoWidth);
    popup_->addSeparator();
    connect(popup_->addAction("Ramme"), &QAction::triggered, this, &TfHeaderFooterDlg::ChooseFrame);
    connect(popup_->addAction("Koder"), &QAction::triggered, this, &TfHeaderFooterDlg::ChooseCode);
    popup_->addSeparator();
    connect(popup_->addAction("Vælg skrifttype"), &QAction::triggered, this,
            &TfHeaderFooterDlg::ChooseFont);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(mapToGlobal(at)); });
    // These fields would otherwise open their own editing menu. The lambda holds w by value, as
    // the loop variable is gone when the signal comes.
    for (const Tab& t : tabs_)
        for (QWidget* w : std::initializer_list<QWidget*>{t.text, t.width, t.shades}) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this,
                    [this, w](const QPoint& at) { popup_->popup(w->mapToGlobal(at)); });
        }
}

QWidget* TfHeaderFooterDlg::BuildTab(int page) {
    auto* w = new QWidget(this);
    w->setObjectName(page == 0 ? "Page1" : "Page2");
    auto* layout = new QGridLayout(w);
    BuildGrid(page, w);
    layout->addWidget(tabs_[page].grid, 0, 0, 1, 2);
    layout->addWidget(BuildLinePanel(page, w), 0, 2);
    layout->addWidget(BuildActiveCell(page, w), 1, 0);
    layout->addWidget(BuildFontBox(page, w), 1, 1, 1, 2);
    // Must come last: it needs the controls built above, and filling them already sends signals.
    // addItems on the adjustment box, for one, moves its index from -1 to 0, which would otherwise
    // be taken as an edit of the current cell.
    ConnectEdits(page);
    return w;
}

void TfHeaderFooterDlg::BuildGrid(int page, QWidget* tab) {
    QTableWidget* grid = Named(new QTableWidget(3, 3, tab), "SgPrtCells", page, 4523);
    tabs_[page].grid = grid;
    grid->setHorizontalHeaderLabels({"Kolonne 1", "Kolonne 2", "Kolonne 3"});
    grid->setVerticalHeaderLabels({"Linie 1", "Linie 2", "Linie 3"});
    grid->verticalHeader()->setFixedWidth(50);
    grid->setColumnWidth(0, 97);
    grid->setColumnWidth(1, 148);
    grid->setColumnWidth(2, 91);
    // The selection is one rectangular block of cells; TargetCells makes an edit apply to the
    // whole block.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The arrow keys move between the cells; Tab leaves the grid for the next control.
    grid->setTabKeyNavigation(false);
    // Text is not typed in the grid but in the text field of the active cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new CellDelegate(grid, dlg_, page));
    grid->setShowGrid(false);
    // Fits the contents exactly: 50 for the row titles and 97 + 148 + 91 for the columns make 386,
    // plus the frame on both sides; the height is the header plus three rows of 30. The scroll
    // bars are off, so new column widths or row heights must be entered here too.
    grid->setFixedSize(
        50 + 97 + 148 + 91 + 2 * grid->frameWidth(),
        grid->horizontalHeader()->sizeHint().height() + 3 * 30 + 2 * grid->frameWidth());
    for (int r = 0; r < 3; ++r) grid->setRowHeight(r, 30);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set before the connection below: ShowCell uses edit fields and menu actions that do not
    // exist yet at this point.
    grid->setCurrentCell(0, 0);
    connect(grid, &QTableWidget::currentCellChanged, this, [this, page] { ShowCell(page); });
    // The whole grid is repainted because the fill of unselected cells also depends on how many
    // cells are selected.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, page] { Redraw(page); });
}

QWidget* TfHeaderFooterDlg::BuildLinePanel(int page, QWidget* tab) {
    Tab& t = tabs_[page];
    auto* linePanel = new QWidget(tab);
    SetHelpContext(linePanel, 4524);
    auto* lineCol = new QVBoxLayout(linePanel);
    lineCol->addWidget(new QLabel("Vis linie", linePanel));
    for (int line = 0; line < 3; ++line) {
        t.lines[line] = new QCheckBox(QString("Linie %1").arg(line + 1), linePanel);
        t.lines[line]->setObjectName(QString("CbLine%1").arg(line + 1) + Suffix(page));
        lineCol->addWidget(t.lines[line]);
        // toggled also comes from setChecked, and CopyFirstPage relies on that to store the copied
        // line choices.
        connect(t.lines[line], &QCheckBox::toggled, this,
                [this, page, line](bool on) { dlg_.IncludeLines(page)[line] = on; });
    }
    // Copying goes only from the first page to the remaining pages, so the second tab has no such
    // button.
    if (page == 0) {
        auto* copy = new QPushButton("Kopier &forside", tab);
        copy->setObjectName("BtnCopy");
        SetHelpContext(copy, 4512);
        connect(copy, &QPushButton::clicked, this, &TfHeaderFooterDlg::CopyFirstPage);
        lineCol->addWidget(copy);
    }
    lineCol->addStretch();
    return linePanel;
}

QWidget* TfHeaderFooterDlg::BuildActiveCell(int page, QWidget* tab) {
    Tab& t = tabs_[page];
    auto* active = new QGroupBox(" Aktiv celle ", tab);
    auto* form = new QGridLayout(active);
    t.text = Named(new QLineEdit(active), "OpfText", page, 4515);
    // The same limit is applied in ConnectEdits and ChooseCode. It counts UTF-16 units, while the
    // cell stores UTF-8: 255 times "å" take 510 bytes.
    t.text->setMaxLength(255);
    form->addWidget(new QLabel("Tekst", active), 0, 0);
    form->addWidget(t.text, 0, 1, 1, 4);
    t.width = Named(new QDoubleSpinBox(active), "OpfWidth", page, 4516);
    // Gives a decimal comma whatever the system's locale is.
    t.width->setLocale(QLocale(QLocale::Danish, QLocale::Denmark));
    t.width->setDecimals(2);
    t.width->setRange(0, 99.99);
    t.width->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addWidget(new QLabel("Bredde", active), 1, 0);
    form->addWidget(t.width, 1, 1);
    form->addWidget(new QLabel("i cm", active), 1, 2);
    t.shades = Named(new QSpinBox(active), "OpfShades", page, 4517);
    t.shades->setRange(0, 100);
    t.shades->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addWidget(new QLabel("Skygger", active), 2, 0);
    form->addWidget(t.shades, 2, 1);
    form->addWidget(new QLabel("% af sort", active), 2, 2);
    t.color = Named(new QFrame(active), "PnlColor", page, 4518);
    t.color->setFrameShape(QFrame::Panel);
    t.color->setFrameShadow(QFrame::Sunken);
    // ShowColour changes only the palette's Window colour; the frame shows it because its
    // background is filled.
    t.color->setAutoFillBackground(true);
    t.color->setFixedSize(40, 20);
    form->addWidget(t.color, 2, 3);
    t.adjustment = Named(new QComboBox(active), "CbAdjustment", page, 4519);
    // The index of the entry is the value stored in Adjustment, 0 to 2, so the order must not
    // change.
    t.adjustment->addItems({"Venstre justeret", "Højre justeret", "Centreret"});
    form->addWidget(new QLabel("Justering", active), 3, 0);
    form->addWidget(t.adjustment, 3, 1, 1, 3);
    t.wrap = Named(new QCheckBox("Orddeling", active), "CbWrap", page, 4520);
    t.clip = Named(new QCheckBox("Ordklip", active), "CbClip", page, 4521);
    t.autoWidth = Named(new QCheckBox("Autobredde", active), "CbAutoWidth", page, 4522);
    form->addWidget(t.wrap, 4, 0, 1, 2);
    form->addWidget(t.clip, 4, 2);
    form->addWidget(t.autoWidth, 4, 3);
    auto* frameBtn =
        Named(new QPushButton("&Rammer", active), "BtnFrame", page, page == 0 ? 4514 : 0);
    auto* codesBtn =
        Named(new QPushButton("&Koder", active), "BtnCodes", page, page == 0 ? 4511 : 0);
    form->addWidget(frameBtn, 5, 0, 1, 2);
    form->addWidget(codesBtn, 5, 2, 1, 2);
    connect(frameBtn, &QPushButton::clicked, this, &TfHeaderFooterDlg::ChooseFrame);
    connect(codesBtn, &QPushButton::clicked, this, &TfHeaderFooterDlg::ChooseCode);
    return active;
}

QWidget* TfHeaderFooterDlg::BuildFontBox(int page, QWidget* tab) {
    Tab& t = tabs_[page];
    auto* fontBox = new QGroupBox(" Skrifttype ", tab);
    auto* fontForm = new QGridLayout(fontBox);
    // The labels only display; ShowCell fills them, and the font is changed through ChooseFont.
    t.fontName = new QLabel(fontBox);
    t.fontName->setObjectName("LbFontName" + Suffix(page));
    t.attr = new QLabel(fontBox);
    t.attr->setObjectName("LbAttr" + Suffix(page));
    t.size = new QLabel(fontBox);
    t.size->setObjectName("LbSize" + Suffix(page));
    fontForm->addWidget(new QLabel("Navn", fontBox), 0, 0);
    fontForm->addWidget(t.fontName, 0, 1);
    fontForm->addWidget(new QLabel("Attributter", fontBox), 1, 0);
    fontForm->addWidget(t.attr, 1, 1);
    fontForm->addWidget(new QLabel("Størrelse", fontBox), 2, 0);
    fontForm->addWidget(t.size, 2, 1);
    auto* note = new QLabel("Bemærk: Skriftstørrelse og rammebredde vises ikke", fontBox);
    note->setWordWrap(true);
    fontForm->addWidget(note, 3, 0, 1, 2);
    auto* fontBtn = new QPushButton("&Vælg skrifttype", fontBox);
    fontBtn->setObjectName("BtnFonts" + Suffix(page));
    connect(fontBtn, &QPushButton::clicked, this, &TfHeaderFooterDlg::ChooseFont);
    fontForm->addWidget(fontBtn, 4, 0, 1, 2);
    return fontBox;
}

// Edits: from the tab's own controls to the tab's page.
void TfHeaderFooterDlg::ConnectEdits(int page) {
    // The handlers do nothing while showing_ is set. Without that, filling the fields in ShowCell
    // would count as editing and write the current cell's values to all the selected cells.
    const Tab& t = tabs_[page];
    connect(t.text, &QLineEdit::textChanged, this, [this, page](const QString& s) {
        if (showing_) return;
        const std::string text = s.left(255).toStdString();
        Apply(page, [&](TPrtCell& c) { c.Text = text; });
    });
    connect(t.width, &QDoubleSpinBox::valueChanged, this, [this, page](double v) {
        if (!showing_) Apply(page, [&](TPrtCell& c) { c.Width = v; });
    });
    connect(t.shades, &QSpinBox::valueChanged, this, [this, page](int v) {
        if (showing_) return;
        Apply(page, [&](TPrtCell& c) { c.SetShadePercent(v); });
        // Apply repaints only the grids, so the colour sample is updated here.
        ShowColour(page, v);
    });
    connect(t.adjustment, &QComboBox::currentIndexChanged, this, [this, page](int i) {
        // An index of -1 means no choice and would become 255 in the cast.
        if (!showing_ && i >= 0)
            Apply(page, [&](TPrtCell& c) { c.Adjustment = static_cast<std::uint8_t>(i); });
    });
    // The action is passed as a pointer to member and looked up when the signal comes, because
    // ConnectEdits runs before BuildPopupMenu has created the actions.
    auto flag = [this, page](QCheckBox* box, bool TPrtCell::*field,
                             QAction* TfHeaderFooterDlg::*action) {
        connect(box, &QCheckBox::toggled, this, [this, page, field, action](bool on) {
            if (showing_) return;
            Apply(page, [&](TPrtCell& c) { c.*field = on; });
            // setChecked on an action emits toggled but not triggered, so the menu does not set
            // the box in return.
            if (this->*action) (this->*action)->setChecked(on);
        });
    };
    flag(t.wrap, &TPrtCell::Wrap, &TfHeaderFooterDlg::menuWrap_);
    flag(t.clip, &TPrtCell::Clip, &TfHeaderFooterDlg::menuClip_);
    flag(t.autoWidth, &TPrtCell::AutoWidth, &TfHeaderFooterDlg::menuAutoWidth_);
}

int TfHeaderFooterDlg::CurrentPage() const {
    // currentIndex is -1 for a tab widget without pages; that counts as page 0.
    return std::max(0, pages_->currentIndex());
}

// Takes a cell number from 1, while Items counts from 0. The reference is to the cell in dlg_
// itself, so writing to it changes the settings at once.
TPrtCell& TfHeaderFooterDlg::Cell(int page, int cellNo) const {
    return dlg_.Cells(page).Items(cellNo - 1);
}

// Numbers run from 1, row by row: row 1, column 2 gives 1 * 3 + 2 + 1 = 6. Without a current cell
// both indexes are -1 and count as 0, which gives cell 1.
int TfHeaderFooterDlg::CurrentCellNo(int page) const {
    const QTableWidget* g = tabs_[page].grid;
    const int r = std::max(0, g->currentRow()), c = std::max(0, g->currentColumn());
    return r * 3 + c + 1;
}

// The cells an edit applies to: the current cell when at most one is selected, else the whole
// selection in ascending order. Rows 0 and 1 with columns 1 and 2 give 2, 3, 5 and 6.
std::vector<int> TfHeaderFooterDlg::TargetCells(int page) const {
    const QModelIndexList selected = tabs_[page].grid->selectionModel()->selectedIndexes();
    if (selected.size() <= 1) return {CurrentCellNo(page)};
    std::vector<int> cells;
    for (const QModelIndex& i : selected) cells.push_back(i.row() * 3 + i.column() + 1);
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Runs edit once for each target cell and then repaints. It does not refresh the edit fields;
// callers that change what these show, such as ChooseFont, call ShowCell afterwards.
void TfHeaderFooterDlg::Apply(int page, const std::function<void(TPrtCell&)>& edit) {
    for (int n : TargetCells(page)) edit(Cell(page, n));
    Redraw(page);
}

void TfHeaderFooterDlg::Redraw(int page) {
    // Cells may be shared with the other page: redraw both grids.
    (void)page;
    // The cells are painted on the viewport, so that is the widget to update.
    for (const Tab& t : tabs_) t.grid->viewport()->update();
}

void TfHeaderFooterDlg::ShowColour(int page, int pct) {
    QPalette pal = tabs_[page].color->palette();
    pal.setColor(QPalette::Window, ShadeGrey(pct));
    tabs_[page].color->setPalette(pal);
}

void TfHeaderFooterDlg::ShowCell(int page) {
    // currentChanged sends -1 when no tab is current.
    if (page < 0 || page > 1) return;
    const Tab& t = tabs_[page];
    const TPrtCell& c = Cell(page, CurrentCellNo(page));
    // From here to the end the fields' signals must not count as edits. The fields show the
    // current cell even when several are selected.
    showing_ = true;
    t.text->setText(Q(c.Text));
    // The field's own font is the base, so its size stays the same whichever cell is shown.
    t.text->setFont(CellFont(c.Font, t.text->font()));
    // A higher stored value is shown as the last entry; the cell itself is not changed.
    t.adjustment->setCurrentIndex(std::min<int>(c.Adjustment, 2));
    t.wrap->setChecked(c.Wrap);
    t.clip->setChecked(c.Clip);
    t.autoWidth->setChecked(c.AutoWidth);
    // The two tabs share these check marks, so they follow the page that was shown last.
    menuWrap_->setChecked(c.Wrap);
    menuClip_->setChecked(c.Clip);
    menuAutoWidth_->setChecked(c.AutoWidth);
    // Shows the stored name, while the text field is drawn with the substitute family.
    t.fontName->setText(Q(c.Font.Name));
    t.width->setValue(c.Width);
    t.shades->setValue(c.ShadesPct);
    ShowColour(page, c.ShadesPct);
    QStringList attr;
    if (c.Font.Style & TFontData::fsBold) attr << "Fed";
    if (c.Font.Style & TFontData::fsItalic) attr << "Italic";
    if (c.Font.Style & TFontData::fsUnderline) attr << "Understreget";
    if (c.Font.Style & TFontData::fsStrikeOut) attr << "Gennemstreget";
    t.attr->setText(attr.join(", "));
    t.size->setText(QString::number(c.Font.Size()));
    showing_ = false;
}

void TfHeaderFooterDlg::showEvent(QShowEvent* event) {
    // Centred first; the place the window was closed at, if stored, wins on the first show.
    if (dlg_.Position == TPosition::poScreenCenter || dlg_.Position == TPosition::poDesktopCenter) {
        if (const QScreen* s = screen()) {
            // move places the window with its frame, so the centring uses frameGeometry too.
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    TfGABaseDialog::showEvent(event);
    for (int page = 0; page < 2; ++page) {
        // A box that changes writes back the value just read, so dlg_ stays as it was.
        for (int line = 0; line < 3; ++line)
            tabs_[page].lines[line]->setChecked(dlg_.IncludeLines(page)[line]);
    }
    headerMargin_->setChecked(dlg_.Margin);
    ShowCell(0);
    ShowCell(1);
    // Repeated for the current tab because the last call decides the menu's check marks.
    ShowCell(CurrentPage());
}

void TfHeaderFooterDlg::ChooseFrame() {
    const int page = CurrentPage();
    TfFrame frame(this);
    frame.HelpContext = 4514;
    // The dialog starts from the current cell's frame, but on OK all four sides go to each target
    // cell, replacing frames that differed.
    frame.SetFrame(Cell(page, CurrentCellNo(page)).FrameArr);
    if (frame.exec() != QDialog::Accepted) return;
    const std::array<TPrtFrame, 4> sides = frame.GetFrame();
    Apply(page, [&](TPrtCell& c) { c.FrameArr = sides; });
}

void TfHeaderFooterDlg::ChooseFont() {
    const int page = CurrentPage();
    const TPrtCell& current = Cell(page, CurrentCellNo(page));
    QFont start = CellFont(current.Font, font());
    // Puts the stored name back in place of the substitute from CellFont, so the dialog starts
    // from what the cell holds.
    start.setFamily(Q(current.Font.Name));
    // Qt does not accept a point size of 0 or less.
    start.setPointSize(std::max(1, current.Font.Size()));
    QFontDialog dialog(start, this);
    dialog.setObjectName("FontDialog");
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    std::uint8_t style = 0;
    if (chosen.bold()) style |= TFontData::fsBold;
    if (chosen.italic()) style |= TFontData::fsItalic;
    if (chosen.underline()) style |= TFontData::fsUnderline;
    if (chosen.strikeOut()) style |= TFontData::fsStrikeOut;
    const std::string name = chosen.family().toStdString();
    // pointSize is -1 for a font whose size is given in pixels; the current cell's size is then
    // used.
    const int size = chosen.pointSize() > 0 ? chosen.pointSize() : current.Font.Size();
    Apply(page, [&](TPrtCell& c) {
        c.Font.Name = name;
        c.Font.SetSize(size);
        c.Font.Style = style;
    });
    // Apply repaints the grids; this brings the font labels and the text field's font up to date.
    ShowCell(page);
}

void TfHeaderFooterDlg::ChooseCode() {
    const int page = CurrentPage();
    TfPrintCodes picker(this);
    picker.HelpContext = 4511;
    picker.SetCodes(dlg_.PrintCodeList);
    if (picker.exec() != QDialog::Accepted) return;
    // OK with nothing selected leaves ChosenCode without a code, and the cells stay as they are.
    if (QString::fromStdString(picker.ChosenCode).trimmed().isEmpty()) return;
    const QString code = "%" + Q(picker.ChosenCode) + "%";
    const std::vector<int> cells = TargetCells(page);
    Tab& t = tabs_[page];
    showing_ = true;  // the cells take the text below, not through the field's signal
    if (cells.size() == 1) {
        // Appends at the end of the text, not at the cursor, then stores the field's text so that
        // field and cell agree.
        t.text->setText((t.text->text() + code).left(255));
        Cell(page, cells[0]).Text = t.text->text().toStdString();
    } else {
        // Each cell keeps its own text and gets the code added, whereas typing in the field gives
        // all the selected cells the same text. The field is set in turn for each cell; ShowCell
        // below returns it to the current one.
        for (int n : cells) {
            TPrtCell& c = Cell(page, n);
            c.Text = (Q(c.Text) + code).left(255).toStdString();
            t.text->setText(Q(c.Text));
        }
    }
    showing_ = false;
    Redraw(page);
    ShowCell(page);
}

void TfHeaderFooterDlg::CopyFirstPage() {
    QString text = QString::fromUtf8("Ønsker du at kopiere \"%1\" til \"%2\" ?")
                       .arg(Q(dlg_.Text_PageOne), Q(dlg_.Text_RemainingPage));
    // Any answer but Yes leaves the remaining pages untouched.
    if (PromptUser(text.toStdString(), mtConfirmation, mbYesNo, this) != mrYes) return;
    // All the cells are replaced, whatever is selected in either grid.
    for (int i = 0; i < kHeadFootCells; ++i)
        dlg_.PrtCellsRemainPages.Put(i, dlg_.PrtCellsPageOne.Shared(i));
    // Setting a box is what stores the choice, through its toggled handler. A box that already has
    // the right state sends no signal and needs none.
    for (int line = 0; line < 3; ++line)
        tabs_[1].lines[line]->setChecked(tabs_[0].lines[line]->isChecked());
    Redraw(1);
    ShowCell(1);
}

}  // namespace lyro
