#pragma once
// The lines of an INI file, read and edited by the rules of the Windows profile functions.
// All texts here are Windows-1252 bytes. Sections and keys match case-insensitively; blanks
// around section names, keys and values are ignored; a value wrapped in a pair of double or
// single quotes reads without them; lines starting with ";" are comments. The first matching
// section and, in it, the first matching key count. Edits touch only the lines concerned, so
// comments, blank lines, order and line ends of the rest stay as they were.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lyro::settings_detail {

class IniText {
  public:
    explicit IniText(std::string_view bytes);
    std::string Bytes() const;

    std::optional<std::string> Read(std::string_view section, std::string_view ident) const;
    bool SectionExists(std::string_view section) const;
    // The keys of the first matching section.
    std::vector<std::string> SectionKeys(std::string_view section) const;

    // Sets the entry; adds the section at the end and the key after the section's last entry
    // when missing. Returns whether the text changed.
    bool Write(std::string_view section, std::string_view ident, std::string_view value);
    // Removes the entry from the first matching section, and that section too when
    // eraseEmptiedSection is set and no entries remain in it. Returns whether anything changed.
    bool DeleteKey(std::string_view section, std::string_view ident, bool eraseEmptiedSection);
    // Removes every section of that name with all its lines.
    bool EraseSection(std::string_view section);

  private:
    struct Line {
        std::string text;  // without the line end
        std::string eol;   // "\r\n", "\n" or "" (last line without one)
    };
    enum class Kind { Other, Section, Entry };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string name;   // section name or key
        std::string value;  // value of an entry, as written (trimmed)
    };
    static Parsed Parse(const std::string& text);
    // Index of the header of the first (or next, from `from`) matching section, or npos.
    std::size_t FindSection(std::string_view section, std::size_t from = 0) const;
    // One past the last line of the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const;
    std::string NewEol() const;
    void EnsureLastLineEnded();

    std::vector<Line> lines_;
};

// Blanks (space and tab) removed from both ends.
std::string_view TrimBlanks(std::string_view s);
// Case-insensitive equality of two Windows-1252 texts by the Danish rules.
bool SameTextCp1252(std::string_view a, std::string_view b);

}  // namespace lyro::settings_detail
