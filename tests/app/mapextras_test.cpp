// The map's extras on the generated day: the switches and their file, the trains in their
// services' colours, the flights in the air, the pointer's texts, the coupled pair's chooser.
#include "app/mapextras.h"
#include "mapview/hover.h"
#include "mapview/servicecolours.h"
#include "tests/support/startedapp.h"
#include "timetable/servicestyle.h"

#include <QSettings>
#include <QTemporaryDir>

using formats::MapPixels16;
using formats::Twips;

namespace {
// Each test starts from an app that the support base has already started, and the helpers reach
// into its state. centreOf and pressMap take map pixels, and pressMap turns them into twips at 15
// per pixel before pressing.
struct MapExtras : testsupport::StartedApp {
    // Dereferences state.form1 with no check, so it relies on the base having created the forms.
    app::Form1& f() { return *state.form1; }
    // The tests move the map to a minute by writing the clock's text box, and later checks rely on
    // the drawing following it.
    void showMinute(const char* minute) { f().text2.setText(QString::fromLatin1(minute)); }
    // Takes the integer midpoint of a hit box: x1 98 and x2 102 give x 100. The entry must be
    // below state.hitBoxCount, because the index is not checked.
    QPoint centreOf(int entry) const
    {
        const mapview::TrainHitBox& b = state.hitBoxes[std::size_t(entry)];
        return {(b.x1.value() + b.x2.value()) / 2, (b.y1.value() + b.y2.value()) / 2};
    }
    void pressMap(QPointF at)
    {
        // Presses with the left button and no shift, at 15 twips per pixel: a point at (100.4, 50)
        // becomes Twips(1506) and Twips(750).
        f().picture1.mouseDown(ui::LeftButton, ui::NoShift, Twips(at.x() * 15), Twips(at.y() * 15));
    }
    // The first drawn train that runs coupled, with its partner.
    std::optional<int> coupledEntry()
    {
        // Scans only the first hitBoxCount entries, because later slots in hitBoxes are not drawn
        // trains this minute.
        for (int i = 0; i < state.hitBoxCount; ++i) {
            const mapview::TrainFacts* t =
                state.trainBook.find(state.hitBoxes[std::size_t(i)].trainNumber);
            // find may return null for a number the book lacks, and such a train is passed over.
            if (t && t->partner)
                return i;
        }
        return std::nullopt;
    }
};
} // namespace

// Both switches are saved to a settings file in a temporary folder, so the test never touches the
// user's file. A second AppState that only loads that file stands for the next run.
TEST_F(MapExtras, SwitchesAreMenuCommandsKeptBetweenRuns)
{
    QTemporaryDir dir;
    state.windowSizesFile = dir.filePath(QStringLiteral("windows.conf"));
    EXPECT_FALSE(state.serviceColoursShown);
    EXPECT_FALSE(state.flightsShown);
    f().window.clickMenu(app::kServiceColoursCaption);
    f().window.clickMenu(app::kFlightsCaption);
    EXPECT_TRUE(f().window.isMenuChecked(app::kServiceColoursCaption));
    EXPECT_TRUE(f().serviceLegend.isVisible());

    // The second state shares the platform but never runs start-up: loadMapSwitches alone must
    // bring the switches back.
    app::AppState next(platform);
    next.windowSizesFile = state.windowSizesFile;
    app::loadMapSwitches(next);
    EXPECT_TRUE(next.serviceColoursShown);
    EXPECT_TRUE(next.flightsShown);

    // Turning the colours off is saved too, while flights stay on, which shows that each switch is
    // stored apart from the other.
    f().window.clickMenu(app::kServiceColoursCaption);
    EXPECT_FALSE(f().window.isMenuChecked(app::kServiceColoursCaption));
    EXPECT_FALSE(f().serviceLegend.isVisible());
    app::loadMapSwitches(next);
    EXPECT_FALSE(next.serviceColoursShown);
    EXPECT_TRUE(next.flightsShown);
}

TEST_F(MapExtras, ServiceColoursKeepEachBoxAndItsShapeAndGoWithoutATrace)
{
    showMinute("08:30");
    // Copied by value, because drawing() is read again after the redraw and the plain shapes must
    // survive it.
    const std::vector<ui::DrawnShape> plain = f().picture1.drawing();
    // More than twenty trains, so the comparison covers many services.
    ASSERT_GT(state.hitBoxCount, 20);
    app::setServiceColours(state, true);
    const std::vector<ui::DrawnShape>& coloured = f().picture1.drawing();
    // Each train's box again, in its service's colour, with a filling box inside it.
    ASSERT_EQ(coloured.size(), 2 * plain.size());
    // In the coloured drawing the shapes come in pairs. Index 2i is train i's box and 2i+1 is the
    // filling box: with 25 plain shapes there are 50, and train 3's box is at index 6.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const ui::DrawnShape& box = coloured[2 * i];
        EXPECT_EQ(std::make_tuple(box.x1, box.y1, box.x2, box.y2),
                  std::make_tuple(plain[i].x1, plain[i].y1, plain[i].x2, plain[i].y2));
        // Assumes hitBoxes is in the same order as the plain drawing.
        const mapview::TrainFacts* t = state.trainBook.find(state.hitBoxes[i].trainNumber);
        ASSERT_TRUE(t);
        // The mask drops the alpha byte, so only red, green and blue are compared with the service
        // style.
        EXPECT_EQ(box.colour.rgb() & 0xffffff,
                  timetable::serviceStyle(timetable::serviceName(t->name)).rgb)
            << t->name.toStdString();
    }
    // After switching off, the shape count and each colour match the plain drawing again, so no
    // coloured shape is left behind.
    app::setServiceColours(state, false);
    ASSERT_EQ(f().picture1.drawing().size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(f().picture1.drawing()[i].colour, plain[i].colour);
}

TEST_F(MapExtras, TheLegendCoversEveryServiceOfTheIndexAndTellsMaxApart)
{
    const std::vector<QString>& legend = timetable::styledServices();
    // Starts at entry 1, and skips slots with train number 0 or a blank name.
    for (std::size_t k = 1; k < state.trainIndex.size(); ++k) {
        const QString name = state.trainIndex[k].name.trimmed();
        if (state.trainIndex[k].trainNumber == 0 || name.isEmpty())
            continue;
        const QString service = timetable::serviceName(name);
        EXPECT_NE(std::find(legend.begin(), legend.end(), service), legend.end())
            << name.toStdString();
    }
    // Each plain service name and its form with a leading M must get different colours.
    for (const auto& [single, max] :
         {std::pair{u"やまびこ", u"Mやまびこ"}, {u"なすの", u"Mなすの"}})
        EXPECT_NE(timetable::serviceStyle(QString::fromUtf16(single)).rgb,
                  timetable::serviceStyle(QString::fromUtf16(max)).rgb);
}

TEST_F(MapExtras, ACoupledBoxOffersBothTrainsAndTheWindowNamesThePartner)
{
    showMinute("08:30");
    // The pointer over a train reads the book of trains.
    app::hoverTextAt(state, MapPixels16(qint16(centreOf(0).x())),
                     MapPixels16(qint16(centreOf(0).y())));
    const std::optional<int> entry = coupledEntry();
    ASSERT_TRUE(entry);
    const mapview::TrainFacts* main =
        state.trainBook.find(state.hitBoxes[std::size_t(*entry)].trainNumber);
    // The partner is looked up by the number in main->partner, and the test assumes the book holds
    // it.
    const mapview::TrainFacts* partner = state.trainBook.find(main->partner);
    // With choices captured, the chooser is answered from answerChoice instead of a dialog. Answer
    // 1 picks the second line, which is the partner.
    platform.captureChoices(true);
    platform.answerChoice(1);
    pressMap(centreOf(*entry));
    // One chooser, whose lines are the box's own train first and the partner second.
    ASSERT_EQ(platform.offeredChoices().size(), 1u);
    EXPECT_TRUE(platform.offeredChoices()[0][0].startsWith(mapview::readableName(main->name)));
    EXPECT_TRUE(platform.offeredChoices()[0][1].startsWith(mapview::readableName(partner->name)));
    // The partner's timetable opens, the box's train stays the chosen one on the map.
    EXPECT_EQ(state.form4->text1.text().trimmed(), partner->name);
    // Opening the partner's timetable does not change the selection on the map, which stays on the
    // main train.
    EXPECT_EQ(state.selectedTrain, main->number);
    ASSERT_TRUE(state.form4->partnerButton.isVisible());
    EXPECT_TRUE(state.form4->partnerButton.text().contains(mapview::readableName(main->name)));
    // The partner button goes back the other way, to the main train's timetable.
    state.form4->partnerButton.click();
    EXPECT_EQ(state.form4->text1.text().trimmed(), main->name);

    // Closing the chooser opens neither.
    state.form4->window.hide();
    // nullopt stands for a chooser closed without an answer.
    platform.answerChoice(std::nullopt);
    pressMap(centreOf(*entry));
    EXPECT_FALSE(state.form4->window.isVisible());

    // The hover text over the coupled box must name the partner after the coupling label.
    const QString hover = app::hoverTextAt(state, MapPixels16(qint16(centreOf(*entry).x())),
                                           MapPixels16(qint16(centreOf(*entry).y())));
    EXPECT_TRUE(hover.contains(QStringLiteral("併結：") + mapview::readableName(partner->name)))
        << hover.toStdString();
}

TEST_F(MapExtras, TheChosenTrainWearsADoubleRingThatFollowsItUntilEscape)
{
    showMinute("08:30");
    const QPoint at = centreOf(3);
    // Kept before the press, to compare with state.selectedTrain afterwards.
    const qint16 train = state.hitBoxes[3].trainNumber;
    platform.captureChoices(true);
    // If a chooser appears, answer 0 keeps the box's own train.
    platform.answerChoice(0);
    // A press two pixels beside the box still reaches it.
    pressMap(QPointF(at.x() + 4, at.y()));
    ASSERT_EQ(state.selectedTrain, train);
    // Counts the circles in the whole drawing as a pair of (black, white).
    const auto rings = [&] {
        std::pair<int, int> blackWhite{0, 0};
        for (const ui::DrawnShape& s : f().picture1.drawing())
            if (s.kind == ui::DrawnShape::Circle) {
                blackWhite.first += s.colour == QColor(Qt::black);
                blackWhite.second += s.colour == QColor(Qt::white);
            }
        return blackWhite;
    };
    // Two black and two white circles make the double ring. They are the same after the minute
    // changes, so the ring is redrawn on the train.
    EXPECT_EQ(rings(), std::pair(2, 2));
    showMinute("08:31");
    EXPECT_EQ(rings(), std::pair(2, 2));
    // The three timetable windows are hidden before Escape is sent to the main window.
    for (ui::Window* w : {&state.form3->window, &state.form4->window, &state.form5->window})
        w->hide();
    f().window.keyDown(Qt::Key_Escape);
    // Escape sets the selection to 0, and every ring is gone from the next drawing.
    EXPECT_EQ(state.selectedTrain, 0);
    EXPECT_EQ(rings(), std::pair(0, 0));
}

TEST_F(MapExtras, PlanesFlyByDayAndAClickOpensTheFlightWithItsRowMarked)
{
    showMinute("08:30");
    // Switched on after the minute is set, and state.planeSpots must then hold more than ten
    // planes.
    app::setFlightsShown(state, true);
    ASSERT_GT(state.planeSpots.size(), 10u);
    // A plane clear of trains, stations and airports.
    const flights::PlaneSpot* clear = nullptr;
    // Rounds each plane's place to the nearest pixel (120.6 becomes 121) and takes the first plane
    // whose hover text has both the airline and the flight lines.
    for (const flights::PlaneSpot& s : state.planeSpots) {
        const QString key = app::hoverTextAt(state, MapPixels16(qint16(std::lround(s.place.x()))),
                                             MapPixels16(qint16(std::lround(s.place.y()))));
        if (key.contains(QStringLiteral("航空")) && key.contains(QStringLiteral("便\n"))) {
            clear = &s;
            break;
        }
    }
    ASSERT_TRUE(clear);
    // Copied by index from the day's flights, and state.dayFlights is assumed non-null.
    const flights::Flight flight = (*state.dayFlights)[clear->flight];
    // Presses at the unrounded place, through the same 15-twips-per-pixel conversion.
    pressMap(clear->place);
    ASSERT_TRUE(state.form5->window.isVisible());
    // The flight's own row in the grid shows its name in column 0 and is marked in the
    // chosen-flight colour.
    EXPECT_EQ(state.form5->grid1.cellText(flight.row, 0).trimmed(), flight.name);
    EXPECT_EQ(state.form5->grid1.rowMark(flight.row), flights::kChosenFlightColour);

    // At night no flight is in the air (the map draws no trains before 06:00 either).
    for (const flights::Flight& f : *state.dayFlights)
        EXPECT_FALSE(flights::planePlace(f, 3 * 60)) << f.name.toStdString();
}

TEST_F(MapExtras, ThePointerNamesStationsAndAirportsAndFollowsTheFocus)
{
    showMinute("08:30");
    // Frame record 1 of the station frames is the one this test hovers over.
    const mapdata::FrameRecord& tokyo = state.geometry.stationFrames[1];
    // The frame's edges are stored as text, so they are trimmed, parsed and averaged: left 1990
    // and right 2010 give x 2000.
    const auto middle = [](const mapdata::FrameRecord& r) {
        return std::pair{
            MapPixels16(qint16((r.left.trimmed().toInt() + r.right.trimmed().toInt()) / 2)),
            MapPixels16(qint16((r.top.trimmed().toInt() + r.bottom.trimmed().toInt()) / 2))};
    };
    const auto [sx, sy] = middle(tokyo);
    // The station text begins with the name and the station suffix on its own line, and it lists
    // departures.
    const QString station = app::hoverTextAt(state, sx, sy);
    EXPECT_TRUE(station.startsWith(tokyo.name.trimmed() + QStringLiteral("駅\n")))
        << station.toStdString();
    EXPECT_TRUE(station.contains(QStringLiteral("発 "))) << station.toStdString();

    // Moving the pointer there shows the same text at once and tells the screen reader.
    f().picture1.mouseMove(0, 0, Twips(sx.value() * 15), Twips(sy.value() * 15));
    EXPECT_EQ(f().picture1.shownToolTip(), station);
    EXPECT_EQ(f().picture1.accessibleDetails(), station);

    // N moves the keyboard's focus to the first train: its text follows.
    f().window.keyDown(Qt::Key_N);
    ASSERT_TRUE(state.mapFocus->focused);
    // The focused id is narrowed to qint16 to look up the book, and the train is assumed found.
    EXPECT_TRUE(f().picture1.accessibleDetails().startsWith(
        mapview::readableName(state.trainBook.find(qint16(state.mapFocus->focused->id))->name)));
}
