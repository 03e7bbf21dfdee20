// export_formats.h: the output formats of rokaexport, each written whole into a string
#pragma once

#include <string>

#include "rokaexport/output_table.h"
#include "rokaexport/result_set.h"

enum class ExportFormat { kCsv, kJson, kVtkLegacy, kVtkXml };

// A header row of column names, then one comma-separated row per table row.
std::string csv_text(const Table &table);
// One object: the counts, the elements and the points grouped by pass, named as in the CSV.
std::string json_text(const ResultSet &results);
// Polygonal data for VTK readers: the boundary as lines between the rebuilt element ends, the
// result points as vertices, the point values as named arrays. Legacy .vtk and XML .vtp.
std::string vtk_legacy_text(const ResultSet &results);
std::string vtk_xml_text(const ResultSet &results);
