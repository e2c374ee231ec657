// The registry view's model over the registry stand-in (store/settings/registry.h).
#include "app/core/regdbinfo.h"

#include <array>
#include <optional>

#include "store/settings/registry.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

// Maps a root to the hive that TRegistry opens; an empty result means the root has none, and
// callers must test for it before dereferencing.
std::optional<RegHive> HiveOf(std::uint32_t root) {
    if (root == HKEY_CURRENT_USER) return RegHive::CurrentUser;
    if (root == HKEY_LOCAL_MACHINE) return RegHive::LocalMachine;
    return std::nullopt;
}

std::string RootText(std::uint32_t root) {
    return std::to_string(root);
}

std::string EntryName(std::uint32_t root, const std::string& key) {
    return RegDBRootToString(root) + "\\" + key;
}

// A path without a backslash is returned whole, and one that ends in a backslash gives an empty
// string, which AddKey handles separately.
std::string LastPart(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Adds the key under parent, and its subkeys below it (tops: the top nodes, whose children
// no deeper key may repeat).
void AddKey(std::uint32_t root, const std::string& path, bool flag, TRegTreeNode& parent,
            const std::vector<TRegTreeNode*>& tops) {
    // The root must have a hive, as the optional is dereferenced unchecked; BuildRegTree refuses
    // other roots before it calls this.
    TRegistry reg(*HiveOf(root));
    // A key that cannot be opened is left out together with everything below it.
    if (!reg.OpenKeyReadOnly(path)) return;
    auto obj = std::make_unique<TRegDBObj>(root, path, flag);
    for (const std::string& name : reg.GetValueNames())
        obj->AddValueObj(std::make_unique<TRegDBValueObj>(name, RegValueText(root, path, name)));
    const std::string text = TrimBoth(LastPart(path));
    // The comparison covers the children of both tops, so a name already shown under one hive also
    // stops a key of the other, and its subkeys are not visited either.
    for (const TRegTreeNode* top : tops)
        for (const auto& child : top->Children)
            if (TrimBoth(child->Text) == text) return;
    // Without a usable name the key gets no node and its values are dropped, but its subkeys are
    // still added, directly under parent.
    TRegTreeNode* under = &parent;
    if (!text.empty()) {
        auto node = std::make_unique<TRegTreeNode>();
        node->Text = LastPart(path);
        node->Data = std::move(obj);
        // The raw pointer is taken before the move and stays valid after it, because the node
        // itself stays in place on the heap while its ownership passes to parent.
        under = node.get();
        parent.Children.push_back(std::move(node));
    }
    // The names are copied and the key closed before the recursion, so open keys do not pile up
    // with the depth of the tree.
    const std::vector<std::string> subkeys =
        reg.HasSubKeys() ? reg.GetKeyNames() : std::vector<std::string>{};
    reg.CloseKey();
    for (const std::string& sub : subkeys) AddKey(root, path + "\\" + sub, flag, *under, tops);
}

}  // namespace

std::string RegDBRootToString(std::uint32_t root) {
    static constexpr std::array<const char*, 7> kNames = {
        "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
    // The range test guards the array index below, which is the distance from HKEY_CLASSES_ROOT;
    // the names must therefore stay in the order of the root constants.
    if (root < HKEY_CLASSES_ROOT || root > HKEY_DYN_DATA)
        throw ERegDBException("RegDBRootToString: Root invalid (" + RootText(root) + ")");
    return kNames[root - HKEY_CLASSES_ROOT];
}

void TRegDBObj::AddValueObj(std::unique_ptr<TRegDBValueObj> value) {
    values_.push_back(std::move(value));
}

// The reference points into this object and is valid as long as the object keeps the value.
const TRegDBValueObj& TRegDBObj::GetValueObj(int index) const {
    if (index < 0 || index >= ValueCount())
        throw ERegDBException("TRegDBObj.GetValueObj: Index out of bounds (" +
                              std::to_string(index) + ")");
    return *values_[static_cast<std::size_t>(index)];
}

// Entries are keyed by root name and path, so adding the same key again replaces the earlier entry
// and its flag.
void AddRegDBKey(TRegDBKeyList& list, std::uint32_t root, const std::string& key, bool flag) {
    list[EntryName(root, key)] = std::make_unique<TRegDBObj>(root, key, flag);
}

// These entries hold wildcard patterns, not real keys; ExpandRegDBKeys turns them into the subkeys
// that exist.
TRegDBKeyList DefaultRegDBKeys() {
    TRegDBKeyList list;
    // Appended to one named string: GCC 12 at -O2 takes the chained operator+ on temporaries
    // for a write past a short string's buffer (-Warray-bounds), which it is not.
    for (const char* pattern : {"F*", "Tavlund*", "LY*"}) {
        std::string key = kMakerKey;
        key += '\\';
        key += pattern;
        AddRegDBKey(list, HKEY_CURRENT_USER, key, false);
    }
    return list;
}

// Builds a new list of existing keys and leaves the input alone. Entries without a hive, without
// an existing key or without a match drop out.
TRegDBKeyList ExpandRegDBKeys(const TRegDBKeyList& list) {
    TRegDBKeyList out;
    const auto add = [&out](const TRegDBObj& entry, const std::string& key) {
        const std::string name = EntryName(entry.Root, key);
        // Overlapping patterns can reach the same key; the first entry to do so decides the flag.
        if (!out.count(name)) out[name] = std::make_unique<TRegDBObj>(entry.Root, key, entry.Flag);
    };
    const std::string maker = kMakerKey;
    for (const auto& [name, entry] : list) {
        const std::optional<RegHive> hive = HiveOf(entry->Root);
        if (!hive) continue;
        TRegistry reg(*hive);
        // An exact key wins: its name is tried literally before it is read as a pattern.
        if (reg.KeyExists(entry->Key)) {
            add(*entry, entry->Key);
        } else if (HasWildcards(entry->Key) && reg.KeyExists(maker) && reg.OpenKeyReadOnly(maker)) {
            // The pattern is what follows the maker key and one backslash, cut off by length, so a
            // wildcard entry must start with that key. An entry ending in "\LY*" gives "LY*",
            // which is matched against direct subkeys, not deeper ones.
            const std::string pattern = entry->Key.size() > maker.size() + 1
                                            ? entry->Key.substr(maker.size() + 1)
                                            : std::string();
            for (const std::string& sub : reg.GetKeyNames())
                if (MatchWildcard(sub, pattern)) add(*entry, maker + "\\" + sub);
            reg.CloseKey();
        }
    }
    return out;
}

// Gives a value as display text. An unknown root, a key that does not open, a missing value and an
// unhandled type all give an empty string, so callers cannot tell these apart from an empty value.
std::string RegValueText(std::uint32_t root, const std::string& key, const std::string& name) {
    const std::optional<RegHive> hive = HiveOf(root);
    if (!hive) return "";
    TRegistry reg(*hive);
    if (!reg.OpenKeyReadOnly(key)) return "";
    const std::optional<RegValue> v = reg.GetValue(name);
    if (!v) return "";
    switch (v->Type) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString:
            return v->Data;
        case TRegDataType::rdInteger:
            return std::to_string(v->Number);
        case TRegDataType::rdBinary: {
            std::string text;
            // Zero bytes are dropped, so the bytes 41 00 42 00 show as "AB".
            for (char c : v->Data)
                if (c != '\0') text += c;
            return text;
        }
        default:
            return "";
    }
}

std::string RegValueTip(const std::string& name, const std::string& text) {
    return "Navn  : " + name + "\r\nVærdi : " + text;
}

// The list is both input and output: after a successful call it holds the expanded keys instead of
// the patterns. An invalid root throws before the list is changed.
TRegTree BuildRegTree(TRegDBKeyList& list) {
    TRegTree tree;
    if (list.empty()) return tree;
    auto makeTop = [](std::uint32_t root) {
        auto node = std::make_unique<TRegTreeNode>();
        node->Text = "Tavlund Informatik (" + RegDBRootToString(root) + ")";
        return node;
    };
    std::unique_ptr<TRegTreeNode> user = makeTop(HKEY_CURRENT_USER);
    std::unique_ptr<TRegTreeNode> machine = makeTop(HKEY_LOCAL_MACHINE);
    // The registry stand-in holds only the two hives, so an entry of another root could never
    // bring keys: it is refused before the expansion.
    for (const auto& [name, entry] : list)
        if (!HiveOf(entry->Root))
            throw ERegDBException("TfRegDBInfo.BuildTreeView: Root invalid (" +
                                  RootText(entry->Root) + ")");
    list = ExpandRegDBKeys(list);
    // These pointers are taken while both tops are still owned here. AddKey needs both for its
    // duplicate test, even when one of them ends up empty and is left out of the tree.
    const std::vector<TRegTreeNode*> tops = {user.get(), machine.get()};
    for (const auto& [name, entry] : list)
        AddKey(entry->Root, entry->Key, entry->Flag,
               entry->Root == HKEY_CURRENT_USER ? *user : *machine, tops);
    if (!user->Children.empty()) tree.Tops.push_back(std::move(user));
    if (!machine->Children.empty()) tree.Tops.push_back(std::move(machine));
    // Selected is an index into Tops, with -1 for none; the user top comes first when it has
    // children.
    tree.Selected = tree.Tops.empty() ? -1 : 0;
    return tree;
}

}  // namespace lyro::app
