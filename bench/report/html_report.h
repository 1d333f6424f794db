// frame_bench.html: the report a double click opens in any browser, written beside the CSV from
// its rows. A page of its own: the plots as inline SVG, the tables, the machine and the date,
// and no script or file from elsewhere.
#pragma once

#include <string>

#include "bench/common/machine_description.h"

// The page's path for a CSV: frame_bench.html in the CSV's folder.
std::string ReportPagePath(const std::string& csvPath);

// Writes the page from the CSV at csvPath and prints the lines that name it; false, with a line
// on standard error, when the CSV cannot be read or the page cannot be written.
bool ReportPage(const std::string& csvPath, const MachineDescription& machine);
