// The checks of the files' structure, which also read the trains the other checks work on.
#pragma once

namespace datacheck {

class CheckedDay;

// Checks every file's size and records (index, guides, patterns, stop times, station rows, map
// positions) and fills day.trains and day.rowTimes from them.
void checkStructure(CheckedDay& day);

} // namespace datacheck
