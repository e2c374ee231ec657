#pragma once
// Loading one tagged object written by the old-layout writer (oldfiles.h) as a file of a given
// version would give it: the stream reading a block of that version, the object read through
// the domain's factory, and the writer's sentinel expected as the next object (exact consumption).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "domain/testing/domain_stream.h"
#include "domain/testing/oldfiles.h"
#include "store/objstream/values.h"
#include "store/testing/tempdir.h"

namespace lyro::testing::oldfiles {

// The object the bytes give at version v; nullptr (and a test failure) when it is no T or the
// sentinel does not follow.
template <class T>
std::unique_ptr<T> LoadAt(std::int32_t v, const Bytes& objBytes) {
    lyro::testing::TempDir dir;
    const std::string path = dir / "old.str";
    lyro::testing::writeFile(path, lyro::testing::file("U", {{"", 0, objBytes + Sentinel()}}));
    testing::DomainTestStream s;
    s.OpenReadStrm(path);
    s.ReadHeaderStr();
    TBlockVersionScope version(s, v);
    std::unique_ptr<TObjStrmBase> obj = s.ReadNext();
    std::unique_ptr<TObjStrmBase> next = s.ReadNext();
    auto* sentinel = dynamic_cast<TObjInteger*>(next.get());
    EXPECT_TRUE(sentinel != nullptr && sentinel->Value == 4711)
        << "version " << v << ": the object did not consume exactly its bytes";
    auto typed = OwnedAs<T>(std::move(obj));
    EXPECT_NE(typed, nullptr) << "version " << v;
    return typed;
}

}  // namespace lyro::testing::oldfiles
