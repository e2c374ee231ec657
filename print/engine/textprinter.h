#pragma once
// Plain text to the printer: a text output file bound to the printer object with AssignPrn.
// Rewrite starts a job, written text flows left to right and wraps at the right edge, TAB
// moves to the next stop of eight average character widths, LF starts a line, FF a page,
// CR does nothing; Close ends the job. Text is UTF-8; the 128-byte buffer is written out
// whenever it fills or a Write ends, never in the middle of a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace lyro {

class TPrnTextFile {
  public:
    TPrnTextFile() = default;
    ~TPrnTextFile();
    TPrnTextFile(const TPrnTextFile&) = delete;
    TPrnTextFile& operator=(const TPrnTextFile&) = delete;

    // Output: starts the print job (EPrinter when the printer refuses). Raises EInOutError 102
    // when the file was never assigned.
    void Rewrite();
    // Input: a file that reads nothing.
    void Reset();
    bool Eof() const { return true; }
    // Raise EInOutError 105 unless the file is open for output.
    void Write(std::string_view text);
    void WriteLn(std::string_view text = {});
    // Writes out the buffer, ends the job. EInOutError 103 when the file is not open.
    void Close();

    // The writing position in printer pixels (tests).
    int X() const { return x_; }
    int Y() const { return y_; }

  private:
    friend void AssignPrn(TPrnTextFile& f);
    enum class Mode { Closed, Input, Output };
    static constexpr std::size_t kBufferSize = 128;

    void Put(std::string_view text);
    void FlushBuffer(bool all);
    void Output(std::string_view chars);
    void WriteRun(std::string_view run);
    void NewLine();
    void NewPage();

    bool assigned_ = false;
    Mode mode_ = Mode::Closed;
    std::string buffer_;
    int x_ = 0, y_ = 0, right_ = 0, bottom_ = 0, lineHeight_ = 0;
};

// Binds the file to the printer object (created here when it does not exist yet).
void AssignPrn(TPrnTextFile& f);

}  // namespace lyro
