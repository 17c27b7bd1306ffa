// The screen hard copy on the dot printer: text and graphics together, printed sideways,
// one printer line of 400 bit-image bytes for each text column from the rightmost.
#pragma once

#include <string_view>

#include "platform/graphic_font.h"
#include "platform/graphic_screen.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace kvx::plotter {

// Sends each byte of text to the printer interface.
void PrinterOut(Printer& printer, std::string_view text);

// The screen a person sees: the text screen and the shown graphic page. planes: bit 0 blue,
// bit 1 red, bit 2 green; half 0 full size, else each byte's pixel pairs as four dots.
void HardCopy(const TextScreen& text, const GraphicScreen& graphics, TextFont& font,
              Printer& printer, int planes, int half);

} // namespace kvx::plotter
