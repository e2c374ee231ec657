/*
 * Provides what the program needs around its start: help pages, a check that required files are
 * present, a lock that detects a second running copy, and notices shown as message boxes. Help is
 * copied from the program folder to the user's folder when newer, and HelpFile searches the two in
 * the opposite order. The instance lock lasts as long as its TInstanceLock object, so the caller
 * must keep that object alive.
 */
#include "app/core/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/core/constants.h"
#include "app/core/helppages.h"
#include "app/core/messages.h"
#include "store/settings/appfolders.h"
#include "store/settings/sysini.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

std::int64_t StampOf(const fs::path& p) {
    struct stat st {};
    // A file that cannot be read gets 0 and so counts as older than one changed after 1970. Other
    // stamps are nanoseconds: 1.5 seconds is 1500000000.
    if (::stat(p.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string HelpPage(const std::string& folder, const std::string& page) {
    return ResolvePath(JoinPath(JoinPath(folder, kHelpFolder), page));
}

}  // namespace

std::string GetProgramIniName() {
    return WindowsDir() + kProgramIniName;
}

std::int64_t GetFileStamp(const std::string& fileName) {
    const std::string path = NormalizeSeparators(fileName);
    if (HasWildcards(FileNamePart(path))) {
        std::vector<std::string> found;
        FindFiles(DirPart(path), FileNamePart(path), true, found, false, true);
        // For a pattern the first match supplies the stamp, and no match gives 0.
        return found.empty() ? 0 : StampOf(found.front());
    }
    return StampOf(ResolvePath(path));
}

bool CopyNewerHelpFiles() {
    std::error_code ec;
    const fs::path target = fs::path(UserFolder()) / kHelpFolder;
    fs::create_directories(target, ec);
    const fs::path source = ResolvePath(ProgramFolder() + kHelpFolder);
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors of a single file are kept apart from ec, which controls the loop, so one file
        // that fails does not stop the rest.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const fs::path to = target / it->path().filename();
        // A missing target has stamp 0 and is copied. Equal stamps are left alone.
        if (GetFileStamp(to.string()) < GetFileStamp(it->path().string()))
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, fileEc);
    }
    return true;
}

bool CopyHelpFiles() {
    CopyNewerHelpFiles();
    return true;
}

std::string HelpFile(int helpContext) {
    std::vector<std::string> pages;
    // For context 12 the search goes through 12.html and then the page HelpPageOf gives, each in
    // the user's folder before the program's. A context of 0 or less starts with HelpPageOf.
    if (helpContext > 0) pages.push_back(std::to_string(helpContext) + ".html");
    pages.push_back(HelpPageOf(helpContext));
    for (const std::string& page : pages)
        for (const std::string& folder : {UserFolder(), ProgramFolder()}) {
            const std::string p = HelpPage(folder, page);
            // A help page that cannot be seen is passed over for the next: only help is shown.
            if (ExistFile(p)) return p;
        }
    const std::string own = HelpPage(UserFolder(), kHelpIndex);
    // The program's index is the last resort and is returned without a test, so the caller may get
    // a path that does not exist.
    return ExistFile(own) ? own : HelpPage(ProgramFolder(), kHelpIndex);
}

bool CheckInstallation(const std::string& systemPath) {
    const std::string program = ProgramFolder();
    const std::vector<std::string> required = {
        program + kSettingsFolder + "/" + kSettingsIni,
        AddBackSlash(systemPath) + kPostcodeFile,
        program + kCalcLibraryFile,
        program + kHelpFolder + "/" + kHelpIndex,
    };
    if (CheckRequiredFiles(required, false)) return true;
    MessageDlg("Programinstallationen er ikke komplet. Programmet afbrydes.", TMsgDlgType::mtError,
               mbOK);
    // The message announces the end of the program, but ending it is left to the caller.
    return false;
}

TInstanceLock::~TInstanceLock() {
    // Closing the descriptor releases the lock; the file itself stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

bool TInstanceLock::Acquire(const std::string& path) {
    if (fd_ >= 0) return true;
    // Reset so that Busy describes the latest attempt.
    busy_ = false;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this program has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno. Only a lock held elsewhere counts as busy.
        busy_ = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

std::string InstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // Every copy must arrive at the same path, or the lock would not meet; a runtime folder that
    // is unset or missing gives way to the user's folder.
    if (runtime && *runtime && fs::is_directory(runtime, ec))
        return JoinPath(runtime, kInstanceLockFile);
    return JoinPath(UserFolder(), kInstanceLockFile);
}

bool IsSecondInstance(TInstanceLock& lock) {
    // A lock file that cannot be opened does not count as a second instance, so the program can
    // still start.
    return !lock.Acquire(InstanceLockPath()) && lock.Busy();
}

namespace {
TMsgDlgType TypeOf(NoticeKind kind) {
    if (kind == NoticeKind::Warning) return TMsgDlgType::mtWarning;
    if (kind == NoticeKind::Error) return TMsgDlgType::mtError;
    return TMsgDlgType::mtInformation;
}
}  // namespace

void MessageNotifier::Notify(NoticeKind kind, const std::string& text) {
    MessageDlg(text, TypeOf(kind), mbOK);
}

void MessageNotifier::NotifyFiles(NoticeKind kind, const std::string& text,
                                  const std::vector<std::string>& files) {
    MessageDlg(text, files, TypeOf(kind), mbOK);
}

}  // namespace lyro::app
