#pragma once
// A disk file of the objstream tests: f.bin in a temporary folder, written with the bytes given
// and attached for reading and writing.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "store/objstream/dskfile.h"
#include "store/testing/bytes.h"
#include "store/testing/tempdir.h"

namespace lyro::testing {

class DiskFileTest : public ::testing::Test {
  protected:
    void Open(const Bytes& contents) {
        writeFile(dir / "f.bin", contents);
        file.Attach(::open((dir / "f.bin").c_str(), O_RDWR));
    }
    TempDir dir;
    TDskFile file;
};

}  // namespace lyro::testing
