/*
 * Turns a picture, or the graphic and text screens laid together, into a PNG file. The TextScreen
 * overload unpacks the screen into cell codes and attributes for the TextCells one, which composes
 * an RgbImage and hands it to WritePng.
 */
#include "platform/png_writer.h"

#include <cstdio>
#include <png.h>
#include <vector>

#include "platform/window_front_end.h"

namespace kvx {

bool WritePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() < 3u * image.width * image.height)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero; the
    // cleanup below thus runs after success and failure alike.
    if (ok && setjmp(png_jmpbuf(png)))
        ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y)
            png_write_row(png, &image.rgb[3 * static_cast<std::size_t>(y) * image.width]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may be written out only at the close, so a full disk can first show here. A
    // file that failed is removed, not left half written.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool WriteScreenPng(const std::string& path, const GraphicScreen& screen, const TextCells& text,
                    TextFont& font) {
    RgbImage image;
    ComposeScreen(screen, text, font, image);
    return WritePng(path, image);
}

} // namespace kvx

namespace kvx {

bool WriteScreenPng(const std::string& path, const GraphicScreen& screen, const TextScreen& text,
                    TextFont& font) {
    std::vector<uint16_t> codes;
    std::vector<uint8_t> attrs;
    TextScreenCells(text, codes, attrs);
    return WriteScreenPng(path, screen, TextCells{codes, attrs}, font);
}

} // namespace kvx
