// Menu items H and V: a load case or combination is chosen, its values assembled (a
// combination as the sum of factor x load case, in 8-byte reals) and handed to a viewer.
#pragma once

#include <functional>
#include <string>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// Case list, then component window, then the force viewer; ESC in the case list leaves.
void ForceMenu(PlotterState& s, const std::string& model_name);
// One case window per shown case; ESC or the end of the cases leaves.
void DisplacementMenu(PlotterState& s, const std::string& model_name);

// The values of a combination, for the force diagram (end 1-2 by member) and the displaced
// shape (node by degree of freedom) alike: the rows and columns a case fills.
struct CaseSpan {
    int first_row, last_row, first_column, last_column;
};
// Reads load case c into values; false after a message.
using CaseReader = std::function<bool(int c, Table2<double>& values)>;
// Combination k into sum over span: from zero, term by term in order, sum = load case x
// factor + sum in 8-byte reals, each case read into term. False when a case cannot be read.
bool CombineCases(const PlotModel& m, int k, const CaseSpan& span, const CaseReader& read,
                  Table2<double>& term, Table2<double>& sum);

// Cases in the force menu's list per page (four columns of 15).
inline constexpr int kCasesPerPage = 60;

} // namespace kvx::plotter
