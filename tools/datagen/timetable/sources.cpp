/*
 * Reads the timetable's sources from TSV files in a data directory into one Sources value. It
 * parses clock times, departure runs, stop lists and day terms, and checks each row, reporting a
 * bad row through fail with the row's place. readSources reads the edition first, because day
 * terms need its season and holidays. Rolling stock is checked against the pictures once all
 * pictures are read. Lookups scan their lists in order; the named ones fail on an unknown key,
 * while picture and track return null.
 */
#include "tools/datagen/timetable/sources.h"

#include "tools/datagen/common/failure.h"
#include "tools/datagen/common/tsvtable.h"
#include "tools/datagen/timetable/labelrows.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace datagen::tt {

namespace {

// Accepts H:MM or HH:MM with minutes up to 59; the hour is not bounded, so "6:05" gives 365 and
// "25:10" gives 1510.
int clockMinutes(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || m.captured(2).toInt() > 59)
        fail(QStringLiteral("not a time of day: %1").arg(text));
    return m.captured(1).toInt() * 60 + m.captured(2).toInt();
}

// MM-DD is always taken in the year the edition starts. An impossible date such as 02-30 gives an
// invalid QDate and fails, as does any date outside the edition.
QDate seasonDate(const QString& text, const Edition& edition)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    const QDate d = m.hasMatch()
                        ? QDate(edition.first.year(), m.captured(1).toInt(), m.captured(2).toInt())
                        : QDate();
    if (!d.isValid() || d < edition.first || d > edition.last)
        fail(QStringLiteral("not a date of the season: %1").arg(text));
    return d;
}

} // namespace

Section sectionFromKey(const QString& key)
{
    // A key's position here is its Section value, so the order must follow the enum.
    static const char* const keys[kSectionCount] = {"tokaido", "sanyo",    "tohoku",
                                                    "joetsu",  "yamagata", "akita"};
    for (int s = 0; s < kSectionCount; ++s)
        if (key == QLatin1String(keys[s]))
            return Section(s);
    fail(QStringLiteral("unknown section %1").arg(key));
}

// Each space-separated term is either a single time or "first-last/headway". For example,
// "6:00-7:00/20" gives 360, 380, 400 and 420. The result is sorted, and any minute given twice
// fails, including one from a run overlapping a single term.
std::vector<int> parseDepartures(const QString& text)
{
    std::vector<int> out;
    static const QRegularExpression run(QStringLiteral("^([\\d:]+)-([\\d:]+)/(\\d+)$"));
    for (const QString& term : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto m = run.match(term);
        if (!m.hasMatch()) {
            out.push_back(clockMinutes(term));
            continue;
        }
        const int first = clockMinutes(m.captured(1));
        const int last = clockMinutes(m.captured(2));
        const int headway = m.captured(3).toInt();
        if (headway <= 0 || last < first)
            fail(QStringLiteral("bad departure run %1").arg(term));
        for (int t = first; t <= last; t += headway)
            out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    if (std::adjacent_find(out.begin(), out.end()) != out.end())
        fail(QStringLiteral("a departure is listed twice in %1").arg(text));
    return out;
}

// A term is a station, optionally followed by "+dwell" in whole non-negative minutes, so "A+2"
// gives station A with dwell 2. Without "+", the stop keeps ServiceStop's default dwell.
std::vector<ServiceStop> parseStops(const QString& text)
{
    std::vector<ServiceStop> out;
    for (const QString& term : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype plus = term.indexOf(QLatin1Char('+'));
        ServiceStop s;
        s.station = plus < 0 ? term : term.left(plus);
        if (plus >= 0) {
            bool ok = false;
            s.dwell = term.mid(plus + 1).toInt(&ok);
            if (!ok || s.dwell < 0)
                fail(QStringLiteral("bad dwell in %1").arg(term));
        }
        out.push_back(s);
    }
    if (out.size() < 2)
        fail(QStringLiteral("a service needs an origin and a terminus: %1").arg(text));
    return out;
}

// A term is "MM-DD" or "MM-DD..MM-DD", optionally followed by "/" and a comma list of weekdays,
// such as "03-20..03-31/sat,sun,hol". The result holds the edition's day indexes, sorted and
// without repeats.
std::vector<int> parseDays(const QString& text, const Edition& edition)
{
    // Days of the week by Qt's number (1 = Monday), and the holidays as the eighth kind of day.
    static const QStringList weekdays = {
        QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"), QStringLiteral("thu"),
        QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun"), QStringLiteral("hol")};
    constexpr std::size_t kHoliday = 8;
    std::vector<int> out;
    for (const QString& term : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = term.split(QLatin1Char('/'));
        const QStringList range = parts[0].split(QStringLiteral(".."));
        const QDate from = seasonDate(range[0], edition);
        const QDate to = range.size() > 1 ? seasonDate(range[1], edition) : from;
        // Index 0 is unused. Without "/", every day of the range is allowed, holidays or not.
        std::vector<bool> allowed(kHoliday + 1, parts.size() == 1);
        if (parts.size() > 1)
            for (const QString& w : parts[1].split(QLatin1Char(','))) {
                const qsizetype i = weekdays.indexOf(w);
                if (i < 0)
                    fail(QStringLiteral("unknown weekday %1").arg(w));
                allowed[std::size_t(i + 1)] = true;
            }
        // The shape is checked after the weekday names, so an unknown weekday fails first.
        if (to < from || range.size() > 2 || parts.size() > 2)
            fail(QStringLiteral("bad day term %1").arg(term));
        for (QDate d = from; d <= to; d = d.addDays(1))
            if (allowed[std::size_t(d.dayOfWeek())] || (allowed[kHoliday] && edition.isHoliday(d)))
                out.push_back(edition.dayOfDate(d));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const RollingStock& Sources::stockById(const QString& id) const
{
    for (const RollingStock& s : stock)
        if (s.id == id)
            return s;
    fail(QStringLiteral("unknown rolling stock %1").arg(id));
}

const TrainType& Sources::type(const QString& name, Line line) const
{
    for (const TrainType& t : types)
        if (t.name == name && t.line == line)
            return t;
    fail(QStringLiteral("no train type %1 on %2").arg(name, lineKey(line)));
}

const Service& Sources::service(const QString& id) const
{
    for (const Service& s : services)
        if (s.id == id)
            return s;
    fail(QStringLiteral("unknown service %1").arg(id));
}

const ExtraCalendar& Sources::calendar(const QString& name) const
{
    for (const ExtraCalendar& c : calendars)
        if (c.name == name)
            return c;
    fail(QStringLiteral("unknown calendar %1").arg(name));
}

bool inSections(Line line, int seq, const std::vector<Section>& sections)
{
    // Tells whether the station at seq on the line lies in any of the listed sections.
    auto has = [&](Section s) {
        return std::find(sections.begin(), sections.end(), s) != sections.end();
    };
    switch (line) {
    case Line::TokaidoSanyo: {
        const qsizetype osaka = stationsOf(line).indexOf(QStringLiteral("新大阪"));
        // The station between the two sections belongs to both.
        return (seq <= osaka && has(Section::Tokaido)) || (seq >= osaka && has(Section::Sanyo));
    }
    case Line::Tohoku: return has(Section::Tohoku);
    // The first three Joetsu stations, seq 0 to 2, also count as Tohoku.
    case Line::Joetsu: return has(Section::Joetsu) || (seq <= 2 && has(Section::Tohoku));
    case Line::Yamagata: return has(Section::Yamagata);
    case Line::Akita: return has(Section::Akita);
    }
    return false;
}

const TrainPicture* Sources::picture(int number) const
{
    for (const TrainPicture& p : pictures)
        if (p.picture == number)
            return &p;
    return nullptr;
}

const StationTrack* Sources::track(Line line, const QString& station, Dir dir) const
{
    // Joetsu stations among the first three of Tohoku's list use the Tohoku rows, so the two lines
    // share one track record there.
    if (line == Line::Joetsu && stationsOf(Line::Tohoku).indexOf(station) >= 0 &&
        stationsOf(Line::Tohoku).indexOf(station) <= 2)
        line = Line::Tohoku;
    for (const StationTrack& t : tracks)
        if (t.line == line && t.dir == dir && t.station == station)
            return &t;
    return nullptr;
}

Sources readSources(const QString& dataDir)
{
    Sources src;
    src.edition = readEdition(dataDir);

    const TsvTable stock(dataDir, QStringLiteral("rollingstock.tsv"));
    // Same key order as sectionFromKey. Each column gives the top speed in that section, and the
    // default of 0 means the stock does not run there.
    static const char* const sectionKeys[kSectionCount] = {"tokaido", "sanyo",    "tohoku",
                                                           "joetsu",  "yamagata", "akita"};
    for (int r = 0; r < stock.size(); ++r) {
        RollingStock s;
        s.id = stock.required(r, QStringLiteral("stock"));
        s.series = stock.required(r, QStringLiteral("series"));
        s.picture = int(stock.number(r, QStringLiteral("picture"), 0));
        s.accel = stock.number(r, QStringLiteral("accel_kmh_s"), 1.0);
        s.knee = stock.number(r, QStringLiteral("accel_knee_kmh"), 100.0);
        s.brake = stock.number(r, QStringLiteral("brake_kmh_s"), 2.0);
        for (int k = 0; k < kSectionCount; ++k)
            s.top[std::size_t(k)] = stock.number(r, QLatin1String(sectionKeys[k]), 0);
        s.namePrefix = stock.cell(r, QStringLiteral("name_prefix"));
        // RunProfile builds its speeds from these values, dividing by the knee above it and
        // braking backwards.
        if (s.accel <= 0 || s.brake <= 0 || s.knee <= 0)
            fail(stock.where(r) + QStringLiteral(": acceleration and braking must be positive"));
        src.stock.push_back(s);
    }

    const TsvTable stretches(dataDir, QStringLiteral("linesections.tsv"));
    for (int r = 0; r < stretches.size(); ++r) {
        // The allowance column is a percentage, so 5 becomes 0.05.
        LineStretch s{lineFromKey(stretches.required(r, QStringLiteral("line"))),
                      stretches.number(r, QStringLiteral("from_km"), 0),
                      stretches.number(r, QStringLiteral("to_km"), 0),
                      sectionFromKey(stretches.required(r, QStringLiteral("section"))),
                      stretches.number(r, QStringLiteral("limit_kmh"), 0),
                      stretches.number(r, QStringLiteral("allowance_pct"), 0) / 100.0};
        // Each stretch must have positive length; RunProfile finds a stretch by the kilometre it
        // covers.
        if (s.toKm <= s.fromKm)
            fail(stretches.where(r) + QStringLiteral(": the stretch is empty"));
        src.stretches.push_back(s);
    }

    const TsvTable types(dataDir, QStringLiteral("traintypes.tsv"));
    for (int r = 0; r < types.size(); ++r) {
        TrainType t{types.required(r, QStringLiteral("type")),
                    lineFromKey(types.required(r, QStringLiteral("line"))),
                    int(types.number(r, QStringLiteral("number_base"), 0)),
                    int(types.number(r, QStringLiteral("rank"), 1)),
                    int(types.number(r, QStringLiteral("dwell_min"), 1)),
                    types.isoDate(r, QStringLiteral("in_service")),
                    QDate()};
        // An empty last_day leaves the date invalid.
        if (!types.cell(r, QStringLiteral("last_day")).isEmpty())
            t.lastDay = types.isoDate(r, QStringLiteral("last_day"));
        // An absent column keeps TrainType's own default.
        t.maxShift = int(types.number(r, QStringLiteral("max_shift_min"), t.maxShift));
        t.standLimit = int(types.number(r, QStringLiteral("stand_limit_min"), 0));
        src.types.push_back(t);
    }

    const TsvTable pictures(dataDir, QStringLiteral("trainpictures.tsv"));
    for (int r = 0; r < pictures.size(); ++r) {
        TrainPicture p;
        p.picture = int(pictures.number(r, QStringLiteral("picture"), 0));
        p.series = pictures.required(r, QStringLiteral("series"));
        p.inService = pictures.isoDate(r, QStringLiteral("in_service"));
        for (const QString& key : pictures.required(r, QStringLiteral("sections"))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            p.sections.push_back(sectionFromKey(key));
        // Checked against the pictures read so far, so the second row with a number fails.
        if (src.picture(p.picture))
            fail(pictures.where(r) + QStringLiteral(": picture %1 is listed twice").arg(p.picture));
        src.pictures.push_back(p);
    }
    // The stock was read before the pictures, so this check waits until every picture is in.
    for (const RollingStock& s : src.stock)
        if (!src.picture(s.picture))
            fail(QStringLiteral("rolling stock %1 shows picture %2, which trainpictures.tsv lacks")
                     .arg(s.id)
                     .arg(s.picture));

    const TsvTable calendars(dataDir, QStringLiteral("extracalendars.tsv"));
    for (int r = 0; r < calendars.size(); ++r) {
        ExtraCalendar c;
        c.name = calendars.required(r, QStringLiteral("calendar"));
        const QString kind = calendars.required(r, QStringLiteral("kind"));
        if (kind != QLatin1String("run") && kind != QLatin1String("off"))
            fail(calendars.where(r) + QStringLiteral(": kind is run or off"));
        c.running = kind == QLatin1String("run");
        // Parsing errors come back through fail with the row's place in front.
        try {
            c.days = parseDays(calendars.required(r, QStringLiteral("days")), src.edition);
        } catch (const std::runtime_error& e) {
            fail(calendars.where(r) + QStringLiteral(": ") + QString::fromStdString(e.what()));
        }
        src.calendars.push_back(c);
    }

    const TsvTable services(dataDir, QStringLiteral("services.tsv"));
    for (int r = 0; r < services.size(); ++r) {
        // Any std::runtime_error while reading the row is rethrown with the row's place in front,
        // including one raised by fail inside the block.
        try {
            Service s;
            s.id = services.required(r, QStringLiteral("service"));
            s.type = services.required(r, QStringLiteral("type"));
            s.line = lineFromKey(services.required(r, QStringLiteral("line")));
            const QString dir = services.required(r, QStringLiteral("dir"));
            if (dir != QLatin1String("down") && dir != QLatin1String("up"))
                fail(QStringLiteral("dir is down or up"));
            s.dir = dir == QLatin1String("down") ? Dir::Down : Dir::Up;
            s.stock = services.required(r, QStringLiteral("stock"));
            s.stops = parseStops(services.required(r, QStringLiteral("stops")));
            // The departures cell is optional; an empty cell gives no departures.
            s.departures = parseDepartures(services.cell(r, QStringLiteral("departures")));
            s.firstNumber = int(services.number(r, QStringLiteral("number"), 0));
            s.calendar = services.cell(r, QStringLiteral("calendar"));
            s.branch = services.cell(r, QStringLiteral("branch"));
            s.couple = int(services.number(r, QStringLiteral("couple_min"), 0));
            s.rank = int(services.number(r, QStringLiteral("rank"), 0));
            s.allowance = services.number(r, QStringLiteral("allowance_pct"), 0) / 100.0;
            src.services.push_back(s);
        } catch (const std::runtime_error& e) {
            fail(services.where(r) + QStringLiteral(": ") + QString::fromStdString(e.what()));
        }
    }

    const TsvTable tracks(dataDir, QStringLiteral("stationtracks.tsv"));
    for (int r = 0; r < tracks.size(); ++r) {
        StationTrack t;
        t.line = lineFromKey(tracks.required(r, QStringLiteral("line")));
        t.station = tracks.required(r, QStringLiteral("station"));
        const QString dir = tracks.required(r, QStringLiteral("dir"));
        const QString through = tracks.required(r, QStringLiteral("through"));
        if ((dir != QLatin1String("down") && dir != QLatin1String("up")) ||
            (through != QLatin1String("yes") && through != QLatin1String("no")))
            fail(tracks.where(r) + QStringLiteral(": dir is down or up, through yes or no"));
        t.dir = dir == QLatin1String("down") ? Dir::Down : Dir::Up;
        t.through = through == QLatin1String("yes");
        t.platforms = int(tracks.number(r, QStringLiteral("platforms"), 0));
        // A track row needs at least one platform and a station on its line's list.
        if (t.platforms < 1 || !stationsOf(t.line).contains(t.station))
            fail(tracks.where(r) + QStringLiteral(": no such station, or no platform"));
        src.tracks.push_back(t);
    }

    const TsvTable guides(dataDir, QStringLiteral("guidetexts.tsv"));
    for (int r = 0; r < guides.size(); ++r) {
        QString text = guides.required(r, QStringLiteral("text"));
        // A literal backslash-n in the file becomes a CR LF line break.
        text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        src.guides.push_back({guides.required(r, QStringLiteral("type")),
                              guides.required(r, QStringLiteral("stock")), text});
    }
    return src;
}

} // namespace datagen::tt
