// The result listing: a CP932 text file of 66-line pages (CR LF line ends, a form feed line
// between pages), the listing form strings read from "FORM.dat", and formatted printing
// with the picture rule (model/picture.h).
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/picture.h"
#include "platform/table.h"

namespace kvx::solver {

struct SolverState;

// The result listing file, open from start-up to the end of a run.
class Listing {
  public:
    void Open(const std::string& path); // created anew; a failure is the general error stop
    bool IsOpen() const { return out_.is_open(); }
    void Line(std::string_view text = {}); // text + CR LF
    void FormFeedLine() { Line("\f"); }
    void Close();

  private:
    std::ofstream out_;
    std::string path_;
};

// Form string l.k (line l = 1..13, string k of that line).
const std::string& FormString(const SolverState& s, int line, int k);

// Reads the 13 lines of the listing form file into the state's 73 form strings. A missing
// file, or one with fewer strings than its layout, is the general error stop.
void ReadFormFile(SolverState& s, const std::string& path);

// Page rule: a form feed line, then 66 lines left.
void NewPage(SolverState& s);

} // namespace kvx::solver
