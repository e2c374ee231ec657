#pragma once
// The remembered lists of the shell's small components: the file history behind the Fil
// menu's recent files (TFileHistoryList; the menu itself is app/ui's TFileHistory) and the
// stored items of a history combo box. Both keep their values in the registry below
// "Software\Tavlund Informatik\<title>" or in an INI file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lyro::app::history {

// Where a history is kept (the reverse order of the dialog position's own type).
enum TPersistensType : std::uint8_t { ptRegistry = 0, ptIniFile = 1 };
enum TCharCase : std::uint8_t { ccLowerCase, ccUppercase, ccAsIs };

// Where a list is stored: the registry key (below HKEY_CURRENT_USER) or the INI file and
// section.
struct THistoryPlace {
    TPersistensType Persistens = ptRegistry;
    std::string RegKey;
    std::string IniFileName;  // empty: the program's default INI file
    std::string IniSection;
};

// "Software\Tavlund Informatik\<title>\<ownerName>\<section>" (the owner left out when empty).
std::string HistoryRegKey(const std::string& ownerName, const std::string& section);

// The non-empty values 1 .. count, in order.
std::vector<std::string> ReadNumberedValues(const THistoryPlace& place, const std::string& prefix,
                                            int count);
// Every item as value 1, 2, ... .
void WriteNumberedValues(const THistoryPlace& place, const std::string& prefix,
                         const std::vector<std::string>& items);

// The history combo's rule for a text it is left with: the list with the text (untrimmed)
// inserted first, unless it is blank or equals an item ignoring case (then false).
bool AddHistoryText(std::vector<std::string>& items, const std::string& text);

// One item of the file history's menu: its caption ("&1  name", before CharCase) and the
// list position (1-based) it opens.
struct THistoryMenuItem {
    std::string Caption;
    int Position = 0;
};

class TFileHistoryList {
  public:
    TFileHistoryList() = default;
    virtual ~TFileHistoryList() = default;
    TFileHistoryList(const TFileHistoryList&) = delete;
    TFileHistoryList& operator=(const TFileHistoryList&) = delete;

    int HistoryCount = 4;
    std::string IniFileName;
    std::string IniSectionName;
    TPersistensType Persistens = ptRegistry;
    // Another component keeps the list under "FileName" + n: this one only reads it.
    bool SavePath = false;
    // The component name of the owner (the registry key without SavePath).
    std::string OwnerName;
    // Supplies the text shown for a file (else its name without folder).
    std::function<void(const std::string& iniFileText, std::string& menuText)> OnGetMenuText;

    const std::vector<std::string>& Files() const { return files_; }
    bool Modified = false;
    const std::string& FolderFilter() const { return folderFilter_; }

    // Reads the list (registry: existing files only; INI: non-empty values), then rebuilds
    // the menu.
    void Load();
    // Each entry as "File" + n (nothing with SavePath).
    void Save();
    // With SavePath only Load; otherwise the file goes to the top (the list cut to
    // HistoryCount), Modified, and the menu rebuilt.
    void AddFile(const std::string& file);
    // The file's index (case ignored) before it was deleted, or -1 (nothing happens).
    int RemoveFile(const std::string& file);
    void SetFolderFilter(const std::string& folder);
    // The entry at a 0-based index; empty outside the list.
    std::string FileName(int index) const;
    std::string MenuText(const std::string& file) const;
    // The items the menu shows: existing files that pass the folder filter, numbered without
    // gaps, each remembering its list position.
    std::vector<THistoryMenuItem> MenuItems() const;

    // Puts the items into the menu and saves; the list alone only saves.
    virtual void RebuildMenu() { Save(); }

  private:
    THistoryPlace Place() const;
    std::vector<std::string> files_;
    std::string folderFilter_;
};

}  // namespace lyro::app::history
