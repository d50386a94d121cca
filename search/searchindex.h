// Finding trains, stations and airports by name or number, over the tables already in memory.
#pragma once

#include "mapdata/mapgeometry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace search {

enum class Kind { Train, Station, Airport };

struct Candidate {
    Kind kind;
    // Train: its number. Station: its number in the frame table. Airport: its list index.
    qint16 number;
    QString name;          // as the tables write it, without trailing blanks
    QString shown;         // the list's line: the name and what tells equal names apart
    QString key;           // the name folded for matching
    QString numberKey;     // a train's number
    QString goKey;         // the number in a train's name: 45 in こまち45号
    QStringList otherKeys; // folded: a station's reading, an airport's short and common names
};

// What a name is also called: a station's kana reading by its name, an airport's short name (as
// the map prints it) and common names by its list index.
struct OtherNames {
    QHash<QString, QStringList> stations;
    QHash<int, QStringList> airports;
};

// The readings of data/stations.tsv, the airport table's short names and the common names of
// data/airportnames.tsv.
const OtherNames& builtInNames();
// Reads the tables' text; a table without the columns it needs adds nothing.
OtherNames readOtherNames(const QString& stationsTsv, const QString& airportNamesTsv);

// Folds what the user may write either way: full- and half-width digits, letters and kana,
// and blanks, which are dropped.
QString fold(const QString& text);

// Every train of the index (the two entries of a through train each), every station frame and
// every airport frame.
std::vector<Candidate> buildCandidates(const std::vector<mapdata::TrainIndexEntry>& trainIndex,
                                       const std::vector<mapdata::FrameRecord>& stationFrames,
                                       const std::vector<mapdata::FrameRecord>& airportFrames,
                                       const OtherNames& otherNames = builtInNames());

// The candidates that match a query, best first: the whole name (a train's "号" may be left
// off), another name, the train number or the number in its name (with or without "号"), then
// names, other names and numbers that begin with the query, then names that hold it. Within each,
// stations and airports before trains, then in table order.
std::vector<int> findMatches(const std::vector<Candidate>& candidates, const QString& query,
                             std::size_t limit = 100);

} // namespace search
