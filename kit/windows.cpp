// Windows over the text screen: the current window, the window stack in the upper half of
// the save store, text output straight into text memory, and ruled-line frames.
#include <algorithm>
#include <utility>

#include "kit/kit.h"

namespace kvx {

// Each entry holds four arm styles, one hex digit each: left, right, up, down. Entry i belongs to
// the cell code with high byte 0x24 + i and low byte 0x0B, so 0xEE00, a horizontal line, is
// 0x240B. The order must not change, because PutJunction converts in both directions by index.
const std::array<uint16_t, 76> kRuledLineArms = {
    0xEE00, 0xFF00, 0x00EE, 0x00FF, 0xCC00, 0xDD00, 0x00CC, 0x00DD, 0x8800, 0x9900, 0x0088,
    0x0099, 0x0E0E, 0x0F0E, 0x0E0F, 0x0F0F, 0xE00E, 0xF00E, 0xE00F, 0xF00F, 0x0EE0, 0x0FE0,
    0x0EF0, 0x0FF0, 0xE0E0, 0xF0E0, 0xE0F0, 0xF0F0, 0x0EEE, 0x0FEE, 0x0EFE, 0x0EEF, 0x0EFF,
    0x0FFE, 0x0FEF, 0x0FFF, 0xE0EE, 0xF0EE, 0xE0FE, 0xE0EF, 0xE0FF, 0xF0FE, 0xF0EF, 0xF0FF,
    0xEE0E, 0xFE0E, 0xEF0E, 0xFF0E, 0xEE0F, 0xFE0F, 0xEF0F, 0xFF0F, 0xEEE0, 0xFEE0, 0xEFE0,
    0xFFE0, 0xEEF0, 0xFEF0, 0xEFF0, 0xFFF0, 0xEEEE, 0xFEEE, 0xEFEE, 0xFFEE, 0xEEFE, 0xEEEF,
    0xEEFF, 0xFEFE, 0xEFFE, 0xFEEF, 0xEFEF, 0xFFFE, 0xFFEF, 0xFEFF, 0xEFFF, 0xFFFF,
};

namespace {
constexpr uint16_t kBlank = 0x0020;
constexpr uint8_t kWhite = 0xE1;
// Window record bytes in the stack.
constexpr int kRecOriginCol = 0, kRecOriginRow = 1, kRecLastCol = 2, kRecLastRow = 3,
              kRecCursorCol = 4, kRecCursorRow = 5, kRecAttr = 6, kRecForm = 7, kRecReserved = 10;

// Keeps the low 16 bits as a signed number: 65535 becomes -1.
int16_t S16(int v) {
    return static_cast<int16_t>(v);
}

// A rectangle of the current window: each corner clamped into the window, then ordered.
void ClampRectToWindow(const WindowRecord& w, int& x0, int& y0, int& x1, int& y1) {
    // Narrowing comes before clamping, so 65535 counts as -1 and lands on 0 instead of the far
    // edge. The corners are inclusive and relative to the window.
    x0 = std::clamp<int>(S16(x0), 0, w.last_col);
    x1 = std::clamp<int>(S16(x1), 0, w.last_col);
    y0 = std::clamp<int>(S16(y0), 0, w.last_row);
    y1 = std::clamp<int>(S16(y1), 0, w.last_row);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
}
// Byte offset into text memory: two bytes a cell, 80 cells a row. Column 3 of row 2 gives 326.
// Nothing is checked against the screen here.
long CellOf(int abs_col, int abs_row) {
    return 160L * abs_row + 2L * abs_col;
}
} // namespace

// Changes the window state alone; the screen cells and the hardware cursor stay as they are until
// a caller updates them.
void Kit::WholeScreenWindow() {
    win_.origin_col = 0;
    win_.origin_row = 0;
    win_.last_col = 79;
    win_.last_row = 24;
    win_.cursor_col = 0;
    win_.cursor_row = 0;
    win_.attr = kWhite;
    win_.form = {0x0F, 0x00, 0x7A};
}

long Kit::CursorCell() const {
    return CellOf(win_.origin_col + win_.cursor_col, win_.origin_row + win_.cursor_row);
}

void Kit::SendCursorPosition() {
    // The cursor address counts cells, not bytes, so offset 326 is sent as 163.
    machine_.Csrw(static_cast<uint16_t>(CursorCell() / 2));
}

void Kit::SendCursorPositionAndForm() {
    machine_.CsrForm(win_.form[0], win_.form[1], win_.form[2]);
    SendCursorPosition();
}

// The byte layout must match ReadRecord. The callers place the record two bytes into a block,
// after its size word.
void Kit::WriteRecord(StoreView& s, uint32_t at, const WindowRecord& w) {
    s.Set8(at + kRecOriginCol, w.origin_col);
    s.Set8(at + kRecOriginRow, w.origin_row);
    s.Set8(at + kRecLastCol, w.last_col);
    s.Set8(at + kRecLastRow, w.last_row);
    s.Set8(at + kRecCursorCol, w.cursor_col);
    s.Set8(at + kRecCursorRow, w.cursor_row);
    s.Set8(at + kRecAttr, w.attr);
    for (int i = 0; i < 3; ++i)
        s.Set8(at + kRecForm + i, w.form[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < w.reserved.size(); ++i)
        s.Set8(at + kRecReserved + static_cast<uint32_t>(i), w.reserved[i]);
}

WindowRecord Kit::ReadRecord(const StoreView& s, uint32_t at) {
    WindowRecord w;
    w.origin_col = s.Get8(at + kRecOriginCol);
    w.origin_row = s.Get8(at + kRecOriginRow);
    w.last_col = s.Get8(at + kRecLastCol);
    w.last_row = s.Get8(at + kRecLastRow);
    w.cursor_col = s.Get8(at + kRecCursorCol);
    w.cursor_row = s.Get8(at + kRecCursorRow);
    w.attr = s.Get8(at + kRecAttr);
    for (int i = 0; i < 3; ++i)
        w.form[static_cast<std::size_t>(i)] = s.Get8(at + kRecForm + i);
    for (std::size_t i = 0; i < w.reserved.size(); ++i)
        w.reserved[i] = s.Get8(at + kRecReserved + static_cast<uint32_t>(i));
    return w;
}

// Returns the offset of the zero word that ends the stack, where the next block goes. The last
// block's start goes to last_block, or -1 for an empty stack. With the stack at 8192 and one block
// of 200 bytes, the result is 8392 and last_block is 8192.
uint32_t Kit::StackTop(long* last_block) {
    StoreView s = StoreAccess();
    const uint32_t end = s.size();
    uint32_t pos = store_.window_stack_start;
    long last = -1;
    // Follow the block sizes to the zero word; a size that would lead past the store's
    // last word ends the walk there, whatever the store holds.
    while (pos + 2 <= end) {
        const uint16_t size = s.Get16(pos);
        if (size == 0) break;
        if (pos + size + 2 > end) break;
        last = pos;
        pos += size;
    }
    StoreRelease();
    if (last_block) *last_block = last;
    return pos;
}

// Pushes the current window on the stack and makes the given rectangle the new one. Corners may
// come in either order; they are clamped to the screen, not to the window below.
void Kit::WinOpen(int x0_in, int y0_in, int x1_in, int y1_in, int flags, int frame) {
    int16_t x0 = S16(x0_in), y0 = S16(y0_in), x1 = S16(x1_in), y1 = S16(y1_in);
    // Must run before win_ is overwritten, as the offsets count from the window that is still
    // current.
    if (flags & kWinRelative) {
        x0 = S16(x0 + win_.origin_col);
        x1 = S16(x1 + win_.origin_col);
        y0 = S16(y0 + win_.origin_row);
        y1 = S16(y1 + win_.origin_row);
    }
    x0 = std::clamp<int16_t>(x0, 0, 79);
    x1 = std::clamp<int16_t>(x1, 0, 79);
    y0 = std::clamp<int16_t>(y0, 0, 24);
    y1 = std::clamp<int16_t>(y1, 0, 24);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);

    // StackTop takes and releases its own access to the store, so it runs before this method takes
    // one.
    const uint32_t top = StackTop();
    StoreView s = StoreAccess();
    const uint32_t free = s.size() > top ? s.size() - top : 0;
    // The two extra bytes are for the zero word that must follow the block.
    if (free < kBlockPlain + 2) {
        // No room: nothing changes; the caller's matching WinClose must not close the
        // window below, so it is counted and skipped.
        ++refused_opens_;
        StoreRelease();
        return;
    }
    // The block is complete as a plain one before any cells are saved, so it stays valid if the
    // cells do not fit. The record has to be written before win_ takes its new values.
    s.Set16(top, kBlockPlain);
    WriteRecord(s, top + 2, win_);
    s.Set16(top + kBlockPlain, 0);

    win_.cursor_col = 0;
    win_.cursor_row = 0;
    win_.attr = kWhite;
    win_.form = {0x0F, 0x00, 0x7A};
    win_.origin_col = static_cast<uint8_t>(x0);
    win_.origin_row = static_cast<uint8_t>(y0);
    // Last column and row are inclusive and relative to the origin: columns 10 to 20 give 10, a
    // width of 11.
    win_.last_col = static_cast<uint8_t>(x1 - x0);
    win_.last_row = static_cast<uint8_t>(y1 - y0);

    if (flags & kWinSave) {
        // One column more on the left, so that a full-width character cut by the left
        // edge comes back whole.
        const int sx = x0 > 0 ? x0 - 1 : x0;
        const int cols = x1 - sx + 1;
        const int rows = y1 - y0 + 1;
        const long cells = static_cast<long>(cols) * rows;
        // Three bytes a cell: attribute, then the 16-bit code. A whole screen of 2000 cells needs
        // 6000 bytes on top of the base.
        const long size = kBlockCellsBase + 3 * cells;
        // Same as size + 2 <= free, leaving room for the ending zero word. When the cells do not
        // fit, the window still opens, but WinClose then restores just its state and not the
        // screen beneath.
        if (size < static_cast<long>(free) - 1) {
            s.Set16(top, static_cast<uint16_t>(size));
            const long first = CellOf(sx, y0);
            // Screen offset, columns and rows of the saved rectangle; WinClose reads them at the
            // same places.
            s.Set16(top + 136, static_cast<uint16_t>(first));
            s.Set16(top + 138, static_cast<uint16_t>(cols));
            s.Set16(top + 140, static_cast<uint16_t>(rows));
            uint32_t at = top + kBlockCellsBase;
            const TextScreen& t = machine_.text();
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const long cell = first + 160L * r + 2L * c;
                    s.Set8(at, t.Attr(cell));
                    s.Set16(at + 1, t.Code(cell));
                    at += 3;
                }
            s.Set16(at, 0);
        }
    }
    StoreRelease();
    // Clearing comes before the frame, because WinCls would blank the border while the window
    // still covers it.
    if (flags & kWinClear) WinCls();
    // A frame needs at least 3 by 3 cells, which leaves one cell inside; a smaller window opens
    // without one.
    if (frame != 0 && win_.last_col >= 2 && win_.last_row >= 2) {
        WinBox(0, 0, win_.last_col, win_.last_row, frame);
        // The window shrinks to the inside of the frame so that later output leaves the border
        // alone. The saved cells cover the outer rectangle, so closing removes the frame too.
        win_.origin_col = static_cast<uint8_t>(win_.origin_col + 1);
        win_.origin_row = static_cast<uint8_t>(win_.origin_row + 1);
        win_.last_col = static_cast<uint8_t>(win_.last_col - 2);
        win_.last_row = static_cast<uint8_t>(win_.last_row - 2);
    }
    SendCursorPositionAndForm();
}

// Pops the top block: window state first, then the cells if the block has them. With an empty
// stack the current window stays and the cursor is sent again.
void Kit::WinClose() {
    // Each open needs the same minimum room, so once one is refused, further opens are refused
    // until a block is popped. Refused opens are therefore the innermost and are closed first.
    if (refused_opens_ > 0) {
        // This close matches an open that found no room.
        --refused_opens_;
        SendCursorPositionAndForm();
        return;
    }
    long block = -1;
    StackTop(&block);
    if (block >= 0) {
        StoreView s = StoreAccess();
        const uint32_t at = static_cast<uint32_t>(block);
        const uint16_t size = s.Get16(at);
        // Zeroing the size word makes this block the new end of the stack. The size must be read
        // before this; the rest of the block stays readable for the restore below.
        s.Set16(at, 0);
        win_ = ReadRecord(s, at + 2);
        // The size alone tells a block with saved cells from a plain one.
        if (size >= kBlockCellsBase) {
            const long first = s.Get16(at + 136);
            const int cols = s.Get16(at + 138);
            const int rows = s.Get16(at + 140);
            // Never more cells than the block holds.
            const long room = (size - kBlockCellsBase) / 3;
            TextScreen& t = machine_.text();
            uint32_t src = at + kBlockCellsBase;
            long n = 0;
            for (int r = 0; r < rows && n < room; ++r)
                for (int c = 0; c < cols && n < room; ++c, ++n) {
                    const long cell = first + 160L * r + 2L * c;
                    t.SetCell(cell, s.Get16(src + 1), s.Get8(src));
                    src += 3;
                }
        }
        StoreRelease();
    }
    SendCursorPositionAndForm();
}

// The column is checked before the row because an overrun moves to the next row. In a window of 80
// by 25, column 80 of row 3 becomes column 0 of row 4, and column 80 of row 24 goes to the top
// left.
void Kit::WinLocate(int col, int row) {
    win_.cursor_col = static_cast<uint8_t>(col);
    win_.cursor_row = static_cast<uint8_t>(row);
    if (win_.cursor_col > win_.last_col) {
        win_.cursor_col = 0;
        win_.cursor_row = static_cast<uint8_t>(win_.cursor_row + 1);
    }
    if (win_.cursor_row > win_.last_row) win_.cursor_row = 0;
    SendCursorPosition();
}

void Kit::WinColor(int colour) {
    win_.attr = ColourToAttr(colour);
}

// One cell to the right, wrapping to the next row and from the last row to the first; the window
// does not scroll.
void Kit::Advance() {
    if (win_.cursor_col >= win_.last_col) {
        win_.cursor_col = 0;
        if (win_.cursor_row >= win_.last_row)
            win_.cursor_row = 0;
        else
            ++win_.cursor_row;
    } else {
        ++win_.cursor_col;
    }
}

// Draws the text from the cursor on, handling carriage returns, tabs and double-byte characters.
// The hardware cursor is sent once, after the last byte.
void Kit::WinPrint(std::string_view text) {
    TextScreen& t = machine_.text();
    bool tab_fill = false;
    std::size_t i = 0;
    // A cursor left outside the window (a record from the stack) wraps like WinLocate.
    if (win_.cursor_col > win_.last_col) win_.cursor_col = 0;
    if (win_.cursor_row > win_.last_row) win_.cursor_row = 0;
    while (i < text.size()) {
        // The cell about to be overwritten may be the right half of a full-width character; its
        // left half must not remain alone.
        RepairLeftHalf(CursorCell());
        // A tab writes one blank, then this flag repeats blanks without taking input until the
        // column is a multiple of 8. With text still to come, a tab at column 3 fills columns 3 to
        // 7, and one at column 8 fills 8 to 15.
        if (tab_fill && win_.cursor_col % 8 == 0) tab_fill = false;
        uint8_t b = 0x09;
        if (!tab_fill) b = static_cast<uint8_t>(text[i++]);
        if (b == 0x0D && !tab_fill) {
            win_.cursor_col = 0;
            if (win_.cursor_row >= win_.last_row)
                win_.cursor_row = 0;
            else
                ++win_.cursor_row;
            continue;
        }
        if (SjisIsLead(b)) {
            if (i >= text.size()) {
                // A lead byte without its trail is shown as a blank.
                t.SetCell(CursorCell(), kBlank, win_.attr);
                Advance();
                continue;
            }
            const uint8_t b2 = static_cast<uint8_t>(text[i++]);
            const uint16_t code = SjisCellCode(b, b2);
            if (SjisCharClass(b, b2) == kSjisTwoCell) {
                // A full-width character may not straddle the right edge, so it starts on the next
                // row and the last column is left as it was.
                if (win_.cursor_col >= win_.last_col) Advance();
                const long cell = CursorCell();
                if (win_.last_col == 0) {
                    // A one-column window cannot hold it: its right half would land outside
                    // the window, on cells the window neither owns nor saved.
                    t.SetCell(cell, kBlank, win_.attr);
                } else {
                    // The right half has the same code with 0x80 added to the low byte, without
                    // carry into the high byte: 0x2104 is followed by 0x2184. RepairLeftHalf tells
                    // the halves apart by that bit.
                    t.SetCell(cell + 2,
                              static_cast<uint16_t>((code & 0xFF00) | ((code + 0x80) & 0xFF)),
                              win_.attr);
                    t.SetCell(cell, code, win_.attr);
                }
                Advance();
                Advance();
            } else {
                t.SetCell(CursorCell(), code, win_.attr);
                Advance();
            }
            continue;
        }
        if (b == 0x09) {
            t.SetCell(CursorCell(), kBlank, win_.attr);
            tab_fill = true;
        } else {
            t.SetCell(CursorCell(), b, win_.attr);
        }
        Advance();
    }
    SendCursorPosition();
}

void Kit::WinCls() {
    win_.cursor_col = 0;
    win_.cursor_row = 0;
    TextScreen& t = machine_.text();
    for (int r = 0; r <= win_.last_row; ++r)
        for (int c = 0; c <= win_.last_col; ++c) {
            const int ac = win_.origin_col + c, ar = win_.origin_row + r;
            // Skips cells off the screen, since a record read back from the store can hold any
            // origin and size.
            if (ac < 80 && ar < 25) t.SetCell(CellOf(ac, ar), kBlank, win_.attr);
        }
    SendCursorPosition();
}

// Gives inclusive screen coordinates, whereas WinGetCursor gives the position within the window.
void Kit::WinGetRect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1) {
    x0 = win_.origin_col;
    x1 = S16(win_.origin_col + win_.last_col);
    y0 = win_.origin_row;
    y1 = S16(win_.origin_row + win_.last_row);
}

void Kit::WinGetCursor(int16_t& col, int16_t& row, int16_t& colour) {
    col = win_.cursor_col;
    row = win_.cursor_row;
    colour = S16(AttrToColour(win_.attr));
}

void Kit::RepairLeftHalf(long cell) {
    // The first cell of a row has no left neighbour in that row.
    if (cell % 160 == 0) return;
    TextScreen& t = machine_.text();
    const long left = cell - 2;
    const uint16_t code = t.Code(left);
    const int lo = code & 0xFF;
    // A nonzero high byte with bit 0x80 clear in the low byte marks a left half: 0x2104 is
    // blanked, 0x2184 is not. Low bytes 0x09 to 0x0B are exempt, among them ruled-line cells such
    // as 0x240B, which stand alone.
    if ((code >> 8) != 0 && (lo & 0x80) == 0 && (lo < 0x09 || lo > 0x0B)) t.SetCode(left, kBlank);
}

// Joins new line arms with a ruled line already in the cell, then looks up the character that has
// those arms. Crossing or touching boxes thus get proper junctions.
void Kit::PutJunction(long cell, uint16_t arms, uint8_t attr) {
    TextScreen& t = machine_.text();
    if (!TextScreen::OnScreen(cell)) return;
    const uint16_t cur = t.Code(cell);
    if ((cur & 0xFF) == 0x0B && (cur >> 8) >= 0x24 && (cur >> 8) <= 0x6F)
        arms |= kRuledLineArms[static_cast<std::size_t>((cur >> 8) - 0x24)];
    int l = (arms >> 12) & 0xF, r = (arms >> 8) & 0xF, u = (arms >> 4) & 0xF, d = arms & 0xF;
    // The table has no half lines, so a cell with arms along one axis gets both at their combined
    // style: 0x0E00 becomes 0xEE00.
    if (l == 0 && r == 0) {
        u = d = u | d;
    } else if (u == 0 && d == 0) {
        l = r = l | r;
    } else {
        // Corners and junctions exist in the table just with arms 0xE and 0xF, so the other styles
        // are raised to them: 0xC becomes 0xE and 0xD becomes 0xF.
        auto solid = [](int v) { return (v & 8) ? v | 6 : v; };
        l = solid(l), r = solid(r), u = solid(u), d = solid(d);
    }
    const uint16_t want = static_cast<uint16_t>((l << 12) | (r << 8) | (u << 4) | d);
    // Remains blank when the cell has no arms at all, as 0 is not in the table.
    uint16_t code = kBlank;
    for (std::size_t i = 0; i < kRuledLineArms.size(); ++i)
        if (kRuledLineArms[i] == want) {
            code = static_cast<uint16_t>(((0x24 + i) << 8) | 0x0B);
            break;
        }
    t.SetCell(cell, code, attr);
}

void Kit::WinBox(int x0_in, int y0_in, int x1_in, int y1_in, int frame) {
    int x0 = x0_in, y0 = y0_in, x1 = x1_in, y1 = y1_in;
    ClampRectToWindow(win_, x0, y0, x1, y1);
    const int w = x1 - x0, h = y1 - y0;
    int k = 0;
    // The high byte of frame picks the line style and the low byte the colour: 0x0107 is style 0xF
    // in colour 7. Other styles give no arms, so cells without an existing line are blanked.
    switch ((frame >> 8) & 0xFF) {
    case 1:
        k = 0xF;
        break;
    case 2:
        k = 0xE;
        break;
    case 3:
        k = 0xD;
        break;
    case 4:
        k = 0xC;
        break;
    default:
        k = 0;
        break;
    }
    const uint8_t attr = ColourToAttr(frame & 0xFF);
    const uint16_t L = static_cast<uint16_t>(k << 12), R = static_cast<uint16_t>(k << 8),
                   U = static_cast<uint16_t>(k << 4), D = static_cast<uint16_t>(k);
    auto cell = [&](int x, int y) { return CellOf(win_.origin_col + x, win_.origin_row + y); };

    uint16_t tl = static_cast<uint16_t>(R | D);
    // A box of one row or one column is a plain line, so its end corners drop the arms that would
    // point out of it.
    if (h == 0) tl = static_cast<uint16_t>(tl & ~D);
    if (w == 0) tl = static_cast<uint16_t>(tl & ~R);
    RepairLeftHalf(cell(x0, y0));
    PutJunction(cell(x0, y0), tl, attr);

    uint16_t br = static_cast<uint16_t>(L | U);
    if (h == 0) br = static_cast<uint16_t>(br & ~U);
    if (w == 0) br = static_cast<uint16_t>(br & ~L);
    PutJunction(cell(x1, y1), br, attr);

    // In a flat box these two corners fall on cells already drawn and would add false arms to
    // them.
    if (w > 0 && h > 0) {
        RepairLeftHalf(cell(x0, y1));
        PutJunction(cell(x0, y1), static_cast<uint16_t>(R | U), attr);
        PutJunction(cell(x1, y0), static_cast<uint16_t>(L | D), attr);
    }
    // No repair is needed along horizontal edges: going left to right, the left neighbour is a
    // cell this box has just drawn.
    if (w >= 2) {
        for (int x = x0 + 1; x <= x1 - 1; ++x) {
            PutJunction(cell(x, y0), static_cast<uint16_t>(L | R), attr);
            if (h > 0) PutJunction(cell(x, y1), static_cast<uint16_t>(L | R), attr);
        }
    }
    if (h >= 2) {
        for (int y = y0 + 1; y <= y1 - 1; ++y) {
            RepairLeftHalf(cell(x0, y));
            PutJunction(cell(x0, y), static_cast<uint16_t>(U | D), attr);
            if (w > 0) {
                // The cell left of the right edge is old screen content and can hold half a
                // character.
                RepairLeftHalf(cell(x1, y));
                PutJunction(cell(x1, y), static_cast<uint16_t>(U | D), attr);
            }
        }
    }
}

// Writes at a byte offset in text memory, ignoring the window, its edges and the cursor. Carriage
// returns and tabs get no special handling here.
void Kit::VramWriteText(long cell, std::string_view text, uint8_t attr) {
    TextScreen& t = machine_.text();
    std::size_t i = 0;
    while (i < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[i++]);
        if (SjisIsLead(b) && i < text.size()) {
            const uint8_t b2 = static_cast<uint8_t>(text[i++]);
            const uint16_t code = SjisCellCode(b, b2);
            t.SetCell(cell, code, attr);
            cell += 2;
            if (SjisCharClass(b, b2) == kSjisTwoCell) {
                t.SetCell(cell, static_cast<uint16_t>((code & 0xFF00) | ((code + 0x80) & 0xFF)),
                          attr);
                cell += 2;
            }
            continue;
        }
        // A lead byte at the very end of the text has no trail byte and shows as a blank.
        t.SetCell(cell, SjisIsLead(b) ? kBlank : b, attr);
        cell += 2;
    }
}

void Kit::VramWriteChar(long cell, uint8_t ch, uint8_t attr) {
    machine_.text().SetCell(cell, ch, attr);
}

// The form is kept in the window record, so WinClose brings back that of the window below. Visible
// 1, top 0, bottom 15 gives 0x8F, 0 and 124.
void Kit::WinCursorForm(int visible, int top, int bottom) {
    win_.form[0] = static_cast<uint8_t>(0x0F + 0x80 * (visible & 1));
    win_.form[1] = static_cast<uint8_t>(top & 0x0F);
    win_.form[2] = static_cast<uint8_t>((bottom & 0x1F) * 8 + 4);
    SendCursorPositionAndForm();
}

// Changes attributes and leaves the characters. A rectangle wholly outside the window is clamped
// to its nearest edge cells and paints those.
void Kit::WinPaint(int x0_in, int y0_in, int x1_in, int y1_in, int colour) {
    int x0 = x0_in, y0 = y0_in, x1 = x1_in, y1 = y1_in;
    ClampRectToWindow(win_, x0, y0, x1, y1);
    const uint8_t attr = ColourToAttr(colour);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            machine_.text().SetAttr(CellOf(win_.origin_col + x, win_.origin_row + y), attr);
}

void Kit::WinScroll(int x0_in, int y0_in, int x1_in, int y1_in, int dx_in, int dy_in) {
    int x0 = x0_in, y0 = y0_in, x1 = x1_in, y1 = y1_in;
    ClampRectToWindow(win_, x0, y0, x1, y1);
    const int dx = S16(dx_in), dy = S16(dy_in);
    TextScreen& t = machine_.text();
    auto cell = [&](int x, int y) { return CellOf(win_.origin_col + x, win_.origin_row + y); };
    auto in_window = [&](int x, int y) {
        return x >= 0 && x <= win_.last_col && y >= 0 && y <= win_.last_row;
    };
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Cells are copied in place, so a move up or left starts at the top left and any other at the
    // bottom right. Otherwise a source cell could be overwritten before it is read.
    const bool forward = dy * 80 + dx < 0; // from the top-left cell
    for (int n = 0; n < w * h; ++n) {
        const int k = forward ? n : w * h - 1 - n;
        const int x = x0 + k % w, y = y0 + k / w;
        // The target may leave the rectangle but not the window; cells pushed past the window's
        // edge are dropped.
        if (!in_window(x + dx, y + dy)) continue;
        t.SetCell(cell(x + dx, y + dy), t.Code(cell(x, y)), t.Attr(cell(x, y)));
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int sx = x - dx, sy = y - dy; // the cell that moved here
            // Blanks the cells nothing moved into. Scrolling rows 0 to 24 with dy = -1, row 24
            // would come from row 25, outside the rectangle, so it is cleared. The blanks use
            // kWhite, not the window's own attribute.
            const bool covered = sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1;
            if (!covered) t.SetCell(cell(x, y), kBlank, kWhite);
        }
}

} // namespace kvx
