// reference_picture.h: an independent rendering of zorplot's screens, from the drawing rules
//
// The picture is the 640 x 400 screen; every pixel is known except those under text, whose
// glyph shapes are not modelled: text cells are remembered with their characters instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/result_files.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// A pixel rectangle: left, top, right, bottom, inclusive.
struct Rect {
    int left, top, right, bottom;
};

// The four quarters, the single frame and the prompt strip, as zorplot lays them out.
constexpr Rect kSingleFrame = {0, 0, 639, 366};
constexpr Rect kQuarters[4] = {
    {0, 0, 319, 183}, {320, 0, 639, 183}, {0, 184, 319, 366}, {320, 184, 639, 366}};
constexpr Rect kPromptStrip = {0, 366, 639, 399};

struct TextCell {
    int row, column;
    char ch;
};

struct Picture {
    // 1 where the pixel is lit.
    std::vector<uint8_t> on = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
    // 1 where the pixel's state is known (0 under text, where the glyph decides).
    std::vector<uint8_t> known = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 1);
    // Text cells in force, 8 x 16 pixels each.
    std::vector<TextCell> cells;
};

// The world-to-pixel map of one viewport.
struct Map {
    Rect view;
    float xmin, ymin, xmax, ymax;
    float xscale, yscale;
    int ixorg, iyorg;
};

// The window that shows the points with a margin and a width 1.6 times the height, mapped
// onto the viewport.
Map window_for(const ResultModel &model, const Rect &view);
// Pixel of a world point: half-pixel rounding after the truncated origin, then clamping.
void map_point(const Map &map, float x, float y, int &ix, int &iy);

void clear(Picture &picture);
// The incremental line, both ends included; the pixels depend on the direction.
void line(Picture &picture, int x1, int y1, int x2, int y2);
void world_line(Picture &picture, const Map &map, float x1, float y1, float x2, float y2);
void rectangle(Picture &picture, const Rect &r);
// Text from column `column` on, in 8 x 16 cells; the cells' pixels become unknown.
void text(Picture &picture, int row, int column, const std::string &characters);

// Frames 1 to 4 into the viewport `view` (the quarter, or the whole frame after clearing).
void boundary_frame(Picture &picture, const ResultModel &model, const Rect &view);
// The steps add up from the points; `every_drawing` false shows only the last drawing, as a
// frame that is cleared before each drawing does.
void displacement_frame(Picture &picture, const ResultModel &model, const Rect &view,
                        const std::vector<int> &steps, bool every_drawing);
void stress_frame(Picture &picture, const ResultModel &model, const Rect &view, float sfrac,
                  bool failed_only);
void frame_prompt(Picture &picture);
void final_prompt(Picture &picture);
// The screen at the final prompt of the four-frame layout; `first_step` is the pending step
// carried into the displacement frame (1 after RET at the final prompt).
Picture four_frames(const ResultModel &model, int first_step);

// Compares a screen (1 = lit) with the picture: every known pixel must agree, every text
// cell must be blank for a blank character and show something for any other. Returns an
// empty string when they agree, else a description of the first differences.
std::string compare(const Picture &expected, const std::vector<uint8_t> &screen);
