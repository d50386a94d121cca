// Matching queries against trains, stations and airports.
#include "search/searchindex.h"

#include <gtest/gtest.h>

using namespace search;

namespace {

// Builds candidates from small tables whose names are padded to 14 characters. Trains sit at index
// 1 to 9, with entry 0 left default, and two names are each held by two numbers. 東京 and 福島 name
// several stations, and there are two airports. The expected lists show that stations keep their
// index as their number while airports take index minus one: 利尻 at 1 is airport 0, and 東京国際空港 at
// 23 is airport 22.
std::vector<Candidate> fixtureCandidates()
{
    std::vector<mapdata::TrainIndexEntry> index(1);
    const std::pair<const char*, qint16> trains[] = {
        {"のぞみ1号", 1},      {"のぞみ11号", 11},    {"ひかり145号", 1145},
        {"こまち45号", 3345},  {"つばさ111号", 3111}, {"やまびこ1号", 3001},
        {"つばさ111号", 7111}, {"こまち45号", 9045},  {"あさひ1号", 5001},
    };
    for (const auto& [name, number] : trains) {
        mapdata::TrainIndexEntry e;
        e.name = QString::fromUtf8(name).leftJustified(14);
        e.trainNumber = number;
        index.push_back(e);
    }
    std::vector<mapdata::FrameRecord> stations(76);
    for (const auto& [n, name] : {std::pair{1, "東京"},
                                  {9, "福島"},
                                  {19, "東京"},
                                  {30, "福島"},
                                  {36, "東京"},
                                  {68, "博多"},
                                  {72, "角館"}})
        stations[std::size_t(n)].name = QString::fromUtf8(name).leftJustified(14);
    std::vector<mapdata::FrameRecord> airports(91);
    airports[1].name = QStringLiteral("利尻空港").leftJustified(14);
    airports[23].name = QStringLiteral("東京国際空港").leftJustified(14);
    return buildCandidates(index, stations, airports);
}

// Kind and number of one match. The defaulted == lets EXPECT_EQ compare whole lists, and
// operator<< prints a failing entry as the kind's number, a colon and the number.
struct Found {
    Kind kind;
    int number;
    bool operator==(const Found&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return os << int(f.kind) << ":" << f.number;
}

} // namespace

TEST(SearchMatching, QueriesFindWhatTheyName)
{
    const std::vector<Candidate> candidates = fixtureCandidates();
    const Kind T = Kind::Train, S = Kind::Station, A = Kind::Airport;
    const struct {
        const char* query;
        std::vector<Found> found; // the whole list, best first
    } cases[] = {
        {"のぞみ1号", {{T, 1}}},
        {"のぞみ1", {{T, 1}, {T, 11}}},
        {"のぞみ１", {{T, 1}, {T, 11}}},        // full-width digit
        {"の ぞ み 1 号", {{T, 1}}},            // blanks do not count
        {"こまち45号", {{T, 3345}, {T, 9045}}}, // both halves of a through train
        {"こまち４５", {{T, 3345}, {T, 9045}}},
        {"つばさ111", {{T, 3111}, {T, 7111}}},
        {"7111", {{T, 7111}}}, // a number finds its own half only
        {"３３４５", {{T, 3345}}},
        {"45", {{T, 3345}, {T, 9045}, {T, 1145}}}, // 号数 inside names, after
        {"45号", {{T, 3345}, {T, 9045}, {T, 1145}}},
        {"４５号", {{T, 3345}, {T, 9045}, {T, 1145}}},
        {"1号", {{T, 1}, {T, 3001}, {T, 5001}, {T, 11}, {T, 3111}, {T, 7111}}}, // 号数 first
        {"はかた", {{S, 68}}}, // a station by its reading
        {"はか", {{S, 68}}},
        {"ハカタ", {}},          // the reading is written in hiragana
        {"かた", {}},            // a reading matches from its start only
        {"羽田", {{A, 22}}},     // an airport by the name the map prints
        {"羽田空港", {{A, 22}}}, // and by its common names
        {"利尻", {{A, 0}}},
        {"やまびこ", {{T, 3001}}},
        {"東京", {{S, 1}, {S, 19}, {S, 36}, {A, 22}}},
        {"福島", {{S, 9}, {S, 30}}},
        {"空港", {{A, 0}, {A, 22}}},
        {"角館", {{S, 72}}},
        {"ｺﾏﾁ", {}}, // kana as written: half-width katakana is katakana, not hiragana
        {"", {}},
        {"  ", {}},
    };
    // Each returned index is mapped to its kind and number, so a case checks the order and length
    // of the list, not only what it contains.
    for (const auto& c : cases) {
        std::vector<Found> found;
        for (int i : findMatches(candidates, QString::fromUtf8(c.query)))
            found.push_back({candidates[std::size_t(i)].kind, candidates[std::size_t(i)].number});
        EXPECT_EQ(found, c.found) << c.query;
    }
}

TEST(SearchMatching, ThroughTrainsShowWhichLineTheyRunOn)
{
    const std::vector<Candidate> candidates = fixtureCandidates();
    // The two halves of こまち45号 come in the order 3345 then 9045, as in the cases above, and each
    // shows the stretch it runs.
    const std::vector<int> m = findMatches(candidates, QStringLiteral("こまち45号"));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(candidates[std::size_t(m[0])].shown, QStringLiteral("列車　こまち45号　東京→盛岡"));
    EXPECT_EQ(candidates[std::size_t(m[1])].shown, QStringLiteral("列車　こまち45号　盛岡→秋田"));
    EXPECT_EQ(candidates[std::size_t(findMatches(candidates, QStringLiteral("角館"))[0])].shown,
              QStringLiteral("駅　角館　秋田"));
    // No internal number shows; an airport shows the name the map prints.
    for (const Candidate& c : candidates)
        EXPECT_FALSE(c.shown.contains(QString::number(c.number)) &&
                     !c.name.contains(QString::number(c.number)))
            << c.shown.toStdString();
    // An airport's line shows the name the map prints, with the common name 羽田 in full-width
    // parentheses.
    EXPECT_EQ(candidates[std::size_t(findMatches(candidates, QStringLiteral("羽田"))[0])].shown,
              QStringLiteral("空港　東京国際空港（羽田）"));
}

TEST(SearchMatching, TheListStopsAtItsLimit)
{
    const std::vector<Candidate> candidates = fixtureCandidates();
    // 号 is in all nine train names, so the limit of 3 is what cuts the list.
    EXPECT_EQ(findMatches(candidates, QStringLiteral("号"), 3).size(), 3u);
}

TEST(SearchMatching, OtherNamesComeFromTheTablesText)
{
    // Both texts are tab-separated with a header row. The line starting with # is skipped, the two
    // 東京 rows give a single reading, and - gives 博多 none. Airport names are split at 、 with the
    // blanks dropped.
    const OtherNames names = readOtherNames(
        QStringLiteral("line\tseq\tname\treading\n# a note\nx\t0\t東京\tとうきょう\n"
                       "y\t0\t東京\tとうきょう\nx\t1\t博多\t-\n"),
        QStringLiteral("index\tname\tnames\n22\t東京国際空港\t羽田空港、 東京羽田\n"));
    EXPECT_EQ(names.stations.value(QStringLiteral("東京")),
              QStringList{QStringLiteral("とうきょう")});
    EXPECT_TRUE(names.stations.value(QStringLiteral("博多")).isEmpty());
    // 羽田 for airport 22 and 利尻 for airport 0 are not in the given texts, so readOtherNames takes
    // them from somewhere other than these two strings.
    EXPECT_EQ(names.airports.value(22),
              (QStringList{QStringLiteral("羽田"), QStringLiteral("羽田空港"),
                           QStringLiteral("東京羽田")}));
    EXPECT_EQ(names.airports.value(0), QStringList{QStringLiteral("利尻")});
}
