#pragma once
// The print preview: the viewer component a print component links to, and its modal window
// showing one page or two pages side by side at eight zoom steps. The window builds the
// document on its first paint; its print button closes it and tells the caller to print.
//
// The page surface's canvas lives as long as the window (the document's mapping refers to it)
// and is bound to the surface's painter during each paint.
#include <QDialog>
#include <QKeySequence>
#include <QWidget>
#include <exception>
#include <memory>
#include <string>

#include "print/engine/components/busycursor.h"
#include "print/engine/prtglo.h"
#include "print/qt/qtcanvas.h"
#include "window/basedlg.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QShortcut;
class QToolButton;

namespace lyro {

class TProgPrint;
class TTransObj;
class TViewForm;

class TViewPrint : public TViewPrint0 {
  public:
    TViewPrint() = default;
    ~TViewPrint() override;

    // Shows the preview window modally (maximised) and answers 1 (closed) or 2 (print). An
    // exception raised while the window built the document passes on once it is closed.
    std::uint8_t ShowPreview() override;
    Canvas* PreviewCanvas() override;
    void PreviewBounds(int& top, int& left, int& width, int& height) override;

    // The current page, raised to 0 and lowered to the last page.
    void SetPage(int index);
    int Page() const { return page_; }

    bool DebugOn = false;
    const std::string& DebugFile() const { return debugFile_; }
    void SetDebugFile(const std::string& name);  // cut to 80 characters

    TProgPrint* Print() const;
    // The window while it is shown.
    TViewForm* Form() const { return form_; }

  private:
    friend class TViewForm;
    TViewForm* form_ = nullptr;
    int page_ = 0;
    std::string debugFile_;
};

// The viewer whose window is shown (nullptr when none).
TViewPrint* ActiveViewer();

// The busy cursor of the print jobs as the toolkit's wait cursor (install it as the port
// BusyCursor).
class QtBusyCursor : public BusyCursor {
  public:
    void Show(bool busy) override;
};

class TPreviewSurface;

// The window "Vis udskrift"; it reopens where it was closed (maximised the first time). Every
// button is reached by Tab and pressed by Space or Enter; PrintKey prints from anywhere in it.
class TViewForm : public TfGABaseDialog {
  public:
    // The key that prints from the window: Ctrl+P.
    static QKeySequence PrintKey() { return QKeySequence(Qt::CTRL | Qt::Key_P); }

    explicit TViewForm(TViewPrint& viewer, QWidget* parent = nullptr);
    ~TViewForm() override;

    std::uint8_t Result() const { return result_; }
    int Zoom() const { return zoom_; }
    bool TwoPages() const { return twoPages_; }
    bool Zoomed() const { return zoomed_; }
    QtCanvas& PageCanvas() { return *canvas_; }
    // The exception a build raised inside a paint, if any.
    std::exception_ptr Failure() const { return failure_; }

    // The handlers of the controls (the buttons call them; tests may too).
    void Previous();
    void Next();
    void ToggleTwoPages();
    void ZoomIn();
    void ZoomOut();
    void PrintAndClose();
    void CloseWindow();
    void WriteDump();
    void Click(int x, int y, bool left);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class TPreviewSurface;
    friend class TViewPrint;
    void PaintSurface(QPainter& painter);
    void SetViewport(TTransObj& m) const;
    void UpdateButtons();
    void UpdateLabel();
    void FitSurface();
    void LeaveTwoPages();
    void ApplyZoom(int zoom);
    void Repaint();
    bool ScrollKey(int key);
    int PageCount() const;

    TViewPrint& viewer_;
    std::unique_ptr<QtCanvas> canvas_;
    QFrame* proPanel1_;
    QPushButton* prevBtn_;
    QPushButton* nextBtn_;
    QPushButton* twoPagesBtn_;
    QPushButton* printBtn_;
    QPushButton* zoomInBtn_;
    QPushButton* zoomOutBtn_;
    QPushButton* close_;
    QScrollArea* scrollBox_;
    TPreviewSurface* paintBox_;
    QFrame* proPanel2_;
    QToolButton* txtButton_;
    QShortcut* printKey_;
    QLabel* panel1_;
    QLabel* panel2_;
    QLabel* panel3_;

    bool built_ = false;
    bool painting_ = false;
    bool zoomed_ = false;
    bool drawPages_ = true;
    bool skipDraw_ = false;
    bool debugShown_ = false;
    int clickXPercent_ = 0, clickYPercent_ = 0;
    bool centerOnClick_ = false;
    bool twoPages_ = false;
    int zoom_ = 1;
    std::uint8_t result_ = 1;
    std::exception_ptr failure_;
};

}  // namespace lyro
