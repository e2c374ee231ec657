#pragma once
// The start dialog the main window shows while no customer is open: TAppStartDialog, the
// component the window holds, with its form TfAppStartDialog ("Startvalg": the program's
// picture, a company logo, a watermark, up to five choices with clickable action lines
// TActionLabel, and the clock line), placed inside a control of the window or docked below
// it as a frameless window. The rules (recent files, panel places, lines, clock texts) are
// app/core's startdialog.h.
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/startdialog.h"
#include "window/basedlg.h"
#include "window/linklabel.h"

class QFrame;
class QTimer;

namespace lyro::app {

class DeletedFileLinks;
class TCommandProvider;
struct MainWindowHooks;

// An action line: a link that owns its action and reports a click, Space or Enter.
class TActionLabel : public TLinkLabel {
    Q_OBJECT
  public:
    explicit TActionLabel(QWidget* parent = nullptr);
    const TActionObj* ActionObj() const { return action_.get(); }
    // An atLastUsed action without an existing file raises EActionLabelException.
    void SetActionObj(std::unique_ptr<TActionObj> value);
  signals:
    void Clicked(TActionLabel* sender);

  private:
    std::unique_ptr<TActionObj> action_;
};

class TfAppStartDialog : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfAppStartDialog(QWidget* parent = nullptr);

    // The border shapes of the docked style.
    QFrame* shpTop;
    QFrame* shpLeft;
    QFrame* shpRight;
    QFrame* shpBottom;
    QFrame* pnlMain;
    QFrame* pnlImages;
    QLabel* imgProgram;
    QLabel* imgCompany;
    // The area of the choice panels over the watermark.
    QFrame* pnlPanels;
    QLabel* imgWatermark;
    // The five choice panels by action kind, each with its heading; the four action lines.
    QFrame* pnlCreateNew;
    QFrame* pnlOpen;
    QFrame* pnlCustomerList;
    QFrame* pnlLastUsed;
    QFrame* pnlCustom;
    QLabel* lblCreateNew;
    QLabel* lblOpen;
    QLabel* lblCustomerList;
    QLabel* lblLastUsed;
    QLabel* lblCustom;
    TActionLabel* alCreateNew;
    TActionLabel* alOpen;
    TActionLabel* alCustomerList;
    TActionLabel* alCustom;
    QLabel* lblDato;
    QLabel* lblGemtSom;
    QLabel* pnlDate;
    QLabel* pnlTime;
    QTimer* tmrClock;

    QFrame* Panel(TActionKind kind) const;
    QLabel* Heading(TActionKind kind) const;
    // The recent-file lines made by the component.
    std::vector<QWidget*> LastUsedLines;

  protected:
    void showEvent(QShowEvent* e) override;
};

class TAppStartDialog : public TGABaseComponent, private TLastUsedHost {
    Q_OBJECT
  public:
    enum TDisplayStyle { dstPlaceInsideControl, dstDockOnControlBorder };
    enum TDialogStyle { dsOldStyle, dsNewStyle };

    // owner: a window (EAppStartDialogException otherwise); the recent list is loaded.
    explicit TAppStartDialog(QObject* owner);
    // Saves the recent list.
    ~TAppStartDialog() override;

    QWidget* OwnerControl() const { return ownerControl_; }
    void SetOwnerControl(QWidget* control);
    TVisibleObjects VisibleObjects() const { return visible_; }
    // An empty set becomes {atCreateNew}; a shown dialog is refreshed.
    void SetVisibleObjects(TVisibleObjects value);
    TDisplayStyle DisplayStyle() const { return displayStyle_; }
    void SetDisplayStyle(TDisplayStyle value);
    TCaptionsObj& CaptionsObj() { return captions_; }
    TLastUsedObj& LastUsedObj() { return *lastUsed_; }
    QPixmap ApplicationPicture;
    int HelpContext() const;
    void SetHelpContext(int context);
    int DialogHeight() const { return dialogHeight_; }
    // Negative becomes 0, more than the space below the owner that space.
    void SetDialogHeight(int value);
    TDialogStyle DialogStyle() const { return dialogStyle_; }
    void SetDialogStyle(TDialogStyle value);
    // Recent files must carry its last character first in their extension (empty: any);
    // hides the maker's details of the base.
    std::string Year;
    // Called with the clicked line after CurrentAction was set.
    std::function<void(TActionLabel* sender)> ActionEvent;
    // The action of the last clicked line (nullptr before a click, or when that line is gone).
    const TActionObj* CurrentAction() const {
        return currentLabel_ ? currentLabel_->ActionObj() : nullptr;
    }
    const std::string& FolderFilter() const { return folderFilter_; }
    bool OwnerMaximized() const { return ownerMaximized_; }

    TfAppStartDialog* Form() const { return form_; }
    bool Showing() const;

    // EAppStartDialogException without an owner control; nothing when shown.
    void Execute();
    void HideDialog();
    void AddFile(const std::string& fileName, const std::string& description);
    bool RemoveFile(const std::string& fileName, const std::string& description);
    void SetFolderFilter(const std::string& folder);
    // The recent list's FileCount (0 to 5; the error box otherwise).
    void SetFileCount(int value) { lastUsed_->SetFileCount(value); }

    // The form's pieces, public for the tests: rebuild the recent-file lines, place the
    // panels, handle a click, and show the clock.
    void BuildLastUsed();
    void ActionClick(TActionLabel* sender);
    void ShowClock();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // TLastUsedHost.
    std::string DialogYear() const override { return Year; }
    void RefreshDialog() override;
    void ApplyCaptions();
    void ApplyStyle();
    void MoveDocked();
    int LargestHeight() const;

    QPointer<QWidget> ownerControl_;
    TVisibleObjects visible_ = kAllVisible;
    TDisplayStyle displayStyle_ = dstPlaceInsideControl;
    TCaptionsObj captions_;
    TfAppStartDialog* form_;
    std::unique_ptr<TLastUsedObj> lastUsed_;
    int dialogHeight_ = 529;
    TDialogStyle dialogStyle_ = dsOldStyle;
    QPointer<TActionLabel> currentLabel_;
    std::string folderFilter_;
    bool ownerMaximized_ = false;
    bool shown_ = false;
    // The controls of the owner control that the page covers while it is placed inside it:
    // hidden meanwhile, so that Tab never goes to a control that is not on screen.
    std::vector<QPointer<QWidget>> covered_;
};

// The main window's start dialog, file history and operator question filled into its hooks,
// and "Brugerhåndtering" added to its commands.
void InstallStartAndOperatorHooks(MainWindowHooks& hooks, TCommandProvider& commands);
// The main window's file history and the start dialog's recent files, for the customer files
// the customer list deletes or archives.
std::unique_ptr<DeletedFileLinks> MakeMainWindowFileLinks();

}  // namespace lyro::app
