// What the map tells of a train under the pointer: its name, series, stops and coupled partner,
// read once from the train index and NEWCAR.DAX.
#pragma once

#include "mapdata/mapgeometry.h"
#include "mapdata/recordfile.h"
#include "timetable/coupling.h"

#include <QHash>
#include <QString>

#include <vector>

namespace mapview {

struct TrainFacts {
    qint16 number = 0;
    QString name; // as the index writes it: のぞみ1号, Mやまびこ91号
    QString series;
    std::vector<timetable::Call> calls;
    qint16 partner = 0; // the train it runs coupled to, 0 for none
};

class TrainBook {
  public:
    // Reads every indexed train's stops; a train without times has no calls. An index without
    // trains leaves the book unread.
    void load(const mapdata::DataFolder& folder,
              const std::vector<mapdata::TrainIndexEntry>& index);
    // Builds the book from trains already read (tests, and load itself).
    void setTrains(std::vector<TrainFacts> trains);
    bool isLoaded() const { return loaded_; }
    // The first indexed train of a number.
    const TrainFacts* find(qint16 number) const;

  private:
    bool loaded_ = false;
    std::vector<TrainFacts> trains_;
    QHash<qint16, int> byNumber_;
};

// A name as the user reads it: Max written out (Mやまびこ91号 → Maxやまびこ91号).
QString readableName(const QString& name);

} // namespace mapview
