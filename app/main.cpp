// The timetable viewer's entry point.
#include "app/startup.h"
#include "app/windowsizes.h"
#include "ui/termination.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// --version and --help (-V, -h) answer in one line without a display; any other argument is
// ignored.
bool answerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const auto is = [&](const char* a, const char* b) {
            return std::strcmp(argv[i], a) == 0 || std::strcmp(argv[i], b) == 0;
        };
        if (is("--version", "-V")) {
            std::puts("tabikagami " TABI_VERSION);
            return true;
        }
        if (is("--help", "-h")) {
            std::puts("Usage: tabikagami [-V | --version | -h | --help]  (a Shinkansen and flight "
                      "timetable viewer; it reads its data from its own folder)");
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
    // The window class (WM_CLASS tabikagami, tabikagami) and the desktop entry that menus match
    // the running window with, whatever name started the program.
    QCoreApplication::setApplicationName(QStringLiteral("tabikagami"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tabikagami.Tabikagami"));
    QApplication application(argc, argv);
    // The toolkit's own texts (dialog and message box buttons) in Japanese, as the rest of the
    // program; without the translation package they stay as they are.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts);
    ui::Platform platform;
    app::AppState state(platform);
    // The folder the executable really lies in, through any symlinked launcher.
    state.appDir = QCoreApplication::applicationDirPath();
    state.folder.setPath(state.appDir);
    state.windowSizesFile = app::windowSizesFile();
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
