#include "store/util/sysutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/testing/countingops.h"
#include "store/testing/tempdir.h"
#include "store/util/existence.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"
#include "store/util/paths.h"
#include "store/util/src/fstypes.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

struct RecordingNotifier : Notifier {
    std::vector<std::pair<NoticeKind, std::string>> notices;
    void Notify(NoticeKind kind, const std::string& text) override {
        notices.emplace_back(kind, text);
    }
};

TEST(SysUtil, DirectoriesAndFiles) {
    testing::TempDir dir;
    const std::string file = dir.Write("fil.txt");
    EXPECT_TRUE(DirExists(dir.Path()));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(MakeDir(file));
    EXPECT_TRUE(MakeDir(dir.Path()));
    EXPECT_TRUE(MakeDir(dir / "ny"));
    EXPECT_TRUE(DirExists(dir / "ny"));
    EXPECT_TRUE(RemoveDir(dir / "ny"));
    EXPECT_FALSE(DirExists(dir / "ny"));
    EXPECT_TRUE(RemoveDir(dir / "findes-ikke"));
    EXPECT_FALSE(RemoveDir(file));
    EXPECT_FALSE(MakeDir(dir / "a/b"));  // one level only

    EXPECT_TRUE(ExistFile(file));
    EXPECT_TRUE(ExistFile(dir.Path() + "\\FIL.TXT"));
    EXPECT_TRUE(ExistFile(dir.Path()));
    EXPECT_TRUE(ExistFile(dir / "*.TXT"));
    EXPECT_TRUE(ExistFile(dir / "f?l.*"));
    EXPECT_FALSE(ExistFile(dir / "*.doc"));
    EXPECT_FALSE(ExistFile(dir / "andet.txt"));
    EXPECT_TRUE(EraseFile(dir.Path() + "/FIL.txt"));
    EXPECT_FALSE(ExistFile(file));
    EXPECT_FALSE(EraseFile(file));
    EXPECT_FALSE(EraseFile(dir.Path()));
}

// An existence test whose status call fails (a broken disk, a share that lost the file's
// handle, no right to look) cannot tell: never "no". The three-answer tests say so with the
// errno, the writers' test raises the read fault naming the file, the plain tests answer false
// as they always did, a path lookup keeps the spelling it was given, and a folder to be made
// names the failure instead of making anything.
TEST(SysUtil, AnExistenceTestThatCannotTellSaysSo) {
    testing::TempDir dir;
    const std::string file = dir.Write("fil.txt");
    const std::string upper = dir.Write("FIL.TXT");
    const std::string folder = dir / "2009";
    MakeFolders(folder);
    struct Row {
        int err;
        int code;
    };
    for (const Row r :
         {Row{EIO, kIoReadFault}, Row{ESTALE, ESTALE}, Row{EACCES, kIoAccessDenied}}) {
        SCOPED_TRACE(r.err);
        lyro::testing::CountingOps ops;
        ops.statusErrno = r.err;
        ScopedFileOps install(ops);

        ops.failStatusOf = upper;
        const PathPresence probed = ProbeFile(upper);
        EXPECT_TRUE(probed.CannotTell());
        EXPECT_EQ(probed.Errno, r.err);
        EXPECT_FALSE(ExistFile(upper));
        // The lookup keeps the name as spelt, not the other file of another case.
        EXPECT_EQ(ResolvePath(upper), upper);
        try {
            ExistsForWrite(upper);
            ADD_FAILURE() << "no raise";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), r.code);
            EXPECT_EQ(std::string(e.what()),
                      "Filen " + upper + " kan ikke læses, fordi " + IoCodeText(r.code) + ".");
        }
        // Only the n-th status call fails: the next test sees the file.
        ops.failStatusNth = ops.statusesOf + 1;
        EXPECT_TRUE(ProbePath(upper).CannotTell());
        EXPECT_TRUE(ProbePath(upper).Present());
        ops.failStatusNth = 0;

        ops.failStatusOf = folder;
        EXPECT_TRUE(ProbeFolder(folder).CannotTell());
        EXPECT_FALSE(DirExists(folder));
        // Neither made over nor taken for one removed.
        EXPECT_FALSE(MakeDir(folder));
        EXPECT_FALSE(RemoveDir(folder));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(MakeFolders(folder + "/sub"), r.err);
        EXPECT_FALSE(std::filesystem::exists(folder + "/sub"));
    }
    // A missing name and a name below a file are "no"; a file is no folder.
    EXPECT_TRUE(ProbeFile(dir / "mangler").Absent());
    EXPECT_TRUE(ProbeFile(file + "/under").Absent());
    EXPECT_TRUE(ProbeFolder(file).Absent());
    EXPECT_TRUE(ProbeFolder(folder).Present());
    EXPECT_TRUE(ProbeFile(file).Present());

    // A name with wildcards in a folder that cannot be listed cannot tell.
    struct FailingFolder : FileOps {
        int OpenDir(const char*) override {
            errno = EIO;
            return -1;
        }
    } unlisted;
    ScopedFileOps install(unlisted);
    const PathPresence masked = ProbeFile(dir / "*.txt");
    EXPECT_TRUE(masked.CannotTell());
    EXPECT_EQ(masked.Errno, EIO);
}

TEST(SysUtil, Writability) {
    testing::TempDir dir;
    EXPECT_TRUE(DirWritable(dir.Path()));
    EXPECT_FALSE(ExistFile(dir / "$A$B$C$D.TMP"));
    EXPECT_FALSE(DirWritable(dir / "mangler"));
    EXPECT_FALSE(DirWritable("/proc"));  // not writable, not even for root

    EXPECT_TRUE(CanCreateSubDir(dir.Path(), "2009"));
    EXPECT_FALSE(DirExists(dir / "2009"));  // the test directory is removed again
    dir.MkDir("2009");
    EXPECT_TRUE(CanCreateSubDir(dir.Path(), "2009"));
    EXPECT_FALSE(CanCreateSubDir("/proc", "2009"));
    // A directory that does not exist: its nearest existing parent decides.
    EXPECT_TRUE(CanCreateSubDir(dir / "x/y/z", "2009"));
    EXPECT_FALSE(CanCreateSubDir("/proc/lyro-missing/a", "2009"));
    EXPECT_FALSE(CanCreateSubDir("relative-missing", "2009"));
    // A network path whose share root is missing.
    EXPECT_FALSE(CanCreateSubDir("\\\\lyro-no-server\\share\\data", "2009"));
}

TEST(SysUtil, RemoteDrives) {
    testing::TempDir dir;
    EXPECT_FALSE(IsRemoteDrive("F"));
    EXPECT_FALSE(IsRemoteDrive("F:"));
    EXPECT_FALSE(IsRemoteDrive("/proc"));
    EXPECT_FALSE(IsRemoteDrive(dir / "mangler/endnu"));
    // The decision is the mount's type, read from the mount table for the path's device.
    EXPECT_EQ(detail::MountTypeOf("/proc"), "proc");
    EXPECT_EQ(detail::MountTypeOf(dir / "mangler"), "");
}

TEST(SysUtil, NetworkFileSystemTypes) {
    const struct {
        const char* type;
        bool remote;
    } cases[] = {
        {"nfs", true},        {"nfs4", true},  {"cifs", true}, {"smb3", true},
        {"fuse.sshfs", true}, {"ext4", false}, {"xfs", false}, {"tmpfs", false},
        {"overlay", false},   {"fuse", false}, {"", false},    {"NFS", false},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::IsNetworkFsType(c.type), c.remote) << c.type;
    // Without a mount-table line the statfs magic number decides.
    const struct {
        unsigned long magic;
        bool remote;
    } magics[] = {
        {0x6969UL, true},      {0xFF534D42UL, true},  {0xFE534D42UL, true},  {0xEF53UL, false},
        {0x58465342UL, false}, {0x01021994UL, false}, {0x794C7630UL, false},
    };
    for (const auto& m : magics)
        EXPECT_EQ(detail::IsNetworkFsMagic(m.magic), m.remote) << std::hex << m.magic;
}

TEST(SysUtil, ErrorMode) {
    int saved = ErrorModeOff();
    EXPECT_EQ(saved, 0);
    int inner = ErrorModeOff();
    EXPECT_EQ(inner, 1);
    RestoreErrorMode(inner);
    EXPECT_EQ(inner, 0);
    RestoreErrorMode(saved);
    EXPECT_EQ(ErrorModeOff(), 0);
    int zero = 0;
    RestoreErrorMode(zero);
}

TEST(SysUtil, FindFiles) {
    testing::TempDir dir;
    dir.Write("b.9D1");
    dir.Write("A.9D2");
    dir.Write("c.txt");
    dir.Write("2008/x.9D1");
    dir.Write("2009/y.9d3");
    dir.Write("2009/z.txt");

    std::vector<std::string> list;
    FindFiles(dir.Path(), "*.9D?", false, list, false, false);
    EXPECT_EQ(list, (std::vector<std::string>{"A.9D2", "b.9D1"}));

    list.clear();
    FindFiles(dir.Path(), "*.9D?", false, list, false, true);
    EXPECT_EQ(list, (std::vector<std::string>{dir / "A.9D2", dir / "b.9D1"}));

    list.clear();
    FindFiles(dir.Path(), "*.9D?", false, list, true, true);
    EXPECT_EQ(list, (std::vector<std::string>{dir / "2008/x.9D1", dir / "2009/y.9d3"}));

    list.clear();
    FindFiles(dir.Path(), "*.*", false, list, true, false);
    EXPECT_EQ(list, (std::vector<std::string>{"x.9D1", "y.9d3", "z.txt"}));

    list.clear();
    FindFiles(dir.Path(), "*", true, list, false, false);
    EXPECT_EQ(list.size(), 1u);

    // With stop at first a list that already holds entries is left as it is.
    list = {"forrige"};
    FindFiles(dir.Path(), "*", true, list, false, false);
    EXPECT_EQ(list, (std::vector<std::string>{"forrige"}));
    FindFiles(dir.Path(), "c.*", false, list, false, false);
    EXPECT_EQ(list, (std::vector<std::string>{"forrige", "c.txt"}));

    list.clear();
    EXPECT_FALSE(FindFiles(dir / "mangler", "*", false, list, true, false).Failed());
    EXPECT_TRUE(list.empty());
}

// A folder that cannot be listed (here its open fails as a disk or a share would) is no empty
// folder: the search stops and names it with its cause; a folder that is not there is empty.
TEST(SysUtil, FindFilesNamesAFolderItCannotList) {
    testing::TempDir dir;
    dir.Write("2008/x.9D1");
    dir.Write("2009/y.9D1");
    dir.Write("z.9D1");
    struct FailingFolder : FileOps {
        std::string folder;
        int err = EIO;
        int OpenDir(const char* path) override {
            if (TrimDirName(path) == TrimDirName(folder)) {
                errno = err;
                return -1;
            }
            return FileOps::OpenDir(path);
        }
    } ops;
    ScopedFileOps install(ops);
    struct Row {
        const char* name;
        std::string failing;
        int err;
        bool inSubDirs;
        std::string failedFolder;
        int code;
        std::vector<std::string> found;
    };
    const Row rows[] = {
        {"a year folder, I/O error",
         dir / "2009",
         EIO,
         true,
         dir / "2009",
         kIoReadFault,
         {dir / "2008/x.9D1"}},
        {"a year folder, no access", dir / "2008", EACCES, true, dir / "2008", kIoAccessDenied, {}},
        {"the folder itself, sub-folders", dir.Path(), EIO, true, dir.Path(), kIoReadFault, {}},
        {"the folder itself", dir.Path(), EIO, false, dir.Path(), kIoReadFault, {}},
        {"gone meanwhile", dir / "2009", ENOENT, true, "", 0, {dir / "2008/x.9D1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ops.folder = r.failing;
        ops.err = r.err;
        std::vector<std::string> list;
        const ListingFailure failure =
            FindFiles(dir.Path(), "*.9D1", false, list, r.inSubDirs, true);
        EXPECT_EQ(failure.Failed(), r.code != 0);
        EXPECT_EQ(failure.Folder, r.failedFolder);
        EXPECT_EQ(failure.Code, r.code);
        EXPECT_EQ(list, r.found);
        std::vector<std::string> subs;
        const ListingFailure top = SubFolders(dir.Path(), subs);
        EXPECT_EQ(top.Failed(), r.code != 0 && r.failing == dir.Path());
        if (!top.Failed()) {
            EXPECT_EQ(subs, (std::vector<std::string>{"2008", "2009"}));
        }
    }
}

TEST(SysUtil, VersionsAndPlatform) {
    EXPECT_EQ(BuildInfoStr(""), "1.20 build 17");
    EXPECT_EQ(BuildInfoStr("/proc/self/exe"), "1.20 build 17");
    EXPECT_EQ(BuildInfoStr("/etc/hostname-lyro-missing"), "0.00 build 0");
    EXPECT_EQ(BuildInfoStr("/bin/sh"), "0.00 build 0");
    EXPECT_EQ(GetWinVersionEx(), 10);
    EXPECT_TRUE(IsXPOrLater());
    EXPECT_EQ(ShortPathName("C:\\Program Files\\x.exe"), "C:\\Program Files\\x.exe");

    int major, minor, release, build;
    std::vector<std::string> strings;
    EXPECT_TRUE(GetBuildInfo("", major, minor, release, build,
                             {"FileVersion", "CompanyName", "Ukendt"}, &strings));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(build, 17);
    EXPECT_EQ(strings, (std::vector<std::string>{"1.2.0.17", "Tavlund Informatik"}));
    try {
        GetBuildInfo("", major, minor, release, build, {"a", "b"}, nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "String ikke initialiseret i GetBuildInfo!");
    }
}

TEST(SysUtil, CheckRequiredFiles) {
    testing::TempDir dir;
    const std::string present = dir.Write("RO2009.so");
    dir.MkDir("help");
    const std::vector<std::string> files = {present, dir / "mangler.chm", dir / "help"};
    RecordingNotifier notifier;
    ScopedNotifier scope(&notifier);

    EXPECT_FALSE(CheckRequiredFiles(files, true));
    EXPECT_TRUE(notifier.notices.empty());

    EXPECT_FALSE(CheckRequiredFiles(files, false));
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0].first, NoticeKind::Error);
    EXPECT_EQ(notifier.notices[0].second, "Følgende nødvendige fil(er) kunne ikke findes: \r" +
                                              (dir / "mangler.chm") + "\r" + (dir / "help") + "\r");

    EXPECT_TRUE(CheckRequiredFiles({present}, false));
    EXPECT_EQ(notifier.notices.size(), 1u);
}

}  // namespace
}  // namespace lyro
