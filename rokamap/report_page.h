// report_page.h: the report page, NAME.report.html: one self-contained file with its plotting
// library, its script, its style and its data inside
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/status.h"
#include "rocklib/query_line.h"
#include "rocklib/rock.h"
#include "rokamap/figure_text.h"

// Writes the page of the map, its outlines, the boundary's values and the query lines to `file`:
// plotly.js, the page's script and style are inlined, so it opens from a file:// address with no
// network. The model's texts reach the page only as JSON strings in a data block, which the
// script sets as text, never as markup.
Status write_report_page(std::FILE *file, const RockSolution &solution, const MapGrid &grid,
                         const MapField &field, const FigureSettings &settings,
                         const std::vector<QueryLineValues> &lines);

// `script` made safe to inline in a script element: "</script" (any case) becomes "<\/script"
// and "<!--" becomes "<\!--", which read the same in JavaScript's strings and regular
// expressions, where alone they can stand in a script.
std::string inline_script(const std::string &script);
