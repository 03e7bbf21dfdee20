// csv_text.h: a text field of a CSV table, quoted where its characters need it
#pragma once

#include <string>

// Appends `field` as it stands, or, when it holds a comma, a double quote, a line end or a
// blank at either end, between double quotes with each double quote doubled (RFC 4180), so that
// pandas and spreadsheets read back the very text.
void append_csv_text(std::string &line, const std::string &field);
