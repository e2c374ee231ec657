#include "store/util/iocode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "store/testing/locale.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

TEST(IoCode, ErrnoKeepsTheOriginalNumbering) {
    const struct {
        int err;
        bool writing;
        int code;
    } cases[] = {
        {0, false, 0},       {ENOENT, false, 2},        {EMFILE, false, 4},
        {EACCES, false, 5},  {EPERM, true, 5},          {EISDIR, false, 5},
        {EROFS, true, 5},    {EBADF, false, 6},         {ENOMEM, false, 8},
        {ENOSPC, true, 101}, {EIO, true, 101},          {ENOSPC, false, ENOSPC},
        {EIO, false, 30},    {ENOTDIR, false, ENOTDIR}, {EAGAIN, true, EAGAIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IoCodeFromErrno(c.err, c.writing), c.code) << c.err << " " << c.writing;
}

// Each cause follows "fordi" in a message ("Kunden kunne ikke gemmes i filen X, fordi ..."), so
// it is a Danish subordinate clause: "ikke" stands before the finite verb. The texts are the
// same whatever the process's locale; they are checked under the Danish one the program has.
TEST(IoCode, EveryCauseReadsAsASubordinateClauseAfterFordi) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    const struct {
        int code;
        const char* cause;
    } cases[] = {
        {kIoFileNotFound, "filen eller mappen ikke findes"},
        {kIoTooManyOpenFiles, "der er for mange åbne filer"},
        {kIoAccessDenied,
         "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden rettigheder)"},
        {kIoSharingViolation, "filen er i brug af en anden"},
        {kIoNotEnoughMemory, "der ikke er hukommelse nok"},
        {kIoReadPastEnd, "filen er afkortet eller beskadiget"},
        {kIoDiskWriteError, "disken er fuld eller ikke kan skrives"},
        {kIoReadFault, "der opstod en ind-/uddatafejl (I/O-fejl) ved læsning af disken"},
        // A part of the path that is a file is a folder that does not exist.
        {ENOTDIR, "filen eller mappen ikke findes"},
        {EDOM, "der opstod en fejl ved læsning eller skrivning (kode 33)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IoCodeText(c.code), c.cause) << c.code;
        EXPECT_EQ(FileFailureCause(EInOutError("x", c.code)), c.cause) << c.code;
    }
    EXPECT_EQ(FileFailureCause(std::runtime_error("x")), "der opstod en uventet fejl");
}

TEST(IoCode, RunTimeStandInsKeepTheirNames) {
    const auto classOf = [](auto raise) -> std::string {
        try {
            raise();
        } catch (const Exception& e) {
            return std::string(e.ClassName()) + " " + e.Message();
        }
        return "(none)";
    };
    EXPECT_EQ(classOf([] { RaiseRunError(201); }), "Exception RunError:201");
    EXPECT_EQ(classOf([] { throw EInOutError("x", 101); }), "EInOutError x");
    EXPECT_EQ(classOf([] { throw EListError("y"); }), "EListError y");
    EXPECT_EQ(classOf([] { throw EConvertError("z"); }), "EConvertError z");
    EXPECT_EQ(classOf([] { throw EInvalidCast("w"); }), "EInvalidCast w");
    EXPECT_EQ(classOf([] { RaiseIndexError("TObjList", "GetItem", 7); }),
              "Exception TObjList.GetItem: Index error: 7");
}

}  // namespace
}  // namespace lyro
