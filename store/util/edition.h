#pragma once
// This edition of the program: the income year it computes, the program's title, version and
// id, and the file names built from them. Every layer takes these from here; the next edition
// changes this file (and the calculation library's own year, which a test compares with it).
#include <cstdint>

namespace lyro {

// The income year, as a number and in the texts derived from it (edition_test checks that the
// texts agree with the number).
inline constexpr int kIncomeYear = 2009;
inline constexpr const char* kIncomeYearText = "2009";
inline constexpr const char* kIncomeYearShort = "09";
inline constexpr const char* kIncomeYearDigit = "9";
// The two income years the program's rights notice spans.
inline constexpr const char* kYearSpan = "2008..2009";

// The product's name, and its title with the income year: the title names the program's own
// settings key, signs its blocks and its call log, and heads its windows.
inline constexpr const char* kProductName = "LY:Duderuvavo";
inline constexpr const char* kApplicationTitle = "LY:Duderuvavo 2009";

// The program's version and build number.
inline constexpr const char* kProgramVersion = "1.20";
inline constexpr const char* kProgramBuild = "17";

// The program's id: the base name of its program file, fixed so that a renamed or relocated
// executable still signs its blocks the same way.
inline constexpr const char* kProgramId = "LyRo09";

// The program's id in the maker's version document.
inline constexpr const char* kVersionCheckId = "LYZuvedozoruz2009";

// The program's own INI file in the Windows folder: "ZUZAZ", the two-digit year and ".ini".
inline constexpr const char* kProgramIniName = "ZUZAZ09.ini";

// The calculation library's file.
inline constexpr const char* kCalcLibraryFile = "libRO2009.so";

}  // namespace lyro
