#include "platform/outside_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace kvx {

namespace {

// Interrupt and quit are the outside program's while it runs, as with system(3).
class IgnoreTerminalSignals {
  public:
    IgnoreTerminalSignals() {
        struct sigaction ign;
        std::memset(&ign, 0, sizeof ign);
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGINT, &ign, &old_int_);
        sigaction(SIGQUIT, &ign, &old_quit_);
    }
    ~IgnoreTerminalSignals() {
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
    IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

  private:
    struct sigaction old_int_, old_quit_;
};

// The terminal as the outside program found it: this process group in the foreground and
// the mode it had. An interactive shell takes the foreground for its own group and changes
// the mode; one that is killed leaves both so. Given back when the program has ended in
// any way, as long as this process had the terminal before it started.
class KeepTerminal {
  public:
    KeepTerminal() {
        had_ = isatty(kFd) && tcgetpgrp(kFd) == getpgrp() && tcgetattr(kFd, &mode_) == 0;
    }
    ~KeepTerminal() {
        if (!had_) return;
        // From the background, both calls would stop this process with SIGTTOU.
        sigset_t ttou, old;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &ttou, &old);
        if (tcgetpgrp(kFd) != getpgrp()) tcsetpgrp(kFd, getpgrp());
        tcsetattr(kFd, TCSANOW, &mode_);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    KeepTerminal(const KeepTerminal&) = delete;
    KeepTerminal& operator=(const KeepTerminal&) = delete;

  private:
    static constexpr int kFd = 0; // the outside program's terminal: it gets our standard input
    bool had_ = false;
    struct termios mode_ {};
};

OutsideRun Spawn(const std::vector<std::string>& argv) {
    OutsideRun run;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    KeepTerminal keep;
    IgnoreTerminalSignals ignore;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        run.why = argv[0] + ": " + std::strerror(err);
        return run;
    }
    run.started = true;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            run.status = -1;
            run.why = std::string("waitpid: ") + std::strerror(errno);
            return run;
        }
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

} // namespace

OutsideRun RunOutsideProgram(Machine& m, const std::vector<std::string>& argv) {
    OutsideRun run;
    if (argv.empty() || argv[0].empty()) {
        run.why = "no program named";
        return run;
    }
    m.Refresh();
    if (!m.front_end().ReleaseTerminal(run.why)) return run;
    run = Spawn(argv);
    m.front_end().TakeTerminal(m);
    return run;
}

} // namespace kvx
