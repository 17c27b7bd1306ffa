#include "platform/program.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/error_stop.h"
#include "platform/key_script.h"

namespace kvx {

namespace {
void ShowOnStderr(const std::string& cp932) {
    const std::string text = Cp932ToUtf8(cp932) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
} // namespace

int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body) {
    Machine machine(std::move(front_end));
    return RunProgram(machine, body);
}

int RunProgram(Machine& machine, const std::function<void(Machine&)>& body) {
    std::string message;
    int status = 0;
    try {
        body(machine);
    } catch (const ProgramStop& e) {
        message = e.message();
        status = e.exit_status();
    } catch (const InputEnded& e) {
        message = e.what();
        status = 2;
    } catch (const std::exception& e) {
        message = e.what();
        status = 2;
    } catch (...) {
        message = "unexpected failure";
        status = 2;
    }
    try {
        machine.RunExitList();
    } catch (const std::exception& e) {
        if (message.empty()) message = e.what();
        if (status == 0) status = 2;
    }
    machine.Refresh();
    machine.front_end().Stop();
    if (!message.empty()) ShowOnStderr(message);
    return status;
}

int RunProgram(const std::function<void(Machine&)>& body, Display display) {
    return RunProgram(MakeFrontEnd(display), body);
}

} // namespace kvx
