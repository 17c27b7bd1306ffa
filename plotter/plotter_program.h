// The result plotter's run: start-up, the main menu and the choice of the analysis data
// file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// The whole run on the state's machine: glyph cache, drive settings, main menu until Quit,
// drive settings written back.
void PlotterMain(PlotterState& s);

// The main menu; returns when Quit is confirmed.
void MainMenu(PlotterState& s);

// The file selector over pattern in directory. result -1: an existing file was chosen
// (directory and name hold its parts); 2: left with ESC (both unchanged).
void SelectDataFile(PlotterState& s, std::string& directory, std::string& name,
                    std::string_view pattern, int16_t& result);

// The executable's body: a plotter state on the machine and its graphic screen.
int KvxplotProgram();

} // namespace kvx::plotter
