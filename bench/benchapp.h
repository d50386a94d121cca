// The viewer started on the generated data for a benchmark: offscreen, with its clocks stopped
// so that only the measured work runs.
#pragma once

#include "app/startup.h"

#include <QApplication>
#include <QByteArray>

namespace benchsupport {

class StartedApp {
  public:
    StartedApp(int& argc, char** argv, int screenWidth, int screenHeight)
        : application_(offscreen(argc), argv)
    {
        platform.setScreen(screenWidth, screenHeight, 15);
        platform.captureMessages(true);
        state.appDir = QStringLiteral(TABI_APP_DIR);
        state.folder.setPath(state.appDir);
        app::createForms(state);
        started = app::runStartup(state);
        state.form1->timer1.setEnabled(false);
        state.form1->timer2.setEnabled(false);
    }

  private:
    // The platform is chosen before the application exists.
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    QApplication application_;

  public:
    ui::Platform platform;
    app::AppState state{platform};
    // False when start-up refused the data; the messages are in platform.messages().
    bool started = false;
};

} // namespace benchsupport
