// Turns the session's request to end (SIGTERM, SIGINT, SIGHUP) into a call on the event loop,
// with a watchdog that ends the process when the loop cannot answer in time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ui {

// How long the program has to end after a request, and what ends it when it has not.
struct TerminationWatchdog {
    std::chrono::milliseconds deadline{900};
    // Ends the process from the watchdog thread; by default _exit(0), the status of the normal
    // way out. Tests give their own.
    std::function<void()> endProcess;
};

// While it lives, a termination signal runs the handler on the user-interface thread instead of
// killing the process, so the program ends through its own exit path with status 0. Should the
// main thread be stuck (a read that blocks, a loop that never returns), a watchdog thread ends
// the process when the request is not done within the deadline: "done" is this object's end,
// which the normal way out reaches.
class TerminationRequest {
  public:
    explicit TerminationRequest(std::function<void()> handler, TerminationWatchdog watchdog = {});
    ~TerminationRequest();
    TerminationRequest(const TerminationRequest&) = delete;
    TerminationRequest& operator=(const TerminationRequest&) = delete;

  private:
    class Notifier;
    std::unique_ptr<Notifier> notifier_;
};

} // namespace ui
