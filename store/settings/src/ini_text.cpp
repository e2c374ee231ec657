/*
 * Splits INI bytes into lines that each keep their own line end, and answers every lookup and edit
 * by parsing those lines afresh, so the line list is the only state and no index beside it can go
 * stale. Queries go from FindSection to SectionEnd and then over the lines between. Edits change
 * the list in memory only; Bytes joins it again for the caller to store. A line index holds only
 * until the next insert or erase.
 */
#include "store/settings/src/ini_text.h"

#include "store/util/danish.h"

namespace lyro::settings_detail {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameTextCp1252(std::string_view a, std::string_view b) {
    // Windows-1252 has one byte per character, so texts of different length can't match and the
    // loop may index both by i.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperCp1252(static_cast<unsigned char>(a[i])) !=
            UpperCp1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

IniText::IniText(std::string_view bytes) {
    std::size_t pos = 0;
    // "a\r\nb" becomes "a" with CRLF and "b" with no end; "a\n" gives one line, not an empty
    // second one. Bytes therefore returns unedited input byte for byte.
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string_view::npos) {
            line.text.assign(bytes.substr(pos));
            pos = bytes.size();
        } else {
            line.text.assign(bytes.substr(pos, nl - pos));
            line.eol = "\n";
            pos = nl + 1;
            // Only a "\r" right before the "\n" belongs to the line end; any other stays in the
            // text.
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.eol = "\r\n";
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniText::Bytes() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

IniText::Parsed IniText::Parse(const std::string& text) {
    Parsed p;
    const std::string_view t = TrimBlanks(text);
    if (t.empty() || t.front() == ';') return p;
    if (t.front() == '[') {
        // The last "]" closes the name, so "[a]b] x" is section "a]b" and the rest is ignored. A
        // "[" line without "]" stays Other, even if it holds "=".
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            p.kind = Kind::Section;
            p.name.assign(TrimBlanks(t.substr(1, close - 1)));
        }
        return p;
    }
    // The first "=" splits the line: "a = b=c" gives key "a" and value "b=c".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Entry;
    p.name.assign(TrimBlanks(t.substr(0, eq)));
    p.value.assign(TrimBlanks(t.substr(eq + 1)));
    return p;
}

std::size_t IniText::FindSection(std::string_view section, std::size_t from) const {
    const std::string_view want = TrimBlanks(section);
    for (std::size_t i = from; i < lines_.size(); ++i) {
        const Parsed p = Parse(lines_[i].text);
        if (p.kind == Kind::Section && SameTextCp1252(p.name, want)) return i;
    }
    return std::string::npos;
}

// The section runs to the next header of whatever name, so comments and blank lines standing above
// that header count as part of this one.
std::size_t IniText::SectionEnd(std::size_t header) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i)
        if (Parse(lines_[i].text).kind == Kind::Section) return i;
    return lines_.size();
}

std::optional<std::string> IniText::Read(std::string_view section, std::string_view ident) const {
    const std::size_t h = FindSection(section);
    if (h == std::string::npos) return std::nullopt;
    const std::string_view want = TrimBlanks(ident);
    const std::size_t end = SectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
        const Parsed p = Parse(lines_[i].text);
        if (p.kind != Kind::Entry || !SameTextCp1252(p.name, want)) continue;
        std::string v = p.value;
        // Trimming came first, so blanks inside the quotes survive. The size test keeps a lone
        // quote as it is, and only one pair is taken off.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return std::nullopt;
}

bool IniText::SectionExists(std::string_view section) const {
    return FindSection(section) != std::string::npos;
}

std::vector<std::string> IniText::SectionKeys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t h = FindSection(section);
    if (h == std::string::npos) return keys;
    const std::size_t end = SectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
        Parsed p = Parse(lines_[i].text);
        // Duplicate keys are listed as often as they occur, in file order and in the file's
        // spelling.
        if (p.kind == Kind::Entry) keys.push_back(std::move(p.name));
    }
    return keys;
}

// The first line that has an end decides for new lines; a text without line ends gets CRLF.
std::string IniText::NewEol() const {
    for (const Line& l : lines_)
        if (!l.eol.empty()) return l.eol;
    return "\r\n";
}

void IniText::EnsureLastLineEnded() {
    // Only the last line can lack an end. Without this, a line added after it would run on from
    // its text.
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = NewEol();
}

bool IniText::Write(std::string_view section, std::string_view ident, std::string_view value) {
    const std::string_view sec = TrimBlanks(section);
    const std::string_view key = TrimBlanks(ident);
    const std::string eol = NewEol();
    const std::size_t h = FindSection(sec);
    if (h == std::string::npos) {
        EnsureLastLineEnded();
        // A blank line sets the new section apart unless one is there already: "[A]\nx=1" with B,
        // y, 2 added becomes "[A]\nx=1\n\n[B]\ny=2\n".
        if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty())
            lines_.push_back(Line{"", eol});
        lines_.push_back(Line{"[" + std::string(sec) + "]", eol});
        lines_.push_back(Line{std::string(key) + "=" + std::string(value), eol});
        return true;
    }
    const std::size_t end = SectionEnd(h);
    // Starts at the header, so a section without entries gets its key right below it. Otherwise
    // the key follows the last entry and comes before trailing comments and blank lines.
    std::size_t lastEntry = h;
    for (std::size_t i = h + 1; i < end; ++i) {
        const Parsed p = Parse(lines_[i].text);
        if (p.kind != Kind::Entry) continue;
        if (SameTextCp1252(p.name, key)) {
            // The key keeps the spelling it has in the file.
            const std::string text = p.name + "=" + std::string(value);
            // The whole line is compared, not just the value: "x = 1" set to 1 becomes "x=1" and
            // counts as a change.
            if (lines_[i].text == text) return false;
            lines_[i].text = text;
            return true;
        }
        lastEntry = i;
    }
    if (lastEntry == lines_.size() - 1) EnsureLastLineEnded();
    const std::string newEol = lines_[lastEntry].eol.empty() ? eol : lines_[lastEntry].eol;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1),
                  Line{std::string(key) + "=" + std::string(value), newEol});
    return true;
}

bool IniText::DeleteKey(std::string_view section, std::string_view ident,
                        bool eraseEmptiedSection) {
    const std::size_t h = FindSection(section);
    if (h == std::string::npos) return false;
    const std::string_view want = TrimBlanks(ident);
    std::size_t end = SectionEnd(h);
    bool removed = false;
    bool entriesLeft = false;
    for (std::size_t i = h + 1; i < end;) {
        const Parsed p = Parse(lines_[i].text);
        if (p.kind == Kind::Entry && SameTextCp1252(p.name, want)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            // The next line has moved to i, so the end shrinks and i stays; this way repeated keys
            // in the section all go.
            --end;
            removed = true;
            continue;
        }
        if (p.kind == Kind::Entry) entriesLeft = true;
        ++i;
    }
    if (!removed) return false;
    // Reached only after a removal, so a section that had no such key stays. The range takes the
    // header and the remaining comments and blank lines with it.
    if (eraseEmptiedSection && !entriesLeft)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

bool IniText::EraseSection(std::string_view section) {
    bool erased = false;
    // After the erase, h is the index of whatever followed the section, so the search goes on from
    // there and doesn't rescan the lines before it.
    for (std::size_t h = FindSection(section); h != std::string::npos;
         h = FindSection(section, h)) {
        const std::size_t end = SectionEnd(h);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        erased = true;
    }
    return erased;
}

}  // namespace lyro::settings_detail
