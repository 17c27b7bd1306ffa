// The window kit's colour codes: bits 0-2 the colour, then blink, reverse and underline.
#pragma once

namespace kvx::colour {

inline constexpr int kBlack = 0, kBlue = 1, kRed = 2, kMagenta = 3, kGreen = 4, kCyan = 5,
                     kYellow = 6, kWhite = 7;
inline constexpr int kBlink = 16, kReverse = 32, kUnderline = 64;

// The frame code of every popup window: a frame of blanks in reverse cyan.
inline constexpr int kPopupFrame = kReverse | kCyan;

} // namespace kvx::colour
