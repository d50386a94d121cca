// The session's request to end: answered on the event loop when it runs, and by the watchdog
// when the main thread is stuck and never gets to it.
#include "ui/termination.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <csignal>
#include <future>

namespace {

using namespace std::chrono_literals;

struct Ending {
    std::promise<void> ended;
    std::future<void> future = ended.get_future();
    ui::TerminationWatchdog watchdog(std::chrono::milliseconds deadline)
    {
        return {deadline, [this] { ended.set_value(); }};
    }
};

class Signal : public testing::TestWithParam<int> {};

TEST_P(Signal, StuckMainThreadIsEndedByTheWatchdog)
{
    Ending ending;
    int handled = 0;
    {
        ui::TerminationRequest request([&handled] { ++handled; }, ending.watchdog(50ms));
        ASSERT_EQ(::raise(GetParam()), 0);
        // The main thread stays away from the event loop, as in a read that never returns.
        EXPECT_EQ(ending.future.wait_for(30s), std::future_status::ready);
    }
    EXPECT_EQ(handled, 0);
}

TEST_P(Signal, RunsTheHandlerOnTheLoopAndTheWatchdogStandsDown)
{
    Ending ending;
    int handled = 0;
    {
        ui::TerminationRequest request([&handled] { ++handled; }, ending.watchdog(30s));
        ASSERT_EQ(::raise(GetParam()), 0);
        for (int i = 0; i < 100 && handled == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(handled, 1);
    } // the program reached its end: the watchdog leaves without ending anything
    EXPECT_EQ(ending.future.wait_for(0s), std::future_status::timeout);
    // Once the request is gone the signal's default action is back.
    struct sigaction now = {};
    ASSERT_EQ(::sigaction(GetParam(), nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Termination, Signal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
