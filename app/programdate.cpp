/*
 * Keeps the program's date and what depends on it. showDay recomputes the day's trains and updates
 * the menu note, the open station and train windows, the diagram and the map. The every-train
 * switch decides whether the train layer gets that day's list. goToMoment moves the simulated
 * clock to a typed day and minute.
 */
#include "app/programdate.h"

#include "app/descriptions.h"
#include "app/windowsizes.h"

namespace app {

namespace {
QColor dayColour(int day)
{
    // Days off are red, Saturdays blue and weekdays black.
    switch (timetable::dayKind(day)) {
    case timetable::DayKind::DayOff: return QColor(200, 0, 0);
    case timetable::DayKind::Saturday: return QColor(0, 60, 200);
    case timetable::DayKind::Weekday: break;
    }
    return QColor(0, 0, 0);
}
} // namespace

QString dayDescription(int day)
{
    QString text = QStringLiteral("日付");
    if (const QString holiday = timetable::holidayName(day); !holiday.isEmpty())
        text += QStringLiteral("（%1）").arg(holiday);
    return text + QStringLiteral("：Ctrl+PageUp で次の日、Ctrl+PageDown で前の日。"
                                 "実時計では、7〜9月は同じ月日、ほかの月は3か月の中で同じ位置に"
                                 "近い、同じ曜日の日");
}

void showDay(AppState& s, int day)
{
    // The same day again recomputes and redraws nothing.
    if (day == s.shownDay)
        return;
    s.shownDay = day;
    s.dayTrains = timetable::DayTrains(s.trainIndex, s.calendarPatterns, day);
    s.form1->window.setMenuNote(timetable::dayText(day), dayColour(day), dayDescription(day));
    if (s.form3->window.isVisible() && s.currentStation > 0)
        stations::markRunningDays(s.form3->grid1, s.trainIndex, s.calendarPatterns, day);
    if (s.form4->window.isVisible() && s.calendarPattern >= 0 && s.trainTimetable)
        trains::drawRunningDayCalendar(s.trainTimetable->calendar, s.calendarPattern);
    // The diagram is told only when it shows another day, so it is never asked to choose the day
    // it already has.
    if (s.diagram && s.diagram->window.isVisible() && s.diagram->day() != day)
        s.diagram->chooseDay(day);
    if (s.trainLayer && s.form1->picture1.isVisible()) {
        // Hit boxes are cleared before the redraw, which records them again.
        mapview::clearTrainHitBoxes(s.hitBoxes);
        s.drawTrainLayer();
    }
}

void applyEveryTrain(AppState& s)
{
    if (s.trainLayer)
        s.trainLayer->dayTrains = s.everyTrain ? nullptr : &s.dayTrains;
    s.form1->window.setMenuChecked(kEveryTrainCaption, s.everyTrain);
}

void toggleEveryTrain(AppState& s)
{
    s.platform.beep();
    s.everyTrain = !s.everyTrain;
    if (!s.windowSizesFile.isEmpty())
        keepEveryTrain(s.everyTrain, s.windowSizesFile);
    applyEveryTrain(s);
    if (s.form1->picture1.isVisible()) {
        mapview::clearTrainHitBoxes(s.hitBoxes);
        s.drawTrainLayer();
    }
}

void goToMoment(AppState& s, const timetable::TypedMoment& moment)
{
    // With no typed date the current simulated day is kept; a date outside the season gives a
    // message and changes nothing.
    int day = s.simDay;
    if (moment.date) {
        const std::optional<int> inSeason = timetable::seasonDayOf(*moment.date);
        if (!inSeason) {
            s.platform.beep();
            s.platform.messageBox(simclock::outsideSeasonText(), ui::kInformationIcon);
            return;
        }
        day = *inSeason;
    }
    s.platform.beep();
    // A clock in computer mode is switched to the other mode, and its buttons described again,
    // before the moment is set.
    if (s.clockMode == simclock::ClockMode::Computer) {
        simclock::toggleClockMode(*s.clock);
        describeClockButtons(s);
    }
    simclock::setMoment(*s.clock, day, moment.minuteOfDay);
}

} // namespace app
