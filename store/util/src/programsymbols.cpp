// Reading an ELF file's function symbols: the header, the program headers (where the code
// starts), the section headers and the symbol table with its names.
#include "store/util/programsymbols.h"

#include <cxxabi.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace lyro {
namespace {

class ElfFile {
  public:
    explicit ElfFile(const std::string& path) : in_(path, std::ios::binary) {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        size_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
    }
    bool Open() const { return static_cast<bool>(in_) && size_ > 0; }
    // Reads count bytes at offset into out; false when they lie outside the file.
    bool ReadAt(std::uint64_t offset, void* out, std::uint64_t count) {
        if (offset > size_ || count > size_ - offset) return false;
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<bool>(in_);
    }
    template <typename T>
    bool ReadTable(std::uint64_t offset, std::uint64_t count, std::vector<T>& out) {
        if (count > size_ / sizeof(T)) return false;
        out.resize(static_cast<std::size_t>(count));
        return ReadAt(offset, out.data(), count * sizeof(T));
    }

  private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}

}  // namespace

ProgramSymbols ProgramSymbols::Read(const std::string& path) {
    ProgramSymbols result;
    ElfFile f(path);
    if (!f.Open()) return result;
    ElfW(Ehdr) eh{};
    if (!f.ReadAt(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
        eh.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_shentsize != sizeof(ElfW(Shdr)))
        return result;
    // The code starts where the first executable segment does, as ProgramCodeRange has it.
    std::vector<ElfW(Phdr)> phs;
    if (!f.ReadTable(eh.e_phoff, eh.e_phnum, phs)) return result;
    const auto code = std::find_if(phs.begin(), phs.end(), [](const ElfW(Phdr) & p) {
        return p.p_type == PT_LOAD && (p.p_flags & PF_X);
    });
    if (code == phs.end()) return result;
    const std::uint64_t base = code->p_vaddr;

    std::vector<ElfW(Shdr)> shs;
    if (!f.ReadTable(eh.e_shoff, eh.e_shnum, shs)) return result;
    const ElfW(Shdr)* table = nullptr;
    for (std::uint32_t kind : {SHT_SYMTAB, SHT_DYNSYM}) {
        for (const ElfW(Shdr) & s : shs)
            if (s.sh_type == kind && s.sh_link < shs.size()) {
                table = &s;
                break;
            }
        if (table) break;
    }
    if (!table || table->sh_entsize != sizeof(ElfW(Sym))) return result;
    const ElfW(Shdr)& strings = shs[table->sh_link];
    std::vector<ElfW(Sym)> syms;
    std::vector<char> names;
    if (!f.ReadTable(table->sh_offset, table->sh_size / sizeof(ElfW(Sym)), syms) ||
        !f.ReadTable(strings.sh_offset, strings.sh_size, names) || names.empty())
        return result;
    names.back() = '\0';
    // The functions by offset with the place of each one's mangled name; the names are
    // demangled when found, as a fault log names only a few dozen of the program's functions.
    struct Entry {
        std::uint32_t offset, size, name;
    };
    std::vector<Entry> entries;
    for (const ElfW(Sym) & s : syms) {
        if (ELF64_ST_TYPE(s.st_info) != STT_FUNC || s.st_shndx == SHN_UNDEF || s.st_value < base ||
            s.st_value - base > UINT32_MAX || s.st_name >= names.size())
            continue;
        entries.push_back(
            {static_cast<std::uint32_t>(s.st_value - base),
             static_cast<std::uint32_t>(std::min<std::uint64_t>(s.st_size, UINT32_MAX)),
             static_cast<std::uint32_t>(s.st_name)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    result.symbols_.reserve(entries.size());
    result.nameAt_.reserve(entries.size());
    for (const Entry& e : entries) {
        result.symbols_.push_back({e.offset, e.size, {}});
        result.nameAt_.push_back(e.name);
    }
    result.names_ = std::move(names);
    return result;
}

ProgramSymbols ProgramSymbols::ReadOwn() {
    return Read("/proc/self/exe");
}

const ProgramSymbol* ProgramSymbols::Find(std::uint32_t address) const {
    // The functions starting last below the address; of aliases there, one that reaches it.
    const auto after =
        std::lower_bound(symbols_.begin(), symbols_.end(), address,
                         [](const ProgramSymbol& s, std::uint32_t a) { return s.offset < a; });
    if (after == symbols_.begin()) return nullptr;
    const std::uint32_t start = std::prev(after)->offset;
    for (auto s = std::prev(after); s->offset == start; --s) {
        if (address - s->offset <= s->size) {
            if (s->name.empty())
                s->name = Demangled(names_.data() +
                                    nameAt_[static_cast<std::size_t>(s - symbols_.begin())]);
            return &*s;
        }
        if (s == symbols_.begin()) break;
    }
    return nullptr;
}

}  // namespace lyro
