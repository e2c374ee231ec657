// Writing the fault log: the application handler's entries and the signal handler's, which may
// use nothing but what was prepared at installation and write(2).
#include "app/core/faultlog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <fstream>

#include "app/core/constants.h"
#include "store/settings/appfolders.h"
#include "store/util/exception.h"
#include "store/util/faulttext.h"

namespace lyro::app {
namespace {

// Set once the run's first entry (with the program's name) is written.
std::atomic<bool> runStarted{false};

// The last foreign exception given a fault text, and its first address.
thread_local const void* lastForeign = nullptr;
thread_local std::uint32_t lastForeignAddress = 0;

// What the signal handler needs, prepared when the handlers are installed.
struct Prepared {
    char path[4096] = {};
    long utcOffset = 0;  // seconds east of UTC
};
Prepared prepared;

constexpr const char* kCrLf = "\r\n";

std::string EntryPrefix() {
    std::string s = kCrLf;
    if (!runStarted.exchange(true)) s += std::string(kProgramId) + kCrLf + kCrLf;
    return s;
}

// --- signal-safe pieces ---------------------------------------------------------------------

// A fixed buffer filled without allocating.
struct SafeText {
    char data[2048];
    std::size_t size = 0;
    void Add(const char* s) {
        while (*s && size < sizeof data) data[size++] = *s++;
    }
    void AddDigits(unsigned long value, int width) {
        char d[24];
        int n = 0;
        do {
            d[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 20);
        while (n < width) d[n++] = '0';
        while (n > 0 && size < sizeof data) data[size++] = d[--n];
    }
    void AddHex8(std::uint32_t value) {
        static const char hex[] = "0123456789ABCDEF";
        for (int shift = 28; shift >= 0; shift -= 4)
            if (size < sizeof data) data[size++] = hex[(value >> shift) & 0xF];
    }
};

// Civil date of a day count since 1970-01-01.
void CivilFromDays(long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

const char* FaultName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "Access violation";
        case SIGFPE:
            return "Division by zero";
        default:
            return "Abnormal termination";
    }
}

std::uintptr_t FaultingInstruction(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

void OnFaultSignal(int sig, siginfo_t*, void* context) {
    const int savedErrno = errno;
    // Abnormal termination has no faulting instruction of its own; the return addresses tell.
    const std::uintptr_t pc = sig == SIGABRT ? 0 : FaultingInstruction(context);
    void* frames[48];
    const int n = backtrace(frames, 48);
    FaultCapture capture;
    // The unwinder reports the interrupted instruction after the signal frame; what lies
    // beyond it are the return addresses.
    int from = -1;
    if (pc != 0)
        for (int i = 0; i < n; ++i)
            if (reinterpret_cast<std::uintptr_t>(frames[i]) == pc) {
                from = i + 1;
                break;
            }
    if (from >= 0)
        RecordFaultFrames(capture, frames + from, n - from, 0, pc);
    else
        RecordFaultFrames(capture, frames, n, 1, pc);  // skips this handler

    SafeText t;
    t.Add(kCrLf);
    if (!runStarted.exchange(true)) {
        t.Add(kProgramId);
        t.Add(kCrLf);
        t.Add(kCrLf);
    }
    t.Add("Fault : ");
    t.Add(FaultName(sig));
    t.Add(".\r\nDate/time:");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long local = static_cast<long>(now.tv_sec) + prepared.utcOffset;
    long days = local / 86400;
    long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    t.AddDigits(d, 2);
    t.Add("-");
    t.AddDigits(m, 2);
    t.Add("-");
    t.AddDigits(static_cast<unsigned long>(y), 4);
    t.Add(" ");
    t.AddDigits(static_cast<unsigned long>(secs / 3600), 2);
    t.Add(":");
    t.AddDigits(static_cast<unsigned long>(secs / 60 % 60), 2);
    t.Add(":");
    t.AddDigits(static_cast<unsigned long>(secs % 60), 2);
    t.Add("\r\nStack dump\r\n----------\r\n");
    for (int i = 0; i < capture.count; ++i) {
        t.AddHex8(capture.addresses[i]);
        t.Add(kCrLf);
    }
    t.Add(kCrLf);
    const int fd = ::open(prepared.path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteAll(fd, t.data, t.size);
        ::close(fd);
    }

    // The process does not go on after a fault: the default action ends it with this signal.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    errno = savedErrno;
    raise(sig);
}

}  // namespace

std::string FaultLogPath() {
    return UserFolder() + "/" + kProgramId + ".RIP";
}

std::string FaultTextOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->FaultText();
    FaultCapture capture;
    CaptureFault(capture, 0);
    lastForeign = &e;
    lastForeignAddress = capture.count ? capture.addresses[0] : 0;
    if (!capture.seen) return {};
    const std::string what = e.what();
    return ComposeFaultText(what.substr(0, what.find('\0')), capture.when, capture.addresses,
                            capture.count);
}

std::uint32_t FaultAddressOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->FirstAddress();
    return lastForeign == &e ? lastForeignAddress : 0;
}

bool WriteFaultLogEntry(const std::string& faultText) {
    const std::string path = FaultLogPath();
    // Open for appending, creating it when missing; when that fails, try once to create it
    // anew; when that fails too, nothing is written.
    std::ofstream log(path, std::ios::binary | std::ios::app);
    if (!log) log.open(path, std::ios::binary | std::ios::trunc);
    if (!log) return false;
    log << EntryPrefix() << faultText << kCrLf;
    log.close();
    return !log.fail();
}

void TExceptionHandler::Handle(const std::exception& e) {
    WriteFaultLogEntry(FaultTextOf(e));
    if (previous_)
        previous_(e);
    else if (display_)
        display_(e);
}

void TExHook::Install(const AppExceptionSlot& slot) {
    if (!DebuggerAttached()) InstallFaultSignals();
    ExceptionHandlerFn previous = slot.current ? slot.current() : ExceptionHandlerFn{};
    slot.set(TExceptionHandler(std::move(previous), slot.display));
}

bool TExHook::DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atol(line.c_str() + 10) != 0;
    return false;
}

void TExHook::InstallFaultSignals() {
    static bool installed = false;
    // The path and the offset from UTC are prepared every time, so a moved user folder counts.
    const std::string path = FaultLogPath();
    std::strncpy(prepared.path, path.c_str(), sizeof prepared.path - 1);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    prepared.utcOffset = local.tm_gmtoff;
    ProgramCodeRange();  // found and the unwinder loaded before any fault
    if (installed) return;
    installed = true;
    // Its own stack, so a fault from an exhausted stack is still written.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = OnFaultSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGFPE, SIGABRT}) sigaction(sig, &sa, nullptr);
}

void ResetFaultLogRunForTesting() {
    runStarted = false;
}

}  // namespace lyro::app
