#include "ui/termination.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {

namespace {
// A signal handler may only write to a descriptor; this one is the pipe's sending end.
int signalWriteEnd = -1;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
}
} // namespace

class TerminationRequest::Notifier {
  public:
    explicit Notifier(std::function<void()> handler) : handler_(std::move(handler))
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0)
            return;
        signalWriteEnd = fds_[0];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(fds_[1], &byte, 1);
            if (handler_)
                handler_();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(s, &action, nullptr);
    }
    ~Notifier()
    {
        if (!notifier_)
            return;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
        signalWriteEnd = -1;
        notifier_.reset();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

  private:
    std::function<void()> handler_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

TerminationRequest::TerminationRequest(std::function<void()> handler)
    : notifier_(std::make_unique<Notifier>(std::move(handler)))
{
}

TerminationRequest::~TerminationRequest() = default;

} // namespace ui
