// The save store: one byte buffer of 3 to 64 KB in expanded memory (named handle) or in
// a conventional block, reached only through the store access step.
#include <algorithm>

#include "kit/kit.h"

namespace kvx {

namespace {
// Eight characters fill the key that EmsAllocNamed searches by, with nothing cut off and no zero
// padding.
constexpr char kHandleName[] = "KPANBUFF";
constexpr uint16_t kConventionalSegment = 0x2000;

void ReleaseHandles(EmsReleaseList& list, ExpandedMemory& ems);
} // namespace

// ---- StoreView -------------------------------------------------------------------------

StoreView::StoreView(uint8_t* contiguous, uint32_t size) : contiguous_(contiguous), size_(size) {}
StoreView::StoreView(const std::array<uint8_t*, 4>& pages, uint32_t size)
    : pages_(pages), size_(size) {}

// Bounds check for every read and write of the view. With 16 KB pages, offset 20000 is byte 3616
// of page 1. An offset past the size or on an unmapped page gives null, which Get8 turns into 0
// and Set8 into no write.
uint8_t* StoreView::Byte(uint32_t offset) const {
    if (offset >= size_) return nullptr;
    if (contiguous_) return contiguous_ + offset;
    uint8_t* page = pages_[offset / ExpandedMemory::kPageBytes];
    return page ? page + offset % ExpandedMemory::kPageBytes : nullptr;
}

uint8_t StoreView::Get8(uint32_t offset) const {
    const uint8_t* p = Byte(offset);
    return p ? *p : 0;
}
void StoreView::Set8(uint32_t offset, uint8_t value) {
    if (uint8_t* p = Byte(offset)) *p = value;
}
// Low byte first. The bytes are fetched one by one because a word may straddle two pages that are
// not adjacent in memory.
uint16_t StoreView::Get16(uint32_t offset) const {
    return static_cast<uint16_t>(Get8(offset) | (Get8(offset + 1) << 8));
}
void StoreView::Set16(uint32_t offset, uint16_t value) {
    Set8(offset, static_cast<uint8_t>(value));
    Set8(offset + 1, static_cast<uint8_t>(value >> 8));
}
void StoreView::Fill(uint32_t offset, uint32_t count, uint8_t value) {
    for (uint32_t i = 0; i < count; ++i)
        Set8(offset + i, value);
}
// The result has count characters even past the end of the store, where they are zero bytes.
std::string StoreView::GetBytes(uint32_t offset, uint32_t count) const {
    std::string s(count, '\0');
    for (uint32_t i = 0; i < count; ++i)
        s[i] = static_cast<char>(Get8(offset + i));
    return s;
}
void StoreView::SetBytes(uint32_t offset, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        Set8(offset + static_cast<uint32_t>(i), static_cast<uint8_t>(bytes[i]));
}

// ---- Kit: store ------------------------------------------------------------------------

Kit::Kit(Machine& machine) : machine_(machine), release_(std::make_shared<EmsReleaseList>()) {}

// A positive kbytes replaces and zeroes the buffer, so pointers held by earlier views go stale.
// Zero or less keeps the contents and merely reports the address.
void Kit::KpanBufAlloc(int16_t& kbytes, int16_t& segment, int16_t& offset) {
    if (kbytes > 0) {
        // kbytes x 512 16-bit integers; the former contents are not kept.
        kpan_buf_.assign(static_cast<std::size_t>(kbytes) * 1024, 0);
    }
    segment = static_cast<int16_t>(kConventionalSegment);
    offset = 0;
}

namespace {
// Deallocates every handle of the list and empties it.
void ReleaseHandles(EmsReleaseList& list, ExpandedMemory& ems) {
    for (int i = 0; i < list.count && i < EmsReleaseList::kCapacity; ++i)
        ems.Deallocate(list.handles[static_cast<std::size_t>(i)]);
    // An empty list makes a second run harmless: EmsReleaseAll and the exit routine may both come
    // here.
    list.count = 0;
}
} // namespace

void Kit::EmsReleaseAll() {
    ReleaseHandles(*release_, machine_.ems());
}

void Kit::EmsRememberHandle(uint16_t handle) {
    EmsReleaseList& list = *release_;
    // WinInit can find the same named handle again; listing it twice would deallocate it twice.
    for (int i = 0; i < list.count; ++i)
        if (list.handles[static_cast<std::size_t>(i)] == handle) return;
    if (list.count >= EmsReleaseList::kCapacity) return; // no room: the list never overflows
    list.handles[static_cast<std::size_t>(list.count++)] = handle;
    // The registered flag survives a release, so refilling the list does not add a second exit
    // routine.
    if (list.count == 1 && !list.registered) {
        list.registered = true;
        // The exit routine outlives the kit: it holds the list, not the kit.
        std::shared_ptr<EmsReleaseList> keep = release_;
        ExpandedMemory* ems = &machine_.ems();
        machine_.AddExitRoutine([keep, ems] { ReleaseHandles(*keep, *ems); });
    }
}

uint16_t Kit::EmsAllocNamed(std::string_view name, int pages, int options) {
    ExpandedMemory& ems = machine_.ems();
    if (!ems.present) return 0;       // no "EMMXXXX0" signature
    if (ems.version < 0x40) return 0; // older than 4.0
    if ((options & kEmsTestPageFrame) && ems.frame_segment < 0xC000) return 0;
    std::array<char, 8> key{};
    for (std::size_t i = 0; i < key.size() && i < name.size(); ++i)
        key[i] = name[i];
    uint16_t handle = 0;
    // A status of 0 means success. A handle already carrying the name is reused and resized
    // instead of allocating another.
    if (ems.SearchName(key, handle) == 0) {
        if (ems.Reallocate(handle, pages) != 0) {
            ems.Deallocate(handle);
            return 0;
        }
    } else {
        if (ems.Allocate(pages, handle) != 0) return 0;
        ems.SetName(handle, key);
    }
    if (options & kEmsRememberHandle) EmsRememberHandle(handle);
    return handle;
}

void Kit::WinInit(int flags, int kbytes) {
    // Just the low byte counts: 256 becomes 0 and is then raised to 3.
    int kb = kbytes & 0xFF;
    if (kb < 3) kb = 3;
    if (kb > 64) kb = 64;
    // Rounds up to 16 KB pages: 16 gives 1, 17 gives 2, 64 gives 4.
    const int pages = ((kb - 1) >> 4) + 1;
    const uint16_t bytes = static_cast<uint16_t>(kb * 1024); // 64 KB gives 0
    bool in_ems = false;
    if (flags & 1) {
        const uint16_t handle =
            EmsAllocNamed(kHandleName, pages, kEmsTestPageFrame | kEmsRememberHandle);
        if (handle != 0) {
            in_ems = true;
            store_.mode = 2;
            store_.ems_handle = handle;
            store_.segment = machine_.ems().frame_segment;
            store_.offset = 0;
            // Whole pages, so a request for 3 KB gives 16384 bytes here; four pages wrap to 0 like
            // bytes above.
            store_.size = static_cast<uint16_t>(pages * ExpandedMemory::kPageBytes);
        }
    }
    if (!in_ems) {
        int16_t k = static_cast<int16_t>(kb), seg = 0, off = 0;
        KpanBufAlloc(k, seg, off);
        store_.mode = 1;
        store_.segment = static_cast<uint16_t>(seg);
        store_.offset = static_cast<uint16_t>(off);
        store_.size = bytes;
    }
    store_.window_stack_start = static_cast<uint16_t>(store_.size / 2);
    // A 64 KB store has size 0 in 16 bits, so its half is set by hand.
    if (store_.window_stack_start == 0) store_.window_stack_start = 32768;
    store_.field_table_start = 0;
    store_.field_count = 0;
    store_.field_text_start = 1024;
    store_.next_text_offset = 1024;
    refused_opens_ = 0;
    // The mode is already 1 or 2 here; with mode 0 StoreAccess would call WinInit again.
    StoreView s = StoreAccess();
    // A zero word at the start marks the window stack as empty; StackTop relies on it.
    s.Set16(store_.window_stack_start, 0);
    StoreRelease();
    WholeScreenWindow();
    SendCursorPositionAndForm();
}

// Sets up a 16 KB store on first use, trying expanded memory first. Take a fresh view for each
// piece of work, since a later allocation or page mapping can invalidate an old one.
StoreView Kit::StoreAccess() {
    if (store_.mode == 0) WinInit(1, 16);
    if (store_.mode == 1) {
        // With k = 0 KpanBufAlloc leaves the contents alone.
        int16_t k = 0, seg = 0, off = 0;
        KpanBufAlloc(k, seg, off);
        store_.segment = static_cast<uint16_t>(seg);
        store_.offset = static_cast<uint16_t>(off);
        const uint32_t n =
            std::min<uint32_t>(store_.bytes(), static_cast<uint32_t>(kpan_buf_.size()));
        return StoreView(kpan_buf_.data(), n);
    }
    ExpandedMemory& ems = machine_.ems();
    std::array<uint8_t*, 4> pages{};
    // The page frame is shared, so all four pages are mapped anew on each access.
    for (int p = 0; p < 4; ++p) {
        ems.Map(p, p, store_.ems_handle); // errors ignored: a short store leaves pages unmapped
        // Null for a page the handle lacks keeps Byte away from whatever is mapped there.
        pages[static_cast<std::size_t>(p)] =
            ems.HandlePages(store_.ems_handle) > p ? ems.PhysicalPage(p) : nullptr;
    }
    return StoreView(pages, store_.bytes());
}

} // namespace kvx
