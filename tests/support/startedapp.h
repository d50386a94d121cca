// The whole program started on the generated application folder, for tests that drive its windows.
#pragma once

#include "app/startup.h"
#include "tests/support/fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace testsupport {

inline const QDate kComputerDate(2026, 8, 15);

struct StartedApp : testing::Test {
    ui::Platform platform;
    app::AppState state{platform};

    explicit StartedApp(int screenWidth = 1280, int screenHeight = 800)
    {
        platform.setScreen(screenWidth, screenHeight, 15);
        platform.captureMessages(true);
        // The computer's date decides the program's: the tests run on one day, 8/15.
        platform.setNow(QDateTime(kComputerDate, QTime(6, 0)));
        state.appDir = generatedAppDir();
        state.folder.setPath(state.appDir);
        app::createForms(state);
        EXPECT_TRUE(app::runStartup(state));
    }
    // Start-up makes the application folder current; later tests must not depend on it.
    ~StartedApp() override { QDir::setCurrent(QDir::tempPath()); }
};

} // namespace testsupport
