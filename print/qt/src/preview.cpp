// The print preview window and its viewer component.
#include "print/qt/preview.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "print/engine/components/busycursor.h"
#include "print/engine/components/progprint.h"
#include "print/engine/transobj.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

constexpr int kMaxZoom = 8;
constexpr int kHelpContext = 91200;

TViewPrint*& Active() {
    static TViewPrint* active = nullptr;
    return active;
}

// The capabilities of the page surface: its size in pixels at the screen's logical resolution.
TDeviceCaps SurfaceCaps(const QWidget& w) {
    TDeviceCaps c;
    c.TECHNOLOGY = 1;  // raster display
    c.HORZRES = w.width();
    c.VERTRES = w.height();
    const int dpiX = std::max(1, w.logicalDpiX());
    const int dpiY = std::max(1, w.logicalDpiY());
    c.LOGPIXELSX = dpiX;
    c.LOGPIXELSY = dpiY;
    c.HORZSIZE = static_cast<int32_t>(std::lround(w.width() * 25.4 / dpiX));
    c.VERTSIZE = static_cast<int32_t>(std::lround(w.height() * 25.4 / dpiY));
    c.BITSPIXEL = 32;
    c.PLANES = 1;
    return c;
}

// A magnifying glass, the page surface's cursor.
QCursor MagnifierCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.end();
    return QCursor(pm, 12, 12);
}

// A button of the tool bar: reached by Tab, pressed by Space or Enter.
QPushButton* ToolButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    return b;
}

QLabel* StatusPanel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

}  // namespace

// The page surface: paints through the window and passes clicks on.
class TPreviewSurface : public QWidget {
  public:
    TPreviewSurface(TViewForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName("PaintBox1");
        setCursor(MagnifierCursor());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_.PaintSurface(painter);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
            form_.Click(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
                        e->button() == Qt::LeftButton);
    }

  private:
    TViewForm& form_;
};

// --- viewer ----------------------------------------------------------------------------------

TViewPrint* ActiveViewer() {
    return Active();
}

void QtBusyCursor::Show(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TViewPrint::~TViewPrint() {
    if (Active() == this) Active() = nullptr;
    if (TProgPrint* p = Print(); p && p->Viewer() == this) p->SetViewer(nullptr);
}

TProgPrint* TViewPrint::Print() const {
    return static_cast<TProgPrint*>(ProgPrint);
}

void TViewPrint::SetDebugFile(const std::string& name) {
    debugFile_ = CutTo80(name);
}

void TViewPrint::SetPage(int index) {
    const int count = Print() ? Print()->PageCount() : 0;
    page_ = std::max(0, std::min(index, count - 1));
}

std::uint8_t TViewPrint::ShowPreview() {
    TViewPrint* const previous = Active();
    Active() = this;
    page_ = 0;
    std::uint8_t result = 1;
    std::exception_ptr failure;
    {
        TViewForm form(*this);
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        form.exec();
        result = form.Result();
        failure = form.Failure();
    }
    Active() = previous;
    if (failure) std::rethrow_exception(failure);
    return result;
}

Canvas* TViewPrint::PreviewCanvas() {
    return form_ ? &form_->PageCanvas() : nullptr;
}

void TViewPrint::PreviewBounds(int& top, int& left, int& width, int& height) {
    top = left = width = height = 0;
    if (!form_) return;
    width = form_->paintBox_->width();
    height = form_->paintBox_->height();
}

// --- window ----------------------------------------------------------------------------------

TViewForm::TViewForm(TViewPrint& viewer, QWidget* parent)
    : TfGABaseDialog(parent, bsSizeable), viewer_(viewer) {
    viewer_.form_ = this;
    setObjectName("ViewForm");
    setWindowTitle("Vis udskrift");
    HelpContext = kHelpContext;
    setSizeGripEnabled(true);
    resize(900, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    proPanel1_ = new QFrame(this);
    proPanel1_->setObjectName("ProPanel1");
    proPanel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* bar = new QHBoxLayout(proPanel1_);
    prevBtn_ = ToolButton(proPanel1_, "PrevBtn", "&Forrige");
    nextBtn_ = ToolButton(proPanel1_, "NextBtn", "&Næste");
    twoPagesBtn_ = ToolButton(proPanel1_, "TwoPagesBtn", "2 sider");
    printBtn_ = ToolButton(proPanel1_, "PrintBtn", "Udskriv");
    zoomInBtn_ = ToolButton(proPanel1_, "ZoomInBtn", "Zoom ind");
    zoomOutBtn_ = ToolButton(proPanel1_, "ZoomOutBtn", "Zoom ud");
    close_ = ToolButton(proPanel1_, "KVClose1", "");
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setToolTip("Luk");
    for (QPushButton* b : {prevBtn_, nextBtn_, twoPagesBtn_, printBtn_, zoomInBtn_, zoomOutBtn_})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(close_);
    layout->addWidget(proPanel1_);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    paintBox_ = new TPreviewSurface(*this, nullptr);
    scrollBox_->setWidget(paintBox_);
    scrollBox_->viewport()->installEventFilter(this);
    layout->addWidget(scrollBox_, 1);

    proPanel2_ = new QFrame(this);
    proPanel2_->setObjectName("ProPanel2");
    proPanel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* status = new QHBoxLayout(proPanel2_);
    status->setContentsMargins(2, 2, 2, 2);
    txtButton_ = new QToolButton(proPanel2_);
    txtButton_->setObjectName("TxtButton");
    txtButton_->setText("Dan txt -dump");
    txtButton_->setFocusPolicy(Qt::StrongFocus);
    panel1_ = StatusPanel(proPanel2_, "Panel1");
    panel2_ = StatusPanel(proPanel2_, "Panel2");
    panel3_ = StatusPanel(proPanel2_, "Panel3");
    status->addWidget(txtButton_);
    status->addWidget(panel1_);
    status->addWidget(panel2_, 1);
    status->addWidget(panel3_);
    layout->addWidget(proPanel2_);

    debugShown_ = viewer_.DebugOn;
    txtButton_->setVisible(debugShown_);
    panel2_->setVisible(debugShown_);

    canvas_ = std::make_unique<QtCanvas>(SurfaceCaps(*paintBox_));

    connect(prevBtn_, &QPushButton::clicked, this, [this] { Previous(); });
    connect(nextBtn_, &QPushButton::clicked, this, [this] { Next(); });
    connect(twoPagesBtn_, &QPushButton::clicked, this, [this] { ToggleTwoPages(); });
    connect(printBtn_, &QPushButton::clicked, this, [this] { PrintAndClose(); });
    connect(zoomInBtn_, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(zoomOutBtn_, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(close_, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(txtButton_, &QToolButton::clicked, this, [this] { WriteDump(); });
    // Printing has a key of its own, wherever the focus is in the window.
    printKey_ = new QShortcut(PrintKey(), this);
    printKey_->setObjectName("PrintKey");
    printKey_->setContext(Qt::WindowShortcut);
    connect(printKey_, &QShortcut::activated, this, [this] {
        if (printBtn_->isEnabled()) PrintAndClose();
    });
    printBtn_->setToolTip("Udskriv (Ctrl+P)");
    // The end of a scroll repaints the page.
    for (QScrollBar* s : {scrollBox_->horizontalScrollBar(), scrollBox_->verticalScrollBar()})
        connect(s, &QScrollBar::sliderReleased, paintBox_, [this] { paintBox_->update(); });

    result_ = 1;
    drawPages_ = true;
    zoomOutBtn_->setEnabled(false);
}

TViewForm::~TViewForm() {
    canvas_->SetPainter(nullptr);
    if (viewer_.form_ == this) viewer_.form_ = nullptr;
}

int TViewForm::PageCount() const {
    return viewer_.Print() ? viewer_.Print()->PageCount() : 0;
}

void TViewForm::showEvent(QShowEvent* event) {
    TfGABaseDialog::showEvent(event);
    FitSurface();
}

bool TViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollBox_->viewport() && event->type() == QEvent::Resize && !zoomed_) {
        skipDraw_ = true;
        FitSurface();
    }
    return TfGABaseDialog::eventFilter(watched, event);
}

void TViewForm::keyPressEvent(QKeyEvent* event) {
    // Enter presses the tool button that has the focus, as it does the push buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QToolButton*>(focusWidget()); b && b->isEnabled()) {
            b->click();
            return;
        }
    }
    if (ScrollKey(event->key())) return;
    TfGABaseDialog::keyPressEvent(event);
}

bool TViewForm::ScrollKey(int key) {
    QScrollBar* bar = nullptr;
    int step = 0;
    const QSize client = scrollBox_->viewport()->size();
    switch (key) {
        case Qt::Key_PageUp:
            bar = scrollBox_->verticalScrollBar();
            step = -client.height() * 9 / 10;
            break;
        case Qt::Key_PageDown:
            bar = scrollBox_->verticalScrollBar();
            step = client.height() * 9 / 10;
            break;
        case Qt::Key_Up:
            bar = scrollBox_->verticalScrollBar();
            step = -client.height() / 10;
            break;
        case Qt::Key_Down:
            bar = scrollBox_->verticalScrollBar();
            step = client.height() / 10;
            break;
        case Qt::Key_Left:
            bar = scrollBox_->horizontalScrollBar();
            step = -client.width() / 10;
            break;
        case Qt::Key_Right:
            bar = scrollBox_->horizontalScrollBar();
            step = client.width() / 10;
            break;
        default:
            return false;
    }
    // The bar's maximum is the range less the client size: nothing to scroll at 0.
    if (bar->maximum() <= 0) return true;
    bar->setValue(std::clamp(bar->value() + step, 0, bar->maximum()));
    paintBox_->update();
    return true;
}

void TViewForm::FitSurface() {
    QSize want = scrollBox_->viewport()->size();
    TTransObj* m = viewer_.Print() ? viewer_.Print()->Mapping() : nullptr;
    int32_t w = 0, h = 0;
    if (zoomed_ && m && m->GetZoomedPageSize(w, h)) want = QSize(w, h);
    if (paintBox_->size() != want) paintBox_->resize(want);
}

void TViewForm::PaintSurface(QPainter& painter) {
    if (painting_) return;
    painting_ = true;
    struct Done {
        TViewForm& f;
        ~Done() {
            f.canvas_->SetPainter(nullptr);
            f.painting_ = false;
        }
    } done{*this};

    painter.fillRect(paintBox_->rect(), palette().color(QPalette::Dark));
    canvas_->SetDeviceCaps(SurfaceCaps(*paintBox_));
    canvas_->SetMapMode(MapMode::Text);
    canvas_->SetPainter(&painter);
    TProgPrint* p = viewer_.Print();
    if (!p) return;
    if (!built_) {
        try {
            p->BuildForPreview();
        } catch (...) {
            // The window closes and the caller gets the exception.
            failure_ = std::current_exception();
            QTimer::singleShot(0, this, [this] { reject(); });
            return;
        }
        built_ = true;
        zoomOutBtn_->setEnabled(false);
        UpdateButtons();
        // Once the pages are known, the focus goes to a button that only moves or zooms the
        // view, so an Enter pressed out of habit right after opening prints nothing.
        (nextBtn_->isEnabled() ? nextBtn_ : zoomInBtn_)->setFocus();
    }
    TTransObj* m = p->Mapping();
    if (!m) return;
    ReadDeviceCaps(*canvas_, m->CanvasCaps);
    SetViewport(*m);
    m->Recalculate();
    if (centerOnClick_) {
        const auto centre = [](QScrollBar* bar, int range, int percent, int client) {
            const int pos = static_cast<int>(std::trunc(range * percent / 100.0 - client / 2.0));
            bar->setValue(std::clamp(pos, 0, bar->maximum()));
        };
        centre(scrollBox_->horizontalScrollBar(), paintBox_->width(), clickXPercent_,
               scrollBox_->viewport()->width());
        centre(scrollBox_->verticalScrollBar(), paintBox_->height(), clickYPercent_,
               scrollBox_->viewport()->height());
        centerOnClick_ = false;
    }
    if (skipDraw_) {
        // This paint shows no page; the next one, right after, does.
        skipDraw_ = false;
        QTimer::singleShot(0, paintBox_, [this] { paintBox_->update(); });
    } else if (drawPages_) {
        p->DrawPage(viewer_.page_);
    }
    UpdateLabel();
}

void TViewForm::SetViewport(TTransObj& m) const {
    const int w = paintBox_->width(), h = paintBox_->height();
    if (zoomed_) {
        m.SetViewport(0, 0, w, h);
        return;
    }
    // The whole page (or pair) lies in a square space: it takes the largest square of the
    // surface, centred, so the page keeps its proportions.
    const int side = std::min(w, h);
    m.SetViewport((h - side) / 2, (w - side) / 2, side, side);
}

void TViewForm::UpdateButtons() {
    const int n = PageCount();
    const int c = viewer_.page_;
    if (n <= 1) {
        prevBtn_->setEnabled(false);
        nextBtn_->setEnabled(false);
        twoPagesBtn_->setEnabled(false);
        return;
    }
    prevBtn_->setEnabled(c > 0);
    nextBtn_->setEnabled(twoPages_ ? c + 2 < n : c < n - 1);
}

void TViewForm::UpdateLabel() {
    const int n = PageCount();
    const int c = viewer_.page_;
    QString text;
    if (twoPages_ && c + 1 < n)
        text = QString("Side %1+%2 / %3").arg(c + 1).arg(c + 2).arg(n);
    else
        text = QString("Side %1 / %2").arg(c + 1).arg(n);
    panel1_->setText(text);
}

void TViewForm::Repaint() {
    UpdateLabel();
    paintBox_->update();
}

void TViewForm::Previous() {
    int& c = viewer_.page_;
    if (twoPages_) {
        if (c > 1) c -= 2;
    } else if (c > 0) {
        c -= 1;
    }
    UpdateButtons();
    Repaint();
}

void TViewForm::Next() {
    int& c = viewer_.page_;
    const int n = PageCount();
    if (twoPages_) {
        if (n >= c + 2) c += 2;
    } else if (c + 1 < n) {
        c += 1;
    }
    UpdateButtons();
    Repaint();
}

void TViewForm::LeaveTwoPages() {
    if (!twoPages_) return;
    twoPages_ = false;
    twoPagesBtn_->setText("2 sider");
    if (TTransObj* m = viewer_.Print() ? viewer_.Print()->Mapping() : nullptr) {
        canvas_->SetMapMode(MapMode::Text);
        m->SetTwoPages(false);
    }
}

void TViewForm::ToggleTwoPages() {
    if (twoPages_) {
        LeaveTwoPages();
    } else {
        if (viewer_.page_ % 2 == 1) viewer_.page_ -= 1;  // pairs start at even indices
        twoPages_ = true;
        twoPagesBtn_->setText("1 side");
        if (TTransObj* m = viewer_.Print() ? viewer_.Print()->Mapping() : nullptr) {
            canvas_->SetMapMode(MapMode::Text);
            m->SetTwoPages(true);
        }
    }
    UpdateButtons();
    Repaint();
}

void TViewForm::ApplyZoom(int zoom) {
    zoom_ = zoom;
    if (TTransObj* m = viewer_.Print() ? viewer_.Print()->Mapping() : nullptr) {
        canvas_->SetMapMode(MapMode::Text);
        m->SetZoom(static_cast<uint32_t>(zoom));
    }
}

void TViewForm::ZoomIn() {
    if (zoom_ >= kMaxZoom) return;
    twoPagesBtn_->setEnabled(false);
    LeaveTwoPages();
    ApplyZoom(zoom_ + 1);
    zoomInBtn_->setEnabled(zoom_ < kMaxZoom);
    zoomOutBtn_->setEnabled(true);
    zoomed_ = true;
    FitSurface();
    UpdateButtons();
    Repaint();
}

void TViewForm::ZoomOut() {
    if (zoom_ <= 1) return;
    ApplyZoom(zoom_ - 1);
    zoomInBtn_->setEnabled(true);
    if (zoom_ == 1) {
        zoomed_ = false;
        twoPagesBtn_->setEnabled(PageCount() > 1);
        zoomOutBtn_->setEnabled(false);
    }
    FitSurface();
    Repaint();
}

void TViewForm::Click(int x, int y, bool left) {
    TTransObj* m = viewer_.Print() ? viewer_.Print()->Mapping() : nullptr;
    if (!m) return;
    int slot = 0, xp = 0, yp = 0;
    const bool hit = zoomed_ ? m->HitTestArea(x, y, paintBox_->width(), paintBox_->height(), xp, yp)
                             : m->HitTest(x, y, slot, xp, yp);
    if (!hit) return;
    if (twoPages_ && slot == 1 && !nextBtn_->isEnabled()) return;
    clickXPercent_ = xp;
    clickYPercent_ = yp;
    if (debugShown_)
        panel2_->setText(QString("%1 (%2, %3) side %4: %5 %, %6 %  [%7, %8, %9, %10]")
                             .arg(left ? "L" : "R")
                             .arg(x)
                             .arg(y)
                             .arg(slot)
                             .arg(xp)
                             .arg(yp)
                             .arg(paintBox_->x())
                             .arg(paintBox_->y())
                             .arg(paintBox_->width())
                             .arg(paintBox_->height()));
    if (left) {
        if (zoom_ >= kMaxZoom) return;
        if (twoPages_) {
            LeaveTwoPages();
            if (slot == 1) viewer_.page_ += 1;
        }
        if (!zoomed_) twoPagesBtn_->setEnabled(false);
        ApplyZoom(zoom_ + 1);
        zoomInBtn_->setEnabled(zoom_ < kMaxZoom);
        zoomOutBtn_->setEnabled(true);
        zoomed_ = true;
        centerOnClick_ = true;
        skipDraw_ = true;
        FitSurface();
        UpdateButtons();
        Repaint();
    } else if (zoom_ > 1) {
        ZoomOut();
        centerOnClick_ = true;
        Repaint();
    }
}

void TViewForm::PrintAndClose() {
    result_ = 2;
    accept();
}

void TViewForm::CloseWindow() {
    result_ = 1;
    accept();
}

void TViewForm::WriteDump() {
    TProgPrint* p = viewer_.Print();
    if (!p) return;
    TBusyCursor busy;
    try {
        p->WriteDebugFile(viewer_.DebugFile());
    } catch (const Exception& e) {
        Notify(NoticeKind::Error, e.Message());
    }
}

}  // namespace lyro
