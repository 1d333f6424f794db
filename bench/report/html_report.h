// The report page a double click opens in any browser, written beside the CSV from its rows. A page
// of its own: the plots as inline SVG, the tables, the machine and the date, and no script or file
// from elsewhere.
#pragma once

#include <string>

#include "bench/support/machine_description.h"

// The page's path for a CSV: the CSV's name with .html, beside it.
std::string ReportPagePath(const std::string& csvPath);

// The page of the figures in the CSV at csvPath, its footer naming the CSV as csvNamed; false,
// with a line on standard error, when the CSV cannot be read.
bool ReportPageHtml(const std::string& csvPath, const std::string& csvNamed,
                    const MachineDescription& machine, std::string* html);
