// Sixel images: how a terminal that understands them is given the shown graphic page. The
// picture of colour numbers 0-7 is sent as one image of eight colour registers, every pixel
// painted (black included), so that a new image fully covers the one before it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphic_screen.h"

namespace kvx {

// A width x height picture, one colour number 0-7 a pixel, row by row from the top, as a
// sixel image (DCS ... ST) of 1:1 pixels.
std::string EncodeSixel(std::span<const uint8_t> colours, int width, int height);

// The shown page of the screen, each pixel in the colour its palette entry shows.
std::string EncodeSixel(const GraphicScreen& screen);

// Takes a primary device attributes reply ("ESC [ ? 62 ; 4 ; 22 c") out of terminal input,
// leaving the bytes around it (keys typed meanwhile); sixel tells whether the reply lists
// feature 4, sixel graphics. False when the input holds no whole reply.
bool TakeDeviceAttributes(std::string& input, bool& sixel);

} // namespace kvx
