// print_screen.cpp: the print-screen service, a PNG file of the screen
#include "graphics/platform/print_screen.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "graphics/platform/palette.h"
#include "graphics/platform/platform.h"
#include "graphics/platform/screen_modes.h"

namespace {
// Files tried before the service gives up.
constexpr int32_t kLastFileNumber = 999;

// Why the last PNG could not be written, for the report.
char png_failure[128];

// The errno when libpng gave up: a failed write's reason, which libpng only calls "Write Error".
int png_error_number;

void on_png_error(png_structp png, png_const_charp message) {
    png_error_number = errno;
    std::snprintf(png_failure, sizeof png_failure, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Writes the current picture as an RGB PNG; the caller closes `file`.
bool write_png(std::FILE *file) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(png_failure, sizeof png_failure, "out of memory");
        return false;
    }
    static uint8_t row[kScreenMaxWidth * 3];
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        if (std::ferror(file) != 0 && png_error_number != 0) {
            std::snprintf(png_failure, sizeof png_failure, "%s", std::strerror(png_error_number));
        }
        return false;
    }
    uint32_t colours[256];
    for (int32_t value = 0; value < 256; ++value) colours[value] = screen_rgb(value);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width),
                 static_cast<png_uint_32>(screen.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < screen.height; ++y) {
        for (int32_t x = 0; x < screen.width; ++x) {
            uint32_t rgb = colours[screen.pixels[y][x]];
            row[3 * x] = static_cast<uint8_t>(rgb >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(rgb);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the PNG to `file` and closes it; false (with png_failure set) when either fails.
bool write_and_close(std::FILE *file) {
    bool written = write_png(file);
    if (std::fflush(file) != 0 && written) {
        std::snprintf(png_failure, sizeof png_failure, "%s", std::strerror(errno));
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        std::snprintf(png_failure, sizeof png_failure, "%s", std::strerror(errno));
        written = false;
    }
    return written;
}

void report_failure(const char *reason) {
    std::fprintf(stderr, "Cannot save the screen: %s\n", reason);
    std::fflush(stderr);
}
}  // namespace

bool screen_write_png(const char *path) {
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    return write_and_close(file);
}

void print_screen_png() {
    char name[32];
    int fd = -1;
    for (int32_t number = 1; number <= kLastFileNumber && fd < 0; ++number) {
        std::snprintf(name, sizeof name, "zorplot-%03d.png", static_cast<int>(number));
        // O_EXCL: an existing file, even one made meanwhile by another run, is never replaced.
        fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno != EEXIST) {
            report_failure(std::strerror(errno));
            return;
        }
    }
    if (fd < 0) {
        report_failure("every name up to zorplot-999.png is taken");
        return;
    }
    std::FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        report_failure(std::strerror(errno));
        close(fd);
        std::remove(name);
        return;
    }
    if (!write_and_close(file)) {
        report_failure(png_failure);
        std::remove(name);
        return;
    }
    std::fprintf(stderr, "Screen saved as %s\n", name);
    std::fflush(stderr);
}
