// A program in a real pseudo-terminal: a tmux server of its own (one socket per test
// process), an 80 x 25 pane, keys typed with send-keys, the pane read back as UTF-8 text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace kvx::test {

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Quotes a word for sh: '...' with embedded quotes closed and escaped.
inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

class TmuxPane {
  public:
    explicit TmuxPane(const std::string& tag)
        : socket_("kvx_" + tag + "_" + std::to_string(::getpid())) {}
    ~TmuxPane() { RunCommand(Base() + " kill-server 2>/dev/null"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    static bool Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

    // Starts a shell command line in the pane (80 x rows); the pane stays after it ends.
    void Start(const std::string& command, int rows = 25) {
        RunCommand(Base() + " new-session -d -s t -x 80 -y " + std::to_string(rows) + " " +
                   ShellQuote(command));
    }
    void Resize(int cols, int rows) {
        RunCommand(Base() + " resize-window -t t -x " + std::to_string(cols) + " -y " +
                   std::to_string(rows));
    }
    // Keys in send-keys notation ("Enter", "Escape", "PageDown", "F1", "Up").
    void Keys(const std::string& keys) { RunCommand(Base() + " send-keys -t t " + keys); }
    // Literal text, typed character by character (a leading "-" too).
    void Type(const std::string& text) {
        RunCommand(Base() + " send-keys -t t -l -- " + ShellQuote(text));
    }
    std::string Screen() { return RunCommand(Base() + " capture-pane -p -t t"); }
    // A tmux format of the pane, e.g. "#{alternate_on}" (1 on the alternate screen) or
    // "#{cursor_flag}" (1 with the cursor shown).
    std::string Format(const std::string& format) {
        std::string v = RunCommand(Base() + " display-message -p -t t " + ShellQuote(format));
        while (!v.empty() && v.back() == '\n')
            v.pop_back();
        return v;
    }
    // The pane's scrollback and screen, wrapped lines joined.
    std::string History() { return RunCommand(Base() + " capture-pane -p -J -S - -t t"); }
    // Waits until the pane shows text; false after timeout_ms.
    bool WaitFor(const std::string& text, int timeout_ms = 10000) {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (Screen().find(text) != std::string::npos) return true;
            ::usleep(50000);
        }
        return false;
    }

  private:
    std::string Base() const { return "tmux -u -L " + socket_ + " -f /dev/null"; }
    std::string socket_;
};

} // namespace kvx::test
