#pragma once
// Customer data files: the parts of their names (customer number, ".", year digit, "D", run
// number: 12345.9D1) and the ".LCK" lock file beside an open one (12345.LCK), which is the
// only coordination between program instances sharing a data folder.
#include <string>

namespace lyro::app {

// "9": the last digit of the income year, the character after the "." of this year's files.
std::string GetYearDigit();

// The name with its first "." and the three characters after it removed (12345.9D1 gives
// 12345); unchanged without ".".
std::string KundenummerOfFileName(const std::string& name);
// The last character as a text ("1" for 12345.9D1); empty for an empty name.
std::string LoebenummerOfFileName(const std::string& name);
// Always empty.
std::string LoebenummerTekstOfFileName(const std::string& name);
// The name cut before its last "."; empty when it has none; at most 76 characters.
std::string StripExtension(const std::string& name);
// The lock file of a customer file: the same folder and name with the extension ".LCK".
std::string LockFileNameOf(const std::string& customerFile);

// Creates the folder of a file path with all missing levels; errors are ignored.
void ForceFolder(const std::string& path);
// Blanks trimmed and one trailing separator dropped.
std::string TrimTrailingBackslash(const std::string& path);

// The setting CheckLock of section Multiuser (default on): whether lock files are made.
bool CheckLockEnabled();

// One held lock file: the open lock file with an open-file-description lock on it (flock
// where the file system has none). Destroying it releases the lock like UnlockCustomerFile.
class TLockHandle {
  public:
    TLockHandle() = default;
    ~TLockHandle();
    TLockHandle(TLockHandle&& other) noexcept;
    TLockHandle& operator=(TLockHandle&& other) noexcept;
    TLockHandle(const TLockHandle&) = delete;
    TLockHandle& operator=(const TLockHandle&) = delete;

    bool Held() const { return fd_ >= 0; }
    // The path of the held lock file as opened; empty when none is held.
    const std::string& Path() const { return path_; }
    // Whether name is the file this handle holds (the same file on disk, whatever spelling).
    bool Holds(const std::string& name) const;
    // Writes into the held lock file which of the customer's files its holder has open
    // (LockedFileOf), beside who holds it.
    void NameHeldFile(const std::string& customerFile);
    // Deletes the lock file when it is still the one this handle locked, then closes it.
    void Release();

  private:
    friend struct LockAttempt TryLockCustomerFile(const std::string&, TLockHandle&);
    int fd_ = -1;
    std::string path_;
    unsigned long long dev_ = 0;
    unsigned long long ino_ = 0;
};

// What an attempt at a lock file gave: Taken (or nothing to take: drive A or B, CheckLock
// off), InUse (another open holds it), else not made, IoCode saying why.
struct LockAttempt {
    bool Taken = false;
    bool InUse = false;
    int IoCode = 0;
};
// Takes the lock file into handle as LockCustomerFile does (mode 2, create), without a message;
// the holder's text written whole is marked as its own (LockHolderOf).
LockAttempt TryLockCustomerFile(const std::string& lockFileName, TLockHandle& handle);
// Whether a lock handle of this process holds the lock file (the customer open in this
// program's own main window, say), so that it is no other user's.
bool LockHeldByThisProcess(const std::string& lockFileName);
// Who holds a lock file, as its holder wrote it: the operator's initials, else the user's login
// name. Only a text provably the holder's is read (the lock is held by the one who wrote it:
// a holder marks its lock once its text is written); empty otherwise: the file is missing or
// says nothing, nobody holds it (left by a program that is gone), or its holder wrote no text of
// its own (another program, an earlier edition).
std::string LockHolderOf(const std::string& lockFileName);
// The name (without folder) of the customer file whose holder keeps the lock file, as that
// holder wrote it (provably, as for LockHolderOf); empty when the file does not say.
std::string LockedFileOf(const std::string& lockFileName);

// True when the customer may be used. Lock files on drive A or B are not made; any mode but 2
// gives false; with CheckLock off or create false nothing is made. Otherwise the lock file is
// created (or a left-over one taken over), locked into handle and the holder written into it
// (the run's operator and the user, for LockHolderOf); a lock file that another
// open holds gives a warning box naming customerId and false. A lock handle already holds is
// released when the new one is taken.
bool LockCustomerFile(const std::string& customerId, const std::string& lockFileName, bool deleting,
                      int mode, bool create, TLockHandle& handle);
// Releases handle when it holds lockFileName; a lock file held by anybody else is left alone.
void UnlockCustomerFile(const std::string& lockFileName, TLockHandle& handle);

}  // namespace lyro::app
