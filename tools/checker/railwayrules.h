// The railway's rules the day must keep: stands, platforms and passing, the edition and the
// departures the service tables plan.
#pragma once

namespace datacheck {

class CheckedDay;

// Needs the trains checkStructure reads and the journeys summariseDay finds; the rules of the
// edition, the tracks and the planned departures only with the source tables.
void checkRailwayRules(CheckedDay& day);

} // namespace datacheck
