// page_json.h: JSON text for a script element of a page: strings that can never close the element
// or start markup, reals that read back to the bit, and binary arrays as base64
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Appends `text` (UTF-8) as a JSON string. Besides the quote, the backslash and the control
// characters, <, >, & and the line and paragraph separators U+2028 and U+2029 are written as
// \u00XX (\u2028, \u2029), so that no project text can end the script element that holds the
// data ("</script>"), open a comment or break a JavaScript line.
void append_json_string(std::string &json, const std::string &text);

// Appends a real in the shortest text that reads back to it; null where it is not finite (a point
// without a value).
void append_json_real(std::string &json, double value);

// Appends [a, b, ...] of reals, as append_json_real writes them.
void append_json_reals(std::string &json, const std::vector<double> &values);

// Appends [ "a", "b", ... ] of strings.
void append_json_strings(std::string &json, const std::vector<std::string> &texts);

// Appends the 32-bit little-endian bytes of `values` (NaN where a point has none) as a base64
// JSON string: a compact array the page reads with a DataView.
void append_json_float32_base64(std::string &json, const std::vector<float> &values);
// The same of 64-bit `values`, each rounded to the nearest 32-bit real.
void append_json_float32_base64(std::string &json, const std::vector<double> &values);

// Appends `bytes` as a base64 JSON string.
void append_json_bytes_base64(std::string &json, const std::vector<uint8_t> &bytes);
