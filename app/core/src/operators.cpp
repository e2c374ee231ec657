// The operator list's rules: identification, creating, editing and deleting operators in
// "BRUGERID.DAT", the current operator and the remembered initials.
#include "app/core/operators.h"

#include <exception>
#include <optional>

#include "app/core/messages.h"
#include "app/core/setup.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/oprlist.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/danish.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::app {
namespace {

constexpr const char* kSection = "DefaultSetting";
constexpr const char* kNotFound = "Bruger ikke fundet!";
constexpr const char* kNoneSelected = "Der er ingen bruger markeret i listen.";

// Writes the list; nullopt when written, else the Danish text naming the file and why it could
// not be (a read-only folder or file, a full disk), never a program fault.
std::optional<std::string> StoreList(const std::string& fileName, TPrvdOprListObj& list,
                                     bool createOnly = false) {
    try {
        WriteOprList(fileName, list, createOnly);
        return std::nullopt;
    } catch (const ESDFileExists&) {
        // Passed on rather than turned into a text, because Identify answers it by reading the
        // list that is already there. This handler must stay ahead of the one for std::exception.
        throw;
    } catch (const std::exception& e) {
        return "Brugerlisten " + fileName + " kunne ikke gemmes, fordi " +
               StreamWriteFailureCause(e) + ".";
    }
}

// The first three characters (not bytes) of a text.
std::string FirstThree(const std::string& text) {
    // Cutting the UTF-8 bytes directly could split a letter such as "Æ", which takes two bytes.
    const std::u32string chars = utf8::Decode(text);
    return utf8::Encode(std::u32string_view(chars).substr(0, 3));
}

}  // namespace

// The reference leads to one static string shared by the whole program. It starts out empty, and
// Identify signs an operator in by assigning through it.
std::string& CurrentOprId() {
    static std::string id;
    return id;
}

// Identify sets this together with CurrentOprId; EditOperator updates it when the renamed operator
// is the current one.
std::string& CurrentOprName() {
    static std::string name;
    return name;
}

bool HuskInitialer() {
    return ReadSettingBool(0, kSection, "HuskInitialer", false);
}

std::string Initialer() {
    return ReadSettingStr(0, kSection, "Initialer", "");
}

void SaveRememberedInitials(bool remember, const std::string& initials) {
    WriteBoolToRegDB(0, RegDBAppKey(kSection), "HuskInitialer", remember);
    // Turning remembering off also overwrites the stored initials with an empty text, so the old
    // ones do not linger in the settings.
    WriteStrToRegDB(0, RegDBAppKey(kSection), "Initialer", remember ? initials : std::string());
}

// LineInitials and LineName take this line apart again, so the layout must stay. "AB" is followed
// by three blanks and the name, "ABC" by two, and in both cases the first three characters hold
// nothing of the name.
std::string OperatorLine(const std::string& id, const std::string& name) {
    const std::string padded = utf8::Length(id) < 3 ? id + " " : id;
    return padded + "  " + name;
}

std::string LineInitials(const std::string& line) {
    return TrimBoth(FirstThree(line));
}

// Everything after the first blank is the name, so blanks inside it survive: "AB   Front Desk"
// gives "Front Desk". This relies on initials without a blank in them.
std::string LineName(const std::string& line) {
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? std::string() : TrimBoth(line.substr(blank + 1));
}

bool OperatorNameAccepted(const std::string& name) {
    // A name of blanks only would store an operator without a name: refused like an empty one.
    if (!TrimBoth(name).empty()) return true;
    MessageDlg("Brugers navn skal udfyldes. Prøv igen.", mtError, mbOK);
    return false;
}

OperatorService::OperatorService(const std::string& systemPath, EditOperatorDialog editDialog)
    : fileName_(AddBackSlash(systemPath) + kOperatorFile), editDialog_(std::move(editDialog)) {}

// The result is never null: a missing file and a null answer from ReadOprList both become a new
// empty list, so callers use it unchecked. Other read errors pass on to the caller.
std::unique_ptr<TPrvdOprListObj> OperatorService::ReadList() const {
    std::unique_ptr<TPrvdOprListObj> list;
    try {
        list = ReadOprList(ResolvePath(fileName_));
    } catch (const ESDFileNotFound&) {
        list = nullptr;
    }
    // A file without an operator block holds no operators.
    return list ? std::move(list) : std::make_unique<TPrvdOprListObj>();
}

// Looks the typed initials up in the stored list and offers to create an operator when they are
// not there. The current operator, setup and the remembered initials change only on the way to
// Identified; the early returns leave them as they were.
OperatorService::IdentifyResult OperatorService::Identify(const std::string& typedInitials,
                                                          bool remember, TAnSetupObj* setup,
                                                          const void* owner) {
    // typed keeps any outer blanks and is what the question shows and the settings remember; the
    // trimmed initials are what is looked up and stored.
    const std::string typed = DanishUpper(typedInitials);
    const std::string initials = TrimBoth(typed);
    if (initials.empty()) {
        ShowMessageDlgCentered("Bruger-initialer skal udfyldes.", mtWarning, mbOK, owner);
        return IdentifyResult::EmptyInitials;
    }
    std::unique_ptr<TPrvdOprListObj> list;
    bool made = false;
    const PathPresence there = ProbeFile(fileName_);
    if (there.CannotTell()) {
        // A list that cannot be seen is neither made anew nor read as empty.
        ShowMessageDlgCentered(CannotTellText("Filen", ResolvePath(fileName_), there.Errno),
                               {ResolvePath(fileName_)}, mtError, mbOK, owner);
        return IdentifyResult::StayOpen;
    }
    if (there.Absent()) {
        // The empty list is made only while there is none: a list another user made meanwhile
        // (with the operators added since) is read instead.
        list = std::make_unique<TPrvdOprListObj>();
        try {
            if (auto failed = StoreList(ResolvePath(fileName_), *list, true)) {
                ShowMessageDlgCentered(*failed, mtError, mbOK, owner);
                return IdentifyResult::StayOpen;
            }
            made = true;
        } catch (const ESDFileExists&) {
        }
    }
    // made is false both when the probe found a file and when the create-only write met one. In
    // either case the list has to come from the disk.
    if (!made) list = ReadList();
    const int index = list->IndexOfId(initials);
    if (index >= 0) {
        const TPrvdOprObj* opr = list->GetOpr(index);
        CurrentOprId() = opr->GetOprId();
        CurrentOprName() = opr->GetName();
    } else {
        if (ShowMessageDlgCentered(
                "Bruger (" + typed + ") findes ikke. Ønsker du at oprette bruger?", mtWarning,
                mbYesNo, owner) != mrYes)
            return IdentifyResult::StayOpen;
        // Without a dialog callback the name is missing, which counts as cancelling.
        const std::optional<std::string> name =
            editDialog_ ? editDialog_("Brugeroprettelse", initials, "", true) : std::nullopt;
        if (!name) return IdentifyResult::StayOpen;
        auto opr = std::make_unique<TPrvdOprObj>();
        opr->SetOprId(initials);
        opr->SetName(TrimBoth(*name));
        // Read before the move below, since opr is null once the list has taken the object.
        const std::string id = opr->GetOprId(), oprName = opr->GetName();
        list->Add(std::move(opr));
        // An operator that could not be stored is not signed in.
        if (auto failed = StoreList(ResolvePath(fileName_), *list)) {
            ShowMessageDlgCentered(*failed, mtError, mbOK, owner);
            return IdentifyResult::StayOpen;
        }
        CurrentOprId() = id;
        CurrentOprName() = oprName;
    }
    // setup may be null. When given, it receives the initials of the operator just signed in,
    // whether found or created.
    if (setup) setup->CurrentInitials = CurrentOprId();
    SaveRememberedInitials(remember, typed);
    return IdentifyResult::Identified;
}

std::vector<std::string> OperatorService::Lines() const {
    std::vector<std::string> out;
    const std::unique_ptr<TPrvdOprListObj> list = ReadList();
    for (int i = 0; i < list->Count(); ++i) {
        const TPrvdOprObj* opr = list->GetOpr(i);
        out.push_back(OperatorLine(opr->GetOprId(), opr->GetName()));
    }
    return out;
}

// Changes the name only; the initials serve as the key. The list is read anew from the file, so
// operators stored since the lines were shown are kept. The answer is the new line for the list,
// or nullopt when nothing was selected, found, entered or stored.
std::optional<std::string> OperatorService::EditOperator(const std::string* selectedLine) {
    if (!selectedLine) {
        MessageDlg(kNoneSelected, mtInformation, mbOK);
        return std::nullopt;
    }
    const std::string initials = LineInitials(*selectedLine);
    std::unique_ptr<TPrvdOprListObj> list = ReadList();
    const int index = list->IndexOfId(initials);
    if (index < 0) {
        MessageDlg(kNotFound, mtError, mbOK);
        return std::nullopt;
    }
    const std::optional<std::string> name =
        editDialog_ ? editDialog_("Brugerrettelse", initials, LineName(*selectedLine), false)
                    : std::nullopt;
    if (!name) return std::nullopt;
    TPrvdOprObj* opr = list->GetOpr(index);
    opr->SetName(TrimBoth(*name));
    if (auto failed = StoreList(ResolvePath(fileName_), *list)) {
        MessageDlg(*failed, mtError, mbOK);
        return std::nullopt;
    }
    // Done after the write has succeeded, so a failed one leaves the name of the current operator
    // alone.
    if (DanishSameText(initials, CurrentOprId())) CurrentOprName() = opr->GetName();
    return OperatorLine(opr->GetOprId(), opr->GetName());
}

// Returns true only when the shortened list has been written, so the caller can keep its own line
// on false. The current operator is refused before the file is read.
bool OperatorService::DeleteOperator(const std::string* selectedLine) {
    if (!selectedLine) {
        MessageDlg(kNoneSelected, mtInformation, mbOK);
        return false;
    }
    const std::string initials = LineInitials(*selectedLine);
    if (initials == TrimBoth(CurrentOprId())) {
        MessageDlg("Du kan ikke slette dig selv som bruger!", mtInformation, mbOK);
        return false;
    }
    std::unique_ptr<TPrvdOprListObj> list = ReadList();
    const int index = list->IndexOfId(initials);
    if (index < 0) {
        MessageDlg(kNotFound, mtError, mbOK);
        return false;
    }
    if (MessageDlg("Ønsker du at slette " + LineName(*selectedLine) + " som bruger?",
                   mtConfirmation, mbYesNo) != mrYes)
        return false;
    // Until StoreList succeeds the removal exists in this local list alone.
    list->Delete(index, true);
    if (auto failed = StoreList(ResolvePath(fileName_), *list)) {
        MessageDlg(*failed, mtError, mbOK);
        return false;
    }
    return true;
}

}  // namespace lyro::app
