/*
 * Checks PutLE and GetLE byte by byte for integers of 8 to 32 bits and for doubles, negative
 * values included, then at unaligned places in a buffer.
 */
#include "store/util/lebytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace lyro {
namespace {

using Bytes = std::array<unsigned char, 8>;

// The value's stored bytes, lowest first, and back.
template <class T>
void ExpectStored(T value, std::initializer_list<unsigned char> stored) {
    Bytes b{};
    // The filler makes a PutLE that writes past the width of T show up as a mismatch.
    b.fill(0xEE);
    PutLE(b.data(), value);
    Bytes want{};
    want.fill(0xEE);
    std::copy(stored.begin(), stored.end(), want.begin());
    EXPECT_EQ(b, want) << +value;
    // Reads from the expected bytes, not from b, so that equal mistakes in PutLE and GetLE cannot
    // cancel out.
    EXPECT_EQ(GetLE<T>(want.data()), value) << +value;
}

TEST(LeBytes, NumbersAreStoredLowestByteFirst) {
    ExpectStored<std::uint8_t>(0xAB, {0xAB});
    ExpectStored<std::int16_t>(120, {0x78, 0x00});
    ExpectStored<std::int16_t>(-2, {0xFE, 0xFF});
    ExpectStored<std::uint16_t>(0x1234, {0x34, 0x12});
    ExpectStored<std::int32_t>(268, {0x0C, 0x01, 0x00, 0x00});
    ExpectStored<std::int32_t>(-123456789, {0xEB, 0x32, 0xA4, 0xF8});
    ExpectStored<std::uint32_t>(0x89ABCDEF, {0xEF, 0xCD, 0xAB, 0x89});
    ExpectStored<double>(1.5, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    ExpectStored<double>(-39813.25, {0, 0, 0, 0, 0xA8, 0x70, 0xE3, 0xC0});
}

// A number read from the middle of a record, at an odd address, as the records' fields lie.
TEST(LeBytes, ReadsAndWritesAtAnyOffset) {
    unsigned char rec[16] = {};
    PutLE<std::int32_t>(rec + 3, 0x01020304);
    PutLE<double>(rec + 7, 2.0);
    EXPECT_EQ(rec[3], 0x04);
    EXPECT_EQ(rec[6], 0x01);
    EXPECT_EQ(rec[14], 0x40);
    EXPECT_EQ(GetLE<std::int32_t>(rec + 3), 0x01020304);
    EXPECT_EQ(GetLE<double>(rec + 7), 2.0);
    // Bytes 3 to 6 hold 04 03 02 01, so two bytes from offset 4 are 03 02, read as 0x0203.
    EXPECT_EQ(GetLE<std::uint16_t>(rec + 4), 0x0203);
}

}  // namespace
}  // namespace lyro
