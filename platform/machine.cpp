#include "platform/machine.h"

#include <algorithm>
#include <ctime>

#include "platform/cp932.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/keys.h"

namespace kvx {

namespace {
constexpr uint16_t kBiosBase = 0x500;
constexpr uint16_t kKeyBufFirst = 0x502;
constexpr uint16_t kKeyBufLast = 0x520; // last entry
constexpr uint16_t kPutPointer = 0x524;
constexpr uint16_t kGetPointer = 0x526;
constexpr uint16_t kShiftByte = 0x53A;
} // namespace

// ---- Expanded memory -------------------------------------------------------------------

ExpandedMemory::Handle* ExpandedMemory::Find(uint16_t handle) {
    // The result points into handles_, so it holds only until the next Allocate or Deallocate.
    for (auto& h : handles_)
        if (h.id == handle) return &h;
    return nullptr;
}
const ExpandedMemory::Handle* ExpandedMemory::Find(uint16_t handle) const {
    for (auto& h : handles_)
        if (h.id == handle) return &h;
    return nullptr;
}

int ExpandedMemory::FreePages() const {
    int used = 0;
    for (auto& h : handles_)
        used += static_cast<int>(h.pages.size());
    return total_pages - used;
}

int ExpandedMemory::HandleCount() const {
    return static_cast<int>(handles_.size());
}
bool ExpandedMemory::HandleExists(uint16_t handle) const {
    return Find(handle) != nullptr;
}
int ExpandedMemory::HandlePages(uint16_t handle) const {
    const Handle* h = Find(handle);
    return h ? static_cast<int>(h->pages.size()) : -1;
}

// The handle is set only on success. 89h means no pages were asked for, 88h too few are free, 85h
// no handle number is left.
int ExpandedMemory::Allocate(int pages, uint16_t& handle) {
    if (pages <= 0) return 0x89;
    if (pages > FreePages()) return 0x88;
    // The lowest free handle number, as a driver hands them out.
    uint16_t id = 1;
    while (Find(id))
        ++id;
    // Numbers run from 1 to 254; 0 is never given out because an empty Mapping carries it.
    if (id > 254) return 0x85;
    Handle h;
    h.id = id;
    h.pages.assign(static_cast<std::size_t>(pages), std::vector<uint8_t>(kPageBytes, 0));
    handles_.push_back(std::move(h));
    handle = handles_.back().id;
    return 0;
}

int ExpandedMemory::Reallocate(uint16_t handle, int pages) {
    Handle* h = Find(handle);
    if (!h) return 0x83;
    if (pages < 0) return 0x87;
    const int grow = pages - static_cast<int>(h->pages.size());
    // Only the extra pages must be free: going from 4 to 10 asks for 6, and shrinking makes grow
    // negative. Pages that stay keep their contents.
    if (grow > FreePages()) return 0x88;
    h->pages.resize(static_cast<std::size_t>(pages), std::vector<uint8_t>(kPageBytes, 0));
    // Unmap what was cut off; otherwise growing the handle again would bring the old mapping back
    // to life.
    for (auto& m : map_)
        if (m.handle == handle && m.logical >= pages) m = Mapping{};
    return 0;
}

int ExpandedMemory::Deallocate(uint16_t handle) {
    auto it = std::find_if(handles_.begin(), handles_.end(),
                           [&](const Handle& h) { return h.id == handle; });
    if (it == handles_.end()) return 0x83;
    handles_.erase(it);
    // Allocate reuses the number, so a mapping left here would show the next owner's pages.
    for (auto& m : map_)
        if (m.handle == handle) m = Mapping{};
    return 0;
}

int ExpandedMemory::SetName(uint16_t handle, const std::array<char, 8>& name) {
    Handle* h = Find(handle);
    if (!h) return 0x83;
    // The all-zero name stands for none, so several handles may have it; the handle's own name may
    // be set again.
    for (auto& other : handles_)
        if (other.id != handle && other.name == name && name != std::array<char, 8>{}) return 0xA1;
    h->name = name;
    return 0;
}

int ExpandedMemory::SearchName(const std::array<char, 8>& name, uint16_t& handle) {
    for (auto& h : handles_)
        if (h.name == name) {
            handle = h.id;
            return 0;
        }
    return 0xA0;
}

int ExpandedMemory::Map(int physical, int logical, uint16_t handle) {
    if (physical < 0 || physical > 3) return 0x8B;
    Handle* h = Find(handle);
    if (!h) return 0x83;
    if (logical < 0 || logical >= static_cast<int>(h->pages.size())) return 0x8A;
    map_[static_cast<std::size_t>(physical)] = Mapping{handle, logical};
    return 0;
}

// The pointer leads into the page itself, so a write shows through every frame page mapped to it;
// it holds until the page is cut off or its handle freed.
uint8_t* ExpandedMemory::PhysicalPage(int physical) {
    if (physical < 0 || physical > 3) return nullptr;
    const Mapping& m = map_[static_cast<std::size_t>(physical)];
    Handle* h = Find(m.handle);
    if (!h || m.logical < 0 || m.logical >= static_cast<int>(h->pages.size())) return nullptr;
    return h->pages[static_cast<std::size_t>(m.logical)].data();
}

// ---- Machine ---------------------------------------------------------------------------

Machine::Machine(std::unique_ptr<FrontEnd> front_end, std::shared_ptr<ExpandedMemory> ems)
    : front_end_(std::move(front_end)), ems_(std::move(ems)) {
    if (!front_end_) front_end_ = std::make_unique<HeadlessFrontEnd>();
    if (!ems_) ems_ = std::make_shared<ExpandedMemory>();
    PokeWord(kPutPointer, kKeyBufFirst);
    PokeWord(kGetPointer, kKeyBufFirst);
    for (long off = 0; off < TextScreen::kBytes; off += 2)
        text_.SetCell(off, 0x0020, 0xE1);
    front_end_->Start(*this);
}

Machine::~Machine() {
    // An exception leaving a destructor would end the process. One from an exit routine is
    // dropped, and Stop still runs.
    try {
        RunExitList();
    } catch (...) {
    }
    front_end_->Stop();
}

void Machine::SetEnd(int status, std::string closing_line) {
    end_status_ = status;
    closing_line_ = std::move(closing_line);
}

HeadlessFrontEnd* Machine::headless() {
    return dynamic_cast<HeadlessFrontEnd*>(front_end_.get());
}

void Machine::Csrw(uint16_t word_address) {
    text_.set_cursor_address(word_address);
    front_end_->Refresh(*this);
}

void Machine::CsrForm(uint8_t b0, uint8_t b1, uint8_t b2) {
    text_.set_cursor_form(b0, b1, b2);
    front_end_->Refresh(*this);
}

void Machine::Refresh() {
    front_end_->Refresh(*this);
}

uint8_t Machine::PeekByte(uint16_t address) const {
    if (address < kBiosBase || address >= kBiosBase + bios_.size()) return 0;
    return bios_[address - kBiosBase];
}

uint16_t Machine::PeekWord(uint16_t address) const {
    return static_cast<uint16_t>(PeekByte(address) | (PeekByte(address + 1) << 8));
}

void Machine::PokeWord(uint16_t address, uint16_t value) {
    // Both bytes must fit, so a word at 5FFh is not written at all.
    if (address < kBiosBase || address + 1u >= kBiosBase + bios_.size()) return;
    bios_[address - kBiosBase] = static_cast<uint8_t>(value);
    bios_[address + 1 - kBiosBase] = static_cast<uint8_t>(value >> 8);
}

void Machine::FeedKey(const KeyEvent& key) {
    keys_.push_back(key);
}

bool Machine::TakeKey(KeyEvent& key) {
    if (keys_.empty()) front_end_->PollKeys(*this);
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    // The key enters the BIOS buffer at the put pointer and is read at once, so the
    // buffer's newest entry is always the key being read.
    uint16_t put = PeekWord(kPutPointer);
    if (put < kKeyBufFirst || put > kKeyBufLast) put = kKeyBufFirst;
    PokeWord(put, static_cast<uint16_t>((key.scan << 8) | key.bytes[0]));
    put = static_cast<uint16_t>(put + 2);
    // The entry after 520h is 502h again; the newest key then stands at 520h.
    if (put > kKeyBufLast) put = kKeyBufFirst;
    PokeWord(kPutPointer, put);
    // Get equals put, so the buffer reads as empty; waiting keys stay in keys_.
    PokeWord(kGetPointer, put);
    bios_[kShiftByte - kBiosBase] = key.shift;
    return true;
}

uint8_t Machine::DosDirectConsoleInput() {
    if (console_.empty()) {
        KeyEvent key;
        if (!TakeKey(key)) {
            bios_[kShiftByte - kBiosBase] = 0; // no key held
            return 0;
        }
        // Takes one or two bytes whatever count says: bytes has two, and front below needs at
        // least one.
        const int n = std::clamp<int>(key.count, 1, 2);
        for (int i = 0; i < n; ++i)
            console_.push_back(key.bytes[static_cast<std::size_t>(i)]);
    }
    const uint8_t b = console_.front();
    console_.pop_front();
    return b;
}

bool Machine::BiosKeySense() {
    if (keys_.empty()) front_end_->PollKeys(*this);
    return !keys_.empty() || !console_.empty();
}

void Machine::WaitForKey() {
    if (!console_.empty()) return;
    if (keys_.empty()) front_end_->PollKeys(*this);
    // A front end may return without a key, so look again, showing the screen before each wait.
    while (keys_.empty()) {
        front_end_->Refresh(*this);
        front_end_->WaitForKeys(*this);
    }
}

std::string Machine::Inkey() {
    if (!console_.empty()) {
        std::string s(1, static_cast<char>(console_.front()));
        console_.pop_front();
        return s;
    }
    KeyEvent key;
    if (!TakeKey(key)) {
        bios_[kShiftByte - kBiosBase] = 0;
        return {};
    }
    if (std::string two = ConsoleSpecialBytes(key.scan); !two.empty()) return two;
    std::string s;
    for (int i = 0; i < std::clamp<int>(key.count, 1, 2); ++i)
        s.push_back(static_cast<char>(key.bytes[static_cast<std::size_t>(i)]));
    return s;
}

void Machine::ConsoleLocate(int col, int row) {
    console_col_ = std::clamp(col, 0, TextScreen::kCols - 1);
    console_row_ = std::clamp(row, 0, TextScreen::kRows - 1);
}

void Machine::ConsoleWrite(std::string_view bytes) {
    std::string data = console_pending_ + std::string(bytes);
    console_pending_.clear();
    std::size_t i = 0;
    auto put_cell = [&](uint16_t code) {
        text_.SetCell(TextScreen::Offset(console_col_, console_row_), code, console_attribute_);
        if (++console_col_ >= TextScreen::kCols) {
            console_col_ = 0;
            if (console_row_ < TextScreen::kRows - 1) ++console_row_;
        }
    };
    while (i < data.size()) {
        const uint8_t b = static_cast<uint8_t>(data[i]);
        if (b == 0x1B) {
            // ESC "[>1h" / ESC "[>1l": the function-key line off / on.
            const std::string_view rest(data.data() + i, data.size() - i);
            if (rest.size() < 5 && std::string_view("\x1b[>1h").substr(0, rest.size()) == rest) {
                console_pending_ = std::string(rest);
                break;
            }
            if (rest.substr(0, 5) == "\x1b[>1h") {
                function_key_line_ = false;
                i += 5;
                continue;
            }
            if (rest.substr(0, 5) == "\x1b[>1l") {
                function_key_line_ = true;
                i += 5;
                continue;
            }
            ++i;
            continue;
        }
        if (b == 0x0D) {
            console_col_ = 0;
            ++i;
            continue;
        }
        if (b == 0x0A) {
            if (console_row_ < TextScreen::kRows - 1) ++console_row_;
            ++i;
            continue;
        }
        if (SjisIsLead(b) && i + 1 < data.size()) {
            // Double-byte: JIS row/column as the window kit stores them.
            const int b2 = static_cast<uint8_t>(data[i + 1]);
            const uint16_t code = SjisCellCode(b, b2);
            if (SjisCharClass(b, b2) == kSjisOneCell) {
                put_cell(code);
            } else {
                if (console_col_ == TextScreen::kCols - 1) put_cell(0x0020);
                put_cell(code);
                put_cell(static_cast<uint16_t>((code & 0xFF00) | ((code + 0x80) & 0xFF)));
            }
            i += 2;
            continue;
        }
        put_cell(b);
        ++i;
    }
    front_end_->Refresh(*this);
}

void Machine::ConsoleColour(int colour) {
    console_attribute_ = ColourToAttr(colour & 7);
}

void Machine::AddExitRoutine(std::function<void()> routine) {
    exit_list_.push_back(std::move(routine));
}

void Machine::RunExitList() {
    if (exit_list_run_) return;
    // Set before the loop, so a routine that throws or calls RunExitList again does not start the
    // list anew. Routines must not call AddExitRoutine, which could move the list under the
    // iterators.
    exit_list_run_ = true;
    for (auto it = exit_list_.rbegin(); it != exit_list_.rend(); ++it)
        (*it)();
}

std::string Machine::TimeOfDay() const {
    // A clock that was set must give the HH:MM:SS form itself; its text is not checked.
    if (clock_) return clock_();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[9];
    buf[0] = static_cast<char>('0' + tm.tm_hour / 10);
    buf[1] = static_cast<char>('0' + tm.tm_hour % 10);
    buf[2] = ':';
    buf[3] = static_cast<char>('0' + tm.tm_min / 10);
    buf[4] = static_cast<char>('0' + tm.tm_min % 10);
    buf[5] = ':';
    buf[6] = static_cast<char>('0' + tm.tm_sec / 10);
    buf[7] = static_cast<char>('0' + tm.tm_sec % 10);
    buf[8] = 0;
    return std::string(buf, 8);
}

} // namespace kvx
