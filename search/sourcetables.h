// The source tables of data/ that the search box needs at run time, built into the program.
#pragma once

namespace search {

enum class SourceTable { Stations, AirportNames };

// The table's text as data/ holds it (UTF-8, tab-separated, a header line).
const char* sourceTable(SourceTable table);

} // namespace search
