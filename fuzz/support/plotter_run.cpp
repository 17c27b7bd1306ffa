#include "fuzz/support/plotter_run.h"

#include <memory>

#include "platform/headless_front_end.h"

namespace kvx::fuzz {

kvx::plotter::PlotterState& ProcessPlotter() {
    static kvx::HeadlessFrontEnd* front = nullptr;
    static std::unique_ptr<kvx::Machine> machine = [] {
        auto fe = std::make_unique<kvx::HeadlessFrontEnd>();
        front = fe.get();
        fe->SetOnWait([](kvx::Machine&) { front->AddKeys("{RET}"); });
        return std::make_unique<kvx::Machine>(std::move(fe));
    }();
    static std::unique_ptr<kvx::plotter::PlotterState> state = [] {
        auto p = std::make_unique<kvx::plotter::PlotterState>(*machine);
        p->kit.WinInit(1, 32);
        return p;
    }();
    return *state;
}

} // namespace kvx::fuzz
