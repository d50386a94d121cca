// Starts a program on an X display and reports, from the screen's own pixels, when its first
// frame and the next different frame appeared: milliseconds from exec. The pixels are three
// rows and three columns across the screen, read about every millisecond.
// Usage: first_frame_watch TIMEOUT_MS PROGRAM [ARGS...]
// prints "first MS next MS cpu MS MS" (-1: none), cpu being the processor time of all the
// program's threads up to each of the two frames: under a shared machine's load it measures the
// work, where the wall clock also counts the waits for a core.
// With FIRST_FRAME_SHOTS=PREFIX set it also saves the whole screen at both as PREFIX-first.png
// and PREFIX-next.png, to look at what was measured.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// Changes this soon after the first belong to the first frame.
constexpr double kSettleMs = 30;

// Three rows and three columns across the screen: a window that paints anything shows there.
std::vector<QImage> sample(QScreen& screen)
{
    const QRect area = screen.geometry();
    std::vector<QImage> lines;
    for (int quarter = 1; quarter <= 3; ++quarter) {
        lines.push_back(
            screen.grabWindow(0, 0, area.height() * quarter / 4, area.width(), 1).toImage());
        lines.push_back(
            screen.grabWindow(0, area.width() * quarter / 4, 0, 1, area.height()).toImage());
    }
    return lines;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User and system time of a process and its threads, ended ones included, in milliseconds.
double cpuMs(pid_t pid)
{
    FILE* f = std::fopen(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(), "r");
    if (!f)
        return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // The fields after the command's name, which ends with the last ')': state is the 3rd field,
    // utime the 14th and stime the 15th.
    const char* p = read ? std::strrchr(line, ')') : nullptr;
    unsigned long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                          &stime) != 2)
        return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TIMEOUT_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const double timeoutMs = std::atof(argv[1]);
    const std::vector<QImage> before = sample(*screen);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("exec");
        _exit(127);
    }
    double first = -1;
    double next = -1;
    double cpuFirst = -1;
    double cpuNext = -1;
    std::vector<QImage> firstFrame;
    const bool shots = std::getenv("FIRST_FRAME_SHOTS") != nullptr;
    QPixmap firstShot;
    QPixmap nextShot;
    while (msSince(start) < timeoutMs) {
        const std::vector<QImage> now = sample(*screen);
        const double at = msSince(start);
        if (first < 0 && now != before) {
            first = at;
            cpuFirst = cpuMs(child);
            firstFrame = now;
        } else if (first >= 0 && at < first + kSettleMs) {
            // One frame can reach the screen in more than one piece.
            firstFrame = now;
            if (shots)
                firstShot = screen->grabWindow(0);
        } else if (first >= 0 && now != firstFrame) {
            next = at;
            cpuNext = cpuMs(child);
            if (shots)
                nextShot = screen->grabWindow(0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (const char* prefix = std::getenv("FIRST_FRAME_SHOTS")) {
        for (const auto& [name, lines] :
             {std::pair{"first", firstShot}, std::pair{"next", nextShot}})
            if (!lines.isNull())
                lines.save(QString::fromLocal8Bit(prefix) + QLatin1Char('-') + QLatin1String(name) +
                           QStringLiteral(".png"));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::printf("first %.1f next %.1f cpu %.0f %.0f\n", first, next, cpuFirst, cpuNext);
    return first < 0 ? 1 : 0;
}
