// Writes every picture of the program: buttons, panels, calendar, train sheet and help.
#include "tools/datagen/common/generators.h"
#include "tools/datagen/pictures/parts.h"
#include "tools/datagen/pictures/trainsheetpicture.h"

namespace datagen {

namespace pictures {

std::vector<Picture> drawPictures(const QString& dataDir, const StationExample& example)
{
    const Edition edition = readEdition(dataDir);
    std::vector<Picture> all;
    drawWindowPictures(all, edition);
    all.push_back(drawCalendar(edition));
    all.push_back(drawTrainSheet());
    drawHelpPictures(all, dataDir, example);
    return all;
}

} // namespace pictures

void generatePictures(const QString& dataDir, const QString& outDir)
{
    // The timetable is generated first: the help's example comes from its station file.
    const pictures::StationExample example = pictures::readStationExample(outDir);
    for (const pictures::Picture& picture : pictures::drawPictures(dataDir, example))
        saveBitmap(picture.image, outDir + QLatin1Char('/') + picture.file);
}

} // namespace datagen
