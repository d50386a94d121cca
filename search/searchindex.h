// Finding trains, stations and airports by name or number, over the tables already in memory.
#pragma once

#include "mapdata/mapgeometry.h"

#include <QString>

#include <vector>

namespace search {

enum class Kind { Train, Station, Airport };

struct Candidate {
    Kind kind;
    // Train: its number. Station: its number in the frame table. Airport: its list index.
    qint16 number;
    QString name;      // as the tables write it, without trailing blanks
    QString shown;     // the list's line: the name and what tells equal names apart
    QString key;       // the name folded for matching
    QString numberKey; // a train's number
    QString goKey;     // the number in a train's name: 45 in こまち45号
};

// Folds what the user may write either way: full- and half-width digits, letters and kana,
// and blanks, which are dropped.
QString fold(const QString& text);

// Every train of the index (the two entries of a through train each), every station frame and
// every airport frame.
std::vector<Candidate> buildCandidates(const std::vector<mapdata::TrainIndexEntry>& trainIndex,
                                       const std::vector<mapdata::FrameRecord>& stationFrames,
                                       const std::vector<mapdata::FrameRecord>& airportFrames);

// The candidates that match a query, best first: the whole name (a train's "号" may be left
// off), the train number or the number in its name, then names and numbers that begin with the
// query, then names that hold it. Within each, stations and airports before trains, then in table
// order.
std::vector<int> findMatches(const std::vector<Candidate>& candidates, const QString& query,
                             std::size_t limit = 100);

} // namespace search
