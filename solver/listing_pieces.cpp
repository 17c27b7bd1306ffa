#include "solver/listing_pieces.h"

#include <utility>

#include "platform/thread_placement.h"

namespace kvx::solver {

namespace {

// Room per row: the numbers of the widest rows, and the printed text of a row with its line
// end (a wider one only makes the text grow).
constexpr std::size_t kLeadRoom = 3, kRealRoom = 12, kPrintedRowRoom = 160;
// A line may take the lines of a piece past their size.
constexpr std::size_t kLineRoom = 1024;

} // namespace

ListingPiece::ListingPiece(std::size_t rows, std::size_t bytes) {
    text_.reserve(bytes + kLineRoom);
    rows_.reserve(rows);
    lead_.reserve(rows * kLeadRoom);
    reals_.reserve(rows * kRealRoom);
}

void ListingPiece::AddRow(const Picture& picture, const double* lead, std::size_t lead_count,
                          const float* reals, std::size_t real_count) {
    picture.CheckNumbers(lead_count + real_count);
    rows_.push_back({&picture, text_.size(), static_cast<std::uint32_t>(lead_.size()),
                     static_cast<std::uint32_t>(reals_.size()),
                     static_cast<std::uint16_t>(lead_count),
                     static_cast<std::uint16_t>(real_count)});
    lead_.insert(lead_.end(), lead, lead + lead_count);
    reals_.insert(reals_.end(), reals, reals + real_count);
}

void ListingPiece::Append(const ListingPiece& other) {
    const std::size_t text_at = text_.size();
    const auto lead_at = static_cast<std::uint32_t>(lead_.size());
    const auto reals_at = static_cast<std::uint32_t>(reals_.size());
    text_.append(other.text_);
    for (Row r : other.rows_) {
        r.text_at += text_at;
        r.lead_at += lead_at;
        r.reals_at += reals_at;
        rows_.push_back(r);
    }
    lead_.insert(lead_.end(), other.lead_.begin(), other.lead_.end());
    reals_.insert(reals_.end(), other.reals_.begin(), other.reals_.end());
}

void ListingPiece::Print(std::string& out) const {
    out.reserve(out.size() + text_.size() + rows_.size() * kPrintedRowRoom);
    std::size_t at = 0;
    for (const Row& r : rows_) {
        out.append(text_, at, r.text_at - at);
        at = r.text_at;
        r.picture->AppendReals(out, lead_.data() + r.lead_at, r.lead_count,
                               reals_.data() + r.reals_at, r.real_count);
        out.append("\r\n");
    }
    out.append(text_, at);
}

void ListingPiece::Clear() {
    text_.clear();
    rows_.clear();
    lead_.clear();
    reals_.clear();
}

namespace {

// Printers at most, and the pieces waiting that start one more.
constexpr std::size_t kMaxPrinters = 6;
constexpr std::size_t kWaitingForAnother = 2;
// Pieces given and not yet written at most.
constexpr std::size_t kMaxInHand = kMaxPrinters + 2;

} // namespace

PieceWriter::PieceWriter(PendingFile& file) : file_(file) {
    threads_.reserve(kMaxPrinters); // a thread started is always kept
    threads_.push_back(ThreadOffThisCpu([this] { Run(); }));
}

PieceWriter::~PieceWriter() {
    Stop();
}

void PieceWriter::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    given_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void PieceWriter::Give(std::unique_ptr<ListingPiece> piece) {
    bool more = false;
    {
        // Pieces in hand at most, so that their room is used again rather than taken anew.
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] { return error_ || order_.size() < kMaxInHand; });
        if (!error_) {
            std::shared_ptr<Slot> slot;
            if (spare_.empty()) {
                slot = std::make_shared<Slot>();
            } else {
                slot = std::move(spare_.back());
                spare_.pop_back();
            }
            slot->piece = std::move(piece);
            slot->printed = false;
            order_.push_back(slot);
            to_print_.push_back(std::move(slot));
            more = to_print_.size() >= kWaitingForAnother && threads_.size() < kMaxPrinters;
        }
    }
    if (piece) {
        Stop();
        std::rethrow_exception(error_);
    }
    if (more) {
        try {
            threads_.push_back(ThreadOffThisCpu([this] { Run(); }));
        } catch (const std::system_error&) {
            // The printers there are print it all.
        }
    }
    given_.notify_one();
}

std::unique_ptr<ListingPiece> PieceWriter::Spare() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::shared_ptr<Slot>& slot : spare_)
        if (slot->piece) return std::move(slot->piece);
    return nullptr;
}

void PieceWriter::Finish() {
    Stop();
    if (error_) std::rethrow_exception(error_);
}

// Runs work without the lock (held on entry and exit); its failure is the writer's.
template <class Work> void PieceWriter::Unlocked(std::unique_lock<std::mutex>& lock, Work work) {
    lock.unlock();
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    if (!failure) return;
    if (!error_) error_ = failure;
    room_.notify_one();
}

// Writes the pieces due while they are printed, one thread at a time (lock held on entry
// and exit, released while writing).
void PieceWriter::WriteReady(std::unique_lock<std::mutex>& lock) {
    if (writing_) return;
    writing_ = true;
    while (!order_.empty() && order_.front()->printed) {
        std::shared_ptr<Slot> slot = std::move(order_.front());
        order_.pop_front();
        if (!error_) Unlocked(lock, [&] { file_.Append(slot->text); });
        slot->piece->Clear();
        spare_.push_back(std::move(slot));
        room_.notify_one();
    }
    writing_ = false;
}

void PieceWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        given_.wait(lock, [this] { return done_ || !to_print_.empty(); });
        if (to_print_.empty()) return;
        const std::shared_ptr<Slot> slot = std::move(to_print_.front());
        to_print_.pop_front();
        if (!error_)
            Unlocked(lock, [&] {
                slot->text.clear();
                slot->piece->Print(slot->text);
            });
        slot->printed = true;
        WriteReady(lock);
    }
}

} // namespace kvx::solver
