#pragma once
// Where an exception came from: the return addresses on the stack when it was raised, kept as
// offsets from the start of the program's own code (the offsets the linker's map gives), and
// the fault text the fault log records for it:
//   "Fault : <message>." CR LF "Date/time:dd-mm-yyyy hh:mm:ss" CR LF "Stack dump" CR LF
//   "----------" CR LF, then one line of 8 upper-case hex digits per address.
// Capturing is a stack walk and a clock reading; the text is composed only when asked for.
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

inline constexpr int kMaxFaultAddresses = 24;

// The program's own code in memory (the executable's executable segment); {0, 0} when it
// cannot be found.
struct CodeRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool Contains(std::uintptr_t a) const { return a >= start && a < end; }
};
const CodeRange& ProgramCodeRange();

// The addresses taken when an exception was raised.
struct FaultCapture {
    double when = 0;  // OLE date of the installed clock
    std::uint32_t addresses[kMaxFaultAddresses] = {};
    std::uint8_t count = 0;
    // Whether any frame of the program's own code was seen (recorded or skipped); without one
    // there is no fault text.
    bool seen = false;
};

// Walks the caller's stack: frames outside the program's code are passed over, the innermost
// skipFrames frames of the program's code are skipped (the capturing routines themselves),
// a frame equal to the one before is ignored, and at most kMaxFaultAddresses are kept.
// Never throws.
void CaptureFault(FaultCapture& capture, int skipFrames) noexcept;

// Applies the same rules to return addresses already taken (backtrace order, innermost
// first); firstAddress, when not 0, is an address (a faulting instruction) recorded first.
void RecordFaultFrames(FaultCapture& capture, void* const* frames, int count, int skipFrames,
                       std::uintptr_t firstAddress = 0) noexcept;

// The fault text of a message with a time and addresses (see above). The message gets a "."
// unless it is empty or already ends with one.
std::string ComposeFaultText(std::string_view message, double when, const std::uint32_t* addresses,
                             int count);

}  // namespace lyro
