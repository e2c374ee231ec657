#pragma once
// The registry view's model: the program family's keys read from the registry stand-in into
// key objects with their values, the key list with its wildcard entries expanded, and the tree
// the window shows (two top nodes, one per hive, the keys below them).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/util/exception.h"

namespace lyro::app {

LYRO_DECLARE_EXCEPTION(ERegDBException, Exception);

// The registry roots by their handle values.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr std::uint32_t HKEY_USERS = 0x80000003u;
inline constexpr std::uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr std::uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr std::uint32_t HKEY_DYN_DATA = 0x80000006u;

// The maker's key.
inline constexpr const char* kMakerKey = "Software\\Tavlund Informatik";

// The root's name; any other value raises ERegDBException "RegDBRootToString: Root invalid (%d)".
std::string RegDBRootToString(std::uint32_t root);

class TRegDBValueObj {
  public:
    TRegDBValueObj(std::string name, std::string text)
        : Name(std::move(name)), Text(std::move(text)) {}
    std::string Name;
    std::string Text;
};

// A key (root and path without root), a flag carried along, and its values.
class TRegDBObj {
  public:
    TRegDBObj(std::uint32_t root, std::string key, bool flag)
        : Root(root), Key(std::move(key)), Flag(flag) {}
    std::uint32_t Root;
    std::string Key;
    bool Flag;

    void AddValueObj(std::unique_ptr<TRegDBValueObj> value);
    int ValueCount() const { return static_cast<int>(values_.size()); }
    // Raises ERegDBException "TRegDBObj.GetValueObj: Index out of bounds (%d)" outside
    // 0 .. count - 1.
    const TRegDBValueObj& GetValueObj(int index) const;

  private:
    std::vector<std::unique_ptr<TRegDBValueObj>> values_;
};

// The key list, sorted by root name, "\" and key, each entry owning its key object.
using TRegDBKeyList = std::map<std::string, std::unique_ptr<TRegDBObj>>;
// Adds an entry (replacing one with the same name).
void AddRegDBKey(TRegDBKeyList& list, std::uint32_t root, const std::string& key, bool flag);
// The main window's list: three patterns under HKEY_CURRENT_USER, the flag off.
TRegDBKeyList DefaultRegDBKeys();

// The list with existing keys once each and every wildcard entry replaced by the subkeys of
// the maker's key its last part matches (case-sensitively).
TRegDBKeyList ExpandRegDBKeys(const TRegDBKeyList& list);

// The text a value shows: strings as stored, integers in decimal, raw bytes as characters with
// the zero bytes left out, any other type empty.
std::string RegValueText(std::uint32_t root, const std::string& key, const std::string& name);
// The tip over a value's row.
std::string RegValueTip(const std::string& name, const std::string& text);

// A node of the key tree: its text and, for a key, the key object with its values.
struct TRegTreeNode {
    std::string Text;
    std::unique_ptr<TRegDBObj> Data;
    std::vector<std::unique_ptr<TRegTreeNode>> Children;
};

struct TRegTree {
    // The top nodes that got keys: "Tavlund Informatik (HKEY_CURRENT_USER)", then the
    // HKEY_LOCAL_MACHINE one.
    std::vector<std::unique_ptr<TRegTreeNode>> Tops;
    // The selected top node (-1 when there is none).
    int Selected = -1;
};

// Builds the tree of the list (nothing for an empty list); the list is replaced by its
// expansion. An entry of another root than the two raises ERegDBException
// "TfRegDBInfo.BuildTreeView: Root invalid (%d)".
TRegTree BuildRegTree(TRegDBKeyList& list);

}  // namespace lyro::app
