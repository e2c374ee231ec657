#pragma once
// The rules of the date and CPR edits: two-digit years completed by a pivot or relative to
// today, date texts checked as "dd-mm-yyyy" (the date separator is always "-"), refused
// future and past dates, and the CPR edit's check codes and serial filling.
#include <string>

namespace lyro::app {

inline constexpr char kDateSeparator = '-';

enum TWhenModify { wmUseEpoch, wmAlwaysFuture, wmAlwaysPast };
enum TRejectDates { rdNone, rdFuture, rdPast };

struct TSimpleDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The text with four-digit year when it is a six-digit "ddmmyy" date (separators at
// positions 3 and 6 allowed, exactly two of them), the year placed in the 100 years from
// pivot: "dd-mm-yyyy" when the text had separators, "ddmmyyyy" otherwise. Any other text is
// returned unchanged.
std::string ExpandTwoDigitYear(const std::string& text, int pivot);
// The text without separators (six characters first expanded with the program's pivot) is
// eight digits that make a calendar date "ddmmyyyy".
bool IsValidDateText(const std::string& text);
// The text without separators and blanks.
std::string StripDateText(const std::string& text);
// A six-digit valid date completed as the mode says: wmUseEpoch by the program's pivot,
// wmAlwaysFuture to a date after today, wmAlwaysPast to one before today. Other texts are
// returned unchanged.
std::string CompleteDate(const std::string& text, TWhenModify mode, const TSimpleDate& today);

// The outcome of a date edit's check.
enum class DateCheckResult { Valid, Empty, Invalid, Future, Past };
// Checks an already completed text: Empty when it holds nothing and allowEmpty; Invalid when
// it is no eight-digit date; Future / Past when reject refuses it (today always passes).
DateCheckResult CheckDateText(const std::string& text, bool allowEmpty, TRejectDates reject,
                              const TSimpleDate& today);
// today from the installed clock.
TSimpleDate TodayDate();

// The CPR edit's text (ten characters, blanks where nothing was typed) with "0000" as serial
// when it is 6 to 10 characters and every character after the sixth is a blank; false when
// the text does not qualify (then it is left as it is).
bool FillCprSerial(std::string& text);
// The CPR edit's check codes: 1 not 10 characters, 2 not all digits, 3 no valid date of
// birth, 0 valid (the serial is not examined).
int CheckCpr(const std::string& text);

}  // namespace lyro::app
