// The text-file driver of the printer object.
#include "print/engine/textprinter.h"

#include "print/engine/kvprint.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

constexpr int kIoNotAssigned = 102;
constexpr int kIoNotOpen = 103;
constexpr int kIoNotOpenForOutput = 105;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the longest prefix ending at a character boundary, at most n bytes.
std::size_t CharBoundary(std::string_view s, std::size_t n) {
    if (n >= s.size()) return s.size();
    while (n > 0 && IsContinuation(static_cast<unsigned char>(s[n]))) --n;
    return n;
}

// Length of the buffer without an incomplete character at its end.
std::size_t CompletePrefix(std::string_view s) {
    std::size_t p = s.size();
    int back = 0;
    while (p > 0 && back < 4 && IsContinuation(static_cast<unsigned char>(s[p - 1]))) {
        --p;
        ++back;
    }
    if (p == 0) return s.size();  // only continuation bytes: malformed, written as they are
    const unsigned char lead = static_cast<unsigned char>(s[p - 1]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return (s.size() - (p - 1) >= need) ? s.size() : p - 1;
}

// Byte length of the first character.
std::size_t FirstCharLength(std::string_view s) {
    std::size_t n = 1;
    while (n < s.size() && IsContinuation(static_cast<unsigned char>(s[n]))) ++n;
    return n;
}

}  // namespace

void AssignPrn(TPrnTextFile& f) {
    Printer();
    f.assigned_ = true;
    f.mode_ = TPrnTextFile::Mode::Closed;
    f.buffer_.clear();
}

TPrnTextFile::~TPrnTextFile() {
    if (mode_ != Mode::Output) return;
    try {
        Close();
    } catch (const std::exception&) {
        // A job that cannot be ended at destruction is left to the printer object.
    }
}

void TPrnTextFile::Rewrite() {
    if (!assigned_) throw EInOutError("File not assigned", kIoNotAssigned);
    if (mode_ == Mode::Output) Close();
    TKVPrinter& p = Printer();
    p.BeginDocument();
    mode_ = Mode::Output;
    buffer_.clear();
    x_ = y_ = lineHeight_ = 0;
    right_ = p.PrintableWidth();
    bottom_ = p.PrintableHeight();
}

void TPrnTextFile::Reset() {
    if (!assigned_) throw EInOutError("File not assigned", kIoNotAssigned);
    if (mode_ == Mode::Output) Close();
    mode_ = Mode::Input;
}

void TPrnTextFile::Write(std::string_view text) {
    if (mode_ != Mode::Output) throw EInOutError("File not open for output", kIoNotOpenForOutput);
    Put(text);
    FlushBuffer(false);
}

void TPrnTextFile::WriteLn(std::string_view text) {
    if (mode_ != Mode::Output) throw EInOutError("File not open for output", kIoNotOpenForOutput);
    Put(text);
    Put("\r\n");
    FlushBuffer(false);
}

void TPrnTextFile::Close() {
    if (mode_ == Mode::Closed) throw EInOutError("File not open", kIoNotOpen);
    if (mode_ == Mode::Output) {
        mode_ = Mode::Closed;
        FlushBuffer(true);
        buffer_.clear();
        Printer().EndDoc();
        return;
    }
    mode_ = Mode::Closed;
}

void TPrnTextFile::Put(std::string_view text) {
    while (!text.empty()) {
        const std::size_t room = kBufferSize - buffer_.size();
        const std::size_t n = std::min(room, text.size());
        buffer_.append(text.substr(0, n));
        text.remove_prefix(n);
        if (buffer_.size() == kBufferSize) FlushBuffer(false);
    }
}

// Writes out the buffer up to its last whole character (all: everything).
void TPrnTextFile::FlushBuffer(bool all) {
    const std::size_t n = all ? buffer_.size() : CompletePrefix(buffer_);
    if (n == 0 && !all) {
        // A buffer holding only part of one character cannot be written yet.
        return;
    }
    const std::string chars = buffer_.substr(0, n);
    buffer_.erase(0, n);
    Output(chars);
}

void TPrnTextFile::Output(std::string_view chars) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i];
        if (c != '\t' && c != '\n' && c != '\f' && c != '\r') continue;
        WriteRun(chars.substr(start, i - start));
        start = i + 1;
        if (c == '\t') {
            CanvasTextMetrics tm;
            Printer().GetCanvas().GetTextMetrics(tm);
            const int t = 8 * tm.aveCharWidth;
            if (t > 0) {
                x_ = x_ + t - ((x_ + t + 1) % t) + 1;
                if (x_ > right_) NewLine();
            }
        } else if (c == '\n') {
            NewLine();
        } else if (c == '\f') {
            NewPage();
        }
    }
    WriteRun(chars.substr(start));
}

void TPrnTextFile::WriteRun(std::string_view run) {
    Canvas& canvas = Printer().GetCanvas();
    while (!run.empty()) {
        std::size_t n = run.size();
        CanvasSize extent = canvas.TextExtent(std::string(run.substr(0, n)));
        while (n > 0 && x_ + extent.cx > right_) {
            n = CharBoundary(run, n - 1);
            extent = canvas.TextExtent(std::string(run.substr(0, n)));
        }
        if (n == 0) {
            if (x_ > 0) {
                NewLine();
                continue;
            }
            // Not even one character fits a whole line: it is written anyway (clipped by the
            // paper), so every line takes at least one character and the job ends.
            n = FirstCharLength(run);
            extent = canvas.TextExtent(std::string(run.substr(0, n)));
        }
        if (extent.cy > lineHeight_) lineHeight_ = extent.cy + 2;
        canvas.TextOut(x_, y_, std::string(run.substr(0, n)));
        run.remove_prefix(n);
        if (!run.empty())
            NewLine();
        else
            x_ += extent.cx;
    }
}

void TPrnTextFile::NewLine() {
    x_ = 0;
    if (lineHeight_ == 0) {
        CanvasTextMetrics tm;
        Printer().GetCanvas().GetTextMetrics(tm);
        lineHeight_ = tm.height;
    }
    y_ += lineHeight_;
    if (y_ > bottom_ - 2 * lineHeight_) NewPage();
    lineHeight_ = 0;
}

void TPrnTextFile::NewPage() {
    x_ = 0;
    y_ = 0;
    Printer().NextPage();
}

}  // namespace lyro
