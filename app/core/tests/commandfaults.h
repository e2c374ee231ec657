#pragma once
// What the tests of the customer list's commands use to cut a command off or fail it: file calls
// that kill the process before a chosen step or fail that step, that fail one chosen read or one
// chosen folder listing; the command run in a child process that is killed, with every box it
// showed and the answer it gave; and answers given to a series of commands by a pattern.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/messages.h"
#include "app/core/testing/recording_services.h"
#include "store/testing/childprocess.h"
#include "store/util/fileops.h"
#include "store/util/strutil.h"

namespace lyro::app::test {

// File calls whose flushes do not wait for the disk, for the commands that follow a kill.
class UnsyncedFileOps : public FileOps {
  public:
    int Fsync(int) override { return 0; }
};

// File calls that count the steps which change the disk (creating a temp, each write, each
// flush, each rename, each second name, each removal) and, at the chosen one, kill the process just
// before it or fail it once with an input-output error. A flush is a step but does not wait for the
// disk: a killed process leaves its written bytes in the system's cache all the same, and the kills
// stay fast.
class StepFileOps : public UnsyncedFileOps {
  public:
    enum class At { Kill, Fail };
    StepFileOps(int step, At at) : step_(step), at_(at) {}
    int OpenNew(const char* path, int flags, mode_t mode) override {
        return Hit() ? -1 : UnsyncedFileOps::OpenNew(path, flags, mode);
    }
    ssize_t PWrite(int fd, const void* buf, size_t count, off_t offset) override {
        return Hit() ? -1 : UnsyncedFileOps::PWrite(fd, buf, count, offset);
    }
    int Fsync(int fd) override { return Hit() ? -1 : UnsyncedFileOps::Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        return Hit() ? -1 : UnsyncedFileOps::Rename(from, to);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        return Hit() ? -1 : UnsyncedFileOps::RenameNoReplace(from, to);
    }
    int Link(const char* from, const char* to) override {
        return Hit() ? -1 : UnsyncedFileOps::Link(from, to);
    }
    int Unlink(const char* path) override { return Hit() ? -1 : UnsyncedFileOps::Unlink(path); }
    // The chosen step was reached.
    bool Failed() const { return count_ >= step_; }

  private:
    bool Hit() {
        if (++count_ != step_) return false;
        if (at_ == At::Kill) ::raise(SIGKILL);
        errno = EIO;
        return true;
    }
    int step_;
    At at_;
    int count_ = 0;
};

// A box a command showed and the answer it was given.
struct GivenAnswer {
    std::string Text;
    int Answer = 0;
};

// The installed message service, each box and its answer told to report as soon as the answer is
// known: before the command acts on it.
class AnswerReport : public MessageService {
  public:
    using MessageService::ShowMessageDlgCentered;
    AnswerReport(MessageService& inner, std::function<void(const GivenAnswer&)> report)
        : inner_(inner), report_(std::move(report)), install_(this) {}
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               MessageOwner owner, int helpCtx) override {
        const int answer = inner_.ShowMessageDlgCentered(text, type, buttons, owner, helpCtx);
        report_({text, answer});
        return answer;
    }
    int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   int helpCtx) override {
        const int answer = inner_.MessageDlg(text, type, buttons, helpCtx);
        report_({text, answer});
        return answer;
    }
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override {
        return inner_.ShowAktieSplit(aktie, owner, index);
    }
    void ReportCalcError(const std::exception& error) override { inner_.ReportCalcError(error); }

  private:
    MessageService& inner_;
    std::function<void(const GivenAnswer&)> report_;
    ScopedMessageService install_;
};

// Runs the command in a child process that is killed before its step killAt; true when it was
// killed, false when it ran to its end. Given answers, it collects every box the child showed
// and the answer it gave: the child writes each to a pipe before acting on the answer, so a
// choice made by a command that was then killed is known as well.
inline bool RunKilledAt(int killAt, const std::function<void()>& command,
                        std::vector<GivenAnswer>* answers = nullptr) {
    int pipe[2] = {-1, -1};
    if (answers && ::pipe2(pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    const pid_t pid = lyro::testing::ForkChild();
    if (pid == 0) {
        std::optional<AnswerReport> report;
        if (answers) {
            ::close(pipe[0]);
            report.emplace(*CurrentMessageService(), [fd = pipe[1]](const GivenAnswer& a) {
                // One write, whole, before the answer returns: its length, the answer, the text.
                const std::string head =
                    std::to_string(a.Text.size()) + " " + std::to_string(a.Answer) + "\n";
                const std::string bytes = head + a.Text;
                std::size_t done = 0;
                while (done < bytes.size()) {
                    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                    if (n <= 0) ::_exit(3);
                    done += static_cast<std::size_t>(n);
                }
            });
        }
        StepFileOps ops(killAt, StepFileOps::At::Kill);
        ScopedFileOps install(ops);
        command();
        ::_exit(0);
    }
    std::string told;
    if (answers) {
        // Read to the end (the child's end closes when it dies) before waiting for it: a child
        // never blocks on a full pipe.
        ::close(pipe[1]);
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            told.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipe[0]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (answers) {
        std::istringstream in(told);
        std::size_t size = 0;
        int answer = 0;
        while (in >> size >> answer && in.get() == '\n') {
            std::string text(size, '\0');
            if (!in.read(text.data(), static_cast<std::streamsize>(size))) break;
            answers->push_back({text, answer});
        }
    }
    return WIFSIGNALED(status);
}

// File calls whose flushes do not wait for the disk and which fail, with an input-output error,
// one read or one folder listing of a command: the nth open for reading of a customer file or of
// a command's record (a disk that cannot read it, another program holding it), or the nth
// listing of a folder. A failure that stays fails every later read or listing of that file or
// folder in the same command as well.
class ReadFaults : public UnsyncedFileOps {
  public:
    enum class Of { Read, Listing };
    ReadFaults(Of of, int nth, bool stays) : of_(of), nth_(nth), stays_(stays) {}
    int Open(const char* path, int flags, mode_t mode) override {
        if (of_ == Of::Read && (flags & O_ACCMODE) == O_RDONLY && IsCustomerRead(path) &&
            Hit(path)) {
            errno = EIO;
            return -1;
        }
        return UnsyncedFileOps::Open(path, flags, mode);
    }
    int OpenDir(const char* path) override {
        if (of_ == Of::Listing && Hit(TrimDirName(path))) {
            errno = EIO;
            return -1;
        }
        return UnsyncedFileOps::OpenDir(path);
    }
    // The chosen read or listing was reached and failed.
    bool Failed() const { return !failed_.empty(); }
    // The file or folder that failed ("" while none did).
    const std::string& FailedPath() const { return failed_; }

  private:
    // A customer file of customer 12345 (no lock file, no kept or temp copy) or its record.
    static bool IsCustomerRead(const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        return name.rfind("12345.", 0) == 0 && name != "12345.LCK";
    }
    bool Hit(const std::string& path) {
        if (stays_ && !failed_.empty() && path == failed_) return true;
        if (++count_ != nth_) return false;
        failed_ = path;
        return true;
    }
    Of of_;
    int nth_;
    bool stays_;
    int count_ = 0;
    std::string failed_;
};

// The answers of a series of commands given by a pattern: each question (a box with a Nej) gets
// the pattern's next answer, in turn and round again, from the first command to the last; a box
// without a choice gets its default. A pattern of one answer answers every question alike; one of
// two mixes them (Nej to a command's question of whose a mark is, Ja to the next question).
class PatternAnswers : public MessageService {
  public:
    using MessageService::ShowMessageDlgCentered;
    PatternAnswers(lyro::testing::ScriptedMessageService& inner, std::vector<int> pattern)
        : inner_(inner), pattern_(std::move(pattern)), install_(this) {}
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               MessageOwner owner, int helpCtx) override {
        Next(buttons);
        return inner_.ShowMessageDlgCentered(text, type, buttons, owner, helpCtx);
    }
    int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   int helpCtx) override {
        Next(buttons);
        return inner_.MessageDlg(text, type, buttons, helpCtx);
    }
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override {
        return inner_.ShowAktieSplit(aktie, owner, index);
    }
    void ReportCalcError(const std::exception& error) override { inner_.ReportCalcError(error); }
    // How many questions were answered.
    int Questions() const { return questions_; }

  private:
    void Next(TMsgDlgButtons buttons) {
        inner_.Answers.clear();
        if ((buttons & mbNo) == 0 || pattern_.empty()) return;
        inner_.Answers.push_back(pattern_[static_cast<std::size_t>(questions_) % pattern_.size()]);
        ++questions_;
    }
    lyro::testing::ScriptedMessageService& inner_;
    std::vector<int> pattern_;
    int questions_ = 0;
    ScopedMessageService install_;
};

}  // namespace lyro::app::test
