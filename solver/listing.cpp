#include "solver/listing.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/thread_placement.h"
#include "solver/solver_state.h"

namespace kvx::solver {

Listing::Listing() = default;
Listing::~Listing() = default;
Listing::Listing(Listing&&) noexcept = default;
Listing& Listing::operator=(Listing&&) noexcept = default;

void Listing::Open(const std::string& path) {
    writer_.reset();
    file_ = std::make_unique<PendingFile>(path);
    piece_ = std::make_unique<ListingPiece>(kPieceRows, kPieceBytes);
    open_ = true;
}

void Listing::Line(std::string_view text) {
    Require();
    piece_->AddLine(text);
    HandOnFull();
}

void Listing::NumberRow(const Picture& picture, const double* values, std::size_t count) {
    NumberRow(picture, values, count, nullptr, 0);
}

void Listing::NumberRow(const Picture& picture, const double* lead, std::size_t lead_count,
                        const float* reals, std::size_t real_count) {
    Require();
    piece_->AddRow(picture, lead, lead_count, reals, real_count);
    HandOnFull();
}

void Listing::HandOnFull() {
    if (piece_->rows() >= kPieceRows || piece_->text_bytes() >= kPieceBytes) HandOn();
}

void Listing::Append(const ListingPiece& lines) {
    Require();
    piece_->Append(lines);
    HandOnFull();
}

void Listing::HandOn() {
    try {
        if (!writer_ && HelperThreadsAllowed()) {
            try {
                writer_ = std::make_unique<PieceWriter>(*file_);
            } catch (const std::system_error&) {
                // No thread: the pieces are printed and written here.
            }
        }
        if (!writer_) {
            std::string text;
            piece_->Print(text);
            file_->Append(text);
            piece_->Clear();
            return;
        }
        std::unique_ptr<ListingPiece> next = writer_->Spare();
        if (!next) next = std::make_unique<ListingPiece>(kPieceRows, kPieceBytes);
        writer_->Give(std::move(piece_));
        piece_ = std::move(next);
    } catch (...) {
        // Nothing more is written: its temporary file goes with it.
        open_ = false;
        writer_.reset();
        file_.reset();
        piece_.reset();
        throw;
    }
}

void Listing::Close(std::vector<FileContents> others) {
    // Closed before the writing: a failure leaves nothing to write again.
    const bool was_open = open_;
    open_ = false;
    const std::unique_ptr<PendingFile> file = std::move(file_);
    const std::unique_ptr<PieceWriter> writer = std::move(writer_);
    std::unique_ptr<ListingPiece> last = std::move(piece_);
    std::string rest;
    if (was_open) {
        if (writer) {
            writer->Give(std::move(last));
            writer->Finish();
        } else {
            last->Print(rest);
        }
        others.insert(others.begin(), FileContents{*file, rest});
    }
    if (!others.empty()) ReplaceFiles(others);
}

namespace {

// The strings before each line's first.
constexpr std::array<int, 13> kFormLineStarts = [] {
    std::array<int, 13> starts{};
    for (std::size_t l = 1; l < starts.size(); ++l)
        starts[l] = starts[l - 1] + kFormLineCounts[l - 1];
    return starts;
}();

int FormIndex(int line, int k) {
    if (line < 1 || line > 13 || k < 1 || k > kFormLineCounts[line - 1])
        RaiseErrorStop(kErrSubscriptOutOfRange, "form string");
    return kFormLineStarts[line - 1] + k;
}

} // namespace

const std::string& FormString(const SolverState& s, int line, int k) {
    return s.form(FormIndex(line, k));
}

const Picture& FormPicture(const SolverState& s, int line, int k) {
    return s.form_pictures(FormIndex(line, k));
}

std::string FormLabel(const SolverState& s, FormId label, PictureItem item, FormId picture) {
    return FormString(s, label) + FormatPicture(FormString(s, picture), {std::move(item)});
}

void NumberLine(SolverState& s, const Picture& picture, const double* values, std::size_t count) {
    s.rst.NumberRow(picture, values, count);
}

void NumberLine(SolverState& s, const Picture& picture, const double* lead, std::size_t lead_count,
                const float* reals, std::size_t real_count) {
    s.rst.NumberRow(picture, lead, lead_count, reals, real_count);
}

// Items are numbered straight through, without regard to how many a line holds, and too few of
// them is the error stop. The text "A,B", 12 gives the items A,B and 12.
void ReadFormFile(SolverState& s, const std::string& path) {
    const std::string text = ReadWholeFile(path, kSmallInputLimit);
    s.form.Create(1, kFormStringCount);
    // Items as a stream: blanks before an item skipped, a quoted item runs to the next
    // quote, any other to the next comma or line end; line ends separate like commas.
    std::size_t pos = 0;
    auto at_line_end = [&](std::size_t p) { return text[p] == '\r' || text[p] == '\n'; };
    for (int n = 1; n <= kFormStringCount; ++n) {
        for (;;) {
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
            if (pos < text.size() && at_line_end(pos))
                ++pos; // empty lines hold no item
            else
                break;
        }
        if (pos >= text.size()) RaiseErrorStop(kErrInputPastEnd, path);
        std::string item;
        if (text[pos] == '"') {
            const std::size_t end = text.find('"', pos + 1);
            std::size_t stop = end == std::string::npos ? text.size() : end;
            // A missing closing quote ends the item at the line end, so it cannot swallow the
            // lines after it.
            for (std::size_t p = pos + 1; p < stop; ++p) {
                if (at_line_end(p)) {
                    stop = p;
                    break;
                }
            }
            item = text.substr(pos + 1, stop - pos - 1);
            pos = stop < text.size() && text[stop] == '"' ? stop + 1 : stop;
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != ',' && !at_line_end(pos))
                ++pos;
            item = text.substr(start, pos - start);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
                item.pop_back();
        }
        // One comma is taken per item, so a,,b gives an empty middle item, while a comma at a line
        // end adds none.
        if (pos < text.size() && text[pos] == ',') ++pos;
        s.form(n) = item;
    }
    // The pictures are built once here, so number rows need not parse their form string again.
    s.form_pictures.Create(1, kFormStringCount);
    for (int n = 1; n <= kFormStringCount; ++n)
        s.form_pictures(n) = Picture(s.form(n));
}

ListingPage Page(SolverState& s) {
    return {s.rst, s.lines_left};
}

} // namespace kvx::solver
