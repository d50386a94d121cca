// The timetable viewer's entry point.
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ui::Platform platform;
    app::AppState state(platform);
    state.appDir = QCoreApplication::applicationDirPath();
    state.folder.setPath(state.appDir);
    int status = 0;
    state.endProgram = [&status](int code) {
        status = code;
        QCoreApplication::exit(code);
    };
    try {
        app::createForms(state);
    } catch (const mapdata::FileError& e) {
        app::reportMissingFile(state, e);
        return 1;
    }
    if (!app::runStartup(state))
        return 1;
    application.exec();
    return status;
}
