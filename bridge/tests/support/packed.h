#pragma once
// A field of a packed record by value, for the bridge's tests: gtest's checks take references,
// which a packed field cannot give.
namespace lyro::testing {

template <class T>
T Val(T value) {
    return value;
}

}  // namespace lyro::testing
