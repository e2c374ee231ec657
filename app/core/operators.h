#pragma once
// The operators of an installation, kept in "BRUGERID.DAT" in the system folder: the
// identification at start-up (which lets a new operator create himself), and the editing and
// deleting of the operator list "Brugerhåndtering". The windows (app/ui/operators.h) show the
// fields; every rule, question and write is here. The run's current operator is
// CurrentOprId / CurrentOprName; identification also gives the setup object its initials.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lyro {
class TPrvdOprListObj;
}

namespace lyro::app {

class TAnSetupObj;

inline constexpr const char* kOperatorFile = "BRUGERID.DAT";

// The run's current operator: initials (at most three characters) and name.
std::string& CurrentOprId();
std::string& CurrentOprName();

// The settings "HuskInitialer" and "Initialer" of section DefaultSetting (read with the INI
// fallback, written to the registry only).
bool HuskInitialer();
std::string Initialer();
void SaveRememberedInitials(bool remember, const std::string& initials);

// A line of the operator list: the initials padded with one blank when shorter than three,
// two blanks and the name.
std::string OperatorLine(const std::string& id, const std::string& name);
// The first three characters trimmed, and the text after the first blank trimmed.
std::string LineInitials(const std::string& line);
std::string LineName(const std::string& line);

// The create/edit dialog of one operator: it shows the caption, the initials (not editable)
// and the name; the name typed on OK (untrimmed), nullopt when cancelled. centredOnMain: over
// the main window rather than the screen's middle.
using EditOperatorDialog = std::function<std::optional<std::string>(
    const std::string& caption, const std::string& initials, const std::string& name,
    bool centredOnMain)>;

// The name check of the create/edit dialog's OK: a name that is empty or blank shows the
// error box "Brugers navn skal udfyldes. Prøv igen." and is refused.
bool OperatorNameAccepted(const std::string& name);

class OperatorService {
  public:
    // The operator file in the system folder.
    OperatorService(const std::string& systemPath, EditOperatorDialog editDialog);

    const std::string& FileName() const { return fileName_; }

    enum class IdentifyResult {
        EmptyInitials,  // the warning was shown: focus the initials, stay open
        StayOpen,       // the new operator was not created: stay open
        Identified      // the current operator is set: close with OK
    };
    // The OK of the identification: looks the initials up (creating the file, empty, when it
    // is missing), offers to create an unknown operator, sets the current operator and the
    // setup's initials (setup may be nullptr) and stores the remembered initials. owner: the
    // window the centred questions stand over.
    IdentifyResult Identify(const std::string& typedInitials, bool remember, TAnSetupObj* setup,
                            const void* owner = nullptr);

    // The lines of the operator list (empty without a file or an operator block).
    std::vector<std::string> Lines() const;
    // "Ret...": the new line replacing the selected one (nullptr: none selected), or nullopt.
    std::optional<std::string> EditOperator(const std::string* selectedLine);
    // "Slet...": true when the selected operator was removed from the file.
    bool DeleteOperator(const std::string* selectedLine);

  private:
    std::unique_ptr<TPrvdOprListObj> ReadList() const;
    std::string fileName_;
    EditOperatorDialog editDialog_;
};

}  // namespace lyro::app
