// The summary of the day the files describe: trains per line and service, journey times, first
// and last departures, the departures' hourly pattern and how far trains leave off it.
#pragma once

namespace datacheck {

class CheckedDay;

// Fills day.report's figures from the trains checkStructure reads; the departures off the planned
// minute only with the source tables.
void summariseDay(CheckedDay& day);

} // namespace datacheck
