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

// The file selector over pattern in directory. True when an existing file was chosen
// (directory and name then hold its parts); false when left with ESC (both unchanged).
bool SelectDataFile(PlotterState& s, std::string& directory, std::string& name,
                    std::string_view pattern);

// Menu item R: the chosen file read as the model. A file the reader refuses leaves the
// model, its name, the data directory and so the drive settings as they were.
void ReadChosenModel(PlotterState& s);

// The executable's body: a plotter state on the machine and its graphic screen.
int KvxplotProgram();

} // namespace kvx::plotter
