#include "app/featurewiring.h"

namespace app {

void openTrainFromDiagram(AppState& s, qint16 trainNumber)
{
    s.platform.beep();
    trains::showTrainTimetable(*s.trainTimetable, trainNumber);
    s.selectedTrain = trainNumber;
    s.drawTrainLayer();
}

void wireMenuFeatures(AppState& s)
{
    Form1& f = *s.form1;
    f.window.addMenuCommand(QStringLiteral("ダイヤ"), [&s] {
        if (!s.diagram)
            s.diagram = std::make_unique<diagram::DiagramWindow>(
                s.platform, s.folder, s.form1->text2, s.trainIndex, s.calendarPatterns,
                [&s](qint16 t) { openTrainFromDiagram(s, t); });
        s.diagram->open();
    });
    // The diagram's minute line moves whenever the clock display does.
    f.text2.onChange = [&s, shown = f.text2.onChange] {
        if (shown)
            shown();
        if (s.diagram)
            s.diagram->clockChanged();
    };
}

} // namespace app
