#pragma once
// The names of a program's functions, read from the symbol table of its file, so that a
// recorded fault address (an offset from the start of the program's code, see faulttext.h)
// can be named by the function it lies in.
#include <cstdint>
#include <string>
#include <vector>

namespace lyro {

struct ProgramSymbol {
    std::uint32_t offset = 0;  // from the start of the program's code
    std::uint32_t size = 0;
    std::string name;  // demangled
};

class ProgramSymbols {
  public:
    // The functions of an ELF file (its full symbol table, else its dynamic one). Nothing
    // when the file cannot be read, is no ELF file of this machine's kind, or is damaged:
    // every offset and count is checked against the file's size.
    static ProgramSymbols Read(const std::string& path);
    // The running program's own file.
    static ProgramSymbols ReadOwn();

    bool Empty() const { return symbols_.empty(); }
    std::size_t Size() const { return symbols_.size(); }
    // The function a recorded return address lies in: the one starting below the address
    // that reaches up to it (a call may be a function's last instruction). Null when none.
    // Only the names of the functions found are demangled, once each (so one object is not
    // to be searched from two threads at once).
    const ProgramSymbol* Find(std::uint32_t address) const;

  private:
    // By offset; a name stays mangled (nameAt_ into names_) until Find demangles it.
    mutable std::vector<ProgramSymbol> symbols_;
    std::vector<std::uint32_t> nameAt_;
    std::vector<char> names_;
};

}  // namespace lyro
