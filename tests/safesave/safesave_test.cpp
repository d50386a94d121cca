// Saving over every kind of target: what is refused stays as it was, what is written is whole,
// and no temporary file is left behind.
#include "safesave/safesave.h"
#include "tests/support/fixture.h"
#include "ui/termination.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/userfaultfd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kOld = "the feed of yesterday";
const QByteArray kNew = QByteArray(300000, 'n');

mode_t kindOf(const QString& path)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode & S_IFMT : 0;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList everyName(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

struct Target {
    const char* what;
    // Makes the target in the folder and returns the path given to the save.
    std::function<QString(const testsupport::FixtureFolder&)> make;
    const char* refused; // a part of the reason; nullptr = the save succeeds
    const char* written; // the file that then holds the new bytes, in the folder
    bool rootWritesAnyway = false;
};

QString makeLink(const testsupport::FixtureFolder& dir, const QString& to)
{
    const QString link = dir.file(QStringLiteral("day.zip"));
    EXPECT_TRUE(QFile::link(to, link));
    return link;
}

const Target kTargets[] = {
    {"a new file", [](auto& d) { return d.file(QStringLiteral("day.zip")); }, nullptr, "day.zip"},
    {"an old file",
     [](auto& d) {
         d.write(QStringLiteral("day.zip"), kOld);
         return d.file(QStringLiteral("day.zip"));
     },
     nullptr, "day.zip"},
    {"a folder that is not there", [](auto& d) { return d.file(QStringLiteral("gone/day.zip")); },
     "フォルダがありません", nullptr},
    {"a folder that is not writable",
     [](auto& d) {
         QDir(d.path()).mkdir(QStringLiteral("locked"));
         QFile::setPermissions(d.file(QStringLiteral("locked")),
                               QFile::ReadOwner | QFile::ExeOwner);
         return d.file(QStringLiteral("locked/day.zip"));
     },
     "書き込む権限がありません", nullptr, true},
    {"/dev/null", [](auto&) { return QStringLiteral("/dev/null"); }, "デバイス", nullptr},
    {"/dev/full", [](auto&) { return QStringLiteral("/dev/full"); }, "デバイス", nullptr},
    {"a named pipe",
     [](auto& d) {
         const QString fifo = d.file(QStringLiteral("day.zip"));
         EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
         return fifo;
     },
     "名前付きパイプ", nullptr},
    {"a folder",
     [](auto& d) {
         QDir(d.path()).mkdir(QStringLiteral("day.zip"));
         return d.file(QStringLiteral("day.zip"));
     },
     "フォルダ", nullptr},
    {"a symlink to a file",
     [](auto& d) {
         d.write(QStringLiteral("real.zip"), kOld);
         return makeLink(d, QStringLiteral("real.zip"));
     },
     nullptr, "real.zip"},
    {"a symlink to a file not yet there",
     [](auto& d) { return makeLink(d, QStringLiteral("new.zip")); }, nullptr, "new.zip"},
    {"a symlink to a device", [](auto& d) { return makeLink(d, QStringLiteral("/dev/null")); },
     "リンク先 /dev/null は通常のファイルではありません（デバイス）", nullptr},
    {"a symlink to a symlink",
     [](auto& d) {
         d.write(QStringLiteral("real.zip"), kOld);
         EXPECT_TRUE(QFile::link(QStringLiteral("real.zip"), d.file(QStringLiteral("hop.zip"))));
         return makeLink(d, QStringLiteral("hop.zip"));
     },
     "シンボリックリンク", nullptr},
};

class SaveTarget : public testing::TestWithParam<Target> {};

TEST_P(SaveTarget, IsWrittenWholeOrLeftAsItWas)
{
    const Target& t = GetParam();
    if (t.rootWritesAnyway && ::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    testsupport::FixtureFolder dir;
    const QString path = t.make(dir);
    const QStringList before = everyName(dir.path());
    const mode_t kindBefore = kindOf(path);
    const QString beside = QFileInfo(path).path();
    const QStringList besideBefore = everyName(beside);

    QString reason;
    try {
        safesave::saveFile(path, kNew);
    } catch (const safesave::SaveError& e) {
        reason = e.reason();
        // The message names the path, so the command line and the menu say where.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    if (t.refused) {
        EXPECT_TRUE(reason.contains(QString::fromUtf8(t.refused))) << reason.toStdString();
        EXPECT_EQ(everyName(dir.path()), before);
        EXPECT_EQ(kindOf(path), kindBefore);
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(contents(path), kOld);
        }
    } else {
        EXPECT_EQ(reason, QString());
        const QString written = dir.file(QString::fromUtf8(t.written));
        EXPECT_EQ(kindOf(written), mode_t(S_IFREG));
        EXPECT_EQ(contents(written), kNew);
        // A symlink stays a symlink; the save replaces the file it points to.
        EXPECT_EQ(kindOf(path), kindBefore ? kindBefore : mode_t(S_IFREG));
        QStringList after = before;
        if (!after.contains(QFileInfo(written).fileName()))
            after.append(QFileInfo(written).fileName());
        after.sort();
        EXPECT_EQ(everyName(dir.path()), after);
    }
    if (beside != dir.path() && QFileInfo(beside).isDir()) {
        EXPECT_EQ(everyName(beside), besideBefore); // nothing left in /dev either
    }
    QFile::setPermissions(dir.file(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveTarget, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::to_string(info.index);
                         });

TEST(SaveFile, KeepsTheModeOfTheFileItReplaces)
{
    testsupport::FixtureFolder dir;
    const QString path = dir.file(QStringLiteral("day.zip"));
    dir.write(QStringLiteral("day.zip"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    safesave::saveFile(path, kNew);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, mode_t(0640));
}

// A full disk: a tmpfs of 64 KiB mounted in a mount namespace of a child process, so nothing
// outside the child sees it. Skipped where the machine does not allow the mount.
TEST(SaveFile, FullDiskReportsItAndKeepsTheOldFile)
{
    testsupport::FixtureFolder dir;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        QByteArray said = "skip";
        const QByteArray place = QFile::encodeName(dir.path());
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", place.constData(), "tmpfs", 0, "size=64k") == 0) {
            dir.write(QStringLiteral("day.zip"), kOld);
            try {
                safesave::saveFile(dir.file(QStringLiteral("day.zip")), kNew);
                said = "saved";
            } catch (const safesave::SaveError& e) {
                said = e.reason().toUtf8();
            }
            said += '\n' + contents(dir.file(QStringLiteral("day.zip"))) + '\n' +
                    everyName(dir.path()).join(u',').toUtf8();
        }
        [[maybe_unused]] const ssize_t n = ::write(report[1], said.constData(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said == "skip")
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QList<QByteArray> lines = said.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QString::fromUtf8(lines[0]), QStringLiteral("ディスクの空き容量が足りません"));
    EXPECT_EQ(lines[1], kOld);
    EXPECT_EQ(lines[2], "day.zip");
}

// Bytes whose pages nobody ever provides: a write() from them waits in the kernel for good, as
// a save stuck on a dead disk does. Empty where the system allows no userfaultfd.
QByteArray bytesThatNeverArrive()
{
    constexpr qsizetype kSize = 1 << 16;
    const int fd = int(::syscall(SYS_userfaultfd, O_CLOEXEC));
    if (fd < 0)
        return {};
    uffdio_api api{UFFD_API, 0, {}};
    void* pages =
        ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    uffdio_register region{
        {reinterpret_cast<unsigned long>(pages), kSize}, UFFDIO_REGISTER_MODE_MISSING, 0};
    if (::ioctl(fd, UFFDIO_API, &api) != 0 || pages == MAP_FAILED ||
        ::ioctl(fd, UFFDIO_REGISTER, &region) != 0)
        return {};
    return QByteArray::fromRawData(static_cast<const char*>(pages), kSize);
}

// The folder's names (temporary files as *.part) once they are the ones expected, or after 10 s.
QString namesSoon(const QString& folder, const char* expected)
{
    QString names;
    for (int waited = 0; waited < 200; ++waited) {
        QStringList now = everyName(folder);
        for (QString& n : now)
            if (n.endsWith(QStringLiteral(".part")))
                n = QStringLiteral("*.part");
        names = now.join(u',');
        if (names == QString::fromUtf8(expected))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return names;
}

// The session ends the program while a save is stuck in its write: the watchdog ends the process
// as the viewer's does, removing the temporary files held, and only those.
struct StuckSave {
    const char* what;
    bool held;
    const char* left; // the folder's names afterwards
};

class SaveEndedByTheWatchdog : public testing::TestWithParam<StuckSave> {};

TEST_P(SaveEndedByTheWatchdog, LeavesOnlyTheTemporaryItDoesNotHold)
{
    testsupport::FixtureFolder dir;
    dir.write(QStringLiteral("day.zip"), kOld);
    const QString path = dir.file(QStringLiteral("day.zip"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QByteArray stuck = bytesThatNeverArrive();
        if (stuck.isEmpty())
            ::_exit(77);
        safesave::Temporaries temporaries;
        ui::TerminationRequest request({}, {std::chrono::milliseconds(100), [&temporaries] {
                                                temporaries.removeAll();
                                                ::_exit(0);
                                            }});
        // The signal comes once the temporary file is there, to a thread that takes it, while
        // the main thread writes.
        std::thread session([&dir] {
            while (everyName(dir.path()).size() < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(::getpid(), SIGTERM);
        });
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        try {
            safesave::saveFile(path, stuck, GetParam().held ? &temporaries : nullptr);
        } catch (...) {
        }
        ::_exit(1); // the save returned: it was never stuck
    }
    int status = 0;
    for (int waited = 0; waited < 300 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the watchdog did not end the process";
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no userfaultfd here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The removal waits for the stuck write to let go of the file, which its process's end does.
    EXPECT_EQ(namesSoon(dir.path(), GetParam().left), QString::fromUtf8(GetParam().left));
    EXPECT_EQ(contents(path), kOld);
}

const StuckSave kStuckSaves[] = {
    {"held", true, "day.zip"},
    // Without it the cleanup has nothing to go by: the case shows that the save was stuck.
    {"not_held", false, "*.part,day.zip"},
};
INSTANTIATE_TEST_SUITE_P(Watchdog, SaveEndedByTheWatchdog, testing::ValuesIn(kStuckSaves),
                         [](const testing::TestParamInfo<StuckSave>& info) {
                             return std::string(info.param.what);
                         });

TEST(Temporaries, RemovesWhatIsHeldAndNothingReleased)
{
    testsupport::FixtureFolder dir;
    safesave::Temporaries temporaries;
    int places[5];
    for (int i = 0; i < 5; ++i) {
        dir.write(QStringLiteral("t%1.part").arg(i), kOld);
        places[i] =
            temporaries.hold(QFile::encodeName(dir.file(QStringLiteral("t%1.part").arg(i))));
    }
    EXPECT_EQ(places[4], -1) << "four places";
    temporaries.release(places[1]);
    temporaries.release(places[4]);
    // A released place takes the next name.
    dir.write(QStringLiteral("again.part"), kOld);
    EXPECT_EQ(temporaries.hold(QFile::encodeName(dir.file(QStringLiteral("again.part")))),
              places[1]);
    EXPECT_EQ(temporaries.hold(QByteArray(PATH_MAX, 'x')), -1) << "a name too long";
    temporaries.removeAll();
    EXPECT_EQ(namesSoon(dir.path(), "*.part,*.part"), QStringLiteral("*.part,*.part"));
    EXPECT_EQ(everyName(dir.path()).join(u','), QStringLiteral("t1.part,t4.part"));
    // A place once cleared stays out of use: a later save goes on without it.
    temporaries.release(places[0]);
    EXPECT_EQ(temporaries.hold("x"), -1);
}

} // namespace
