// report_assets.h: the report page's plotting library, script and style, built into the program
#pragma once

#include <string_view>

// plotly.js (its cartesian bundle, MIT licence), as web/report's npm install pinned it.
std::string_view plotly_script();
// The page's own script and style (rokamap/report/).
std::string_view page_script();
std::string_view page_style();
