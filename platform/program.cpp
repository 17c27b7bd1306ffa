#include "platform/program.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/cp932.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

// The closing line: "<program>: <text>", UTF-8.
void ShowClosingLine(FILE* to, const std::string& utf8) {
    const std::string text = std::string(program_invocation_short_name) + ": " + utf8 + "\n";
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

} // namespace

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to this size come from the heap (not one mapping each), and the heap keeps
    // up to this much free room at its top.
    constexpr int kMapAbove = 32 << 20, kKeepAtTop = 256 << 20;
    // 32 MiB and 256 MiB. Setting them also turns off glibc's own adjusting of the mapping
    // threshold.
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepAtTop);
#endif
}

int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body) {
    Machine machine(std::move(front_end));
    return RunProgram(machine, body);
}

int RunProgram(Machine& machine, const std::function<void(Machine&)>& body) {
    std::string message; // CP932
    int status = kExitDone;
    try {
        body(machine);
        status = machine.end_status();
    } catch (const ProgramStop& e) {
        message = e.closing_line();
        status = e.exit_status();
    } catch (const InputEnded& e) {
        message = e.what();
        status = kExitStopped;
    } catch (const std::exception& e) {
        message = e.what();
        status = kExitFailed;
    } catch (...) {
        message = "unexpected failure";
        status = kExitFailed;
    }
    try {
        machine.RunExitList();
    } catch (const std::exception& e) {
        if (message.empty()) message = e.what();
        if (status == kExitDone) status = kExitFailed;
    }
    machine.Refresh();
    machine.front_end().Stop();
    machine.front_end().ShowLastScreen(machine.last_screen());
    const std::string line = message.empty() ? machine.closing_line() : Cp932ToUtf8(message);
    if (!line.empty()) ShowClosingLine(status == kExitDone ? stdout : stderr, line);
    return status;
}

int RunProgram(const std::function<void(Machine&)>& body, Display display) {
    return RunProgram(MakeFrontEnd(display), body);
}

} // namespace kvx
