// reference_picture.cpp: an independent rendering of zorplot's screens, from the drawing rules
#include "tests/display/reference_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Drops the fraction toward zero (3.9 gives 3, -3.9 gives -3). The limits keep the cast to int
// defined; the negated test also sends NaN to the lower limit.
int truncate(double v) {
    if (!(v > -1.0e9)) return -1000000000;
    if (v > 1.0e9) return 1000000000;
    return static_cast<int>(v);
}

// An empty list leaves the starting values, with amax below amin. The extremes are signed, so the
// largest of -4 and -8 is -4.
void extent(const std::vector<float> &a, float &amax, float &amin) {
    amax = -1.0e13f;
    amin = 1.0e13f;
    for (float v : a) {
        if (v > amax) amax = v;
        if (v <= amin) amin = v;
    }
}

// A lit pixel becomes known again even under text, so the order of lines and texts matters: an
// edge drawn after a text is checked, one drawn before it is not.
void set_pixel(Picture &picture, int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    picture.on[y * kScreenWidth + x] = 1;
    picture.known[y * kScreenWidth + x] = 1;
}

// Titles and their text positions, by viewport.
void frame_title(Picture &picture, const Rect &view, const std::string &title) {
    // Titles sit one cell in from the corner: the lower right quarter gets row 12 and column 41,
    // which is pixel (328, 192).
    int row = view.top == 0 ? 0 : 11;
    int column = view.left == 0 ? 0 : 40;
    text(picture, row + 1, column + 1, title);
}

// A line of half-length |half| centred on (x, y) along the element whose normal is (nx, ny):
// from (x + h ny, y - h nx) to (x - h ny, y + h nx).
void element(Picture &picture, const Map &map, float x, float y, float length, float ny, float nx) {
    float h = std::fabs(length / 2.0f);
    float a = h * ny, b = h * nx;
    world_line(picture, map, x + a, y - b, x - a, y + b);
}

// The s1 arm runs along (sin ang, cos ang) and the s3 arm at right angles to it, so at angle 0 s1
// is vertical and s3 horizontal. Each arm reaches |scale x stress| to both sides of the centre;
// the sign of a stress does not show.
void cross(Picture &picture, const Map &map, float x, float y, float s1, float s3, float ang,
           float scale) {
    float sn = static_cast<float>(std::sin(static_cast<double>(ang)));
    float cs = static_cast<float>(std::cos(static_cast<double>(ang)));
    float a1 = std::fabs(scale * s1), a3 = std::fabs(scale * s3);
    float p = a1 * sn, q = a1 * cs;
    world_line(picture, map, x - p, y - q, x + p, y + q);
    float u = a3 * cs, v = a3 * sn;
    world_line(picture, map, x + u, y - v, x - u, y + v);
}

std::vector<float> column(const ResultModel &model, float PointValues::*field) {
    std::vector<float> values;
    for (const PointValues &p : model.points) values.push_back(p.*field);
    return values;
}

// The legend lies 15% across the window and 85% along y, which grows downward on the screen. A
// window of 0 to 16 by 0 to 10 gives (2.4, 8.5), pixel (48, 156) in the first quarter.
void legend_position(const Map &map, float &xleg, float &yleg) {
    xleg = static_cast<float>(static_cast<double>(0.15f) * map.xmax + 0.85f * (double)map.xmin);
    yleg = static_cast<float>(static_cast<double>(0.85f) * map.ymax + 0.15f * (double)map.ymin);
}

void bar(Picture &picture, const Map &map, float length) {
    float xleg, yleg;
    legend_position(map, xleg, yleg);
    element(picture, map, xleg, yleg, length, 1.0f, 0.0f);
}

// The positions come separately so that displaced elements can be drawn with their original
// lengths and normals. The first element_count points are the elements, in the same order as those
// arrays.
void boundary(Picture &picture, const Map &map, const ResultModel &model,
              const std::vector<float> &x, const std::vector<float> &y) {
    for (int i = 0; i < model.element_count; ++i) {
        element(picture, map, x[i], y[i], model.elem_len[i], model.norm_y[i], model.norm_x[i]);
    }
}

void prompt(Picture &picture, const char *const texts[4]) {
    text(picture, 23, 1, texts[0]);
    text(picture, 23, 41, texts[1]);
    text(picture, 24, 1, texts[2]);
    text(picture, 24, 41, texts[3]);
    rectangle(picture, kPromptStrip);
}
}  // namespace

// The larger half-extent sets both directions. Points spanning 0 to 10 by 0 to 4 give h = 1.15 x 5
// = 5.75, so x runs from -4.2 to 14.2 and y from -3.75 to 7.75. Sums are formed in double and
// stored as float; changing a cast can move a line by a pixel.
Map window_for(const ResultModel &model, const Rect &view) {
    float xmax, xmin, ymax, ymin;
    extent(column(model, &PointValues::point_x), xmax, xmin);
    extent(column(model, &PointValues::point_y), ymax, ymin);
    float xc = static_cast<float>((static_cast<double>(xmax) + xmin) / 2.0);
    float yc = static_cast<float>((static_cast<double>(ymax) + ymin) / 2.0);
    float hx = static_cast<float>((static_cast<double>(xmax) - xmin) / 2.0);
    float hy = static_cast<float>((static_cast<double>(ymax) - ymin) / 2.0);
    float h = static_cast<float>(static_cast<double>(1.15f) * (hx >= hy ? hx : hy));
    Map map{};
    map.view = view;
    map.xmin = static_cast<float>(xc - static_cast<double>(1.6f) * h);
    map.xmax = static_cast<float>(xc + static_cast<double>(1.6f) * h);
    map.ymin = static_cast<float>(static_cast<double>(yc) - h);
    map.ymax = static_cast<float>(static_cast<double>(yc) + h);
    map.xscale =
        static_cast<float>((view.right - view.left) / (static_cast<double>(map.xmax) - map.xmin));
    map.yscale =
        static_cast<float>((view.bottom - view.top) / (static_cast<double>(map.ymax) - map.ymin));
    // The origin is cut to a whole pixel here, before points are mapped: with the window above in
    // the first quarter, 72.8 becomes 72.
    map.ixorg = truncate(view.left - static_cast<double>(map.xscale) * map.xmin);
    map.iyorg = truncate(view.top - static_cast<double>(map.yscale) * map.ymin);
    return map;
}

// In that window x = 10 gives 173.37 + 72 + 0.5, pixel 245; an uncut origin would give 246. Each
// axis is clamped by itself, so a line leaving the viewport has its end moved to the edge and may
// change slope.
void map_point(const Map &map, float x, float y, int &ix, int &iy) {
    ix = truncate(static_cast<double>(map.xscale) * x + map.ixorg + 0.5);
    iy = truncate(static_cast<double>(map.yscale) * y + map.iyorg + 0.5);
    if (ix > map.view.right) ix = map.view.right;
    if (ix < map.view.left) ix = map.view.left;
    if (iy > map.view.bottom) iy = map.view.bottom;
    if (iy < map.view.top) iy = map.view.top;
}

// A fresh picture also forgets the text cells and makes all pixels known again.
void clear(Picture &picture) {
    picture = Picture{};
}

// The error term e decides when the shorter axis steps too, and a tie (e = 0) steps both. From (0,
// 0) to (4, 2) the pixels between the ends are (1, 1), (2, 1), (3, 2); drawn backwards they are
// (3, 1), (2, 1), (1, 0).
void line(Picture &picture, int x1, int y1, int x2, int y2) {
    int ddx = x2 - x1, sx = ddx >= 0 ? 1 : -1;
    int ddy = y2 - y1, sy = ddy >= 0 ? 1 : -1;
    ddx = std::abs(ddx);
    ddy = std::abs(ddy);
    bool x_major = ddx >= ddy;
    int major = x_major ? ddx : ddy, minor = x_major ? ddy : ddx;
    int e = 2 * minor - major, x = x1, y = y1;
    // One pass more than the longer distance includes both ends; equal ends give a single pixel.
    for (int count = major + 1; count > 0; --count) {
        set_pixel(picture, x, y);
        if (e < 0) {
            if (x_major)
                x += sx;
            else
                y += sy;
            e += 2 * minor;
        } else {
            x += sx;
            y += sy;
            e += 2 * minor - 2 * major;
        }
    }
}

void world_line(Picture &picture, const Map &map, float x1, float y1, float x2, float y2) {
    int ix1, iy1, ix2, iy2;
    map_point(map, x1, y1, ix1, iy1);
    map_point(map, x2, y2, ix2, iy2);
    line(picture, ix1, iy1, ix2, iy2);
}

void rectangle(Picture &picture, const Rect &r) {
    line(picture, r.left, r.top, r.right, r.top);
    line(picture, r.right, r.top, r.right, r.bottom);
    line(picture, r.right, r.bottom, r.left, r.bottom);
    line(picture, r.left, r.bottom, r.left, r.top);
}

// Nothing is clipped here: callers must keep rows within 0 to 24 and columns within 0 to 79.
void text(Picture &picture, int row, int column, const std::string &characters) {
    for (size_t i = 0; i < characters.size(); ++i) {
        int col = column + static_cast<int>(i);
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            for (int x = col * 8; x < col * 8 + 8; ++x) {
                picture.on[y * kScreenWidth + x] = 0;
                picture.known[y * kScreenWidth + x] = 0;
            }
        }
        bool replaced = false;
        // One entry per cell: a rewritten title replaces its characters, or compare would check
        // old and new ones against the same pixels.
        for (TextCell &cell : picture.cells) {
            if (cell.row == row && cell.column == col) {
                cell.ch = characters[i];
                replaced = true;
            }
        }
        if (!replaced) picture.cells.push_back({row, col, characters[i]});
    }
}

void boundary_frame(Picture &picture, const ResultModel &model, const Rect &view) {
    Map map = window_for(model, view);
    rectangle(picture, view);
    frame_title(picture, view, "BOUNDARY SEGMENTS");
    boundary(picture, map, model, column(model, &PointValues::point_x),
             column(model, &PointValues::point_y));
    bar(picture, map, 0.1f);
}

void displacement_frame(Picture &picture, const ResultModel &model, const Rect &view,
                        const std::vector<int> &steps, bool every_drawing) {
    Map map = window_for(model, view);
    std::vector<float> xd = column(model, &PointValues::point_x),
                       yd = column(model, &PointValues::point_y);
    float barlen = 0.1f;
    for (size_t n = 0; n < steps.size(); ++n) {
        int step = steps[n];
        for (size_t i = 0; i < xd.size(); ++i) {
            xd[i] = static_cast<float>(step * static_cast<double>(model.points[i].disp_x) + xd[i]);
            yd[i] = static_cast<float>(step * static_cast<double>(model.points[i].disp_y) + yd[i]);
        }
        // The bar grows with the displacements: steps 0, 1, 1 give lengths 0.1, 0.2 and 0.3.
        barlen = static_cast<float>(step * static_cast<double>(0.1f) + barlen);
        // A skipped drawing has still moved the positions, since later steps build on them.
        if (!every_drawing && n + 1 < steps.size()) continue;
        rectangle(picture, view);
        frame_title(picture, view, "DISPLACEMENTS");
        boundary(picture, map, model, column(model, &PointValues::point_x),
                 column(model, &PointValues::point_y));
        boundary(picture, map, model, xd, yd);
        bar(picture, map, barlen);
    }
}

void stress_frame(Picture &picture, const ResultModel &model, const Rect &view, float sfrac,
                  bool failed_only) {
    Map map = window_for(model, view);
    const char *title = failed_only ? "FAILURE ZONES" : "PRINCIPAL STRESSES";
    rectangle(picture, view);
    frame_title(picture, view, title);
    boundary(picture, map, model, column(model, &PointValues::point_x),
             column(model, &PointValues::point_y));
    float smax, smin;
    extent(column(model, &PointValues::stress_1), smax, smin);
    // The largest stress is taken over all the points, boundary included, though only the points
    // after the elements get crosses. Window height 10, fraction 0.1 and largest stress 4 give
    // scale 0.25; a largest stress of 0 leaves out the crosses and the legend.
    if (smax != 0.0f) {
        float scale = static_cast<float>((static_cast<double>(map.ymax) - map.ymin) * sfrac / smax);
        float xleg, yleg;
        legend_position(map, xleg, yleg);
        cross(picture, map, xleg, yleg, 10.0f, 10.0f, 0.0f, scale);
        for (size_t i = static_cast<size_t>(model.element_count); i < model.points.size(); ++i) {
            const PointValues &p = model.points[i];
            // A ratio of exactly 1 still counts as failed and is drawn.
            if (failed_only && p.strength_ratio > 1.0f) continue;
            cross(picture, map, p.point_x, p.point_y, p.stress_1, p.stress_3, p.stress_dir, scale);
        }
    }
    // Crosses may have run through the title; writing it again makes its cells unknown once more.
    frame_title(picture, view, title);
}

void frame_prompt(Picture &picture) {
    const char *const texts[4] = {"RET   scale up     ", "BS    scale down   ",
                                  "ESC   next frame   ", "PrtSc print screen "};
    prompt(picture, texts);
}

void final_prompt(Picture &picture) {
    const char *const texts[4] = {"RET   redraw screen", "BS    change screen",
                                  "PrtSc print screen ", "ESC   exit to DOS  "};
    prompt(picture, texts);
}

Picture four_frames(const ResultModel &model, int first_step) {
    Picture picture;
    boundary_frame(picture, model, kQuarters[0]);
    // The three drawings stay on top of each other, as nothing is cleared between them.
    displacement_frame(picture, model, kQuarters[1], {first_step, 1, 1}, true);
    stress_frame(picture, model, kQuarters[2], 0.1f, false);
    stress_frame(picture, model, kQuarters[3], 0.1f, true);
    final_prompt(picture);
    return picture;
}

// The screen must hold 640 x 400 values, row by row; any nonzero value counts as lit. Pixel
// differences are all counted but only the first 12 described, while text differences are always
// described.
std::string compare(const Picture &expected, const std::vector<uint8_t> &screen) {
    std::string report;
    int differences = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            int at = y * kScreenWidth + x;
            if (!expected.known[at] || (expected.on[at] != 0) == (screen[at] != 0)) continue;
            if (++differences <= 12) {
                char line[80];
                std::snprintf(line, sizeof line, "pixel (%d, %d) should be %s\n", x, y,
                              expected.on[at] ? "lit" : "dark");
                report += line;
            }
        }
    }
    for (const TextCell &cell : expected.cells) {
        int lit = 0;
        for (int y = cell.row * 16; y < cell.row * 16 + 16; ++y) {
            for (int x = cell.column * 8; x < cell.column * 8 + 8; ++x) {
                int at = y * kScreenWidth + x;
                // Known pixels are skipped so that a box edge crossing a blank cell does not make
                // it look filled.
                if (!expected.known[at] && screen[at] != 0) ++lit;
            }
        }
        if ((cell.ch == ' ') != (lit == 0)) {
            ++differences;
            char line[80];
            std::snprintf(line, sizeof line, "text cell row %d column %d should hold '%c'\n",
                          cell.row, cell.column, cell.ch);
            report += line;
        }
    }
    if (differences > 12) report += "... " + std::to_string(differences) + " differences\n";
    return report;
}
