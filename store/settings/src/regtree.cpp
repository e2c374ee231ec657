/*
 * Turns a tree of registry keys and values into the text of a hive file and back, and finds, makes
 * and removes keys in that tree. The text is a header line and then tab-separated records: a K
 * line selects a key by its full path, and the V lines after it set values in that key.
 * ParseRegistry is strict and throws at the first bad line, while SalvageRegistry keeps what it
 * can and says in words what was wrong; both hand their lines to ApplyRecord. Keys and values are
 * stored under their folded names, with the spelling to show kept beside them, so lookups must
 * fold as well.
 */
#include "store/settings/src/regtree.h"

#include <charconv>

#include "store/settings/src/fold.h"

namespace lyro::settings_detail {
namespace {

// Written and compared byte for byte. With another text here, ParseRegistry rejects the files
// already stored, and SalvageRegistry counts their first line as unreadable.
constexpr std::string_view kHeader = "LYRO-REGISTRY 1";
constexpr char kHex[] = "0123456789ABCDEF";

// Takes lower-case digits too, though only upper-case ones are written; -1 for anything else.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Escapes control characters, DEL and the percent sign itself, so that a tab or line feed in the
// output is always a separator: "50%" and a tab becomes "50%25%09". A backslash and bytes from
// 0x80 up pass unchanged.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
}

// Reverses AppendEscaped. False on a cut or non-hex escape and on a raw control character; `out`
// then holds the part decoded so far and must not be used.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c < 0x20 || c == 0x7F) {
            return false;
        } else {
            out += text[i];
        }
    }
    return true;
}

// Keeps empty fields, so the result has at least one element and a V line with an empty text still
// gives four. The views point into `line` and live no longer than its bytes.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Writes a key, its values and then its subkeys, depth first. `path` is already escaped, and empty
// for the root.
void SerializeNode(const RegNode& node, const std::string& path, bool isRoot, std::string& out) {
    // The root needs a K line, with an empty path, only when it has values: a V line with no key
    // above it is rejected on reading.
    if (!isRoot || !node.values.empty()) {
        out += "K\t";
        out += path;
        out += '\n';
    }
    // Values come before the subkeys, because a V line belongs to the nearest K line above it.
    for (const auto& [folded, nv] : node.values) {
        const RegValue& v = nv.value;
        out += "V\t";
        switch (v.Type) {
            case TRegDataType::rdExpandString:
                out += 'E';
                break;
            case TRegDataType::rdInteger:
                out += 'I';
                break;
            case TRegDataType::rdBinary:
                out += 'B';
                break;
            default:
                out += 'S';
                break;
        }
        out += '\t';
        AppendEscaped(out, nv.name);
        out += '\t';
        if (v.Type == TRegDataType::rdInteger) {
            out += std::to_string(v.Number);
        } else if (v.Type == TRegDataType::rdBinary) {
            for (const char ch : v.Data) {
                const auto c = static_cast<unsigned char>(ch);
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            }
        } else {
            AppendEscaped(out, v.Data);
        }
        out += '\n';
    }
    for (const auto& [folded, child] : node.children) {
        std::string childPath = path;
        if (!isRoot) childPath += '\\';
        AppendEscaped(childPath, child->name);
        SerializeNode(*child, childPath, false, out);
    }
}

}  // namespace

// Drops empty levels, so "\A\\B\" gives A and B, and an empty path or a lone backslash gives no
// parts, which means the root.
std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t sep = path.find('\\', start);
        if (sep == std::string_view::npos) sep = path.size();
        if (sep > start) parts.emplace_back(path.substr(start, sep - start));
        start = sep + 1;
    }
    return parts;
}

// No parts gives the root itself; nullptr as soon as one level is missing.
const RegNode* FindKey(const RegNode& root, const std::vector<std::string>& parts) {
    const RegNode* node = &root;
    for (const std::string& part : parts) {
        const auto it = node->children.find(FoldName(part));
        if (it == node->children.end()) return nullptr;
        node = it->second.get();
    }
    return node;
}

RegNode* FindKey(RegNode& root, const std::vector<std::string>& parts) {
    // Casting const away is sound here, since the root came in as non-const.
    return const_cast<RegNode*>(FindKey(static_cast<const RegNode&>(root), parts));
}

// Makes the levels that are missing and returns the last one. A level already there keeps its old
// spelling. Depth is checked before anything is made, so a throw leaves the tree unchanged, and
// the limit also bounds the recursion in SerializeNode.
RegNode& CreateKey(RegNode& root, const std::vector<std::string>& parts) {
    if (parts.size() > kMaxKeyDepth) throw ERegistryException("Registry key too deep");
    RegNode* node = &root;
    for (const std::string& part : parts) {
        auto& slot = node->children[FoldName(part)];
        if (!slot) {
            slot = std::make_unique<RegNode>();
            slot->name = part;
        }
        node = slot.get();
    }
    return *node;
}

// Removes the key with everything below it. The root cannot be removed, and the check for it must
// come first, as `parts.end() - 1` needs at least one part.
bool RemoveKey(RegNode& root, const std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    RegNode* parent = FindKey(root, std::vector<std::string>(parts.begin(), parts.end() - 1));
    if (!parent) return false;
    return parent->children.erase(FoldName(parts.back())) > 0;
}

namespace {

// Applies one record line (without its line end) below the header to the tree: a key makes
// the key current, a value is set in the current key. False when the line is no well-formed
// record, or a value with no key above it; the tree is then unchanged.
bool ApplyRecord(std::string_view line, RegNode& root, RegNode*& current) {
    std::string name;
    const auto fields = SplitFields(line);
    if (fields[0] == "K" && fields.size() == 2) {
        std::vector<std::string> parts;
        if (!fields[1].empty()) {
            for (const std::string& raw : SplitKeyPath(fields[1])) {
                // The path is split before it is unescaped, so an escaped backslash ends up inside
                // a name. It is refused, since the next write would turn that one name into two
                // levels.
                if (!Unescape(raw, name) || name.find('\\') != std::string::npos) return false;
                parts.push_back(name);
            }
            // Empty levels are never written.
            if (parts.empty() || fields[1].front() == '\\' || fields[1].back() == '\\' ||
                fields[1].find("\\\\") != std::string_view::npos)
                return false;
        }
        // Checked here although CreateKey does it too: CreateKey would throw, and SalvageRegistry
        // needs a plain false to go on with the next line.
        if (parts.size() > kMaxKeyDepth) return false;
        current = &CreateKey(root, parts);
        return true;
    }
    if (fields[0] != "V" || fields.size() != 4) return false;
    if (!current || fields[1].size() != 1 || !Unescape(fields[2], name)) return false;
    // Filled completely before the tree is touched, so a bad value leaves no trace.
    RegValue v;
    switch (fields[1][0]) {
        case 'S':
        case 'E':
            v.Type = fields[1][0] == 'S' ? TRegDataType::rdString : TRegDataType::rdExpandString;
            if (!Unescape(fields[3], v.Data)) return false;
            break;
        case 'I': {
            v.Type = TRegDataType::rdInteger;
            const std::string_view t = fields[3];
            const auto res = std::from_chars(t.data(), t.data() + t.size(), v.Number);
            // The number must fill the whole field: "12x", "+5", an empty field and a number too
            // large for the type are all refused.
            if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
            break;
        }
        case 'B': {
            v.Type = TRegDataType::rdBinary;
            const std::string_view t = fields[3];
            if (t.size() % 2 != 0) return false;
            for (std::size_t i = 0; i < t.size(); i += 2) {
                const int hi = HexDigit(t[i]);
                const int lo = HexDigit(t[i + 1]);
                if (hi < 0 || lo < 0) return false;
                v.Data += static_cast<char>(hi * 16 + lo);
            }
            break;
        }
        default:
            return false;
    }
    // When a name comes twice in a key, the later line wins, with its spelling.
    current->values[FoldName(name)] = RegNamedValue{name, std::move(v)};
    return true;
}

}  // namespace

// Empty input is an empty tree, not damage; otherwise the header must be the first line, and a
// blank line anywhere counts as damage.
RegNode ParseRegistry(std::string_view bytes, const std::string& file) {
    RegNode root;
    if (bytes.empty()) return root;
    std::size_t lineNo = 0;
    auto damaged = [&]() -> ERegistryException {
        return ERegistryException("Damaged registry file " + file + ", line " +
                                  std::to_string(lineNo));
    };
    // A missing last line feed means the file was cut short. It also guarantees that the search
    // for a line end in the loop below succeeds.
    if (bytes.back() != '\n') throw damaged();
    RegNode* current = nullptr;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        const std::string_view line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader) throw damaged();
            continue;
        }
        if (!ApplyRecord(line, root, current)) throw damaged();
    }
    return root;
}

// Never rejects a line by throwing; it counts it and goes on. A bad K line followed by two V lines
// counts as three unreadable lines, the first being the K line.
SalvagedRegistry SalvageRegistry(std::string_view bytes) {
    SalvagedRegistry out;
    std::size_t lineNo = 0;
    std::size_t unreadable = 0;
    std::size_t firstUnreadable = 0;
    std::size_t records = 0;
    bool headerRead = false;
    RegNode* current = nullptr;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        ++lineNo;
        // A line the file ends in the middle of may hold a value cut short: it is not read.
        if (nl == std::string_view::npos) break;
        const std::string_view line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        bool read = false;
        // A bad first line falls through to ApplyRecord and is counted as unreadable, but the
        // records after it are still read.
        if (lineNo == 1 && line == kHeader) {
            headerRead = read = true;
        } else {
            read = ApplyRecord(line, out.root, current);
            // The values below a key that cannot be read belong to no key that can.
            if (!read && !line.empty() && line.front() == 'K') current = nullptr;
            if (read) ++records;
        }
        if (!read && unreadable++ == 0) firstUnreadable = lineNo;
    }
    // The loop leaves `pos` at the start of an unfinished line and `lineNo` already counting it,
    // so the number told below is that line's.
    const bool cut = pos < bytes.size();
    // With neither header nor a single record, nothing suggests a settings file, and the tree
    // returned is empty.
    if (!headerRead && records == 0) {
        out.cause = "den er ikke en indstillingsfil";
        return out;
    }
    std::vector<std::string> causes;
    if (unreadable == 1)
        causes.push_back("linje " + std::to_string(firstUnreadable) + " kan ikke læses");
    else if (unreadable > 1)
        causes.push_back(std::to_string(unreadable) +
                         " linjer kan ikke læses, den første er linje " +
                         std::to_string(firstUnreadable));
    if (cut) causes.push_back("filen slutter midt i linje " + std::to_string(lineNo));
    for (std::size_t i = 0; i < causes.size(); ++i) {
        if (i > 0) out.cause += ", og ";
        out.cause += causes[i];
    }
    return out;
}

// An empty tree gives the header line alone. Every line, the last included, ends in a line feed,
// as ParseRegistry demands.
std::string SerializeRegistry(const RegNode& root) {
    std::string out(kHeader);
    out += '\n';
    SerializeNode(root, "", true, out);
    return out;
}

}  // namespace lyro::settings_detail
