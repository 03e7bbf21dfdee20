// screen_check_main.cpp: checks a four-frame screenshot of a result file against the reference
// rendering; exit status 0 when every known pixel and every text cell agrees
#include <cstdio>
#include <string>

#include "tests/display/display_fixture.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorplot_screen_check RESULT_FILE SCREENSHOT_PNG\n");
        return 2;
    }
    ResultModel model;
    if (!read_result_file(argv[1], model)) {
        std::fprintf(stderr, "cannot read the result file %s\n", argv[1]);
        return 2;
    }
    std::vector<uint8_t> screen;
    if (!read_png_screen(argv[2], screen)) {
        std::fprintf(stderr, "cannot read a 640 x 400 screenshot from %s\n", argv[2]);
        return 2;
    }
    std::string differences = compare(four_frames(model, 0), screen);
    if (!differences.empty()) {
        std::fprintf(stderr, "%s differs from the four-frame layout:\n%s", argv[2],
                     differences.c_str());
        return 1;
    }
    std::printf("%s shows the four frames of %s\n", argv[2], argv[1]);
    return 0;
}
