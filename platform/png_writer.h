// Writes a picture as a PNG file (8-bit RGB).
#pragma once

#include <string>

#include "platform/graphic_compose.h"
#include "platform/machine.h"

namespace kvx {

// The PNG file of a picture, in memory; false when it cannot be made.
bool EncodePng(const RgbImage& image, std::string& bytes);

// False when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

// The shown graphic page with the text screen over it, as a PNG.
bool WriteScreenPng(const std::string& path, const GraphicScreen& screen, const TextCells& text,
                    TextFont& font);
bool WriteScreenPng(const std::string& path, const GraphicScreen& screen, const TextScreen& text,
                    TextFont& font);

} // namespace kvx
