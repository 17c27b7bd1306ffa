// The digit glyphs of the graphic screen's number labels: 13 characters "0123456789.- " in a
// 5 x 7 dot font, drawn dot by dot in any direction or placed as ready-made screen images for
// texts that run across or up the screen. The images are rendered once and kept in the digit
// glyph cache "FONTGDR.DAT", which the model editor and the result plotter share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphic_screen.h"
#include "platform/table.h"

namespace kvx {

inline constexpr std::string_view kGlyphChars = "0123456789.- ";
inline constexpr int kGlyphCount = 13;
inline constexpr int kGlyphSlot = 20;       // table elements per glyph
inline constexpr int kGlyphTableSize = 300; // elements 1..300 of each table
inline constexpr const char* kGlyphCacheFile = "FONTGDR.DAT";

// Glyph image tables (elements 1..300): glyph k in elements 20k - 19 .. 20k.
struct GlyphTables {
    Table<int16_t> upright{1, kGlyphTableSize}; // white, 6 x 7 pixels
    Table<int16_t> turned{1, kGlyphTableSize};  // white, a quarter turn counter-clockwise, 7 x 6
    Table<int16_t> yellow{1, kGlyphTableSize};  // as upright, in colour 6
};

// The two labels placed last (entry 0 the last one): point, length and value; the value
// 999990 marks an entry that holds no label.
struct LabelHistory {
    struct Entry {
        float x = 0, y = 0;
        int16_t n = 0;
        float value = 999990.0f;
    };
    Entry entry[2];
    void Reset() { entry[0] = entry[1] = Entry{}; }
};

// Selects the graphic mode and the window (0, 0)-(639, 399) with y upwards, then reads the
// glyph tables from the cache file, or, when it is missing or a regular file that is not a
// cache this program wrote, renders them at the bottom-left of the drawing page and writes
// the file. A cache that is no regular file, or above 1 MiB, is the error stop 53 naming it.
void LoadGlyphCache(GraphicScreen& screen, GlyphTables& tables,
                    const std::string& path = kGlyphCacheFile);

// True when the 900 values (upright, turned, yellow) form glyph images of the expected form.
bool GlyphTablesValid(const GlyphTables& tables);

// The editor's way of drawing glyphs, or the plotter's: the plotter sets no palette entries
// and draws dot by dot for exactly (1, 0.00001) and (0.00001, 1), so that its labels in the
// exact directions (1, 0) and (0, 1) use the images.
enum class GlyphForm { kEditor, kPlotter };

// Draws text from (x, y) in the direction (c, s); offset (in and out) is the distance along
// the text from (x, y) to the first character's cell and advances 6 per character passed.
void DrawGlyphText(GraphicScreen& screen, const GlyphTables& tables, float x, float y,
                   float& offset, std::string_view text, float c, float s, float colour,
                   GlyphForm form = GlyphForm::kEditor);

// The placement of PlaceNumberLabel for a label text already formatted (the plotter formats
// its values with its own picture).
void PlaceLabelText(GraphicScreen& screen, const GlyphTables& tables, LabelHistory& history,
                    float& x, float& y, double value, std::string_view label, float c, float s,
                    float colour, GlyphForm form = GlyphForm::kEditor);

// Writes value as an integer label beside (x, y), moved clear of the two labels placed
// before it; x and y may move.
void PlaceNumberLabel(GraphicScreen& screen, const GlyphTables& tables, LabelHistory& history,
                      float& x, float& y, double value, float c, float s, float colour);

} // namespace kvx
