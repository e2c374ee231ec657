// Capturing the stack when an exception is raised and composing its fault text.
#include "store/util/faulttext.h"

#include <execinfo.h>
#include <link.h>

#include <cstdio>

#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/src/capturefrom.h"

namespace lyro {
namespace {

// Enough frames for the kept addresses, the skipped ones and library frames in between.
constexpr int kMaxFrames = 40;

int FindProgramCode(dl_phdr_info* info, std::size_t, void* data) {
    auto* range = static_cast<CodeRange*>(data);
    // The first object reported is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            range->start = info->dlpi_addr + ph.p_vaddr;
            range->end = range->start + ph.p_memsz;
            break;
        }
    }
    return 1;
}

}  // namespace

const CodeRange& ProgramCodeRange() {
    static const CodeRange range = [] {
        CodeRange r;
        dl_iterate_phdr(FindProgramCode, &r);
        // The unwinder loads itself on its first use; doing that here keeps later captures
        // (also those in a signal handler) free of loading.
        void* warm[2];
        backtrace(warm, 2);
        return r;
    }();
    return range;
}

void RecordFaultFrames(FaultCapture& capture, void* const* frames, int count, int skipFrames,
                       std::uintptr_t firstAddress) noexcept {
    const CodeRange& code = ProgramCodeRange();
    capture.count = 0;
    capture.seen = false;
    if (firstAddress != 0 && code.Contains(firstAddress)) {
        capture.addresses[capture.count++] = static_cast<std::uint32_t>(firstAddress - code.start);
        capture.seen = true;
    }
    std::uintptr_t previous = 0;
    for (int i = 0; i < count && capture.count < kMaxFaultAddresses; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (!code.Contains(a) || a == previous) continue;
        previous = a;
        capture.seen = true;
        if (skipFrames > 0) {
            --skipFrames;
            continue;
        }
        capture.addresses[capture.count++] = static_cast<std::uint32_t>(a - code.start);
    }
}

[[gnu::noinline]] void CaptureFault(FaultCapture& capture, int skipFrames) noexcept {
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    // This routine's own frame is the first one.
    RecordFaultFrames(capture, frames, n, skipFrames + 1);
    capture.when = CurrentClock().Now();
}

[[gnu::noinline]] void CaptureFaultFrom(FaultCapture& capture, const void* raisedAt,
                                        int skipFrames) noexcept {
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    int from = 0;
    while (from < n && frames[from] != raisedAt) ++from;
    if (from < n)
        RecordFaultFrames(capture, frames + from, n - from, 0);
    else
        RecordFaultFrames(capture, frames, n, skipFrames + 1);
    capture.when = CurrentClock().Now();
}

std::string ComposeFaultText(std::string_view message, double when, const std::uint32_t* addresses,
                             int count) {
    const std::string stamp = FormatOleDate("dd-mm-yyyy hh:nn:ss", when);
    std::string text;
    text.reserve(80 + message.size() + 10 * static_cast<std::size_t>(count));
    text += "Fault : ";
    text += message;
    if (!message.empty() && message.back() != '.') text += '.';
    text += "\r\nDate/time:";
    text += stamp;
    text += "\r\nStack dump\r\n----------\r\n";
    for (int i = 0; i < count; ++i) {
        char line[12];
        std::snprintf(line, sizeof line, "%08X\r\n", addresses[i]);
        text += line;
    }
    return text;
}

}  // namespace lyro
