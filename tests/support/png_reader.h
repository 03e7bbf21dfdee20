// png_reader.h: reads a PNG file back for the tests' pixel checks
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    // 0xRRGGBB per pixel, row by row.
    std::vector<uint32_t> pixels;

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False when the file is missing or not a PNG libpng can read.
bool read_png(const std::string &path, RgbImage &image);
