#include "store/settings/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "store/settings/src/fold.h"
#include "store/settings/src/locked_file.h"
#include "store/settings/src/regtree.h"
#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"
#include "store/util/paths.h"

namespace lyro {
namespace {
using settings_detail::RegNode;

constexpr std::size_t kMaxStoreBytes = 64u << 20;

std::string HiveFile(const std::string& folder, RegHive hive) {
    return JoinPath(
        folder, hive == RegHive::LocalMachine ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg");
}

// What was wrong with a hive's file and what was done about it, told in one box.
struct HiveDamage {
    std::string file;
    std::string cause;  // what is wrong with it, a sentence without its full stop
    bool folder = false;
    bool moved = false;  // moved aside whole (nothing of it is read)
    bool nothingRead = false;
    std::string kept;     // where it is now; empty when it could not be kept
    int keepFailure = 0;  // the input-output code of why it could not be kept
};

void TellDamage(const HiveDamage& d) {
    if (d.kept.empty()) {
        // A file that cannot be kept stays as it is and is told once a run, not at every read.
        static std::mutex mutex;
        static std::set<std::string> told;
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(d.file).second) return;
    }
    std::string text =
        "Programmets indstillingsfil " + d.file + " er beskadiget: " + d.cause + ". ";
    text += d.moved || d.nothingRead
                ? "Programmet starter med standardindstillingerne."
                : "Programmet starter med de indstillinger, der kan læses i den, og "
                  "standardindstillingerne for resten.";
    std::vector<std::string> files{d.file};
    if (!d.kept.empty()) {
        text += std::string(d.folder  ? " Mappen"
                            : d.moved ? " Filen"
                                      : " Den beskadigede fil") +
                (d.moved ? " er flyttet til " : " er gemt som ") + d.kept + ".";
        files.push_back(d.kept);
    } else {
        text += std::string(d.folder ? " Mappen" : " Filen") +
                " kan ikke gemmes til side og er ikke ændret, fordi " +
                RegistryWriteFailureCause(d.keepFailure) + ".";
    }
    NotifyFiles(NoticeKind::Warning, text, files);
}

// The hive files that could not be read, told once while they cannot be read (one box a run,
// again only after the file was read meanwhile): such a file is read as empty (the defaults),
// and no write replaces it while it cannot be read.
struct Unreadable {
    std::mutex mutex;
    std::set<std::string> told;
};

Unreadable& UnreadableFiles() {
    static Unreadable files;
    return files;
}

void TellCannotBeRead(const std::string& file, const EInOutError& e) {
    {
        Unreadable& u = UnreadableFiles();
        const std::lock_guard<std::mutex> lock(u.mutex);
        if (!u.told.insert(file).second) return;
    }
    NotifyFiles(NoticeKind::Warning,
                "Programmets indstillingsfil " + file + " kan ikke læses, fordi " +
                    IoCodeText(e.ErrorCode()) +
                    ". Programmet starter med standardindstillingerne. Filen er ikke ændret, og "
                    "indstillinger, der ændres, gemmes ikke, så længe den ikke kan læses.",
                {file});
}

void ReadAgain(const std::string& file) {
    Unreadable& u = UnreadableFiles();
    const std::lock_guard<std::mutex> lock(u.mutex);
    if (!u.told.empty()) u.told.erase(file);
}

// What stands where the hive's file should be and is nothing the store writes: a folder, or a
// file larger than any store. It is moved aside whole (a store then starts afresh); nullopt
// when the file is none of these.
std::optional<HiveDamage> MoveAsideWhatIsNoStore(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    HiveDamage d;
    d.file = file;
    if (S_ISDIR(st.st_mode)) {
        d.cause = "der står en mappe i stedet for filen";
        d.folder = true;
    } else if (S_ISREG(st.st_mode) &&
               static_cast<unsigned long long>(st.st_size) > kMaxStoreBytes) {
        d.cause = "den er større end " + std::to_string(kMaxStoreBytes >> 20) + " MB";
    } else {
        return std::nullopt;
    }
    d.moved = true;
    try {
        d.kept = settings_detail::MoveAside(file);
        if (d.kept.empty()) return std::nullopt;  // moved meanwhile by another run
    } catch (const EInOutError& e) {
        d.keepFailure = e.ErrorCode();
    }
    return d;
}

// Applies `change` to the hive under the lock; `change` returns whether it changed anything.
// A file the store cannot read is never written over before it is kept: what stands in its
// place (a folder, a file too large) is moved aside, a damaged file is kept beside, dated, and
// what can be read of it is the hive `change` sees, which is then written whatever `change`
// says; either is told in one box. A file that cannot be read at all is told once and not
// written (false). Other I/O failures (also where the damaged file cannot be kept, which leaves
// it as it is) raise EInOutError.
template <typename Change>
bool UpdateHive(const std::string& folder, RegHive hive, bool createMissing, Change change) {
    if (createMissing) {
        // Its input-output code, so the user is told why (a file in its way stays ENOTDIR).
        if (const int err = MakeFolders(folder); err != 0)
            throw EInOutError("Cannot create " + folder + ": " + std::strerror(err),
                              IoCodeFromErrno(err, true));
    }
    const std::string file = HiveFile(folder, hive);
    if (std::optional<HiveDamage> moved = MoveAsideWhatIsNoStore(file)) {
        TellDamage(*moved);
        if (moved->kept.empty())
            throw EInOutError("Cannot move " + file + " aside", moved->keepFailure);
    }
    // A file that cannot be read is left as it is: what a write would put in its place is the
    // defaults and this one change, and every other setting in it would be lost.
    try {
        settings_detail::ReadWholeFile(file, kMaxStoreBytes);
    } catch (const EInOutError& e) {
        TellCannotBeRead(file, e);
        return false;
    }
    std::optional<HiveDamage> damage;
    bool written = false;
    try {
        written = settings_detail::UpdateFileLocked(
            file, createMissing, [&](const std::string& current) -> std::optional<std::string> {
                RegNode root;
                bool damaged = false;
                try {
                    root = settings_detail::ParseRegistry(current, file);
                } catch (const ERegistryException&) {
                    settings_detail::SalvagedRegistry salvaged =
                        settings_detail::SalvageRegistry(current);
                    root = std::move(salvaged.root);
                    damage.emplace();
                    damage->file = file;
                    damage->cause = std::move(salvaged.cause);
                    damage->nothingRead = root.children.empty() && root.values.empty();
                    damage->kept = settings_detail::KeepCopyBeside(file, current);
                    damaged = true;
                }
                if (!change(root) && !damaged) return std::nullopt;
                return settings_detail::SerializeRegistry(root);
            });
    } catch (const EInOutError& e) {
        // The damage is told also when the write failed (the file stays as it was; a copy
        // kept before the failure is where the box says).
        if (damage) {
            if (damage->kept.empty()) damage->keepFailure = e.ErrorCode();
            TellDamage(*damage);
        }
        throw;
    }
    if (damage) TellDamage(*damage);
    return written;
}

// The hive as its file holds it now (empty when there is no file). The file is read every
// time; its parse is reused while the file holds the same bytes as at the last parse, since a
// run reads the registry many times (dozens before the main window shows). A file the store
// cannot read is put right first (UpdateHive); where that fails, what can be read of it is the
// hive, and the file stays as it is. A file whose open or read fails is told once and read as
// empty: the defaults.
std::shared_ptr<const RegNode> LoadHive(const std::string& folder, RegHive hive) {
    const std::string file = HiveFile(folder, hive);
    if (std::optional<HiveDamage> moved = MoveAsideWhatIsNoStore(file)) {
        TellDamage(*moved);
        if (moved->kept.empty()) return std::make_shared<const RegNode>();
    }
    struct Parsed {
        std::string bytes;
        std::shared_ptr<const RegNode> root;
    };
    static std::mutex mutex;
    static std::map<std::string, Parsed> parsed;  // by file
    for (int round = 0;; ++round) {
        std::optional<std::string> bytes;
        try {
            bytes = settings_detail::ReadWholeFile(file, kMaxStoreBytes);
        } catch (const EInOutError& e) {
            TellCannotBeRead(file, e);
            return std::make_shared<const RegNode>();
        }
        ReadAgain(file);
        if (!bytes) return std::make_shared<const RegNode>();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            Parsed& last = parsed[file];
            if (last.root && last.bytes == *bytes) return last.root;
            try {
                last.root.reset();
                last.root =
                    std::make_shared<const RegNode>(settings_detail::ParseRegistry(*bytes, file));
                last.bytes = std::move(*bytes);
                return last.root;
            } catch (const ERegistryException&) {
                if (round > 0) {
                    // Not put right: what can be read, until the file changes.
                    last.root = std::make_shared<const RegNode>(
                        settings_detail::SalvageRegistry(*bytes).root);
                    last.bytes = std::move(*bytes);
                    return last.root;
                }
            }
        }
        // Kept and put right under the hive's lock (outside this one: it tells the user), then
        // read again.
        try {
            UpdateHive(folder, hive, false, [](RegNode&) { return false; });
        } catch (const EInOutError&) {
            // Told; the file stays as it is.
        }
    }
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
