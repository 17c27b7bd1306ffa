// A front end without a screen: keys come from a script, screen texts are collected. Used by
// the tests and by fuzzing to drive whole runs.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "solver/solver_io.h"

namespace kvx::solver {

class HeadlessSolverIo : public SolverIo {
  public:
    // --- Script ---
    std::string selected_path; // what the file selector returns ("" = left without a choice)
    std::deque<int> keys;      // one entry per poll: a character, or 0 for "nothing waiting"
    std::string time = "12:00:00";
    // Called after each progress text, so a script can make a key wait at a given point.
    std::function<void(HeadlessSolverIo&)> on_progress;

    // --- Collected screen texts ---
    std::string main_title; // title of the full-screen window
    std::string select_dir, select_pattern;
    std::string shown_dir, shown_file;
    std::string progress; // everything written to the progress window, in order
    int progress_clears = 0;
    bool progress_open = false;
    bool progress_closed = false;
    std::vector<int> fatal_codes;
    std::vector<std::string> error_stops; // texts of general error stops, "... (ERR=n)"
    std::vector<std::string> error_shown; // as shown, with the file and line where known
    std::string stop_message;             // why a run was stopped without an error

    [[noreturn]] void Fatal(SolverState& s, int code) override { FatalError(s, *this, code); }
    void Progress(std::string_view text) override {
        progress += text;
        if (on_progress) on_progress(*this);
    }
    int PollKey() override;
    std::string TimeOfDay() override { return time; }
    void OpenMainWindow(std::string_view title) override { main_title = title; }
    std::string SelectFile(std::string_view dir, std::string_view pattern) override;
    void ShowRunFile(std::string_view title, std::string_view dir, std::string_view file) override;
    void OpenProgressWindow() override { progress_open = true; }
    void ClearProgress() override {
        ++progress_clears;
        progress += "[CLS]";
    }
    void CloseProgressWindow() override { progress_closed = true; }
    void FatalWindow(int code) override;
    void Stopped(const ProgramStop& stop) override;
};

} // namespace kvx::solver
