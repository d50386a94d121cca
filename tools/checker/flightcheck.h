// Checks of the generated flight timetable against the route table and the airports' places.
#pragma once

#include <QString>
#include <QStringList>

namespace datacheck {

// The violations found in appDir's portjikk.dat, one line each; empty when it is sound. dataDir
// holds airports.tsv and stations.tsv, which give the distances the flight times must fit.
QStringList checkFlights(const QString& appDir, const QString& dataDir);

} // namespace datacheck
