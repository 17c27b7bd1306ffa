#include "solver/support/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace kvx::test {

Spawned StartProgram(const std::string& program, const std::filesystem::path& dir,
                     const std::vector<std::string>& extra, const std::string& keys,
                     const std::string& log) {
    std::vector<std::string> env_text = {"KVX_FRONTEND=headless", "KVX_KEYS=" + keys};
    env_text.insert(env_text.end(), extra.begin(), extra.end());
    // The settings given here win over the test's own environment.
    auto given = [&extra](const char* e) {
        // Compares up to and including the '=', so "TERM=x" hides TERM but not TERMINFO. Each
        // extra entry needs its '=', or the length becomes 0 and every variable matches.
        for (const std::string& x : extra)
            if (std::strncmp(e, x.c_str(), x.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "KVX_", 4) != 0 && !given(*e)) env_text.emplace_back(*e);
    // These pointers refer into env_text, which must not grow from here on.
    std::vector<char*> env;
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);
    const std::string path = std::string(KVX_BIN_DIR) + "/" + program;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const std::string out = log.empty() ? std::string("/dev/null") : (dir / log).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added: the log is opened before the directory change, so a relative
    // dir still resolves against the parent's directory.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Spawned p;
    if (posix_spawn(&p.pid, path.c_str(), &actions, nullptr, argv, env.data()) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
}

int WaitProgram(Spawned p, int timeout_ms) {
    if (p.pid < 0) return -1;
    int status = 0;
    // Counts 2 ms per sleep, not clock time, so the real wait can be somewhat longer than
    // timeout_ms.
    for (int waited = 0;; waited += 2) {
        const pid_t r = waitpid(p.pid, &status, WNOHANG);
        if (r == p.pid) break;
        if (waited >= timeout_ms) {
            kill(p.pid, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie stays behind.
            waitpid(p.pid, &status, 0);
            return -2;
        }
        const timespec ts{0, 2000000};
        nanosleep(&ts, nullptr);
    }
    // Death by a signal gives -1, the same as a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace kvx::test
