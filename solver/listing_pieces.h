// The pieces of a large listing: lines and rows of numbers kept as their numbers, printed
// and written to the listing's temporary file by a thread of their own while the run goes
// on, in the order they were given.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/picture.h"
#include "model/text_file.h"

namespace kvx::solver {

// Lines of text and rows of numbers in their order; the pictures must outlive the printing.
class ListingPiece {
  public:
    // Room for a piece of this many rows and bytes of lines is taken at once, so that a piece
    // used again takes no new pages and a growing one copies nothing.
    ListingPiece(std::size_t rows, std::size_t bytes);
    void AddLine(std::string_view text) {
        text_.append(text);
        text_.append("\r\n");
    }
    // The lead numbers, then 4-byte reals each printed as its Real4 double. A string field
    // for one of them is the general error stop (type mismatch) here, not when printed.
    void AddRow(const Picture& picture, const double* lead, std::size_t lead_count,
                const float* reals, std::size_t real_count);
    std::size_t rows() const { return rows_.size(); }
    std::size_t text_bytes() const { return text_.size(); }
    // The lines and rows of other after those of this piece.
    void Append(const ListingPiece& other);
    // The text of the piece appended to out, room for it taken first.
    void Print(std::string& out) const;
    void Clear(); // empty, its room kept for the next piece

  private:
    struct Row {
        const Picture* picture;
        std::size_t text_at; // the row follows the text up to here
        std::uint32_t lead_at, reals_at;
        std::uint16_t lead_count, real_count;
    };
    std::string text_; // the lines other than rows of numbers
    std::vector<Row> rows_;
    std::vector<double> lead_;
    std::vector<float> reals_;
};

// The threads that print the pieces given to them and append them to file in the order
// given: a few print at once (more start while pieces wait), and the one that prints the
// next piece due writes it and those after it already printed. A failed write is raised
// from the next Give or from Finish; the pieces after it are dropped.
class PieceWriter {
  public:
    explicit PieceWriter(PendingFile& file); // std::system_error where no thread starts
    ~PieceWriter();                          // waits for the threads (no error raised)
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    void Give(std::unique_ptr<ListingPiece> piece);
    // An empty piece already written, or null.
    std::unique_ptr<ListingPiece> Spare();
    // Waits until every piece given is written.
    void Finish();

  private:
    struct Slot {
        std::unique_ptr<ListingPiece> piece;
        std::string text; // printed
        bool printed = false;
    };
    void Run();
    void WriteReady(std::unique_lock<std::mutex>& lock);
    template <class Work> void Unlocked(std::unique_lock<std::mutex>& lock, Work work);
    void Stop();
    PendingFile& file_;
    std::mutex mutex_;
    std::condition_variable given_, room_;
    std::deque<std::shared_ptr<Slot>> order_;    // given, not yet written
    std::deque<std::shared_ptr<Slot>> to_print_; // given, not yet taken by a printer
    std::vector<std::shared_ptr<Slot>> spare_;
    bool done_ = false, writing_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
};

} // namespace kvx::solver
