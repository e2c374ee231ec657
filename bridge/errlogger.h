#pragma once
// TErrLogger: the run's error log. Lines are only appended, in the order of the reports; the
// log exists from the first line to the end of the process. Nothing in the program shows or
// saves it; Lines() is for diagnostics and tests.
#include <string>
#include <vector>

namespace lyro {

class TErrLogger {
  public:
    // Appends one line, creating the log on first use.
    static void Add(const std::string& text);
    // A copy of the lines so far (empty before the first Add).
    static std::vector<std::string> Lines();
    static std::size_t Count();
};

}  // namespace lyro
