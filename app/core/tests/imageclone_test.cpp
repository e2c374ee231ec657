// PCs set up from one disk image, on a real block-level copy: an ext4 image holding a data folder
// set up as the program sets one up is copied byte for byte, and each copy is attached in turn to
// one loop device and mounted on one folder, so that the data folder and its identity file have
// the same device and inode numbers on both, as identical PCs show them. A fetch and an archive of
// AAA's, each cut off before each of its steps, on the first; then every command of BBB's with
// every answer on the second; then AAA's next command on the first again. Needs root (to attach
// and mount); skipped, with the reason, where that cannot be done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/loop.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/customerarchive.h"
#include "app/core/customerlist.h"
#include "app/core/src/listcommand.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/foldertree.h"
#include "app/core/testing/recording_services.h"
#include "app/core/tests/commandfaults.h"
#include "domain/testing/scripted_ui.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/port.h"

namespace lyro::app::test {
namespace imageclone {
namespace {

// A tool of the system's (searched for in PATH and the administrator's folders); "" when missing.
std::string FindTool(const std::string& name) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
        start = end + 1;
    }
    return {};
}

// A command line run quietly; true when it ran and ended with 0.
bool RunQuietly(const std::string& line) {
    const int status = std::system((line + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a command line wrote to its output, without the last newline; "" when it failed.
std::string Output(const std::string& line) {
    FILE* pipe = ::popen((line + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        text += buffer.data();
    if (::pclose(pipe) != 0) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// An image file copied byte for byte: its size, and every region that holds data (a hole reads
// as zeros on both).
bool CopyImage(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = in >= 0 && out >= 0;
    struct stat st {};
    ok = ok && ::fstat(in, &st) == 0 && ::ftruncate(out, st.st_size) == 0;
    std::vector<char> buffer(1 << 16);
    off_t at = 0;
    while (ok && at < st.st_size) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) break;  // (ENXIO: nothing but a hole to the end)
        const off_t hole = ::lseek(in, data, SEEK_HOLE);
        for (off_t pos = data; ok && pos < hole;) {
            const ssize_t n =
                ::pread(in, buffer.data(), std::min<off_t>(buffer.size(), hole - pos), pos);
            ok = n > 0 && ::pwrite(out, buffer.data(), static_cast<std::size_t>(n), pos) == n;
            pos += n;
        }
        at = hole;
    }
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return ok;
}

std::string ContentOf(const fs::path& file) {
    std::string bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    std::array<char, 1 << 14> buffer{};
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

bool SameImage(const fs::path& a, const fs::path& b) {
    return fs::file_size(a) == fs::file_size(b) && ContentOf(a) == ContentOf(b);
}

// The device and inode numbers of a folder and of its identity file, as a command's record
// names them; "" where either is missing.
std::string DiskPlace(const fs::path& data) {
    struct stat folder {};
    struct stat id {};
    if (::stat(data.c_str(), &folder) != 0 || ::lstat((data / "DATAOMR.ID").c_str(), &id) != 0)
        return {};
    return std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + ":" +
           std::to_string(id.st_dev) + ":" + std::to_string(id.st_ino);
}

// Every file's bytes under root (kept copies too).
std::multiset<std::string> Contents(const fs::path& root) {
    std::multiset<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) found.insert(ContentOf(it->path()));
    return found;
}

// One loop device, found free when the test starts, and one folder the image attached to it is
// mounted on. An image attached and mounted is taken off again (unmounted, detached) at the end
// of the scope, also when a check failed.
class LoopDisk {
  public:
    LoopDisk(std::string device, fs::path mountPoint)
        : device_(std::move(device)), mountPoint_(std::move(mountPoint)) {}
    ~LoopDisk() {
        if (mounted_) RunQuietly("'" + FindTool("umount") + "' -l '" + mountPoint_.string() + "'");
        if (attached_) RunQuietly("'" + FindTool("losetup") + "' -d '" + device_ + "'");
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    const std::string& Device() const { return device_; }

    // The image attached to the device (as "losetup <device> <image>" does) and mounted; "" or
    // what failed.
    std::string Mount(const fs::path& image) {
        const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        if (file < 0) return "open " + image.string() + ": " + std::strerror(errno);
        std::string failed;
        // A device detached a moment ago may still be let go of by the kernel.
        for (int attempt = 0;; ++attempt) {
            const int loop = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
            if (loop < 0) {
                failed = "open " + device_ + ": " + std::strerror(errno);
                break;
            }
            const int set = ::ioctl(loop, LOOP_SET_FD, file);
            const int error = errno;
            ::close(loop);
            if (set == 0) break;
            if (error != EBUSY || attempt == 200) {
                failed =
                    "attach " + image.string() + " to " + device_ + ": " + std::strerror(error);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(file);
        if (!failed.empty()) return failed;
        attached_ = true;
        if (::mount(device_.c_str(), mountPoint_.c_str(), "ext4", 0, nullptr) != 0)
            return "mount " + device_ + " on " + mountPoint_.string() + ": " + std::strerror(errno);
        mounted_ = true;
        return {};
    }
    // Unmounted and detached (as "umount" and "losetup -d" do); "" or what failed.
    std::string Unmount() {
        if (mounted_ && ::umount2(mountPoint_.c_str(), 0) != 0)
            return "umount " + mountPoint_.string() + ": " + std::strerror(errno);
        mounted_ = false;
        if (!attached_) return {};
        const int loop = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0) return "open " + device_ + ": " + std::strerror(errno);
        const int cleared = ::ioctl(loop, LOOP_CLR_FD, 0);
        const int error = errno;
        ::close(loop);
        if (cleared != 0) return "detach " + device_ + ": " + std::strerror(error);
        attached_ = false;
        return {};
    }

  private:
    std::string device_;
    fs::path mountPoint_;
    bool attached_ = false;
    bool mounted_ = false;
};

class AllYearsDialog : public DeleteChoiceDialog {
  public:
    std::optional<int> ChooseDelete(const std::string&, const std::string&, bool, bool) override {
        return kDeleteAllYears;
    }
};

// The question of a standing mark whose command's data folder cannot be proved.
bool AsksUnproved(const std::vector<std::string>& texts) {
    return !texts.empty() && texts[0].find("blev ikke færdig med at blive") != std::string::npos &&
           texts[0].find("kan ikke bevises at være det samme") != std::string::npos &&
           texts[0].find("Skal kunden blive stående som optaget?") != std::string::npos;
}

class ImageCloneTest : public CoreTest {
  public:
    ImageCloneTest() : clock_(&clock), dialog_(&dialog) { CreatePrvdLoadList(); }
    ~ImageCloneTest() override {
        disk_.reset();
        if (!images_.empty()) {
            std::error_code ec;
            fs::remove_all(images_, ec);
        }
        if (lock_ >= 0) ::close(lock_);
        FreePrvdLoadList();
    }

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "attaching and mounting a disk image needs root";
        for (const char* tool : {"losetup", "mkfs.ext4"})
            if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is missing";
        if (!fs::exists("/dev/loop-control")) GTEST_SKIP() << "no loop devices (/dev/loop-control)";
        // Two runs of this test at once (two builds' test runs) would take each other's device
        // between its images: one waits for the other.
        lock_ = ::open("/tmp/lyro-imageclone.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0)
            GTEST_SKIP() << "the lock between runs of this test cannot be taken";
        const std::string device = Output("'" + FindTool("losetup") + "' -f");
        if (device.rfind("/dev/loop", 0) != 0)
            GTEST_SKIP() << "losetup -f finds no free loop device";
        // The images in memory where the system has a folder there (quicker mounts), else with
        // the test's other folders.
        std::string templ = "/dev/shm/lyro_images_XXXXXX";
        images_ = ::mkdtemp(templ.data()) != nullptr ? fs::path(templ) : Root() / "images";
        fs::create_directories(images_);
        fs::create_directories(MountPoint());
        disk_.emplace(device, MountPoint());
        // The image the program's data folder is made on; a trial mount shows it can be used.
        const fs::path trial = Images() / "trial.img";
        const std::string failed = MakeImage(trial);
        if (!failed.empty()) GTEST_SKIP() << failed;
        const std::string mounted = disk_->Mount(trial);
        const std::string unmounted = disk_->Unmount();
        if (!mounted.empty() || !unmounted.empty())
            GTEST_SKIP() << "a disk image cannot be mounted here: " << mounted << unmounted;
    }

    const fs::path& Images() const { return images_; }
    fs::path MountPoint() const { return Root() / "pc"; }
    // The data folder on the mounted image: the same path on every PC.
    fs::path Data() const { return MountPoint() / "data"; }
    fs::path Archive() const { return Root() / "arkiv"; }
    std::string ArchiveList() const { return (Archive() / "ARKIVLST.LST").string(); }

    // An empty ext4 file system of 4 MB in a sparse file; "" or what failed.
    static std::string MakeImage(const fs::path& image) {
        fs::remove(image);
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, 4 << 20) == 0;
        if (fd >= 0) ::close(fd);
        if (!sized) return "an image file cannot be made";
        // No journal: mounts and unmounts stay quick, and no inode table is left to fill later.
        if (!RunQuietly("'" + FindTool("mkfs.ext4") +
                        "' -q -F -O ^has_journal -E lazy_itable_init=0 '" + image.string() + "'"))
            return "mkfs.ext4 fails";
        return {};
    }
    // The image attached and mounted; the data folder's device is the loop device.
    void Mount(const fs::path& image) {
        const std::string failed = disk_->Mount(image);
        ASSERT_TRUE(failed.empty()) << failed;
        struct stat device {};
        struct stat top {};
        ASSERT_EQ(::stat(disk_->Device().c_str(), &device), 0);
        ASSERT_EQ(::stat(MountPoint().c_str(), &top), 0);
        ASSERT_EQ(top.st_dev, device.st_rdev) << "not mounted from " << disk_->Device();
    }
    void Unmount() {
        const std::string failed = disk_->Unmount();
        ASSERT_TRUE(failed.empty()) << failed;
    }

    std::unique_ptr<TKundeValgCore> Core(const std::string& op, int mode) {
        CustomerListArgs a = testing::ListArgs(Data(), Archive());
        a.Operator = op;
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(mode, 2009, "9");
        return core;
    }
    static std::unique_ptr<TPrvdKundeBlockObj> Entry() {
        return testing::ListEntry("12345", "Hansen");
    }
    static void WriteList(const std::string& path) {
        TPrvdKundeListObj list;
        list.Add(Entry());
        ASSERT_TRUE(list.SaveAllToFile(path, true));
    }
    // The archive's mark of the customer; "(none)" without an entry.
    std::string Mark() const {
        TPrvdKundeListObj list;
        if (!fs::exists(ArchiveList()) || !list.LoadFromFile(ArchiveList(), {})) return "(none)";
        const int i = list.IndexOfKey("12345");
        return i < 0 ? "(none)" : list.GetItem(i)->OptOpr;
    }
    void LayFiles(const fs::path& root) {
        for (const auto& [name, bytes] : files) Write(root / name, bytes);
    }
    // A command of op on customer 12345 in the data folder, every question answered alike; the
    // boxes shown.
    std::vector<std::string> Command(const std::string& op, int tag, int answer) {
        ui.Messages.clear();
        ui.Answers.assign(6, answer);
        auto core = Core(op, tag == kTagArchive ? kLocalList : kArchiveList);
        bool yesToAll = false;
        if (tag == kTagArchive) core->ArchiveCustomer("12345");
        if (tag == kTagFetch) core->FetchCustomer("12345");
        if (tag == kTagRelease) core->ReleaseCustomer("12345");
        if (tag == kTagDelete) core->DeleteCustomer("12345", false, yesToAll, kDeleteAsk);
        ui.Answers.clear();
        return ui.Texts();
    }
    // AAA opens the 2009 file from the data folder and Gems an edit (a whole file put in place),
    // where there is a copy to open.
    bool EditAndSave() {
        const fs::path file = Data() / "2009" / "12345.9D1";
        if (!fs::exists(file)) return false;
        Write(Data() / "2009" / "gem.tmp", edit);
        fs::rename(Data() / "2009" / "gem.tmp", file);
        auto entry = Entry();
        EXPECT_TRUE(Core("AAA", kLocalList)->UpdateCustomer(*entry));
        return true;
    }

    // The customer's files (this program's in two years, the sibling program's) and AAA's edit of
    // the 2009 file, of the same length.
    const std::map<std::string, std::string> files = {{"2008/12345.8D1", std::string(4000, 'a')},
                                                      {"2009/12345.9D1", std::string(5000, 'b')},
                                                      {"2009/12345.9D2", std::string(6000, 'c')}};
    const std::string edit = std::string(5000, 'e');

    FixedClock clock{EncodeOleDate(2009, 5, 14, 9, 7, 30)};
    AllYearsDialog dialog;

  private:
    ScopedClock clock_;
    ScopedPort<DeleteChoiceDialog> dialog_;

  protected:
    int lock_ = -1;
    fs::path images_;
    // Unmounted and detached first of all, also when a check failed.
    std::optional<LoopDisk> disk_;
};

// AAA's fetch (into a folder without the customer) and archive (of a customer the image's data
// folder holds), each cut off before each of its steps on PC A, then AAA's edit and Gem where A's
// folder has the customer. PC B is a byte-for-byte copy of A's image from before the command,
// attached to the same loop device and mounted on the same folder: the data folder and its
// identity file have A's device and inode numbers and A's identity. BBB's Hent, Arkivér, Frigiv
// and Slet, each answered Ja, Nej and Escape: while AAA's mark stands each asks whether it is to
// stand (the folder cannot be proved: the proof file AAA's command wrote is on A only), and Ja and
// Escape leave the mark and B's own files as they were. Back on A, AAA's Arkivér (answered Ja)
// finds its folder proved. No version is lost (each is in A's or B's data folder, the archive, or
// a copy kept beside a file), and AAA's edit never stays behind on A while another user holds the
// customer (but by BBB's own Nej, a way out its box offered).
TEST_F(ImageCloneTest, APCClonedFromTheSameDiskImageIsNeverTheCommandsFolder) {
    struct Kind {
        const char* name;
        bool fetch;
    };
    const fs::path imageA = Images() / "a.img", imageB = Images() / "b.img";
    const fs::path savedA = Images() / "a.saved.img", savedArchive = Root() / "arkiv.saved";
    const int kAnswers[] = {mrYes, mrNo, testing::kEscapeAnswer};
    // Nothing here outlives the machine: the commands' flushes need not wait for the disk.
    UnsyncedFileOps unsynced;
    ScopedFileOps install(unsynced);
    int states = 0, marked = 0, edited = 0, runs = 0, boxes = 0, asked = 0, silent = 0, wayOuts = 0,
        lost = 0, heldByTwo = 0, ownRemoved = 0, aaaUnproved = 0;
    int steps[2] = {0, 0};
    for (const Kind kind : {Kind{"fetch", true}, Kind{"archive", false}}) {
        // The image the PCs are set up from: the data folder with the program's identity (and, for
        // the archive, the customer in its list); B is its copy, byte for byte.
        const fs::path pristine = Images() / (std::string(kind.name) + ".img");
        const fs::path clone = Images() / (std::string(kind.name) + ".clone.img");
        ASSERT_EQ(MakeImage(pristine), "");
        ASSERT_NO_FATAL_FAILURE(Mount(pristine));
        fs::create_directories(Data() / "2009");
        ASSERT_FALSE(EnsureDataFolderId(Data().string()).empty());
        if (!kind.fetch) {
            LayFiles(Data());
            WriteList((Data() / "KUNDELST.LST").string());
        }
        ASSERT_NO_FATAL_FAILURE(Unmount());
        ASSERT_TRUE(CopyImage(pristine, clone));
        ASSERT_TRUE(SameImage(pristine, clone));
        std::map<std::string, std::string> own;  // what B's data folder holds of the customer
        if (!kind.fetch) own = files;

        for (int killAt = 1; killAt < 150; ++killAt) {
            SCOPED_TRACE(std::string(kind.name) + " killed before step " + std::to_string(killAt));
            RemoveTree(Archive());
            fs::create_directories(Archive() / "2009");
            if (kind.fetch) {
                LayFiles(Archive());
                WriteList(ArchiveList());
            }
            ASSERT_TRUE(CopyImage(pristine, imageA));
            ASSERT_NO_FATAL_FAILURE(Mount(imageA));
            const std::string placeA = DiskPlace(Data());
            ASSERT_FALSE(placeA.empty());
            const std::string identity = ReadDataFolderId(Data().string());
            ui.Script({mrYes});
            const bool killed = RunKilledAt(killAt, [&] {
                if (kind.fetch) Core("AAA", kArchiveList)->FetchCustomer("12345");
                if (!kind.fetch) Core("AAA", kLocalList)->ArchiveCustomer("12345");
            });
            ui.Answers.clear();
            ++states;
            const std::string mark = Mark();
            const bool stands = mark == "@@@";
            marked += stands;
            const bool editedHere = (stands || mark == "AAA" || mark == "(none)") && EditAndSave();
            edited += editedHere;
            ASSERT_NO_FATAL_FAILURE(Unmount());
            ASSERT_TRUE(CopyImage(imageA, savedA));
            RemoveTree(savedArchive);
            CopyTree(Archive(), savedArchive);

            for (const int tag : {kTagFetch, kTagArchive, kTagRelease, kTagDelete}) {
                for (const int answer : kAnswers) {
                    SCOPED_TRACE("BBB's " + std::to_string(tag) +
                                 (answer == mrYes  ? " Ja"
                                  : answer == mrNo ? " Nej"
                                                   : " Escape"));
                    RemoveTree(Archive());
                    CopyTree(savedArchive, Archive());
                    ASSERT_TRUE(CopyImage(clone, imageB));
                    ASSERT_TRUE(CopyImage(savedA, imageA));
                    // BBB's PC: the copy on the same device under the same folder.
                    ASSERT_NO_FATAL_FAILURE(Mount(imageB));
                    ASSERT_EQ(DiskPlace(Data()), placeA);
                    ASSERT_EQ(ReadDataFolderId(Data().string()), identity);
                    ++runs;
                    const std::vector<std::string> shown = Command("BBB", tag, answer);
                    boxes += static_cast<int>(shown.size());
                    if (stands) {
                        // Never settled as BBB's own: the first box asks.
                        if (AsksUnproved(shown)) {
                            ++asked;
                        } else {
                            ++silent;
                            ADD_FAILURE() << (shown.empty() ? "no box" : shown[0]);
                        }
                        if (answer == mrNo) ++wayOuts;
                    }
                    // B's own files: kept in place where the mark stands and BBB let it stand;
                    // else their bytes are still in B's folder or the archive (a Slet of a
                    // customer nobody held deletes them, as asked).
                    const std::multiset<std::string> inB = Contents(Data());
                    const bool deleted = tag == kTagDelete && answer == mrYes && !stands;
                    for (const auto& [name, bytes] : own) {
                        const bool inPlace =
                            fs::exists(Data() / name) && ContentOf(Data() / name) == bytes;
                        const bool kept = stands && answer != mrNo
                                              ? inPlace
                                              : deleted || inB.count(bytes) > 0 ||
                                                    Contents(Archive()).count(bytes) > 0;
                        if (!kept) {
                            ++ownRemoved;
                            ADD_FAILURE() << "B's own " << name << " removed";
                        }
                    }
                    if (stands && answer != mrNo) {
                        EXPECT_EQ(Mark(), "@@@");
                    }
                    ASSERT_NO_FATAL_FAILURE(Unmount());

                    // Back on A: AAA's archive, every question answered Ja.
                    ASSERT_NO_FATAL_FAILURE(Mount(imageA));
                    ASSERT_EQ(DiskPlace(Data()), placeA);
                    const std::vector<std::string> aaa = Command("AAA", kTagArchive, mrYes);
                    if (stands && answer != mrNo) {
                        // A's folder is proved: settled by itself, or, where AAA edited a copy
                        // (which the record cannot tie to the fetch), asked in doubt.
                        if (!aaa.empty() && aaa[0].find("kan ikke bevises") != std::string::npos) {
                            ++aaaUnproved;
                            ADD_FAILURE() << aaa[0];
                        }
                        if (!editedHere) {
                            EXPECT_NE(Mark(), "@@@");
                        }
                    }
                    // Every version somewhere (the edit supersedes the 2009 version it was made
                    // of, by AAA's own Gem).
                    std::multiset<std::string> all = Contents(Data());
                    all.merge(Contents(Archive()));
                    std::multiset<std::string> b = inB;
                    all.merge(b);
                    for (const auto& [name, bytes] : files) {
                        if (deleted || (editedHere && name == "2009/12345.9D1")) continue;
                        if (all.count(bytes) == 0) {
                            ++lost;
                            ADD_FAILURE() << name << " lost";
                        }
                    }
                    if (editedHere && all.count(edit) == 0) {
                        ++lost;
                        ADD_FAILURE() << "AAA's edit lost";
                    }
                    // AAA's edit left only on A while another user holds the customer, or,
                    // where AAA's mark stood, while it is anything but AAA's claim.
                    const std::string now = Mark();
                    const bool claimed = now == "AAA" || now == "@@@";
                    const bool another = !claimed && !now.empty() && now != "(none)";
                    if (editedHere && !(stands && answer == mrNo) &&
                        Contents(Archive()).count(edit) == 0 && (another || (stands && !claimed))) {
                        ++heldByTwo;
                        ADD_FAILURE() << "held by two: " << now
                                      << "; BBB saw: " << (shown.empty() ? "" : shown[0])
                                      << "; AAA saw: " << (aaa.empty() ? "" : aaa[0]);
                    }
                    ASSERT_NO_FATAL_FAILURE(Unmount());
                }
            }
            if (!killed) break;
            steps[kind.fetch ? 0 : 1] = killAt;
        }
    }
    std::printf(
        "%d cut-off states on a cloned image (the fetch before each of its %d steps and to its "
        "end, "
        "the archive %d and to its end; %d with the mark standing, %d edited); %d commands of "
        "BBB, %d boxes: %d asked where the mark stood, %d settled without a box, %d ways out; %d "
        "commands of AAA after, its folder unproved %d times; %d of B's own files removed, %d "
        "versions lost, %d held by two\n",
        states, steps[0], steps[1], marked, edited, runs, boxes, asked, silent, wayOuts, runs,
        aaaUnproved, ownRemoved, lost, heldByTwo);
    RecordProperty("states", states);
    RecordProperty("commands", 2 * runs);
    RecordProperty("lost", lost);
    EXPECT_GT(steps[0], 20);  // each command was cut off at every step it has
    EXPECT_GT(steps[1], 20);
    EXPECT_GT(marked, 10);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(ownRemoved, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heldByTwo, 0);
}

}  // namespace
}  // namespace imageclone
}  // namespace lyro::app::test
