// The window kit of one program run: the save store (field table, field texts, window
// stack), the current window, text output into text memory, ruled-line frames, and the
// keyboard with its Shift-JIS character codes.
//
// Numbers are the kit's 16-bit integers: values handed in are taken as int and cut to 16
// (or 8) bits where the kit stores them; results come back through int16_t references.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/machine.h"

namespace kvx {

// ---- Save store ----------------------------------------------------------------------

// Kit-wide store state (one set per program run).
struct StoreState {
    uint16_t mode = 0;    // 0 not set up, 1 conventional block, 2 expanded memory
    uint16_t segment = 0; // store address: segment and offset of the first byte
    uint16_t offset = 0;
    uint16_t size = 0; // bytes; 0 stands for 65,536
    uint16_t field_table_start = 0;
    uint16_t field_text_start = 1024;
    uint16_t window_stack_start = 0;
    uint16_t field_count = 0;         // owned by the form editor
    uint16_t next_text_offset = 1024; // owned by the form editor
    uint16_t ems_handle = 0;
    // The store size in bytes (3,072 .. 65,536) once set up.
    uint32_t bytes() const { return size == 0 ? 65536u : size; }
};

// Byte access to the store as one store access step returned it; valid until the next
// WinInit (take a new one for every operation, as the kit does). Offsets at or beyond the
// store size read as 0 and are not written.
class StoreView {
  public:
    StoreView() = default;
    StoreView(uint8_t* contiguous, uint32_t size);
    StoreView(const std::array<uint8_t*, 4>& pages, uint32_t size);
    uint32_t size() const { return size_; }
    uint8_t Get8(uint32_t offset) const;
    void Set8(uint32_t offset, uint8_t value);
    uint16_t Get16(uint32_t offset) const; // little-endian, as the 16-bit words of the store
    void Set16(uint32_t offset, uint16_t value);
    void Fill(uint32_t offset, uint32_t count, uint8_t value);
    std::string GetBytes(uint32_t offset, uint32_t count) const;
    void SetBytes(uint32_t offset, std::string_view bytes);

  private:
    uint8_t* Byte(uint32_t offset) const;
    uint8_t* contiguous_ = nullptr;
    std::array<uint8_t*, 4> pages_{};
    uint32_t size_ = 0;
};

// Handles released at program end.
struct EmsReleaseList {
    static constexpr int kCapacity = 16;
    int16_t count = 0;
    std::array<uint16_t, kCapacity> handles{};
    bool registered = false; // EmsReleaseAll is on the exit list
};

// Options of EmsAllocNamed.
inline constexpr int kEmsTestPageFrame = 1;
inline constexpr int kEmsRememberHandle = 2;

// ---- Windows -------------------------------------------------------------------------

// The window record (134 bytes in the window stack).
struct WindowRecord {
    static constexpr int kBytes = 134;
    uint8_t origin_col = 0, origin_row = 0; // absolute
    uint8_t last_col = 79, last_row = 24;   // width - 1, height - 1
    uint8_t cursor_col = 0, cursor_row = 0; // relative to the origin
    uint8_t attr = 0xE1;                    // text attribute for output
    std::array<uint8_t, 3> form{0x0F, 0x00, 0x7A};
    std::array<uint8_t, 124> reserved{};
};

// WinOpen flags.
inline constexpr int kWinSave = 1;
inline constexpr int kWinClear = 2;
inline constexpr int kWinRelative = 4;

// Block sizes of the window stack.
inline constexpr int kBlockPlain = 136;     // a window record without saved cells
inline constexpr int kBlockCellsBase = 142; // + 3 bytes a saved cell

// Arm code of ruled-line character JIS 2B24h + i (box-drawing U+2500 + i).
extern const std::array<uint16_t, 76> kRuledLineArms;

class Kit {
  public:
    explicit Kit(Machine& machine);
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    Machine& machine() { return machine_; }

    // -- Save store and expanded memory
    void WinInit(int flags, int kbytes);
    // The store access step: sets the store up (16 KB, expanded memory tried) when no
    // WinInit ran yet, then fetches its current address.
    StoreView StoreAccess();
    void StoreRelease() {} // matches every access; nothing to do
    void KpanBufAlloc(int16_t& kbytes, int16_t& segment, int16_t& offset);
    void EmsReleaseAll();
    // Returns the handle, 0 on any failure.
    uint16_t EmsAllocNamed(std::string_view name, int pages, int options);
    void EmsRememberHandle(uint16_t handle);
    StoreState& store() { return store_; }
    const StoreState& store() const { return store_; }
    const EmsReleaseList& release_list() const { return *release_; }

    // -- Windows and text output
    void WinOpen(int x0, int y0, int x1, int y1, int flags, int frame);
    void WinClose();
    void WinLocate(int col, int row);
    void WinColor(int colour);
    void WinPrint(std::string_view text);
    void WinCls();
    void WinGetRect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1);
    void WinGetCursor(int16_t& col, int16_t& row, int16_t& colour);
    void WinBox(int x0, int y0, int x1, int y1, int frame);
    void PutJunction(long cell, uint16_t arms, uint8_t attr);
    void RepairLeftHalf(long cell);
    void VramWriteText(long cell, std::string_view text, uint8_t attr);
    void VramWriteChar(long cell, uint8_t ch, uint8_t attr);
    void WinCursorForm(int visible, int top, int bottom);
    void WinPaint(int x0, int y0, int x1, int y1, int colour);
    void WinScroll(int x0, int y0, int x1, int y1, int dx, int dy);
    // Offset of the zero word that ends the window stack; *last_block gets the offset of
    // the top block (-1 when the stack is empty).
    uint32_t StackTop(long* last_block = nullptr);

    const WindowRecord& current_window() const { return win_; }
    // Cell offset of the cursor of the current window.
    long CursorCell() const;
    // Sends the cursor position, or position and form, of the current window.
    void SendCursorPosition();
    void SendCursorPositionAndForm();
    // Opens refused for lack of room whose WinClose is still to come.
    int refused_opens() const { return refused_opens_; }

    // -- Keyboard
    void KeyWait(int16_t& key, int16_t& scan);
    void KeyPoll(int16_t& key, int16_t& scan);
    void KeyReadRaw(uint16_t& raw, int16_t& scan);
    void KeyWaitRaw(uint16_t& raw, int16_t& scan);

    // -- Kit-wide settings of the form editor and the file selector (kept for the run).
    int16_t insert_mode = 1;
    int16_t select_view_mode = 0;
    int16_t select_sort_mode = 1;

  private:
    void WholeScreenWindow();
    void Advance();
    void WriteRecord(StoreView& s, uint32_t at, const WindowRecord& w);
    WindowRecord ReadRecord(const StoreView& s, uint32_t at);

    Machine& machine_;
    StoreState store_;
    std::vector<uint8_t> kpan_buf_;
    std::shared_ptr<EmsReleaseList> release_;
    WindowRecord win_;
    int refused_opens_ = 0;
};

// ---- Line clipping -------------------------------------------------------------------

// Appends to X and Y (point k at index k - 1) the end points inside the 640 x 400 screen
// and the crossings with its edges, rounded to whole pixels; n = the number appended
// (at most 5; points beyond the arrays' size are dropped).
void ClipToScreen(float x1, float y1, float x2, float y2, std::span<int16_t> X,
                  std::span<int16_t> Y, int16_t& n);
// A real to the nearest 16-bit integer, halves to the even neighbour.
int16_t RoundHalfEven(double v);

} // namespace kvx
