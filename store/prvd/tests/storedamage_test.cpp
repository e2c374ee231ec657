// Damage is what the store cannot read (a structure that does not hold, a header that is no
// stream header, an object of a class it cannot be, a read past the file's end); the store's
// own failures (in use, not found, no access, an input-output error) are not damage, and each
// is told by its cause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "store/objstream/strmerrors.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/smallblocks.h"
#include "store/testing/bytes.h"
#include "store/testing/tempdir.h"
#include "store/util/iocode.h"

namespace lyro {
namespace {

TEST(StoreDamage, TheStoreTellsDamageFromItsOwnFailures) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        bool damage;
    };
    const Case cases[] = {
        {"a structure that does not hold", [] { throw ESDLoadError("x", 120); }, true},
        {"a block whose bookmark is wrong", [] { throw ESDBlockDamaged("x", 120, "ANLAEG"); },
         true},
        {"no stream header", [] { throw ESDInvalidHeader("x"); }, true},
        {"an object of another class", [] { throw EObjError("x"); }, true},
        {"a stream read past the end", [] { throw ESDReadError("x", kIoReadPastEnd); }, true},
        {"a file read past the end", [] { throw EInOutError("x", kIoReadPastEnd); }, true},
        {"a stream read without access", [] { throw ESDReadError("x", kIoAccessDenied); }, false},
        {"a disk that fails", [] { throw EInOutError("x", kIoDiskWriteError); }, false},
        {"in use", [] { throw ESDFileInUse("x", kIoAccessDenied); }, false},
        {"not found", [] { throw ESDFileNotFound("x"); }, false},
        {"no memory", [] { throw std::bad_alloc(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(IsStoreDamage(e), c.damage);
            if (c.damage)
                EXPECT_EQ(StoreFailureCause(e), "filen er beskadiget");
            else
                EXPECT_EQ(StoreFailureCause(e), StreamWriteFailureCause(e));
        }
    }
}

// A block written into a file whose stream header is no stream header is refused as damage,
// the file as it was.
TEST(StoreDamage, ABlockWriteIntoAFileWithoutAStreamHeaderIsRefusedAsDamage) {
    testing::TempDir dir;
    const std::string file = dir / "12345.9D1";
    testing::Bytes bytes = testing::file(NewPrvdHeader(""), {{"SIBLING", 0, "\x17\x79zz"}});
    bytes[1] = 'X';  // "XSTRMHEAD"
    testing::writeFile(file, bytes);
    TPrvdOverfoerselObj block;
    try {
        WriteOverfoersel(file, block);
        ADD_FAILURE() << "written";
    } catch (const std::exception& e) {
        EXPECT_EQ(StoreFailureCause(e), "filen er beskadiget");
    }
    EXPECT_EQ(testing::readFile(file), bytes);
    EXPECT_EQ(dir.entries(), 1u);
}

}  // namespace
}  // namespace lyro
