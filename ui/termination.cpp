/*
 * Catches SIGTERM, SIGINT and SIGHUP with a handler that only writes one byte to two descriptors.
 * One is the end of a socket pair that a QSocketNotifier watches on the event loop, which then
 * runs the handler. The other is a pipe read by a watchdog thread, which waits for that byte and
 * then ends the process unless kDone arrives within the deadline. The Notifier destructor restores
 * the default dispositions, sends kDone, joins the thread and closes every descriptor. If either
 * descriptor pair cannot be made, no handler is installed and the destructor does nothing.
 */
#include "ui/termination.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kRequest = 1;
constexpr char kDone = 2;

// A signal handler may only write to descriptors: the event loop's and the watchdog's pipes.
struct SignalTargets {
    int loop = -1;
    int watchdog = -1;
};
SignalTargets signalTargets;

void onSignal(int)
{
    const char byte = kRequest;
    [[maybe_unused]] ssize_t written = ::write(signalTargets.loop, &byte, 1);
    written = ::write(signalTargets.watchdog, &byte, 1);
}

// Waits for a request; then gives the program the deadline to reach its end (kDone), and ends
// the process itself when it does not.
void watch(int fd, std::chrono::milliseconds deadline, const std::function<void()>& endProcess)
{
    char byte = 0;
    while (byte != kRequest) {
        const ssize_t got = ::read(fd, &byte, 1);
        // End of file, a real read error, or kDone before any request ends the watchdog with no
        // deadline; EINTR just reads again.
        if (got == 0 || (got < 0 && errno != EINTR) || byte == kDone)
            return;
    }
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Rounding up keeps the watchdog from ending early: with 0.4 ms left it polls for 1 ms
        // instead of breaking at 0.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t got = ::read(fd, &byte, 1);
            if (got <= 0 || byte == kDone)
                return; // a further signal while waiting (kRequest) keeps the first deadline
        }
    }
    endProcess();
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

class TerminationRequest::Notifier {
  public:
    Notifier(std::function<void()> handler, TerminationWatchdog watchdog)
        : handler_(std::move(handler))
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, loopFds_) != 0)
            return;
        if (::pipe2(watchFds_, O_CLOEXEC) != 0) {
            closeAll();
            return;
        }
        // The handler must never block on a full pipe.
        setNonBlocking(loopFds_[0]);
        setNonBlocking(watchFds_[1]);
        if (!watchdog.endProcess)
            watchdog.endProcess = [] { ::_exit(0); };
        // The watchdog thread takes no signal itself, so its waits are never cut short.
        sigset_t blocked, previous;
        sigemptyset(&blocked);
        for (int s : kSignals)
            sigaddset(&blocked, s);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
        // The new thread inherits the mask blocked just above, and the caller's own mask is
        // restored right after.
        watchdog_ = std::thread(watch, watchFds_[0], watchdog.deadline, watchdog.endProcess);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);

        // The targets are set before the handlers are installed, so no signal writes to a
        // descriptor of -1.
        signalTargets = {loopFds_[0], watchFds_[1]};
        notifier_ = std::make_unique<QSocketNotifier>(loopFds_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(loopFds_[1], &byte, 1);
            if (handler_)
                handler_();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // With SA_RESTART, calls in other threads that the signal interrupts resume instead of
        // failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (int s : kSignals)
            ::sigaction(s, &action, nullptr);
    }
    ~Notifier()
    {
        if (!notifier_)
            return;
        // The default dispositions come back before the targets are cleared and the descriptors
        // closed, so no handler writes to a closed descriptor.
        for (int s : kSignals)
            std::signal(s, SIG_DFL);
        signalTargets = {};
        notifier_.reset();
        const char done = kDone;
        [[maybe_unused]] const ssize_t written = ::write(watchFds_[1], &done, 1);
        watchdog_.join();
        closeAll();
    }

  private:
    void closeAll()
    {
        for (int fd : {loopFds_[0], loopFds_[1], watchFds_[0], watchFds_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    std::function<void()> handler_;
    int loopFds_[2] = {-1, -1};
    int watchFds_[2] = {-1, -1};
    std::thread watchdog_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

TerminationRequest::TerminationRequest(std::function<void()> handler, TerminationWatchdog watchdog)
    : notifier_(std::make_unique<Notifier>(std::move(handler), std::move(watchdog)))
{
}

TerminationRequest::~TerminationRequest() = default;

} // namespace ui
