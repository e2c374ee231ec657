#pragma once
// The window-free steps of the program's start: the single-instance test, the name of the
// program's settings INI file, the copy of newer help files into the user's folder, the help
// file of a help context, and the check that the installation is complete.
#include <cstdint>
#include <string>
#include <vector>

#include "store/util/notifier.h"

namespace lyro::app {

// The program's settings INI: the Windows folder + "ZUZAZ09.ini".
std::string GetProgramIniName();

// The modification time of the first entry a search for path finds (wildcards allowed in the
// name), in nanoseconds since the epoch; 0 when nothing is found.
std::int64_t GetFileStamp(const std::string& path);

// Copies every file of the program folder's "help" folder whose copy in the user folder's
// "help" folder is older or missing (the folder is created); failures are ignored. Always true.
bool CopyNewerHelpFiles();
bool CopyHelpFiles();

// The help page of a help context, in the user folder's "help" folder first, then the program
// folder's: "<context>.html" when an office put one there, else the page of the context's
// window (HelpPageOf), else the contents page "index.html".
std::string HelpFile(int helpContext = 0);

// The files the program cannot run without: the settings INI, the postcode register in the
// system folder, the calculation library and the help index.
bool CheckInstallation(const std::string& systemPath);

// One lock file held with flock for the life of the object; a second holder (another
// process, or another object here) fails to acquire it.
class TInstanceLock {
  public:
    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;
    // True when the lock was taken (or is already held by this object).
    bool Acquire(const std::string& path);
    bool Held() const { return fd_ >= 0; }
    // Whether the last Acquire failed because somebody else holds the lock (not because the
    // file could not be made).
    bool Busy() const { return busy_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

// The lock file of the single-instance test: "LyRo09.lock" in $XDG_RUNTIME_DIR, else in the
// user folder.
std::string InstanceLockPath();
// True when another instance of the program runs, else takes the instance lock into `lock`,
// which the caller keeps for the length of its run. A lock file that cannot be made stops
// nobody.
bool IsSecondInstance(TInstanceLock& lock);

// Shows the lower layers' notices through the message service (screen-centred boxes).
class MessageNotifier : public Notifier {
  public:
    void Notify(NoticeKind kind, const std::string& text) override;
    void NotifyFiles(NoticeKind kind, const std::string& text,
                     const std::vector<std::string>& files) override;
};

}  // namespace lyro::app
