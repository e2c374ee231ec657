#pragma once
// Codes of real papers that the customers of the domain's tests hold.
#include <string>

namespace lyro::testing {

inline const std::string kIsinA = "DK0010274414";
inline const std::string kIsinB = "DK0060036994";
inline const std::string kIsinC = "DK0009923138";
inline const std::string kIsinD = "DK0009922320";

}  // namespace lyro::testing
