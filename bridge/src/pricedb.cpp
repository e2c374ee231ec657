// Binding to the price-database library by path (dlopen per call) and the price fills built
// on it.
#include "bridge/pricedb.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "bridge/pricedbabi.h"
#include "domain/aktie.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/runcontext.h"
#include "store/settings/readsetting.h"
#include "store/util/codec.h"
#include "store/util/exception.h"

namespace lyro {

namespace {

// Guards PathSlot. As a local static it is created on first use, so it is ready even for a call
// made while other statics are still being initialised.
std::mutex& PathMutex() {
    static std::mutex m;
    return m;
}
// Without a value the path has not been read or set yet. An empty string is a value, meaning that
// no library is configured, and does not cause a new read. Touch it only while holding PathMutex.
std::optional<std::string>& PathSlot() {
    static std::optional<std::string> path;
    return path;
}

// A code as the library takes it: Windows-1252, at most 255 characters.
std::string LibText(const std::string& utf8) {
    // The cut comes after the conversion, when each character is one byte. In UTF-8 a letter such
    // as ø takes two bytes and could be split. One place of the capacity is left for the closing
    // zero.
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > kPriceDbTextCapacity - 1) bytes.resize(kPriceDbTextCapacity - 1);
    return bytes;
}

std::string FromLibText(const char* buffer, std::size_t capacity) {
    // Stops at the capacity too, so a text that fills the whole buffer without a closing zero is
    // not read past its end.
    std::size_t n = 0;
    while (n < capacity && buffer[n] != '\0') ++n;
    return Cp1252ToUtf8(std::string_view(buffer, n));
}

// The library, loaded for one call and unloaded when this goes out of scope.
class LoadedLibrary {
  public:
    // When this throws, the object was never completed and its destructor does not run, so dlclose
    // is not called with a null handle.
    LoadedLibrary() {
        const std::string path = PriceDbLibraryPath();
        // Cleared so that a number left by some earlier call is not reported as the reason for
        // this failure.
        errno = 0;
        // An empty name would give the program itself: refuse it as a missing file.
        if (path.empty())
            errno = ENOENT;
        else
            handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            // The loader does not always leave errno behind: ask the file system why.
            int code = errno;
            struct stat st {};
            // A missing file makes stat fail and gives its errno, ENOENT. If stat succeeds, the
            // file is there but could not be loaded, which is reported as ENOEXEC. An errno that
            // dlopen did leave is kept.
            if (code == 0) code = ::stat(path.c_str(), &st) != 0 ? errno : ENOEXEC;
            throw Exception("[LoadLibrary Fail] GetLastError reports: " + std::to_string(code));
        }
    }
    ~LoadedLibrary() { dlclose(handle_); }
    // A copy would close the same handle a second time.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <class Fn>
    Fn Export(const char* name) const {
        errno = 0;
        void* symbol = dlsym(handle_, name);
        if (symbol == nullptr)
            throw Exception(std::string("[GetProcAddress Fail (") + name +
                            ")] GetLastError reports: " + std::to_string(errno));
        // Nothing checks that Fn matches the real export, so name and function type have to be
        // chosen together by the caller.
        return reinterpret_cast<Fn>(symbol);
    }

  private:
    void* handle_ = nullptr;
};

// Loads the library, binds the export and runs `call` with it. An exception of the export is
// copied into an Exception while the library is still loaded.
template <class Fn, class Call>
auto WithExport(const char* name, Call&& call) {
    // Declared outside the try block so that it outlives the handlers. A failure to load or to
    // find the export is thrown before the try and passes on unchanged.
    LoadedLibrary library;
    Fn fn = library.Export<Fn>(name);
    try {
        // The library is unloaded on return, so the result must not point into it. The callers
        // return numbers, flags and strings of their own.
        return call(fn);
    } catch (const std::exception& e) {
        // The text and the type of e may live in the library, so only a copy of the message can
        // leave this function.
        throw Exception(e.what());
    } catch (...) {
        throw Exception(std::string(name) + ": ukendt fejl i kursdatabasens bibliotek");
    }
}

std::string DbPath() {
    return Ctx().PriceDatabasePath();
}

}  // namespace

// Returns a copy made under the lock, so a later SetPriceDbLibraryPath cannot change the string
// while the caller is using it.
std::string PriceDbLibraryPath() {
    std::lock_guard lock(PathMutex());
    auto& slot = PathSlot();
    if (!slot) slot = ReadSettingStr(0, kPriceDbSection, kPriceDbLibraryValue, "");
    return *slot;
}

// Works from the next call on, because the library is loaded anew each time. Setting the path
// before the first read means the settings are not consulted at all.
void SetPriceDbLibraryPath(const std::string& path) {
    std::lock_guard lock(PathMutex());
    PathSlot() = path;
}

bool PriceDbAvailable() {
    const std::string path = PriceDbLibraryPath();
    if (path.empty()) return false;
    std::error_code ec;
    // With the error code argument a missing or unreadable path gives false instead of an
    // exception. The library itself is not loaded here, so a later call can still fail.
    return std::filesystem::is_regular_file(path, ec) && Ctx().PriceDatabasePresent();
}

void GetAktieNavn(const std::string& code, std::string& name) {
    const std::string db = DbPath(), isin = LibText(code);
    // Assigned only after the call has succeeded; an exception leaves the caller's name as it was.
    name = WithExport<PriceDbGetAktieNavnFn>("GetAktieNavn", [&](auto fn) {
        char buffer[kPriceDbTextCapacity] = {};
        fn(db.c_str(), isin.c_str(), buffer);
        return FromLibText(buffer, sizeof buffer);
    });
}

bool GetObligationNavn(const std::string& code, std::string& name, double& termDate,
                       std::int32_t& compounding, double& rate) {
    const std::string db = DbPath(), isin = LibText(code);
    return WithExport<PriceDbGetObligationNavnFn>("GetObligationNavn", [&](auto fn) {
        char buffer[kPriceDbTextCapacity] = {};
        // The export works on local copies that start with the caller's values. If it throws, the
        // caller's variables are untouched; if it leaves a value alone, the caller gets the old
        // one back. The name is replaced even when nothing was found.
        double term = termDate, r = rate;
        std::int32_t kind = compounding;
        const bool found =
            fn(db.c_str(), isin.c_str(), buffer, kPriceDbTextCapacity, &term, &kind, &r) != 0;
        name = FromLibText(buffer, sizeof buffer);
        termDate = term;
        compounding = kind;
        rate = r;
        return found;
    });
}

double Get3112Kurs(const std::string& code, std::int32_t year) {
    const std::string db = DbPath(), isin = LibText(code);
    return WithExport<PriceDbGet3112KursFn>(
        "Get3112Kurs", [&](auto fn) { return fn(db.c_str(), isin.c_str(), year); });
}

double GetKurs(const std::string& code, double date) {
    const std::string db = DbPath(), isin = LibText(code);
    return WithExport<PriceDbGetKursFn>(
        "GetKurs", [&](auto fn) { return fn(db.c_str(), isin.c_str(), date); });
}

void ShowDownload(std::uintptr_t owner, const std::string& target, const std::string& helpFile,
                  std::int32_t helpContext) {
    WithExport<PriceDbShowDownloadFn>("ShowDownload", [&](auto fn) {
        fn(owner, target.c_str(), helpFile.c_str(), helpContext);
        return 0;
    });
}

namespace {

template <class Paper>
void UpdateYearEndPrices(const TBusinessObjList& papers) {
    for (int i = 0; i < papers.Count(); ++i) {
        auto* paper = papers.ItemAs<Paper>(i);
        // An item that is not a Paper comes back as null and is skipped.
        if (paper == nullptr) continue;
        for (int k = 0; k < paper->AarligOplCount(); ++k) {
            auto* annual = paper->GetAarligOpl(k);
            // The old price is replaced by whatever the library answers. The library is loaded
            // once per row, and an exception ends the run with the rows before it already updated.
            annual->Kurs = Get3112Kurs(paper->FondsKode, annual->Aar);
        }
    }
}

}  // namespace

void UpdateShareYearEndPrices(const TBusinessObjList& shares) {
    UpdateYearEndPrices<TAktie>(shares);
}

void UpdateBondYearEndPrices(const TBusinessObjList& bonds) {
    UpdateYearEndPrices<TObligation>(bonds);
}

void UpdateLimitPricesFromDb(TAktieGranserAll& limits) {
    TKunde* kunde = limits.GetKunde();
    if (kunde == nullptr) return;
    for (int s = 0; s < limits.AktieGranserCount(); ++s) {
        TGransePrAktieObj* shareLimit = limits.GetAktieGranser(s);
        const int index = TKunde::IndexOfIsin(*kunde->AktieList, shareLimit->Isin);
        // The share may have gone since its limits were made: nothing to fetch for it.
        if (index < 0) continue;
        const TAktie* aktie = kunde->GetAktie(index);
        // Cuts off the time of day so that a limit on the very day of the first date still counts:
        // 39448.6 becomes 39448, and a limit dated 39448 passes the test below.
        const double first = std::floor(aktie->GetFoersteDato(kunde->PersonValgt));
        // The same i picks the date and the share's limit object, so the two lists must run in
        // parallel.
        for (int i = 0; i < limits.GranseDatoerCount(); ++i) {
            const double date = limits.GetGranseDatoer(i)->GraenseDato;
            // Limits dated before the share's first date keep the price they have.
            if (date >= first)
                shareLimit->GetGranseObj(i)->SetKurs(GetKurs(aktie->FondsKode, date));
        }
    }
}

}  // namespace lyro
