#include "safesave/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace safesave {

namespace {

struct Reason {
    int errorNumber;
    const char* text;
};

// The errors a save meets in practice; anything else keeps the system's own words.
constexpr Reason kReasons[] = {
    {ENOSPC, "ディスクの空き容量が足りません"},
    {EDQUOT, "ディスクの使用量の上限を超えます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EACCES, "書き込む権限がありません"},
    {EPERM, "書き込む権限がありません"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {ENOENT, "フォルダがありません"},
    {ENOTDIR, "フォルダでないものがパスの途中にあります"},
    {EISDIR, "フォルダです"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {ELOOP, "シンボリックリンクが多すぎます"},
    {EIO, "ディスクの読み書きに失敗しました"},
    {EBUSY, "使用中です"},
    {ETXTBSY, "使用中です"},
    {EXDEV, "別のファイルシステムにあります"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What a file of this kind is, when it is not one a save may replace.
QString kindRefusal(mode_t mode)
{
    const auto notRegular = [](const char* kind) {
        return QStringLiteral("通常のファイルではありません（%1）").arg(QString::fromUtf8(kind));
    };
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return notRegular("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return notRegular("デバイス");
    if (S_ISFIFO(mode))
        return notRegular("名前付きパイプ");
    if (S_ISSOCK(mode))
        return notRegular("ソケット");
    if (S_ISLNK(mode))
        return notRegular("シンボリックリンク");
    return notRegular("不明な種類");
}

// The file's status without following a symlink; errno when there is none.
int statusOf(const QString& path, struct stat& status)
{
    return ::lstat(encoded(path).constData(), &status) == 0 ? 0 : errno;
}

void syncFolder(const QString& folder)
{
    // Makes the rename itself durable; a folder that cannot be synced loses nothing written.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file beside the target, made fresh (never an existing name, never through a
// symlink) so that nothing else is written to.
int openTemporary(const QString& target, QString& name, int& error)
{
    const QString folder = QFileInfo(target).path();
    const QString base = QFileInfo(target).fileName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QDir(folder).filePath(
            QStringLiteral(".%1.%2.part")
                .arg(base)
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(encoded(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// errno of the first failing step, or 0 when every byte is on disk.
int writeWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

SaveError::SaveError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1 に保存できません: %2")
                             .arg(QDir::toNativeSeparators(path), reason)
                             .toStdString()),
      path_(path), reason_(reason)
{
}

QString systemReason(int errorNumber)
{
    for (const Reason& r : kReasons)
        if (r.errorNumber == errorNumber)
            return QString::fromUtf8(r.text);
    return QStringLiteral("%1 (errno %2)")
        .arg(QString::fromStdString(std::generic_category().message(errorNumber)))
        .arg(errorNumber);
}

QString saveTarget(const QString& path)
{
    struct stat status {};
    if (statusOf(path, status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    QByteArray link(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(encoded(path).constData(), link.data(), size_t(link.size()));
    if (n <= 0 || n >= link.size())
        return path;
    link.truncate(n);
    return QDir(QFileInfo(path).path()).filePath(QFile::decodeName(link));
}

QString refusal(const QString& path)
{
    struct stat status {};
    if (const int error = statusOf(path, status); error != 0)
        return error == ENOENT ? QString() : systemReason(error);
    if (!S_ISLNK(status.st_mode))
        return kindRefusal(status.st_mode);
    const QString target = saveTarget(path);
    if (const int error = statusOf(target, status); error != 0)
        return error == ENOENT ? QString() : systemReason(error);
    const QString kind = kindRefusal(status.st_mode);
    return kind.isEmpty()
               ? kind
               : QStringLiteral("リンク先 %1 は%2").arg(QDir::toNativeSeparators(target), kind);
}

int Temporaries::hold(const QByteArray& encodedName) noexcept
{
    if (encodedName.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        int free = kFree;
        if (!places_[i].state.compare_exchange_strong(free, kFilling))
            continue;
        std::memcpy(places_[i].name, encodedName.constData(), std::size_t(encodedName.size()));
        places_[i].name[encodedName.size()] = '\0';
        places_[i].state.store(kHeld, std::memory_order_release);
        return int(i);
    }
    return -1;
}

void Temporaries::release(int place) noexcept
{
    if (place < 0)
        return;
    int held = kHeld;
    places_[std::size_t(place)].state.compare_exchange_strong(held, kFree);
}

void Temporaries::removeAll() noexcept
{
    bool any = false;
    for (Place& p : places_) {
        int held = kHeld;
        any |= p.state.compare_exchange_strong(held, kRemoved, std::memory_order_acquire);
    }
    if (!any)
        return;
    // Removing a file waits for its inode's lock, which a write stuck in the kernel keeps: a
    // child process removes the files, so that the caller waits a bounded time whatever holds
    // them, and the child ends once the stuck writer does. A plain system call rather than
    // fork(), whose handlers could wait for a lock the stuck thread holds.
    const long child = ::syscall(SYS_clone, SIGCHLD, 0, nullptr, nullptr, 0);
    if (child == 0) {
        for (const Place& p : places_)
            if (p.state.load(std::memory_order_relaxed) == kRemoved)
                ::unlink(p.name);
        ::syscall(SYS_exit_group, 0);
    }
    if (child < 0)
        return;
    for (int waited = 0; waited < 40; ++waited) {
        if (::waitpid(pid_t(child), nullptr, WNOHANG) != 0)
            return;
        const timespec tick{0, 5'000'000};
        ::nanosleep(&tick, nullptr);
    }
}

void saveFile(const QString& path, const QByteArray& bytes, Temporaries* temporaries)
{
    if (const QString why = refusal(path); !why.isEmpty())
        throw SaveError(path, why);
    const QString target = saveTarget(path);
    struct stat old {};
    const bool replaces = statusOf(target, old) == 0;

    QString temporary;
    int error = 0;
    const int fd = openTemporary(target, temporary, error);
    if (fd < 0)
        throw SaveError(path, systemReason(error));
    const int held = temporaries ? temporaries->hold(encoded(temporary)) : -1;
    if (replaces) {
        // The new file takes the old one's place with its mode and, where allowed, its owner.
        ::fchmod(fd, old.st_mode & 07777);
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    }
    error = writeWhole(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The target may have changed while the bytes were written; it is looked at once more.
    QString why = error == 0 ? refusal(path) : QString();
    if (error == 0 && why.isEmpty() &&
        ::rename(encoded(temporary).constData(), encoded(target).constData()) != 0)
        error = errno;
    if (error != 0 || !why.isEmpty()) {
        ::unlink(encoded(temporary).constData());
        if (temporaries)
            temporaries->release(held);
        throw SaveError(path, why.isEmpty() ? systemReason(error) : why);
    }
    if (temporaries)
        temporaries->release(held);
    syncFolder(QFileInfo(target).path());
}

} // namespace safesave
