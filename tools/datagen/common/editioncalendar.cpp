/*
 * Reads the season and its holidays from two tables, failing with the file and line of any bad
 * row.
 */
#include "tools/datagen/common/editioncalendar.h"

#include "tools/datagen/common/failure.h"
#include "tools/datagen/common/tsvtable.h"

#include <algorithm>

namespace datagen {

bool Edition::isHoliday(const QDate& date) const
{
    // Linear scan over the holidays read so far, which lets readEdition catch a repeated date too.
    return std::any_of(holidays.begin(), holidays.end(),
                       [&](const Holiday& h) { return h.date == date; });
}

Edition readEdition(const QString& dataDir)
{
    Edition e;
    const TsvTable edition(dataDir, QStringLiteral("edition.tsv"));
    // Exactly one row is accepted; an empty or multi-row table stops generation.
    if (edition.size() != 1)
        fail(QStringLiteral("edition.tsv holds %1 rows, not one").arg(edition.size()));
    e.first = edition.isoDate(0, QStringLiteral("first_day"));
    e.last = edition.isoDate(0, QStringLiteral("last_day"));
    e.title = edition.required(0, QStringLiteral("title"));
    if (e.last < e.first)
        fail(edition.where(0) + QStringLiteral(": the last day comes before the first"));

    const TsvTable holidays(dataDir, QStringLiteral("holidays.tsv"));
    for (int r = 0; r < holidays.size(); ++r) {
        const Holiday h{holidays.isoDate(r, QStringLiteral("date")),
                        holidays.required(r, QStringLiteral("name"))};
        // The duplicate check runs before the push, so a repeated date fails at its second row.
        if (h.date < e.first || h.date > e.last || e.isHoliday(h.date))
            fail(holidays.where(r) +
                 QStringLiteral(": %1 lies outside the season or is listed twice")
                     .arg(h.date.toString(Qt::ISODate)));
        e.holidays.push_back(h);
    }
    // Rows may come in any order, and sorting keeps holidays in date order as Edition states.
    std::sort(e.holidays.begin(), e.holidays.end(),
              [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    return e;
}

} // namespace datagen
