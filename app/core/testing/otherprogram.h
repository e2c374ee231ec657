#pragma once
// Another program instance, in a process of its own, holding a customer's lock file as an
// operator with the given initials until the test lets it go (Close, or the object going).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/core/custfile.h"
#include "domain/testing/fake_runcontext.h"
#include "store/util/port.h"

namespace lyro::testing {

class OtherProgramLock {
  public:
    OtherProgramLock(const std::string& lockName, const std::string& initials) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) throw std::runtime_error("pipe");
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            FakeRunContext run;
            run.Operator = initials;
            ScopedPort<RunContext> installRun(&run);
            app::TLockHandle handle;
            const char ok = app::TryLockCustomerFile(lockName, handle).Taken ? '1' : '0';
            Ignore(::write(ready[1], &ok, 1));
            char c = 0;
            Ignore(::read(hold[0], &c, 1));  // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        holdFd_ = hold[1];
        char ok = 0;
        Ignore(::read(ready[0], &ok, 1));
        ::close(ready[0]);
        if (ok != '1') throw std::runtime_error("the other program got no lock");
    }
    ~OtherProgramLock() { Close(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    void Close() {
        if (pid_ <= 0) return;
        ::close(holdFd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    static void Ignore(ssize_t) {}
    pid_t pid_ = -1;
    int holdFd_ = -1;
};

}  // namespace lyro::testing
