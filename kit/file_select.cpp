#include "kit/file_select.h"

#include <algorithm>
#include <vector>

#include "kit/file_select_list.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "kit/long_field.h"
#include "platform/cp932.h"
#include "platform/dos_find.h"
#include "platform/key_script.h"

namespace kvx {
namespace {

// The selector's change letters.
constexpr uint8_t kScanW = 0x11, kScanP = 0x19, kScanS = 0x1E, kScanV = 0x2C;

std::string Trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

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

void Fill(Kit& kit, int x0, int y0, int x1, int y1, uint8_t attr) {
    for (int r = y0; r <= y1; ++r)
        for (int c = x0; c <= x1; ++c)
            kit.VramWriteChar(160L * r + 2L * c, ' ', attr);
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
    const std::size_t from = shown.size() - (kCells - 1);
    std::size_t i = 0;
    while (i < from)
        i += SjisIsLead(static_cast<uint8_t>(shown[i])) ? 2 : 1;
    return "~" + shown.substr(i);
}

// The letters that change the listing: Pathname, Wildcard, Viewmode, Sortmode.
constexpr uint8_t kChangeKeys[] = {kScanP, kScanW, kScanV, kScanS};
bool IsChangeKey(uint8_t scan) {
    return std::find(std::begin(kChangeKeys), std::end(kChangeKeys), scan) != std::end(kChangeKeys);
}

} // namespace

int FileSelectCapacity(const Kit& kit) {
    int n = (static_cast<int>(kit.store().window_stack_start) - kit.store().field_text_start -
             kSelectListAt) /
            kDirSlotBytes;
    return n > 0 ? n : 0;
}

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
    const uint8_t white = ColourToAttr(7);

    kit.WinOpen(10, 3, 70, 22, 0, 0);
    for (;;) { // redraw point
        Fill(kit, 11, 4, 69, 19, white);
        kit.WinBox(0, 0, 60, 19, 0x105);
        kit.WinBox(0, 17, 60, 17, 0x205);
        const std::string search = SearchName(path, wildcard);
        kit.VramWriteText(160L * 4 + 2L * 12, ShownSearchName(search), ColourToAttr(5));
        kit.VramWriteText(160L * 21 + 2L * 12,
                          "変更 : Pathname  Wildcard  Viewmode  Sortmode(ASCII/DATE)", white);
        for (int c : {19, 29, 39, 49})
            kit.machine().text().SetAttr(160L * 21 + 2L * c, ColourToAttr(38));

        // Read and sort the directory, then lay the list into the work area.
        std::vector<uint8_t> slots(static_cast<std::size_t>(capacity) * kDirSlotBytes);
        DirList list{slots, {}, 0};
        {
            CritErrIgnoreScope ignore_drive_errors;
            DosFind find;
            DosFindEntry entry;
            // Past the list's capacity the files are only counted, and the count is shown.
            int found = 0;
            for (bool ok = find.FindFirst(search, entry); ok; ok = find.FindNext(entry)) {
                ++found;
                list.Add(entry);
            }
            if (found > list.count) {
                const std::string note =
                    " " + std::to_string(list.count) + " of " + std::to_string(found) + " shown ";
                kit.VramWriteText(160L * 20 + 2L * (69 - static_cast<long>(note.size())), note,
                                  ColourToAttr(6));
            }
        }
        list.Sort(kit.select_sort_mode);
        const std::size_t slash = search.rfind('/');
        const std::string dir =
            slash == std::string::npos ? std::string() : search.substr(0, slash);

        const int view = kit.select_view_mode;
        const int columns = view == 0 ? 2 : 4;
        const int per_page = 15 * columns;
        static constexpr int kCols0[] = {1, 31};
        static constexpr int kCols1[] = {2, 17, 32, 47};
        const int list_length = view == 0 ? kDirLineLength : 12;
        const uint32_t list_at = work + kSelectListAt;
        {
            StoreView s = kit.StoreAccess();
            s.SetBytes(list_at,
                       std::string_view(reinterpret_cast<const char*>(slots.data()),
                                        static_cast<std::size_t>(list.count) * kDirSlotBytes));
            StoreState& st = kit.store();
            const uint8_t c0 = view == 0 ? 1 : 2;
            FieldRecordWrite(s, 1, FieldRecord{c0, 1, 0, 1, static_cast<uint16_t>(work)});
            FieldRecordWrite(s, 2, FieldRecord{c0, 17, 0, 1, static_cast<uint16_t>(work)});
            for (int i = 0; i < per_page; ++i) {
                uint8_t col = static_cast<uint8_t>(view == 0 ? kCols0[i % 2] : kCols1[i % 4]);
                FieldRecordWrite(s, 3 + i,
                                 FieldRecord{col, static_cast<uint8_t>(2 + i / columns),
                                             static_cast<uint8_t>(list_length), 1,
                                             static_cast<uint16_t>(list_at)});
            }
            st.field_count = 2;
            st.next_text_offset =
                static_cast<uint16_t>(list_at + static_cast<uint32_t>(list.count) * kDirSlotBytes);
            kit.StoreRelease();
        }
        int first = 0;
        int16_t current = 3;
        bool redraw = false;
        while (!redraw) { // page point
            Fill(kit, 11, 5, 69, 19, white);
            const int on_page = std::min(per_page, list.count - first);
            {
                StoreView s = kit.StoreAccess();
                for (int i = 0; i < on_page; ++i) {
                    FieldRecord r = FieldRecordRead(s, 3 + i);
                    r.offset = static_cast<uint16_t>(list_at + static_cast<uint32_t>(first + i) *
                                                                   kDirSlotBytes);
                    r.redraw = 1;
                    FieldRecordWrite(s, 3 + i, r);
                }
                kit.store().field_count = static_cast<uint16_t>(on_page + 2);
                kit.StoreRelease();
            }
            if (current > on_page + 2) current = static_cast<int16_t>(on_page + 2);

            uint8_t letter = 0xFF;
            if (list.count == 0) {
                kit.VramWriteText(160L * 5 + 2L * 11, "該当ファイルがありません", white);
                for (;;) {
                    uint16_t raw;
                    int16_t scan;
                    kit.KeyWaitRaw(raw, scan);
                    uint8_t sc = static_cast<uint8_t>(scan & 0xFF);
                    if (sc == scan::kEsc) {
                        result = 2;
                        kit.WinClose();
                        return;
                    }
                    if (IsChangeKey(sc)) {
                        letter = sc;
                        break;
                    }
                }
            }
            while (letter == 0xFF) { // edit point
                const int16_t remembered = current;
                int16_t code, key, scan;
                FldEdit(kit, kFldPick, current, code, key, scan);
                const uint8_t sc = static_cast<uint8_t>(scan & 0xFF);
                if (code == kFldReturn) {
                    // RETURN on a list line picks it; on the rows above and below the
                    // list (fields 1 and 2, which hold no line) it does nothing.
                    if (current >= 3 && current <= on_page + 2) {
                        const std::string& name = list.Name(first + current - 3);
                        chosen = slash == std::string::npos ? name : dir + "/" + name;
                        result = 1;
                        kit.WinClose();
                        return;
                    }
                    continue;
                }
                if (code == kFldEsc) {
                    result = 2;
                    kit.WinClose();
                    return;
                }
                if (IsChangeKey(sc)) {
                    letter = sc;
                    break;
                }
                if (current == 1) {
                    first = std::max(0, first - columns);
                    current = remembered;
                    break;
                }
                if (current == 2) {
                    if (first + per_page < list.count) first += columns;
                    current = remembered;
                    break;
                }
            }
            switch (letter) {
            case kScanP:
                PathDialog(kit, path);
                redraw = true;
                break;
            case kScanW:
                WildcardDialog(kit, wildcard);
                redraw = true;
                break;
            case kScanV:
                kit.select_view_mode = kit.select_view_mode == 0 ? 1 : 0;
                redraw = true;
                break;
            case kScanS:
                kit.select_sort_mode = kit.select_sort_mode == 0 ? 1 : 0;
                redraw = true;
                break;
            default:
                break;
            }
        }
    }
}

} // namespace kvx
