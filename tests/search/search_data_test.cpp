// The search box on the generated data, opened with Ctrl+F, down to the windows it opens.
#include "app/startup.h"
#include "mapdata/fixedtext.h"
#include "tests/support/startedapp.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace app;

namespace {
// Every test starts from a started app with the search box already open: the constructor presses
// Ctrl+F on the main window and expects the shortcut to be taken. The state and platform used
// below come from StartedApp.
struct GeneratedSearch : testsupport::StartedApp {
    GeneratedSearch() { EXPECT_TRUE(state.form1->window.pressShortcut(QStringLiteral("Ctrl+F"))); }

    // Dereferences state.searchBox without a check, so the box must exist once the app has
    // started.
    search::SearchBox& box() { return *state.searchBox; }
    // Types the query and chooses the listed match that the predicate picks.
    bool typeAndChoose(const QString& query,
                       const std::function<bool(const search::Candidate&)>& pick)
    {
        box().query.type(query);
        // Row i of the list is taken to show candidates()[listed()[i]], so the first listed
        // candidate the predicate accepts is clicked at its own row. False means nothing was
        // accepted and nothing was clicked.
        for (std::size_t i = 0; i < box().listed().size(); ++i)
            if (pick(box().candidates()[std::size_t(box().listed()[i])])) {
                box().matches.click(int(i));
                return true;
            }
        return false;
    }
    // Whether a map pixel lies in the part of the map the main window shows.
    bool inView(double x, double y) const
    {
        // The view offset is divided by 15 and multiplied by 10 to give map pixels. For example,
        // viewX 1500 puts the left edge at 1000, and on an 800-pixel-wide screen x counts as shown
        // from 1000 up to, but not including, 1800.
        const double left = state.viewX.value() / 15.0 * 10;
        const double top = state.viewY.value() / 15.0 * 10;
        return x >= left && x < left + platform.screenWidthPixels() && y >= top &&
               y < top + platform.screenHeightPixels();
    }
};
} // namespace

TEST_F(GeneratedSearch, AThroughTrainIsFoundOnBothItsLinesAndRingedOnTheMap)
{
    EXPECT_TRUE(box().window.isVisible());
    state.form1->text2.setText(QStringLiteral("09:00"));
    // A through train that is on the map now, under its name as the index writes it.
    const mapview::TrainHitBox* drawn = nullptr;
    QString name;
    // Hit boxes are read up to the first one with train number 0. For each box, the name comes
    // from the last index entry with the same number. A name held by exactly two entries marks a
    // through train.
    for (const mapview::TrainHitBox& b : state.hitBoxes) {
        if (b.trainNumber == 0)
            break;
        int sharing = 0;
        for (const mapdata::TrainIndexEntry& e : state.trainIndex)
            if (e.trainNumber == b.trainNumber)
                name = e.name.trimmed();
        for (const mapdata::TrainIndexEntry& e : state.trainIndex)
            if (!name.isEmpty() && e.name.trimmed() == name)
                ++sharing;
        if (sharing == 2) {
            drawn = &b;
            break;
        }
    }
    ASSERT_NE(drawn, nullptr);
    const qint16 number = drawn->trainNumber;
    // The centre of the box is kept as the point the map must show afterwards; x1 100 and x2 140
    // give x 120.
    const double x = (drawn->x1 + drawn->x2).value() / 2.0;
    const double y = (drawn->y1 + drawn->y2).value() / 2.0;
    box().query.type(name);
    // Typing the shared name must list both halves first, with the same name and different
    // numbers.
    ASSERT_GE(box().listed().size(), 2u);
    const search::Candidate& first = box().candidates()[std::size_t(box().listed()[0])];
    const search::Candidate& second = box().candidates()[std::size_t(box().listed()[1])];
    EXPECT_EQ(first.name, name);
    EXPECT_EQ(second.name, name);
    EXPECT_NE(first.number, second.number);

    // Choosing the half that was drawn must close the box and show its name in form4. It must also
    // select that train and scroll the map so its centre is in view, with no message raised.
    ASSERT_TRUE(
        typeAndChoose(name, [&](const search::Candidate& c) { return c.number == number; }));
    EXPECT_FALSE(box().window.isVisible());
    EXPECT_TRUE(state.form4->window.isVisible());
    EXPECT_EQ(state.form4->text1.text().trimmed(), name);
    EXPECT_EQ(state.selectedTrain, number);
    EXPECT_TRUE(inView(x, y));
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(GeneratedSearch, AStationOpensItsTimetableAndAnAirportItsRoutes)
{
    // Station frames 1 to 74 are searched for 仙台 by trimmed name; 0 means it was not found, and
    // the ASSERT then stops the test.
    const qint16 sendai = [&] {
        for (std::size_t n = 1; n <= 74; ++n)
            if (state.geometry.stationFrames[n].name.trimmed() == QStringLiteral("仙台"))
                return qint16(n);
        return qint16(0);
    }();
    ASSERT_GT(sendai, 0);
    // The predicate skips any train or airport match, so the station itself is chosen. Its window
    // form3 must then open for it, and the centre of its frame must lie in view.
    ASSERT_TRUE(typeAndChoose(QStringLiteral("仙台"), [](const search::Candidate& c) {
        return c.kind == search::Kind::Station;
    }));
    EXPECT_TRUE(state.form3->window.isVisible());
    EXPECT_EQ(state.currentStation, sendai);
    EXPECT_TRUE(state.form3->text1.text().startsWith(QStringLiteral("仙台")));
    const mapdata::FrameRecord& f = state.geometry.stationFrames[std::size_t(sendai)];
    EXPECT_TRUE(inView((mapdata::textNumber(f.left) + mapdata::textNumber(f.right)) / 2,
                       (mapdata::textNumber(f.top) + mapdata::textNumber(f.bottom)) / 2));

    state.form1->window.clickMenu(QStringLiteral("検索"));
    EXPECT_TRUE(box().window.isVisible());
    EXPECT_TRUE(box().window.keyDown(Qt::Key_Escape));
    EXPECT_FALSE(box().window.isVisible());
    state.form1->window.clickMenu(QStringLiteral("検索"));
    // Choosing the airport 那覇 must show list1 at row 70, start timer3 and fill list2.
    ASSERT_TRUE(typeAndChoose(QStringLiteral("那覇"), [](const search::Candidate& c) {
        return c.kind == search::Kind::Airport;
    }));
    EXPECT_TRUE(state.form1->list1.isVisible());
    EXPECT_EQ(state.form1->list1.listIndex(), 70);
    EXPECT_TRUE(state.form1->timer3.isEnabled());
    EXPECT_TRUE(state.form1->list2.isVisible());
    EXPECT_GT(state.form1->list2.count(), 0);
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(GeneratedSearch, EveryKeystrokeListsItsMatchesWithinAMillisecond)
{
    // Every prefix of the four queries is matched 20 times: 6 + 4 + 3 + 4 = 17 prefixes a round,
    // 340 calls in all, and their mean time must stay under 1e6 ns. findMatches is called
    // directly, so only the matching is timed, not the box's list.
    const QStringList queries = {QStringLiteral("こまち45号"), QStringLiteral("やまびこ"),
                                 QStringLiteral("新大阪"), QStringLiteral("３３４５")};
    int keystrokes = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 20; ++round)
        for (const QString& q : queries)
            for (qsizetype n = 1; n <= q.size(); ++n) {
                search::findMatches(box().candidates(), q.left(n));
                ++keystrokes;
            }
    EXPECT_LT(double(clock.nsecsElapsed()) / keystrokes, 1e6);
    box().query.type(QStringLiteral("のぞみ"));
    EXPECT_GT(box().matches.count(), 1);
}

TEST_F(GeneratedSearch, WhatPeopleTypeFindsWhatTheMapShows)
{
    const struct {
        const char16_t* query;
        const char16_t* first; // the list's first line
    } cases[] = {
        {u"羽田", u"空港　東京国際空港（羽田）"},
        {u"伊丹", u"空港　大阪国際空港（伊丹）"},
        {u"成田", u"空港　新東京国際空港（成田）"},
        {u"関空", u"空港　関西国際空港"},
        {u"千歳", u"空港　新千歳空港"},
        {u"那覇", u"空港　那覇空港"},
        {u"福岡", u"空港　福岡空港"},
        {u"東京国際空港", u"空港　東京国際空港（羽田）"},
        {u"はかた", u"駅　博多　東海道・山陽"},
        {u"せんだい", u"駅　仙台　東北"},
        {u"しんおおさか", u"駅　新大阪　東海道・山陽"},
        {u"かくのだて", u"駅　角館　秋田"},
        {u"仙台", u"駅　仙台　東北"},
        {u"45", u"列車　やまびこ45号　東京→盛岡"},
        {u"45号", u"列車　やまびこ45号　東京→盛岡"},
        {u"こまち45", u"列車　こまち45号　東京→盛岡"},
        {u"のぞみ1号", u"列車　のぞみ1号　東京→博多"},
    };
    for (const auto& c : cases) {
        box().query.type(QString::fromUtf16(c.query));
        ASSERT_GT(box().matches.count(), 0) << QString::fromUtf16(c.query).toStdString();
        EXPECT_EQ(box().matches.item(0), QString::fromUtf16(c.first))
            << QString::fromUtf16(c.query).toStdString();
    }
    // Nothing found says so, and choosing that line does nothing.
    box().query.type(QStringLiteral("ぬぬぬ"));
    // A query with no match shows a single kNothingFound line. Clicking that line and calling
    // choose() must leave the box open and open neither the station window nor the train window.
    // An empty query lists no line at all.
    EXPECT_EQ(box().matches.count(), 1);
    EXPECT_EQ(box().matches.item(0), search::SearchBox::kNothingFound);
    box().matches.click(0);
    box().choose();
    EXPECT_TRUE(box().window.isVisible());
    EXPECT_FALSE(state.form3->window.isVisible() || state.form4->window.isVisible());
    box().query.type(QString());
    EXPECT_EQ(box().matches.count(), 0);
    // No list line shows a train's internal number.
    box().query.type(QStringLiteral("こまち"));
    // The check treats a full-width opening parenthesis as the mark of an internal number.
    for (int i = 0; i < box().matches.count(); ++i)
        EXPECT_FALSE(box().matches.item(i).contains(QChar(u'（')))
            << box().matches.item(i).toStdString();
}

TEST_F(GeneratedSearch, AStationOrATrainChosenAfterAnAirportEndsTheLocator)
{
    const struct {
        const char16_t* query;
        search::Kind kind;
    } cases[] = {{u"仙台", search::Kind::Station}, {u"のぞみ1号", search::Kind::Train}};
    for (const auto& c : cases) {
        // Each round first chooses 那覇 and fires timer3 once, keeping the view that tick leaves,
        // and then chooses the case's station or train.
        state.form1->window.clickMenu(QStringLiteral("検索"));
        ASSERT_TRUE(typeAndChoose(QStringLiteral("那覇"), [](const search::Candidate& f) {
            return f.kind == search::Kind::Airport;
        }));
        ASSERT_TRUE(state.form1->timer3.isEnabled());
        state.form1->timer3.fire();
        const auto onNaha = std::pair{state.viewX, state.viewY};
        state.form1->window.clickMenu(QStringLiteral("検索"));
        ASSERT_TRUE(typeAndChoose(QString::fromUtf16(c.query),
                                  [&](const search::Candidate& f) { return f.kind == c.kind; }));
        // That choice must stop timer3 and clear airportBlink. Only a station is checked to have
        // moved the view away from 那覇.
        EXPECT_FALSE(state.form1->timer3.isEnabled());
        EXPECT_FALSE(state.airportBlink);
        if (c.kind == search::Kind::Station) {
            EXPECT_NE(std::pair(state.viewX, state.viewY), onNaha);
        }
        // The overview keeps only its view frame: the locator's circle is gone.
        for (const auto& shape : state.form1->picture7.drawing())
            EXPECT_NE(shape.kind, ui::DrawnShape::Circle);
    }
}
