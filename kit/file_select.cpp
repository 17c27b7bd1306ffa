#include "kit/file_select.h"

#include <algorithm>
#include <vector>

#include "kit/colours.h"
#include "kit/file_select_list.h"
#include "kit/form.h"
#include "kit/form_text.h"
#include "kit/helpers_screen.h"
#include "kit/long_field.h"
#include "platform/cp932.h"
#include "platform/dos_find.h"
#include "platform/key_script.h"
#include "platform/names.h"

namespace kvx {
namespace {

// The selector's change letters.
constexpr uint8_t kScanW = 0x11, kScanP = 0x19, kScanS = 0x1E, kScanV = 0x2C;

// Cuts or blank-fills the text to exactly width bytes, so that it overwrites the whole of its slot
// in the work area.
std::string Padded(std::string_view text, int width) {
    std::string out(static_cast<std::size_t>(width), ' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), out.size()), out.begin());
    return out;
}

// The host search name: directory "/" wildcard; the wildcard alone in the current
// directory.
std::string SearchName(const std::string& path, const std::string& wildcard) {
    return path.empty() ? wildcard : path + "/" + wildcard;
}

// A cell of the text screen by absolute column and row.
long At(int col, int row) {
    return TextScreen::Offset(col, row);
}

void Fill(Kit& kit, int x0, int y0, int x1, int y1, uint8_t attr) {
    for (int r = y0; r <= y1; ++r)
        for (int c = x0; c <= x1; ++c)
            kit.VramWriteChar(At(c, r), ' ', attr);
}

// Edits a host text (a path, a wildcard) in a small framed dialog: shown in Shift-JIS in
// a field of its cells that scrolls for a longer text; a text the user did not change
// stays byte for byte as it was.
void TextDialog(Kit& kit, int y1, std::string_view title, int col, int row, int cells,
                std::string& text) {
    kit.WinOpen(10, 5, 70, y1, kWinSave | kWinClear, 0x105);
    PrintAt(kit, 0, 0, title);
    const std::string before = HostToScreen(text);
    std::string after = before;
    LongFieldEdit(kit, col, row, cells, after);
    kit.WinClose();
    // Trimming and converting back happen only after a real edit, because either could alter a
    // text the user merely looked at.
    if (after != before) text = ScreenToHost(Trim(after));
}

void PathDialog(Kit& kit, std::string& path) {
    TextDialog(kit, 8, " Pathnameの変更", 1, 1, kSelectPathBytes, path);
}

void WildcardDialog(Kit& kit, std::string& wildcard) {
    TextDialog(kit, 7, " Wildcardの変更 :", 19, 0, kSelectWildcardBytes, wildcard);
}

// The search name as the dialog shows it in its 58 cells: a longer one shows its end after
// a "~", cut between characters.
std::string ShownSearchName(const std::string& search) {
    constexpr std::size_t kCells = 58;
    const std::string shown = HostToScreen(search);
    if (shown.size() <= kCells) return shown;
    return "~" + std::string(TextKeepEnd(shown, kCells - 1));
}

// The letters that change the listing: Pathname, Wildcard, Viewmode, Sortmode.
constexpr uint8_t kChangeKeys[] = {kScanP, kScanW, kScanV, kScanS};
bool IsChangeKey(uint8_t scan) {
    return std::find(std::begin(kChangeKeys), std::end(kChangeKeys), scan) != std::end(kChangeKeys);
}

uint8_t White() {
    return ColourToAttr(colour::kWhite);
}

// The selector's frame, the search name and the help line with its change letters marked.
void DrawFrame(Kit& kit, const std::string& search) {
    Fill(kit, 11, 4, 69, 19, White());
    kit.WinBox(0, 0, 60, 19, 0x105);
    kit.WinBox(0, 17, 60, 17, 0x205);
    kit.VramWriteText(At(12, 4), ShownSearchName(search), ColourToAttr(colour::kCyan));
    kit.VramWriteText(At(12, 21), "変更 : Pathname  Wildcard  Viewmode  Sortmode(ASCII/DATE)",
                      White());
    for (int c : {19, 29, 39, 49})
        kit.machine().text().SetAttr(At(c, 21), ColourToAttr(colour::kReverse | colour::kYellow));
}

// Reads the directory into list; past the list's capacity the files are only counted, and
// the count is shown.
void ReadListing(Kit& kit, const std::string& search, DirList& list) {
    CritErrIgnoreScope ignore_drive_errors;
    DosFind find;
    DosFindEntry entry;
    int found = 0;
    for (bool ok = find.FindFirst(search, entry); ok; ok = find.FindNext(entry)) {
        ++found;
        list.Add(entry);
    }
    if (found > list.count) {
        const std::string note =
            " " + std::to_string(list.count) + " of " + std::to_string(found) + " shown ";
        kit.VramWriteText(At(69 - static_cast<int>(note.size()), 20), note,
                          ColourToAttr(colour::kYellow));
    }
}

// Where the list lies in the store and how a page of it is laid out in the view mode.
struct ListPages {
    uint32_t work = 0;    // the path and wildcard, then the list's lines
    uint32_t list_at = 0; // the first line
    int view = 0;
    int columns = 2;
    int per_page = 30;
};

ListPages PagesFor(uint32_t work, int view) {
    const int columns = view == 0 ? 2 : 4;
    return {work, work + kSelectListAt, view, columns, 15 * columns};
}

// Lays the sorted lines into the work area and defines the fields: 1 and 2 the rows above
// and below the list (they page), 3 on the lines of a page.
void DefineListFields(Kit& kit, const DirList& list, const ListPages& p) {
    static constexpr int kCols0[] = {1, 31};
    static constexpr int kCols1[] = {2, 17, 32, 47};
    const int length = p.view == 0 ? kDirLineLength : 12;
    StoreView s = kit.StoreAccess();
    s.SetBytes(p.list_at, std::string_view(reinterpret_cast<const char*>(list.slots.data()),
                                           static_cast<std::size_t>(list.count) * kDirSlotBytes));
    StoreState& st = kit.store();
    const uint8_t c0 = p.view == 0 ? 1 : 2;
    FieldRecordWrite(s, 1, FieldRecord{c0, 1, 0, 1, static_cast<uint16_t>(p.work)});
    FieldRecordWrite(s, 2, FieldRecord{c0, 17, 0, 1, static_cast<uint16_t>(p.work)});
    for (int i = 0; i < p.per_page; ++i) {
        const auto col = static_cast<uint8_t>(p.view == 0 ? kCols0[i % 2] : kCols1[i % 4]);
        FieldRecordWrite(s, 3 + i,
                         FieldRecord{col, static_cast<uint8_t>(2 + i / p.columns),
                                     static_cast<uint8_t>(length), 1,
                                     static_cast<uint16_t>(p.list_at)});
    }
    st.field_count = 2;
    st.next_text_offset =
        static_cast<uint16_t>(p.list_at + static_cast<uint32_t>(list.count) * kDirSlotBytes);
    kit.StoreRelease();
}

// Points the line fields at the page from line first on; returns how many lines it shows.
int ShowPage(Kit& kit, const DirList& list, const ListPages& p, int first) {
    Fill(kit, 11, 5, 69, 19, White());
    const int on_page = std::min(p.per_page, list.count - first);
    StoreView s = kit.StoreAccess();
    for (int i = 0; i < on_page; ++i) {
        FieldRecord r = FieldRecordRead(s, 3 + i);
        r.offset =
            static_cast<uint16_t>(p.list_at + static_cast<uint32_t>(first + i) * kDirSlotBytes);
        r.redraw = 1;
        FieldRecordWrite(s, 3 + i, r);
    }
    kit.store().field_count = static_cast<uint16_t>(on_page + 2);
    kit.StoreRelease();
    return on_page;
}

// How picking on a page ends.
enum class Pick { kChosen, kEsc, kChange, kPaged };
struct PickEnd {
    Pick what = Pick::kPaged;
    uint8_t letter = 0; // kChange: the change letter's scan code
};

// An empty list: only ESC and the change letters count.
PickEnd WaitOnEmptyList(Kit& kit) {
    kit.VramWriteText(At(11, 5), "該当ファイルがありません", White());
    for (;;) {
        uint16_t raw;
        int16_t scan;
        kit.KeyWaitRaw(raw, scan);
        const auto sc = static_cast<uint8_t>(scan & 0xFF);
        if (sc == scan::kEsc) return {Pick::kEsc};
        if (IsChangeKey(sc)) return {Pick::kChange, sc};
    }
}

// The form editor on a page until a line is picked, ESC, a change letter or paging (the
// rows above and below the list move it by a row of lines).
PickEnd PickOnPage(Kit& kit, const DirList& list, const ListPages& p, int& first, int on_page,
                   int16_t& current, int& picked) {
    for (;;) {
        const int16_t remembered = current;
        int16_t code, key, scan;
        FldEdit(kit, kFldPick, current, code, key, scan);
        const auto sc = static_cast<uint8_t>(scan & 0xFF);
        if (code == kFldReturn) {
            // RETURN on a list line picks it; on the rows above and below the list (fields 1
            // and 2, which hold no line) it does nothing.
            if (current >= 3 && current <= on_page + 2) {
                picked = first + current - 3;
                return {Pick::kChosen};
            }
            continue;
        }
        if (code == kFldEsc) return {Pick::kEsc};
        if (IsChangeKey(sc)) return {Pick::kChange, sc};
        if (current == 1) {
            first = std::max(0, first - p.columns);
            current = remembered;
            return {Pick::kPaged};
        }
        if (current == 2) {
            if (first + p.per_page < list.count) first += p.columns;
            current = remembered;
            return {Pick::kPaged};
        }
    }
}

// The change a letter asks for: a new path or wildcard, or the other view or sort mode.
void ApplyChange(Kit& kit, uint8_t letter, std::string& path, std::string& wildcard) {
    switch (letter) {
    case kScanP:
        PathDialog(kit, path);
        break;
    case kScanW:
        WildcardDialog(kit, wildcard);
        break;
    case kScanV:
        kit.select_view_mode = kit.select_view_mode == 0 ? 1 : 0;
        break;
    case kScanS:
        kit.select_sort_mode = kit.select_sort_mode == 0 ? 1 : 0;
        break;
    default:
        break;
    }
}

} // namespace

// The list may grow from its place in the work area up to the start of the window stack; the
// capacity is the number of whole slots in that gap, and 0 when there is no gap.
int FileSelectCapacity(const Kit& kit) {
    int n = (static_cast<int>(kit.store().window_stack_start) - kit.store().field_text_start -
             kSelectListAt) /
            kDirSlotBytes;
    return n > 0 ? n : 0;
}

// Sets found to -1 for a match and 0 for none, so callers should test against zero and not for 1.
void FileExists(std::string_view name, int16_t& found) {
    CritErrIgnoreScope ignore_drive_errors;
    DosFind find;
    DosFindEntry entry;
    found = find.FindFirst(Trim(name), entry) ? -1 : 0;
}

bool FileFound(std::string_view name) {
    int16_t found = 0;
    FileExists(name, found);
    return found != 0;
}

void FileSelect(Kit& kit, std::string_view path_in, std::string_view wildcard_in, int16_t& result,
                std::string& chosen) {
    std::string path = Trim(path_in);
    std::string wildcard = Trim(wildcard_in);
    kit.StoreAccess();
    kit.StoreRelease();
    const uint32_t work = kit.store().field_text_start;
    {
        StoreView s = kit.StoreAccess();
        s.SetBytes(work, Padded(HostToScreen(path), kSelectPathBytes));
        s.Set8(work + kSelectPathBytes, '/');
        s.SetBytes(work + kSelectWildcardAt, Padded(HostToScreen(wildcard), kSelectWildcardBytes));
        kit.StoreRelease();
    }
    const int capacity = FileSelectCapacity(kit);

    kit.WinOpen(10, 3, 70, 22, 0, 0);
    for (;;) { // each change draws and reads the directory again
        const std::string search = SearchName(path, wildcard);
        DrawFrame(kit, search);
        std::vector<uint8_t> slots(static_cast<std::size_t>(capacity) * kDirSlotBytes);
        DirList list{slots, {}, 0};
        ReadListing(kit, search, list);
        list.Sort(kit.select_sort_mode);
        const ListPages pages = PagesFor(work, kit.select_view_mode);
        DefineListFields(kit, list, pages);

        int first = 0, picked = 0;
        int16_t current = 3;
        PickEnd end;
        do {
            const int on_page = ShowPage(kit, list, pages, first);
            if (current > on_page + 2) current = static_cast<int16_t>(on_page + 2);
            end = list.count == 0 ? WaitOnEmptyList(kit)
                                  : PickOnPage(kit, list, pages, first, on_page, current, picked);
        } while (end.what == Pick::kPaged);
        if (end.what == Pick::kChange) {
            ApplyChange(kit, end.letter, path, wildcard);
            continue;
        }
        if (end.what == Pick::kChosen) {
            const std::size_t slash = search.rfind('/');
            const std::string& name = list.Name(picked);
            chosen = slash == std::string::npos ? name : search.substr(0, slash) + "/" + name;
        }
        result = end.what == Pick::kChosen ? 1 : 2;
        kit.WinClose();
        return;
    }
}

} // namespace kvx
