// plot_device.cpp: PLplot's cairo device for an output format, whether this PLplot has it, the
// page the figures share, and a figure drawn into its output file
#include "rokamap/plot_device.h"

#include <plplot.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/pending_files.h"

namespace {
// PLplot's reports of operations it could not do (a viewport of invalid limits, a label it
// cannot place): it goes on without them and would leave a blank or partial figure. The first
// is kept; the buffer PLplot writes each into instead of standard error takes 160 characters.
// PLplot keeps global state and draws on one thread only, so these are its handlers' own.
PLINT plot_error_code = 0;
char plot_error_text[256];
std::string first_plot_error;

void on_plot_abort(PLCHAR_VECTOR message) {
    if (first_plot_error.empty()) first_plot_error = message;
}

// A fault after which PLplot ends the process itself: no new file may be left behind.
int on_plot_exit(PLCHAR_VECTOR message) {
    std::fprintf(stderr, "rokamap: PLplot stopped: %s; no output is written\n", message);
    pending_files_remove_all();
    return 1;
}

// Draws between plinit and plend with PLplot's errors caught; an error naming `path` when
// PLplot reported one.
Status draw_plot(const std::string &path, const std::function<void()> &draw) {
    plot_error_code = 0;
    first_plot_error.clear();
    plsabort(on_plot_abort);
    plsexit(on_plot_exit);
    plsError(&plot_error_code, plot_error_text);
    plinit();
    draw();
    plend();
    if (plot_error_code == 0 && first_plot_error.empty()) return Status();
    return Status::error(path + ": PLplot could not draw the figure: " + first_plot_error);
}
// Resolution of the PNG figures.
constexpr PLFLT kPngDpi = 200.0;

// The last bytes of a file, at most `count`; empty when it cannot be read.
std::string file_tail(const std::string &path, long count) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "";
    std::string tail;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        const long start = std::max(0L, size - count);
        if (size > 0 && std::fseek(file, start, SEEK_SET) == 0) {
            tail.resize(static_cast<size_t>(size - start));
            tail.resize(std::fread(tail.data(), 1, tail.size(), file));
        }
    }
    std::fclose(file);
    return tail;
}

// True when `tail` ends with `end` and then only blanks and line ends.
bool ends_with_mark(const std::string &tail, const std::string &end) {
    const size_t at = tail.rfind(end);
    return at != std::string::npos &&
           tail.find_first_not_of(" \r\n", at + end.size()) == std::string::npos;
}

// True when the vector figure PLplot wrote ends as a whole file of its format does.
bool complete_file(const std::string &path, const std::string &format) {
    return ends_with_mark(file_tail(path, 64), format == "svg" ? "</svg>" : "%%EOF");
}
// libpng's errors end the encoding through its jump buffer with their message kept, instead of
// its own lines on standard error.
struct PngFailure {
    std::string message;
    // The reason of a failed write, saved before anything else can change it.
    int error_number = 0;
};
void png_failed(png_structp png, png_const_charp message) {
    PngFailure &failure = *static_cast<PngFailure *>(png_get_error_ptr(png));
    failure.error_number = errno;
    failure.message = message;
    png_longjmp(png, 1);
}
void png_warned(png_structp, png_const_charp) {}

// The page PLplot drew into memory (RGBA, a row after another) as a PNG in the output's stream:
// fast compression, one filter, since the figure is written once and read by people.
Status encode_png(const OutputFile &output, const std::vector<unsigned char> &rgba, PLINT width,
                  PLINT height) {
    PngFailure failure;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, png_failed, png_warned);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return Status::error(output.path() + ": no memory to encode the figure");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // A failed write tells its reason through the file; else libpng's own message.
        if (std::ferror(output.stream()) != 0) {
            return Status::error(output.path() +
                                 ": cannot write: " + std::strerror(failure.error_number));
        }
        return Status::error(output.path() + ": cannot encode the figure: " + failure.message);
    }
    png_init_io(png, output.stream());
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (PLINT row = 0; row < height; ++row) {
        png_write_row(png, rgba.data() + static_cast<size_t>(row) * width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return Status();
}
}  // namespace

const char *device_of(const std::string &format) {
    if (format == "png") return "memcairo";
    if (format == "svg") return "svgcairo";
    return "pdfcairo";
}

bool device_available(const char *device) {
    // PLplot fills the caller's arrays, `count` entries at most.
    const char *menu_entries[128];
    const char *name_entries[128];
    const char **menus = menu_entries;
    const char **names = name_entries;
    int count = 128;
    plgDevs(&menus, &names, &count);
    for (int n = 0; n < count; ++n) {
        if (std::strcmp(names[n], device) == 0) return true;
    }
    return false;
}

Status plot_device_ready(const std::string &format, const std::string &path) {
    if (device_available(device_of(format))) return Status();
    return Status::error(std::string("PLplot has no ") + device_of(format) + " device for " + path +
                         " (install plplot-driver-cairo)");
}

void set_plot_page(const std::string &format, double width, double height) {
    const PLFLT dpi = format == "png" ? kPngDpi : 72.0;
    plspage(dpi, dpi, static_cast<PLINT>(width * dpi), static_cast<PLINT>(height * dpi), 0, 0);
    plscolbg(255, 255, 255);
}

Status write_plot(const OutputFile &output, const std::string &format,
                  const std::function<void()> &set_page, const std::function<void()> &draw) {
    const Status ready = plot_device_ready(format, output.path());
    if (!ready.ok()) return ready;
    if (format == "png") {
        // Drawn into memory and encoded here: cairo's own PNG writer compresses hard (70 to
        // 90 ms of the default map) and ignores write errors.
        plsdev(device_of(format));
        set_page();
        PLFLT x_dpi, y_dpi;
        PLINT width, height, x_offset, y_offset;
        plgpage(&x_dpi, &y_dpi, &width, &height, &x_offset, &y_offset);
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 255);
        plsmema(width, height, pixels.data());
        const Status drawn = draw_plot(output.path(), draw);
        if (!drawn.ok()) return drawn;
        return encode_png(output, pixels, width, height);
    }
    // PLplot writes through a stream of its own onto the output, which it closes: opened by
    // name, an output that is a descriptor appended to would be emptied.
    std::FILE *stream = output.library_stream();
    if (stream == nullptr) {
        return Status::error(output.path() + ": cannot write: " + std::strerror(errno));
    }
    plsdev(device_of(format));
    plsfile(stream);
    set_page();
    const Status drawn = draw_plot(output.path(), draw);
    if (!drawn.ok()) return drawn;
    // A device, a pipe or a descriptor written directly cannot be read back.
    if (!output.writes_directly() && !complete_file(output.writing_name(), format)) {
        return Status::error(output.path() + ": PLplot did not write it whole");
    }
    return Status();
}
