#include "store/settings/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "store/settings/src/fold.h"
#include "store/settings/src/locked_file.h"
#include "store/settings/src/regtree.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"

namespace lyro {
namespace {
using settings_detail::RegNode;

constexpr std::size_t kMaxStoreBytes = 64u << 20;

std::string HiveFile(const std::string& folder, RegHive hive) {
    return JoinPath(
        folder, hive == RegHive::LocalMachine ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg");
}

// The hive as its file holds it now (empty when there is no file). The file is read every
// time; its parse is reused while the file holds the same bytes as at the last parse, since a
// run reads the registry many times (dozens before the main window shows).
std::shared_ptr<const RegNode> LoadHive(const std::string& folder, RegHive hive) {
    const std::string file = HiveFile(folder, hive);
    std::optional<std::string> bytes;
    try {
        bytes = settings_detail::ReadWholeFile(file, kMaxStoreBytes);
    } catch (const EInOutError& e) {
        throw ERegistryException("Cannot read the registry: " + e.Message());
    }
    if (!bytes) return std::make_shared<const RegNode>();
    struct Parsed {
        std::string bytes;
        std::shared_ptr<const RegNode> root;
    };
    static std::mutex mutex;
    static std::map<std::string, Parsed> parsed;  // by file
    const std::lock_guard<std::mutex> lock(mutex);
    Parsed& last = parsed[file];
    if (!last.root || last.bytes != *bytes) {
        last.root.reset();
        last.root = std::make_shared<const RegNode>(settings_detail::ParseRegistry(*bytes, file));
        last.bytes = std::move(*bytes);
    }
    return last.root;
}

// Applies `change` to the hive under the lock; `change` returns whether it changed anything.
// I/O failures raise EInOutError, a damaged store ERegistryException.
template <typename Change>
bool UpdateHive(const std::string& folder, RegHive hive, bool createMissing, Change change) {
    if (createMissing) {
        // Its input-output code, so the user is told why (a file in its way stays ENOTDIR).
        if (const int err = MakeFolders(folder); err != 0)
            throw EInOutError("Cannot create " + folder + ": " + std::strerror(err),
                              IoCodeFromErrno(err, true));
    }
    const std::string file = HiveFile(folder, hive);
    return settings_detail::UpdateFileLocked(
        file, createMissing, [&](const std::string& current) -> std::optional<std::string> {
            RegNode root = settings_detail::ParseRegistry(current, file);
            if (!change(root)) return std::nullopt;
            return settings_detail::SerializeRegistry(root);
        });
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += '\\';
        out += p;
    }
    return out;
}

[[noreturn]] void RaiseWrongType(const std::string& name) {
    throw ERegistryException("Registry value '" + name + "' is not of the type asked for");
}

}  // namespace

TRegistry::TRegistry(RegHive hive) : hive_(hive), folder_(RegistryFolder()) {}

void TRegistry::SetRootKey(RegHive hive) {
    CloseKey();
    hive_ = hive;
}

std::vector<std::string> TRegistry::FullPath(const std::string& key) const {
    std::vector<std::string> parts = settings_detail::SplitKeyPath(key);
    if (open_ && (key.empty() || key.front() != '\\')) {
        std::vector<std::string> full = parts_;
        full.insert(full.end(), parts.begin(), parts.end());
        return full;
    }
    return parts;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    std::vector<std::string> parts = FullPath(key);
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    if (!settings_detail::FindKey(root, parts)) {
        if (!canCreate) return false;
        try {
            UpdateHive(folder_, hive_, true, [&](RegNode& r) {
                if (settings_detail::FindKey(r, parts)) return false;
                settings_detail::CreateKey(r, parts);
                return true;
            });
        } catch (const EInOutError& e) {
            lastWriteError_ = e.ErrorCode();
            return false;
        }
    }
    parts_ = std::move(parts);
    currentPath_ = JoinParts(parts_);
    open_ = true;
    writable_ = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    std::vector<std::string> parts = FullPath(key);
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    if (!settings_detail::FindKey(root, parts)) return false;
    parts_ = std::move(parts);
    currentPath_ = JoinParts(parts_);
    open_ = true;
    writable_ = false;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    writable_ = false;
    parts_.clear();
    currentPath_.clear();
}

bool TRegistry::KeyExists(const std::string& key) const {
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    return settings_detail::FindKey(root, FullPath(key)) != nullptr;
}

std::optional<RegValue> TRegistry::ValueOf(const std::string& key, const std::string& name) const {
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode* node = settings_detail::FindKey(*hive, FullPath(key));
    if (!node) return std::nullopt;
    const auto it = node->values.find(settings_detail::FoldName(name));
    if (it == node->values.end()) return std::nullopt;
    return it->second.value;
}

bool TRegistry::DeleteKey(const std::string& key) {
    const std::vector<std::string> parts = FullPath(key);
    if (parts.empty()) return false;
    bool removed = false;
    try {
        UpdateHive(folder_, hive_, false, [&](RegNode& r) {
            removed = settings_detail::RemoveKey(r, parts);
            return removed;
        });
    } catch (const EInOutError& e) {
        throw ERegistryException("Cannot delete registry key '" + key + "': " + e.Message());
    }
    return removed;
}

std::optional<RegValue> TRegistry::GetValue(const std::string& name) const {
    if (!open_) return std::nullopt;
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    const RegNode* node = settings_detail::FindKey(root, parts_);
    if (!node) return std::nullopt;
    const auto it = node->values.find(settings_detail::FoldName(name));
    if (it == node->values.end()) return std::nullopt;
    return it->second.value;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return GetValue(name).has_value();
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (!open_ || !writable_) return false;
    bool removed = false;
    try {
        UpdateHive(folder_, hive_, false, [&](RegNode& r) {
            RegNode* node = settings_detail::FindKey(r, parts_);
            removed = node && node->values.erase(settings_detail::FoldName(name)) > 0;
            return removed;
        });
    } catch (const EInOutError& e) {
        throw ERegistryException("Cannot delete registry value '" + name + "': " + e.Message());
    }
    return removed;
}

bool TRegistry::HasSubKeys() const {
    return !GetKeyNames().empty();
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    std::vector<std::string> names;
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    const RegNode* node =
        settings_detail::FindKey(root, open_ ? parts_ : std::vector<std::string>{});
    if (!node) return names;
    for (const auto& [folded, child] : node->children) names.push_back(child->name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = DanishCompare(a, b);
        return c != 0 ? c < 0 : settings_detail::FoldName(a) < settings_detail::FoldName(b);
    });
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    if (!open_) return names;
    const std::shared_ptr<const RegNode> hive = LoadHive(folder_, hive_);
    const RegNode& root = *hive;
    const RegNode* node = settings_detail::FindKey(root, parts_);
    if (!node) return names;
    for (const auto& [folded, nv] : node->values) names.push_back(nv.name);
    return names;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
    const auto v = GetValue(name);
    return v ? v->Type : TRegDataType::rdUnknown;
}

namespace {
RegValue Required(const std::optional<RegValue>& v, const std::string& name) {
    if (!v) throw ERegistryException("Registry value '" + name + "' not found");
    return *v;
}
}  // namespace

std::string RegValueAsString(const RegValue& v, const std::string& name) {
    if (v.Type != TRegDataType::rdString && v.Type != TRegDataType::rdExpandString)
        RaiseWrongType(name);
    return v.Data;
}

std::int32_t RegValueAsInteger(const RegValue& v, const std::string& name) {
    if (v.Type != TRegDataType::rdInteger) RaiseWrongType(name);
    return v.Number;
}

bool RegValueAsBool(const RegValue& v, const std::string& name) {
    return RegValueAsInteger(v, name) != 0;
}

double RegValueAsDate(const RegValue& v, const std::string& name) {
    if (v.Type != TRegDataType::rdBinary || v.Data.size() != sizeof(double)) RaiseWrongType(name);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)  // little-endian, as Windows stores it
        bits = (bits << 8) | static_cast<unsigned char>(v.Data[static_cast<std::size_t>(i)]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string RegValueAsBinary(const RegValue& v, const std::string& name) {
    if (v.Type != TRegDataType::rdBinary) RaiseWrongType(name);
    return v.Data;
}

std::string TRegistry::ReadString(const std::string& name) const {
    return RegValueAsString(Required(GetValue(name), name), name);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
    return RegValueAsInteger(Required(GetValue(name), name), name);
}

bool TRegistry::ReadBool(const std::string& name) const {
    return RegValueAsBool(Required(GetValue(name), name), name);
}

double TRegistry::ReadDate(const std::string& name) const {
    return RegValueAsDate(Required(GetValue(name), name), name);
}

std::string TRegistry::ReadBinaryData(const std::string& name) const {
    return RegValueAsBinary(Required(GetValue(name), name), name);
}

void TRegistry::WriteValue(const std::string& name, RegValue value) {
    if (!open_ || !writable_)
        throw ERegistryException("Cannot write registry value '" + name +
                                 "': the key is not open for writing");
    try {
        UpdateHive(folder_, hive_, true, [&](RegNode& r) {
            // A key deleted meanwhile by another process is made again.
            RegNode& node = settings_detail::CreateKey(r, parts_);
            const std::string folded = settings_detail::FoldName(name);
            const auto it = node.values.find(folded);
            if (it != node.values.end()) {
                const RegValue& old = it->second.value;
                if (old.Type == value.Type && old.Data == value.Data && old.Number == value.Number)
                    return false;
                it->second.value = value;
            } else {
                node.values[folded] = settings_detail::RegNamedValue{name, value};
            }
            return true;
        });
    } catch (const EInOutError& e) {
        throw ERegistryWriteError("Cannot write registry value '" + name + "': " + e.Message(),
                                  e.ErrorCode());
    }
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    WriteValue(name, RegValue{TRegDataType::rdString, value, 0});
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
    WriteValue(name, RegValue{TRegDataType::rdExpandString, value, 0});
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    WriteValue(name, RegValue{TRegDataType::rdInteger, {}, value});
}

void TRegistry::WriteBool(const std::string& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteDate(const std::string& name, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    WriteValue(name, RegValue{TRegDataType::rdBinary, bytes, 0});
}

void TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) {
    WriteValue(name, RegValue{TRegDataType::rdBinary, bytes, 0});
}

}  // namespace lyro

namespace lyro {

std::string RegistryWriteFailureCause(int code) {
    if (code == ENOTDIR) {
        // The part of the folder's path that is a file, from the top.
        const std::filesystem::path folder(RegistryFolder());
        std::filesystem::path part;
        for (const std::filesystem::path& level : folder) {
            part /= level;
            std::error_code ec;
            const auto status = std::filesystem::status(part, ec);
            if (ec || !std::filesystem::exists(status)) break;
            if (!std::filesystem::is_directory(status))
                return part.string() + " er en fil og ikke en mappe";
        }
    }
    return IoCodeText(code);
}

}  // namespace lyro
