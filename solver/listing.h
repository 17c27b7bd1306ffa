// The result listing: a CP932 text file of 66-line pages (CR LF line ends, a form feed line
// between pages), the listing form strings read from "FORM.dat", and formatted printing
// with the picture rule (model/picture.h).
#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/picture.h"
#include "model/text_file.h"
#include "platform/table.h"
#include "solver/form_strings.h"
#include "solver/listing_pieces.h"

namespace kvx::solver {

struct SolverState;

// The result listing, open from start-up to the end of a run. It takes the place of the
// file when it is closed (a temporary file renamed over the name, with the run's other
// files), so a failed write or a kill never leaves half a listing. Rows of numbers are kept
// as their numbers; a large listing goes to its temporary file in pieces as it grows,
// printed on a thread of their own while the run goes on (listing_pieces.h), so its text is
// never held whole. A failed write of a piece closes the listing with the error stop at
// the next piece or at the close.
class Listing {
  public:
    Listing();
    ~Listing();
    Listing(Listing&&) noexcept;
    Listing& operator=(Listing&&) noexcept;
    void Open(const std::string& path); // nothing is renamed before Close()
    bool IsOpen() const { return open_; }
    void Line(std::string_view text = {});
    void FormFeedLine() { Line("\f"); }
    // A line of numbers printed with picture, which must outlive the listing's close. A
    // string field for one of them is the general error stop (type mismatch) here and now.
    void NumberRow(const Picture& picture, const double* values, std::size_t count);
    // The lead numbers, then 4-byte reals each printed as its Real4 double.
    void NumberRow(const Picture& picture, const double* lead, std::size_t lead_count,
                   const float* reals, std::size_t real_count);
    // The lines and rows of a piece gathered apart (a load case read on a thread of its
    // own), after those given so far; its pictures must outlive the listing's close.
    void Append(const ListingPiece& lines);
    // Writes the listing, and the other files given in the same step (none is renamed
    // unless all are written); closed afterwards, also when the writing fails.
    void Close(std::vector<FileContents> others = {});

  private:
    // A piece is handed on at this many rows, or this many bytes of other lines.
    static constexpr std::size_t kPieceRows = 2048;
    static constexpr std::size_t kPieceBytes = std::size_t(256) << 10;
    void Require() const {
        if (!open_) RaiseErrorStop(kErrBadFileNumber, "result listing");
    }
    void HandOn();
    void HandOnFull();
    bool open_ = false;
    std::unique_ptr<PendingFile> file_;
    std::unique_ptr<ListingPiece> piece_;
    std::unique_ptr<PieceWriter> writer_; // after file_: it stops before the file goes
};

// Form string l.k (line l = 1..13, string k of that line), and the same parsed as a picture;
// the strings are named in form_strings.h.
const std::string& FormString(const SolverState& s, int line, int k);
const Picture& FormPicture(const SolverState& s, int line, int k);
inline const std::string& FormString(const SolverState& s, FormId id) {
    return FormString(s, id.line, id.k);
}
inline const Picture& FormPicture(const SolverState& s, FormId id) {
    return FormPicture(s, id.line, id.k);
}
// A form label followed by item printed with a form picture.
std::string FormLabel(const SolverState& s, FormId label, PictureItem item, FormId picture);

// One listing line: numbers printed with a picture.
void NumberLine(SolverState& s, const Picture& picture, const double* values, std::size_t count);
inline void NumberLine(SolverState& s, const Picture& picture, std::initializer_list<double> v) {
    NumberLine(s, picture, v.begin(), v.size());
}
// The lead numbers, then 4-byte reals each printed as its Real4 double.
void NumberLine(SolverState& s, const Picture& picture, const double* lead, std::size_t lead_count,
                const float* reals, std::size_t real_count);

// Reads the 13 lines of the listing form file into the state's 73 form strings. A missing
// file, or one with fewer strings than its layout, is the general error stop.
void ReadFormFile(SolverState& s, const std::string& path);

// The lines of a listing page, the page counter's value on a new page.
inline constexpr int kPageLines = 66;

// The page rules of a listing over where its lines go, the run's listing or the piece of a
// load case read apart (which writes nothing of the run's), and its lines-left counter.
// Other lines are counted off by those who list them.
class ListingPage {
  public:
    ListingPage(Listing& out, int& lines_left) : listing_(&out), lines_left_(lines_left) {}
    ListingPage(ListingPiece& out, int& lines_left) : piece_(&out), lines_left_(lines_left) {}
    void Line(std::string_view text = {}) {
        if (listing_)
            listing_->Line(text);
        else
            piece_->AddLine(text);
    }
    // Page rule: a form feed line, then kPageLines lines left.
    void NewPage() {
        Line("\f");
        lines_left_ = kPageLines;
    }
    // A new page when fewer than lines are left; whether one was begun.
    bool NewPageUnder(int lines) {
        if (lines_left_ >= lines) return false;
        NewPage();
        return true;
    }
    // A table's heading, counted off: an empty line, the title, an empty line, the column
    // heading lines, an empty line.
    template <class... Columns> void Heading(std::string_view title, const Columns&... columns) {
        Line();
        Line(title);
        Line();
        (Line(columns), ...);
        Line();
        lines_left_ -= 4 + static_cast<int>(sizeof...(columns));
    }

  private:
    Listing* listing_ = nullptr;
    ListingPiece* piece_ = nullptr;
    int& lines_left_;
};

// The run's listing and its page.
ListingPage Page(SolverState& s);

} // namespace kvx::solver
