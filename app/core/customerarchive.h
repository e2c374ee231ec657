#pragma once
// What the customer list's four customer commands (archive, fetch, release, delete) need
// beside the list: the table of their questions with texts, types and buttons (the error
// codes are the list window's, customerlist.h), the delete dialog's texts, and the two seams above
// the core: the delete dialog and the links to the main window's file history and the start
// dialog's recent files, which forget a deleted file. The commands themselves are TKundeValgCore's
// (customerlist.h).
#include <optional>
#include <string>
#include <vector>

#include "app/core/messages.h"
#include "store/util/port.h"

namespace lyro::app {

// The menu items' tags.
constexpr int kTagArchive = 1000;
constexpr int kTagFetch = 1001;
constexpr int kTagRelease = 1002;
constexpr int kTagDelete = 1003;

// The delete choices.
constexpr int kDeleteAsk = -1;
constexpr int kDeleteAllYears = 0;
constexpr int kDeleteCurrentYear = 1;
constexpr int kDeleteRunNumbers = 2;

// One question or notice: its text with "%s" for each value, its type and buttons. A question
// whose Yes changes nothing and whose No acts names its Yes as the answer Escape and the box's
// close give (mbSafeYes).
struct ArchiveQuestion {
    int Number = 0;
    const char* Text = "";
    TMsgDlgType Type = TMsgDlgType::mtInformation;
    TMsgDlgButtons Buttons = mbOK;
};
// The question of the number; nullptr outside the table.
const ArchiveQuestion* FindArchiveQuestion(int number);
// The text with each "%s" replaced by the next value (a missing value gives "").
std::string FillQuestion(const std::string& text, const std::vector<std::string>& values);

// The delete dialog's texts of choice 0, 1 or 2 with every "xx" replaced by the year text.
std::string DeleteChoiceText(int choice, const std::string& yearText);
// The year text of the delete dialog: the four digits, or the last two without the flag.
std::string DeleteYearText(const std::string& yearText, bool fourDigitYear);

// The delete dialog TfDeleteDlg. With nothing installed it is cancelled.
class DeleteChoiceDialog {
  public:
    virtual ~DeleteChoiceDialog() = default;
    // The choice (0, 1 or 2) or nothing when cancelled.
    virtual std::optional<int> ChooseDelete(const std::string& yearText, const std::string& name,
                                            bool runNumbersEnabled, bool currentYearEnabled) = 0;
};

// The file history and the recent-file list a deleted or archived file is taken off. With
// nothing installed nothing is linked.
class DeletedFileLinks {
  public:
    virtual ~DeletedFileLinks() = default;
    // The file history, by the file's name.
    virtual void RemoveFromHistory(const std::string& fileName) = 0;
    // The recent-file list, by the full path.
    virtual void RemoveFromRecentFiles(const std::string& path) = 0;
};

}  // namespace lyro::app
