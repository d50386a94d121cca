// Turns the session's request to end (SIGTERM, SIGINT, SIGHUP) into a call on the event loop.
#pragma once

#include <functional>
#include <memory>

namespace ui {

// While it lives, a termination signal runs the handler on the user-interface thread instead of
// killing the process, so the program ends through its own exit path with status 0.
class TerminationRequest {
  public:
    explicit TerminationRequest(std::function<void()> handler);
    ~TerminationRequest();
    TerminationRequest(const TerminationRequest&) = delete;
    TerminationRequest& operator=(const TerminationRequest&) = delete;

  private:
    class Notifier;
    std::unique_ptr<Notifier> notifier_;
};

} // namespace ui
