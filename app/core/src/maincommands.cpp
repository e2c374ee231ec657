// The main window's customer-file commands and the close of the program.
#include "app/core/maincommands.h"

#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/core/calccommands.h"
#include "app/core/custfile.h"
#include "app/core/customerfileops.h"
#include "app/core/installation.h"
#include "app/core/messages.h"
#include "app/core/opendialog.h"
#include "app/core/setup.h"
#include "bridge/calldll.h"
#include "domain/calcservice.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/userinteraction.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/worddate.h"

namespace lyro::app {

// The library's memory goes back first and the heap is trimmed last, so whatever the library
// releases into the same heap can leave the process too. Without an installed TCallDll the first
// step is skipped. The customer objects must be destroyed before the call, since trimming cannot
// give back memory still in use; FreeCustomer keeps that order.
void GiveBackCustomerMemory() {
    if (TCallDll* dll = InstalledPort<TCallDll>()) dll->ReleaseLibraryMemory();
#if defined(__GLIBC__)
    // The heap keeps what the customer and its calculations freed for later requests.
    ::malloc_trim(0);
#endif
}

namespace {

// The shown customer and the one it is compared with are copies; a save writes the shown one.
// Assign leaves out the reserved fields a file's customer keeps as read, so the copy takes them
// itself: a customer opened and saved writes them back unchanged.
std::unique_ptr<TKunde> CopyOf(const TKunde* kunde) {
    // A null source gives a fresh customer rather than a null pointer, so callers store or pass on
    // the result without a check.
    std::unique_ptr<TKunde> copy = TBusinessObj::Create<TKunde>(nullptr);
    if (kunde) {
        copy->Assign(*kunde, true, 0, 0);
        copy->ReservInt1 = kunde->ReservInt1;
        copy->ReservBlok = kunde->ReservBlok;
    }
    return copy;
}

// Shows the busy label window while it lives (when asked to).
class BusyLabel {
  public:
    BusyLabel(MainWindowView& view, bool show, const std::string& text)
        : view_(view), shown_(show) {
        // With show false neither ShowBusy nor HideBusy is ever called, so callers need no branch
        // of their own.
        if (shown_) view_.ShowBusy(text);
    }
    ~BusyLabel() { Hide(); }
    // Clearing shown_ makes a second call do nothing: SaveCustomerCommand hides the label early,
    // before a message box, and the destructor runs afterwards.
    void Hide() {
        if (shown_) view_.HideBusy();
        shown_ = false;
    }
    // A copy would hide the same label a second time.
    BusyLabel(const BusyLabel&) = delete;
    BusyLabel& operator=(const BusyLabel&) = delete;

  private:
    MainWindowView& view_;
    bool shown_;
};

// The extension of a file name starts with the income year's digit.
bool HasYearDigitExtension(const std::string& fileName, const std::string& yearDigit) {
    const std::string name = FileNamePart(fileName);
    const std::size_t dot = name.rfind('.');
    // With the year digit "5", "1234.5D1" matches and "1234.4D1" does not. A name ending in a dot
    // compares an empty piece, which differs from a digit and does not throw.
    return dot != std::string::npos && name.compare(dot + 1, yearDigit.size(), yearDigit) == 0;
}

// Looks for the dot in the name part alone, so a dot in a folder name is not taken for an
// extension. For "data/1234.4D1" the whole has 13 characters, the name 8 and its dot is at 4: 13 -
// 8 + 4 = 9 keeps "data/1234". Without a dot the text comes back unchanged.
std::string WithoutExtension(const std::string& fileName) {
    const std::string name = FileNamePart(fileName);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return fileName;
    return fileName.substr(0, fileName.size() - name.size() + dot);
}

}  // namespace

TMainWindowCore::TMainWindowCore(TAnSetupObj& setup, MainWindowView& view)
    : setup_(setup), view_(view), files_(setup), installed_(this) {}

TMainWindowCore::~TMainWindowCore() {
    FreeCustomer();
}

// Both copies are destroyed before the memory is given back. With no customer shown the costly
// return of memory is left out, so the destructor and repeated closes may call this freely.
void TMainWindowCore::FreeCustomer() {
    const bool closing = kunde_ != nullptr;
    kunde_.reset();
    savedKunde_.reset();
    if (closing) GiveBackCustomerMemory();
}

// Compares the shown customer with the copy taken when it was shown or last saved. Edits still in
// the panel are not seen, which is why callers commit the panel first.
bool TMainWindowCore::IsCustomerModified() const {
    if (!kunde_ || !savedKunde_) return false;
    return !kunde_->SameAs(*savedKunde_, true, 0, 0);
}

// The return value says whether nothing is left unsaved; answer says why not. No customer, no
// panel or no change gives true with 0, and a save that worked gives true with mrYes. No gives
// false with mrNo; Cancel, a refused panel or a failed save gives false with mrCancel. The
// commands in this file go by answer and stop at mrCancel.
bool TMainWindowCore::AskToSave(int mode, int& answer) {
    answer = 0;
    if (!kunde_ || !view_.HasPanel()) return true;
    if (!view_.CommitPanel(false, true)) {
        answer = mrCancel;
        return false;
    }
    if (!IsCustomerModified()) return true;
    // An integrated run is not asked: answer stays 0, and CloseQuery turns it into mrYes and
    // saves.
    if (setup_.IntegratedRun()) return false;
    const int r = ShowMessageDlgCentered("Data er ændrede. Skal ændringerne gemmes?",
                                         mtConfirmation, mbYesNoCancel);
    if (r == mrCancel) {
        answer = mrCancel;
        return false;
    }
    if (r == mrNo) {
        answer = mrNo;
        return false;
    }
    answer = mrYes;
    if (view_.CommitPanel(mode != 0, false) && SaveCustomerCommand(false)) return true;
    // Changes that were not saved are never dropped: the command stops as after Cancel.
    answer = mrCancel;
    return false;
}

void TMainWindowCore::ShowCustomer(std::unique_ptr<TKunde> kunde) {
    // A new customer is created by the operator signed in now, whether by the switch or by
    // the start's question; an opened file has its creator from its master data.
    const bool opened = kunde != nullptr;
    if (!opened) {
        setup_.SetCreator(setup_.CurrentInitials, TodayWordDate());
        kunde = TBusinessObj::Create<TKunde>(nullptr);
    } else {
        // As a deep copy would have them: the papers in ISIN order, owned by their customer.
        kunde->SortPapirer();
        kunde->FixOwners();
    }
    // The old customer goes before the new one is stored, so the two are not held together longer
    // than needed. OpenCommand may pass a copy of the shown customer, which must therefore be
    // complete before this line.
    FreeCustomer();
    kunde_ = std::move(kunde);
    // The comparison copy is taken after the sorting and before the calculation below. The new
    // order of the papers thus does not count as a change, while whatever the later steps alter in
    // the shown customer does.
    savedKunde_ = CopyOf(kunde_.get());
    setup_.CustomerLoaded = true;
    if (opened) {
        // A failed calculation is reported and the customer is shown all the same.
        try {
            if (kunde_->AktieCount() > 0) Calc().BeregnNyeStykvaerdier(*kunde_, "");
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
        kunde_->CheckRegnskabsperiode(true);
    }
    NewCustomerMark = true;
    view_.ShowCustomerTree();
    UpdateTitle();
}

// Carries out what an unsuccessful open asked for instead of a customer; None leaves the present
// state as it is.
void TMainWindowCore::FollowUp(const OpenResult& opened) {
    switch (opened.Then) {
        case OpenFollowUp::None:
            break;
        case OpenFollowUp::CloseCustomer:
            CloseCustomer();
            break;
        case OpenFollowUp::NewCustomer:
            NewCustomer();
            break;
        case OpenFollowUp::NewCustomerSavedAs:
            NewCustomer();
            // NewCustomer clears the file name on its way through CloseCustomer, so the name is
            // set after it. The save then finds a name and does not ask for one.
            files_.SetCustomerFileName(opened.NewFileName);
            SaveCustomerCommand(false);
            break;
    }
}

// Drops the customer without asking; commands that must offer a save call AskToSave first. The
// lock and the file name go with the customer, so the next new customer does not inherit them.
void TMainWindowCore::CloseCustomer() {
    NewCustomerMark = false;
    FreeCustomer();
    files_.ReleaseLockedFile();
    setup_.CustomerLoaded = false;
    files_.ClearCustomerFileName();
    view_.UpdateCommands();
    view_.ShowStartDialog();
    UpdateTitle();
}

void TMainWindowCore::CloseCommand() {
    int answer = 0;
    AskToSave(0, answer);
    if (answer != mrCancel) CloseCustomer();
}

void TMainWindowCore::NewCustomer() {
    int answer = 0;
    AskToSave(0, answer);
    if (answer == mrCancel) return;
    // Closing first also clears the old file name and lock; otherwise the new customer's first
    // save would write over the old customer's file. CloseCustomer brings up the start dialog,
    // hence the hiding at the end.
    if (kunde_) CloseCustomer();
    ShowCustomer(nullptr);
    view_.HideStartDialog();
}

// Takes one of three ways after the offer to save: the customer list's folder, a file named by the
// caller, or the preview dialog. An empty name means that the user is to choose.
void TMainWindowCore::OpenCommand(const std::string& fileName) {
    int answer = 0;
    AskToSave(1, answer);
    if (answer == mrCancel) return;
    if (UseCustomerList()) {
        const std::string yearPath = setup_.GetDataYearPath();
        if (fileName.empty()) {
            if (TrimBoth(setup_.GetDataPath()).empty()) {
                ShowMessageDlgCentered(
                    "Der kan ikke åbnes nogle kunder idet datastien ikke er tilgængelig eller "
                    "tom, denne kan rettes under Filplaceringer i Systemmenuen.",
                    mtError, mbOK);
            } else {
                ForceFolder(AddBackSlash(yearPath));
                const PathPresence folder = ProbeFolder(yearPath);
                if (folder.CannotTell())
                    ShowMessageDlgCentered(
                        CannotTellText("Mappen", ResolvePath(yearPath), folder.Errno),
                        {ResolvePath(yearPath)}, mtError, mbOK);
                if (folder.Present()) {
                    // Asking for a number is the default; with the setting off the list comes up
                    // at once.
                    if (ReadSettingBool(0, "DefaultSetting", "TastNummer", true))
                        OpenByNumber();
                    else
                        OpenFromCustomerList();
                }
            }
        } else if (fileName == AddBackSlash(yearPath)) {
            // The year folder itself as the name stands for the customer already shown: it is
            // shown again from a copy, because ShowCustomer destroys the original.
            ShowCustomer(CopyOf(kunde_.get()));
        } else if (const PathPresence there = ProbeFile(fileName); there.CannotTell()) {
            // Whether it is there cannot be told: neither gone nor opened.
            ShowMessageDlgCentered(CannotTellText("Kundefilen", ResolvePath(fileName), there.Errno),
                                   {ResolvePath(fileName)}, mtError, mbOK);
            CloseCustomer();
        } else if (!there.Present()) {
            // Moved to the archive or deleted by another user since the list was made.
            files_.ShowFileGone(fileName);
            CloseCustomer();
        } else if (OpenResult opened = files_.OpenCustomerFile(fileName, true)) {
            ShowCustomer(std::move(opened.Kunde));
        } else {
            FollowUp(opened);
            CloseCustomer();
        }
        NewCustomerMark = true;
    } else if (!fileName.empty()) {
        OpenAndShow(fileName);
    } else if (std::unique_ptr<TOpenPreviewDialog> dialog =
                   CreateOpenPreviewDialog(TOpenDialogKind::CustomerPreview)) {
        dialog->SetPreviewYearOffset(2);
        dialog->SetPreviewYearSet({0, 1, 2, 3});
        dialog->InitialDir = setup_.GetDataYearPath();
        dialog->Title = "Åbn kunde";
        if (dialog->Execute()) {
            setup_.Paths().DataYearPath = DirPart(dialog->FileName);
            files_.SetCustomerFileName(dialog->FileName);
            std::string name = dialog->FileName;
            // With the year digit "5", a chosen "data/1234.4D1" is opened as "data/1234.5D1"; a
            // name that already has the digit keeps its extension, so "1234.5D2" stays.
            if (!HasYearDigitExtension(name, setup_.YearDigit))
                name = WithoutExtension(name) + "." + setup_.YearDigit + "D1";
            OpenAndShow(name);
        }
    }
    // Also true when the user cancelled the dialog and the earlier customer is still shown.
    if (kunde_) {
        view_.ExpandTree();
        view_.HideStartDialog();
    }
}

// The view answers with words as well as names: "cancel" changes nothing, "nil" closes the
// customer, an empty text goes on to the list, and the rest is opened as a file name.
void TMainWindowCore::OpenByNumber() {
    const std::string name = view_.AskCustomerNumber();
    if (name == "cancel") return;
    if (name == "nil") {
        CloseCustomer();
        return;
    }
    if (name.empty()) {
        OpenFromCustomerList();
        return;
    }
    OpenAndShow(name);
}

// The result is tested as a condition and stays in scope for the else branch, where it carries the
// follow-up. Without one, the customer shown before remains.
void TMainWindowCore::OpenAndShow(const std::string& fileName) {
    if (OpenResult opened = files_.OpenCustomerFile(fileName, true))
        ShowCustomer(std::move(opened.Kunde));
    else
        FollowUp(opened);
}

void TMainWindowCore::OpenFromCustomerList() {
    if (OpenResult opened =
            files_.ShowCustomerList([this](const OpenResult& followUp) { FollowUp(followUp); }))
        ShowCustomer(std::move(opened.Kunde));
    else if (view_.OperatorDialogMade())
        CloseCustomer();
}

// Commits the panel, settles the target name, takes the lock, writes, and only then renews the
// comparison copy. Each step that fails returns false before the next, so a false result leaves
// the customer counted as changed as it was.
bool TMainWindowCore::SaveCustomerCommand(bool saveAs) {
    if (view_.HasPanel() && !view_.CommitPanel(false, true)) return false;
    if (!kunde_) return false;
    const std::string previous = files_.GetCustomerFileName();
    std::string target;
    // A customer number asked for now: free when it was asked, but only its lock tells whether
    // another user has taken it since.
    std::string askedNumber;
    if (!saveAs && !TrimBoth(previous).empty()) {
        target = previous;
    } else {
        std::string name;
        const bool listInUse = UseCustomerList();
        if (listInUse) {
            name = view_.AskNewCustomerNumber();
            askedNumber = KundenummerOfFileName(name);
        } else {
            const std::string d = setup_.YearDigit;
            const std::string filter = std::string(kProductName) + " kundefil (*." + d + "D1)|*." +
                                       d + "D1|" + kProductName + " kundefil (alle løbenumre) (*." +
                                       d + "D*)|*." + d + "D*|" + kProductName +
                                       " kundefil (alle år & løbenumre) (*.*D*)|*.*D*";
            CustomerFileDialogs* dialogs = InstalledPort<CustomerFileDialogs>();
            const std::optional<std::string> chosen =
                dialogs ? dialogs->AskSaveFileName(filter, setup_.GetDataYearPath(), "")
                        : std::nullopt;
            if (chosen && !chosen->empty()) {
                setup_.Paths().DataYearPath = DirPart(*chosen);
                name = FileNamePart(*chosen);
                if (name.find('.') == std::string::npos) name += "." + d + "D1";
            }
        }
        if (name.empty()) return false;
        const std::string yearPath = setup_.GetDataYearPath();
        target = JoinPath(yearPath, name);
        // Only Save As looks for an existing file here. It must be able to tell: an unclear answer
        // stops the save instead of risking an overwrite.
        const PathPresence there = saveAs ? ProbeFile(target) : PathPresence{};
        if (there.CannotTell()) {
            ShowMessageDlgCentered(CannotTellText("Kundefilen", ResolvePath(target), there.Errno),
                                   {ResolvePath(target)}, mtError, mbOK);
            return false;
        }
        if (there.Present()) {
            if (listInUse) {
                ShowMessageDlgCentered("Kataloget " + yearPath + " indeholder allerede filen " +
                                           name + ". Indtast et andet kundenummer for at gemme.",
                                       mtError, mbOK);
                return false;
            }
            if (ShowMessageDlgCentered("Kataloget " + yearPath + " indeholder allerede filen " +
                                           name + ". Ønsker du at overskrive filen?",
                                       mtWarning, mbYesNo) != mrYes)
                return false;
        }
    }
    // A file of a new name is locked before anything is written into it; a refusal has said
    // why.
    if (!files_.PrepareSave(target, askedNumber)) return false;

    // From here the label is taken down on every way out, by Hide before a message or by the
    // destructor.
    BusyLabel busy(view_, !setup_.StartedWithFile, "Gemmer...");
    SaveResult saved;
    try {
        saved = files_.SaveCustomerFile(target, *kunde_);
    } catch (const std::exception& e) {
        busy.Hide();
        ShowMessageDlgCentered(CutAtNul(e.what()), mtError, mbOK);
        saved = SaveResult{};
        // The message above has told the cause, so the general one below is held back.
        saved.FailureShown = true;
    }
    if (!saved) {
        busy.Hide();
        // The customer stays changed, under the name and the lock it had. A failure that named
        // its file and cause is told once.
        if (!saved.FailureShown) ShowMessageDlgCentered("Kunden blev ikke gemt.", mtError, mbOK);
        return false;
    }
    // The saved state becomes the new base of IsCustomerModified; done earlier, a failed save
    // would make the changes look stored.
    savedKunde_ = CopyOf(kunde_.get());
    busy.Hide();
    UpdateTitle();
    return true;
}

void TMainWindowCore::UpdateTitle() {
    LoadedFileVersion = ReadIntFromRegDB(0, RegDBAppKey("Generel"), "LastOpendFileVer", 0);
    const std::string file = files_.GetCustomerFileName();
    title_ = ComposeTitle(file, UseCustomerList(), kunde_ ? kunde_->GetPerson1().Navn : "",
                          setup_.CustomerLoaded, TestMode, LoadedFileVersion);
    TitlePrefix = title_.TitlePrefix;
    TitleFile = title_.TitleFile;
    view_.ShowTitle(title_);
    // Only a file seen is remembered; one that cannot be seen now is left out this time.
    if (!TrimBoth(file).empty() && ExistFile(ResolvePath(file))) view_.AddRecentFile(file);
    view_.UpdateCommands();
}

// The Yes to this text does not settle the matter: CloseCommand may still ask about changes, and a
// Cancel there keeps the customer. The result is therefore read from whether it is gone.
bool TMainWindowCore::ConfirmCloseCustomer(const std::string& text) {
    if (!kunde_) return true;
    if (ShowMessageDlgCentered(text, mtConfirmation, mbYesNo) != mrYes) return false;
    CloseCommand();
    return !kunde_;
}

// The panel is committed first so that edits still in it count as changes in the comparison.
bool TMainWindowCore::RunNumbersAllowed() {
    if (view_.HasPanel()) view_.CommitPanel(false, true);
    if (!kunde_ || IsCustomerModified()) {
        ShowMessageDlgCentered("Kunden skal gemmes, før du kan oprette nye løbenumre.",
                               mtInformation, mbOK);
        return false;
    }
    return true;
}

bool TMainWindowCore::CloseQuery() {
    if (CloseWithoutQuery) return true;
    int answer = mrNo;
    if (view_.HasPanel()) view_.CommitPanel(false, false);
    if (ShowMessageDlgCentered("Afslut programmet?", mtConfirmation, mbYesNo) != mrYes)
        return false;
    AskToSave(0, answer);
    if (answer == mrCancel) return false;
    if (setup_.IntegratedRun()) answer = mrYes;
    // After a Yes the customer is already saved once; it is saved again here because the gains are
    // calculated in between. Calculation errors are reported and do not stop the close, but a
    // refused validation or save does. An unchanged customer in a stand-alone run has answer 0 and
    // skips all this.
    if (answer == mrYes && kunde_) {
        if (!view_.ValidateCustomer(*kunde_)) return false;
        kunde_->BeregnFraDato = 0;
        kunde_->BeregnTilDato = 0;
        try {
            Calc().BeregnAvanceAktie(*kunde_, true);
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
        try {
            Calc().BeregnAvanceObligation(*kunde_, true, false);
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
        if (!SaveCustomerCommand(false)) return false;
    }
    // The close is final: only now the customer's lock goes.
    files_.ReleaseLockedFile();
    // The notice is shown unless the setting, false by default, turns it off.
    if (setup_.IntegratedRun() &&
        !ReadSettingBool(0, "DefaultSetting", "AfslutningsinfoVedOpstartViaSkat", false))
        view_.ShowSkatBem();
    return true;
}

}  // namespace lyro::app
