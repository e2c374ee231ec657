#pragma once
// In-memory form of one hive and its text format.
//
// The file is UTF-8 text, one record a line, fields separated by a tab:
//   LYRO-REGISTRY 1                 first line
//   K <path>                        a key; its levels joined by "\" ("" is the hive itself)
//   V <type> <name> <data>          a value of the key above; type S string, E expandable
//                                   string, I integer (decimal), B binary (hex)
// In paths, names and texts the bytes below 0x20, 0x7F and "%" are written as %XX. Every key
// is listed, also an empty one; an empty file is an empty hive.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings/registry.h"

namespace lyro::settings_detail {

// Windows allows no deeper keys; the store keeps to it.
constexpr std::size_t kMaxKeyDepth = 512;

struct RegNamedValue {
    std::string name;  // as first written
    RegValue value;
};

struct RegNode {
    std::string name;                                          // as first written
    std::map<std::string, std::unique_ptr<RegNode>> children;  // by folded name
    std::map<std::string, RegNamedValue> values;               // by folded name
};

// The levels of a key path; empty levels (doubled or outer "\") are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

const RegNode* FindKey(const RegNode& root, const std::vector<std::string>& parts);
RegNode* FindKey(RegNode& root, const std::vector<std::string>& parts);
// Creates the missing levels; raises ERegistryException beyond kMaxKeyDepth.
RegNode& CreateKey(RegNode& root, const std::vector<std::string>& parts);
// Removes a key with its subkeys; false when missing or when parts is empty.
bool RemoveKey(RegNode& root, const std::vector<std::string>& parts);

// Raises ERegistryException naming `file` when the bytes are not a well-formed store.
RegNode ParseRegistry(std::string_view bytes, const std::string& file);
std::string SerializeRegistry(const RegNode& root);

// What can be read of bytes that are not a well-formed store: every well-formed record (the
// values of a key that cannot be read and a line the bytes end in the middle of are left out),
// and what is wrong with them, in Danish, as a sentence without its full stop.
struct SalvagedRegistry {
    RegNode root;
    std::string cause;
};
SalvagedRegistry SalvageRegistry(std::string_view bytes);

}  // namespace lyro::settings_detail
