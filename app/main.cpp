// The timetable viewer's entry point.
#include "app/startup.h"
#include "ui/termination.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// --version and --help answer in one line without a display; any other argument is ignored.
bool answerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("tabikagami " TABI_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("Usage: tabikagami [--version | --help]  (a Shinkansen and flight timetable "
                      "viewer; it reads its data from its own folder)");
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (answerCommandLine(argc, argv))
        return 0;
    // With no session bus, Qt's D-Bus users (accessibility, the platform theme) would autolaunch
    // a bus daemon that outlives the program; this run then uses none instead.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication application(argc, argv);
    ui::Platform platform;
    app::AppState state(platform);
    // The folder the executable really lies in, through any symlinked launcher.
    state.appDir = QCoreApplication::applicationDirPath();
    state.folder.setPath(state.appDir);
    int status = 0;
    state.endProgram = [&status](int code) {
        status = code;
        QCoreApplication::exit(code);
    };
    // The session ending the program closes it as the exit button does, without the beep;
    // a held scroll, an open dialog or any other local loop ends with it, and a main thread
    // that cannot get there within a second is ended by the watchdog with the same status, after
    // it removes the temporary file of a save stuck in the middle.
    ui::TerminationRequest termination([&state] { app::endRun(state, 0); },
                                       {.endProcess = [&state] {
                                           state.unfinishedSaves.removeAll();
                                           ::_exit(0);
                                       }});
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
