#pragma once
// The prvd tests' name for the shared temporary folder.
#include "store/testing/tempdir.h"

namespace lyro::fixture {
using TestDir = lyro::testing::TempDir;
}  // namespace lyro::fixture
