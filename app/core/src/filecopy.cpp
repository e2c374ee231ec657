// The checked file copy: block by block through the shared-file opens, the free space of the
// target's disk looked at before each block, and no partial target left behind.
#include "app/core/filecopy.h"

#include <sys/statvfs.h>

#include <array>
#include <cctype>
#include <string>

#include "app/core/customerports.h"
#include "app/core/messages.h"
#include "store/settings/readsetting.h"
#include "store/util/exception.h"
#include "store/util/fileshare.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {

namespace {

constexpr int kCopyOpenRetries = 10;
constexpr int kReadDenyNone = 0;
constexpr int kFirstYearFolder = 1980;
constexpr int kLastYearFolder = 2100;

// Closes and deletes the target; the copy never leaves a part of a file.
void DropTarget(UntypedFile& target) {
    const std::string path = target.OpenedPath().empty() ? target.Name() : target.OpenedPath();
    target.Close();
    EraseFile(path);
}

std::string IoText(const std::string& what, const std::string& path, int code) {
    return "I/O-fejl " + std::to_string(code) + " ved " + what + " af " + path;
}

}  // namespace

std::int64_t CopyDisk::FreeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

bool CopyDisk::IsRemote(const std::string& folder) {
    return IsRemoteDrive(folder);
}

int CopyDisk::Write(UntypedFile& file, const void* buffer, std::size_t count, std::size_t& done) {
    return file.BlockWrite(buffer, count, &done);
}

CopyDisk& CurrentCopyDisk() {
    static CopyDisk plain;
    CopyDisk* installed = InstalledPort<CopyDisk>();
    return installed ? *installed : plain;
}

bool CopyFileChecked(const std::string& source, const std::string& target, bool& diskFull) {
    if (TrimBoth(source) == TrimBoth(target)) return false;
    UntypedFile in(source);
    if (!ResetFile(in, 1, kReadDenyNone, kCopyOpenRetries)) return true;
    UntypedFile out(target);
    if (!RewriteFile(out, 1, kCopyOpenRetries)) return true;

    CopyDisk& disk = CurrentCopyDisk();
    const std::string folder = DirPart(out.OpenedPath().empty() ? target : out.OpenedPath());
    const bool checkSpace =
        !disk.IsRemote(folder) && ReadSettingBool(0, "DefaultSetting", "CheckFreeDisk", true);
    std::array<char, kCopyBlockSize> buffer{};
    for (;;) {
        std::size_t got = 0;
        const int readCode = in.BlockRead(buffer.data(), buffer.size(), &got);
        if (readCode != 0) {
            DropTarget(out);
            throw EInOutError(IoText("læsning", source, readCode), readCode);
        }
        if (got == 0) break;
        if (checkSpace) {
            const std::int64_t free = disk.FreeBytes(folder);
            if (free >= 0 && free <= kCopyMinFreeBytes) {
                diskFull = true;
                DropTarget(out);
                in.Close();
                if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>())
                    d->SetHourglass(false);
                ShowMessageDlgCentered("Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " +
                                           source + "\r\n" + "Kopier til : " + target,
                                       TMsgDlgType::mtError, mbOK);
                return true;
            }
        }
        std::size_t put = 0;
        const int writeCode = disk.Write(out, buffer.data(), got, put);
        if (writeCode != 0) {
            DropTarget(out);
            throw EInOutError(IoText("skrivning", target, writeCode), writeCode);
        }
        if (put < got) {
            DropTarget(out);
            return true;
        }
    }
    out.Close();
    return false;
}

int CopyNamedFile(const std::string& sourceDir, const std::string& targetDir,
                  const std::string& sourceName, const std::string& targetName) {
    bool diskFull = false;
    const bool failed = CopyFileChecked(AddBackSlash(sourceDir) + sourceName,
                                        AddBackSlash(targetDir) + targetName, diskFull);
    return failed || diskFull ? -1 : 1;
}

int YearOfFolder(const std::string& folder) {
    const std::string trimmed = TrimDirName(folder);
    const std::string last = FileNamePart(trimmed);
    if (!IsDigits(last) || last.size() > 4) return -1;
    const int year = std::stoi(last);
    return year >= kFirstYearFolder && year <= kLastYearFolder ? year : -1;
}

}  // namespace lyro::app
