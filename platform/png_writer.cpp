#include "platform/png_writer.h"

#include <cstdio>
#include <png.h>
#include <vector>

#include "platform/window_front_end.h"

namespace kvx {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void FlushNothing(png_structp) {}

} // namespace

bool EncodePng(const RgbImage& image, std::string& bytes) {
    bytes.clear();
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() < 3u * image.width * image.height)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)))
        ok = false;
    else if (ok) {
        png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y)
            png_write_row(png, &image.rgb[3 * static_cast<std::size_t>(y) * image.width]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) bytes.clear();
    return ok;
}

bool WritePng(const std::string& path, const RgbImage& image) {
    std::string bytes;
    if (!EncodePng(image, bytes)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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
