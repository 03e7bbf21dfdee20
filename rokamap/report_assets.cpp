// report_assets.cpp: the report page's plotting library, script and style, built into the program
// so that the installed rokamap needs no file beside it. The build gives each file's path.
#include "rokamap/report_assets.h"

// A read-only symbol pair around the bytes of `path`.
#define ROKAMAP_EMBED(name, path)       \
    __asm__(                            \
        ".section .rodata\n"            \
        ".global " #name                \
        "_begin\n"                      \
        ".global " #name "_end\n" #name \
        "_begin:\n"                     \
        ".incbin \"" path "\"\n" #name  \
        "_end:\n"                       \
        ".byte 0\n"                     \
        ".previous\n");                 \
    extern "C" const char name##_begin[], name##_end[];

ROKAMAP_EMBED(rokamap_plotly, ROKAMAP_PLOTLY_JS)
ROKAMAP_EMBED(rokamap_page_script, ROKAMAP_PAGE_JS)
ROKAMAP_EMBED(rokamap_page_style, ROKAMAP_PAGE_CSS)

std::string_view plotly_script() {
    return {rokamap_plotly_begin, static_cast<size_t>(rokamap_plotly_end - rokamap_plotly_begin)};
}

std::string_view page_script() {
    return {rokamap_page_script_begin,
            static_cast<size_t>(rokamap_page_script_end - rokamap_page_script_begin)};
}

std::string_view page_style() {
    return {rokamap_page_style_begin,
            static_cast<size_t>(rokamap_page_style_end - rokamap_page_style_begin)};
}
