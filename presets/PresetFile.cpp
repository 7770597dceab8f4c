#include "presets/PresetFile.h"

#include "json/LargePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void (*presetFileHook)(const QString&) = nullptr;

void runHook(const QString& path)
{
    if (presetFileHook)
        presetFileHook(path);
}

PresetFailure tooLarge()
{
    return {QStringLiteral("the file is larger than 16 MiB, too large for a preset")};
}

PresetFailure folderNotFile()
{
    return {QStringLiteral("the chosen path is a folder, not a file")};
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

#ifdef Q_OS_UNIX

// What is at a path that is not a regular file, in the message.
PresetFailure notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return folderNotFile();
    if (S_ISFIFO(mode))
        return {QStringLiteral("the chosen path is a named pipe, not a file")};
    if (S_ISSOCK(mode))
        return {QStringLiteral("the chosen path is a socket, not a file")};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {QStringLiteral("the chosen path is a device, not a file")};
    return {QStringLiteral("the chosen path is not a regular file")};
}

// The folders that lead to the path, outermost first: "/a" and "/a/b" for
// "/a/b/c".
QStringList foldersOf(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList folders;
    for (qsizetype at = absolute.indexOf(QLatin1Char('/'), 1); at > 0;
         at = absolute.indexOf(QLatin1Char('/'), at + 1))
        folders.append(absolute.left(at));
    return folders;
}

// The first folder on the path, outermost first, for which `fails` holds.
QString firstFolder(const QString& path, bool (*fails)(const QByteArray& folder))
{
    for (const QString& folder : foldersOf(path)) {
        if (fails(QFile::encodeName(folder)))
            return folder;
    }
    return QString();
}

// Where a symbolic link leads in the end, through links to links: the first
// path that is no link (at most 40 links on, as the system follows them).
QString finalTarget(const QString& link)
{
    QString path = link;
    for (int i = 0; i < 40; ++i) {
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        path = QFileInfo(path).symLinkTarget();
    }
    return path;
}

// A file descriptor, closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Opens a file for reading without waiting: O_NONBLOCK opens a named pipe
// at once (it would wait for a writer), O_NOCTTY keeps a terminal from
// becoming the program's.
int openWithoutWaiting(const QByteArray& name)
{
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The bytes of an open regular file of `size` bytes, read until its end and
// at most one byte past the limit. The descriptor stays non-blocking: a
// regular file never waits, and a file that only says it is one (Linux's
// /proc/kmsg, which waits for kernel messages, claims to be an empty regular
// file) is refused rather than waited on.
PresetResult<QByteArray> readAll(int fd, qint64 size)
{
    // The first read asks for one byte more than the file's size, which
    // tells a file that grew; the bytes kept follow the file's size.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min(size, PresetFileLimit) + 1));
    AdviseLargePages(bytes.data(), std::size_t(bytes.size()));
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > PresetFileLimit)
                return tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(filled + 64 * 1024, PresetFileLimit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (n == 0)
            break;
        if (n > 0) {
            filled += qsizetype(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return PresetFailure{QStringLiteral("the file has nothing to read without waiting; "
                                                "it is not an ordinary file")};
        }
        return PresetFailure{QStringLiteral("the file cannot be read: %1").arg(systemText(errno))};
    }
    bytes.resize(filled);
    return bytes;
}

#endif

} // namespace

void SetPresetFileHook(void (*hook)(const QString& path))
{
    presetFileHook = hook;
}

#ifdef Q_OS_UNIX

QString PathErrorText(int errorNumber, const QString& path)
{
    switch (errorNumber) {
    case ENOENT: {
        struct stat link;
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return QStringLiteral("the chosen path is a symbolic link to \"%1\", which does not exist")
                .arg(shown(finalTarget(path)));
        }
        const QString missing = firstFolder(path, [](const QByteArray& folder) {
            struct stat info;
            return ::stat(folder.constData(), &info) != 0 && errno == ENOENT;
        });
        if (!missing.isEmpty())
            return QStringLiteral("the folder \"%1\" does not exist").arg(shown(missing));
        return QStringLiteral("the file does not exist");
    }
    case ENOTDIR: {
        const QString file = firstFolder(path, [](const QByteArray& folder) {
            struct stat info;
            return ::stat(folder.constData(), &info) == 0 && !S_ISDIR(info.st_mode);
        });
        if (!file.isEmpty())
            return QStringLiteral("\"%1\" on the path is a file, not a folder").arg(shown(file));
        return QStringLiteral("a part of the path is a file, not a folder");
    }
    case ELOOP:
        return QStringLiteral("the path leads into a loop of symbolic links (or through too many of them)");
    case EACCES:
    case EPERM: {
        const QString closed = firstFolder(path, [](const QByteArray& folder) {
            return ::access(folder.constData(), X_OK) != 0;
        });
        if (!closed.isEmpty())
            return QStringLiteral("you have no permission to look into the folder \"%1\"").arg(shown(closed));
        return QStringLiteral("you have no permission to read the file");
    }
    case ENAMETOOLONG:
        return QStringLiteral("the path is too long");
    case ENOMEM:
        return QStringLiteral("there is not enough memory; close other programs and try again");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("too many files are open; close other programs and try again");
    default:
        break;
    }
    return QStringLiteral("the file cannot be opened: %1").arg(systemText(errorNumber));
}

PresetResult<QByteArray> ReadPresetFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device can do something of
    // its own (rewind a tape, start a watchdog), and is never needed.
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return PresetFailure{PathErrorText(errno, path)};
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    if (info.st_size > PresetFileLimit)
        return tooLarge();

    runHook(path);
    // What was looked at may have been replaced since; what is opened is
    // what counts, and opening it does not wait whatever it is.
    const Descriptor file(openWithoutWaiting(name));
    if (file.fd() < 0) {
        const int error = errno;
        if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return notAFile(info.st_mode);  // a socket, say, which cannot be opened
        return PresetFailure{PathErrorText(error, path)};
    }
    if (::fstat(file.fd(), &info) != 0)
        return PresetFailure{QStringLiteral("the file cannot be read: %1").arg(systemText(errno))};
    if (!S_ISREG(info.st_mode))
        return notAFile(info.st_mode);
    if (info.st_size > PresetFileLimit)
        return tooLarge();
    return readAll(file.fd(), qint64(info.st_size));
}

namespace {

// A path that a preset may be saved to: a regular file (through symbolic
// links), a dangling link (the file it names is created), or no file in an
// existing folder.
PresetResult<void> checkTarget(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return notAFile(info.st_mode);
        return {};
    }
    const int error = errno;
    if (error == ENOENT) {
        struct stat link;
        if (::lstat(name.constData(), &link) == 0) {
            // A link to no file yet: the file it names is made, in its folder.
            const QFileInfo target(finalTarget(path));
            if (::stat(QFile::encodeName(target.absolutePath()).constData(), &info) != 0)
                return PresetFailure{PathErrorText(errno, target.absoluteFilePath())};
            if (!S_ISDIR(info.st_mode))
                return PresetFailure{PathErrorText(ENOTDIR, target.absoluteFilePath())};
            return {};
        }
        const QFileInfo file(path);
        if (::stat(QFile::encodeName(file.absolutePath()).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return {};
    }
    return PresetFailure{PathErrorText(error, path)};
}

// Why the system would not let the file at the path be made or replaced,
// told from what stands there, when it is one of these: saving writes a new
// file beside the target and renames it over the target, so it needs the
// right to create files in the folder, and in a folder such as /tmp (the
// sticky bit) the right to replace that file, which only its owner and the
// folder's have. Empty when neither holds.
QString refusedReplacing(const QString& path)
{
    const QFileInfo target(finalTarget(path));
    const QString folder = target.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat folderInfo;
    if (::stat(folderName.constData(), &folderInfo) != 0)
        return QString();
    struct stat fileInfo;
    const bool exists = ::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &fileInfo) == 0;
    if (::faccessat(AT_FDCWD, folderName.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES) {
        return QStringLiteral("you may not create files in the folder \"%1\"%2; choose another folder")
            .arg(shown(folder), exists ? QStringLiteral(", which saving needs even to replace a file there")
                                       : QString());
    }
    const uid_t me = ::geteuid();
    if (exists && (folderInfo.st_mode & S_ISVTX) && folderInfo.st_uid != me && fileInfo.st_uid != me) {
        return QStringLiteral("the file belongs to another user, and in the folder \"%1\" only its owner "
                              "may replace it; choose another name or folder")
            .arg(shown(folder));
    }
    return QString();
}

// A write that the system refused for the size of the file (EFBIG): past the
// limit that it sets this program ("ulimit -f"), when there is one.
QString fileSizeLimitText()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return QString();
    return QStringLiteral("the file would be larger than the system allows for this program: files of at "
                          "most %1 bytes (\"ulimit -f\"); start it without that limit, or shorten the "
                          "longest texts")
        .arg(quint64(limit.rlim_cur));
}

} // namespace

#else

QString PathErrorText(int errorNumber, const QString&)
{
    return QStringLiteral("the file cannot be opened: %1").arg(systemText(errorNumber));
}

PresetResult<QByteArray> ReadPresetFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return PresetFailure{QStringLiteral("the file does not exist")};
    if (info.isDir())
        return folderNotFile();
    if (!info.isFile())
        return PresetFailure{QStringLiteral("the chosen path is not a regular file")};
    if (info.size() > PresetFileLimit)
        return tooLarge();
    runHook(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PresetFailure{QStringLiteral("the file cannot be opened: %1").arg(file.errorString())};
    if (file.isSequential())
        return PresetFailure{QStringLiteral("the chosen path is not a regular file")};
    const QByteArray bytes = file.read(PresetFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return PresetFailure{QStringLiteral("the file cannot be read: %1").arg(file.errorString())};
    if (bytes.size() > PresetFileLimit)
        return tooLarge();
    return bytes;
}

namespace {

PresetResult<void> checkTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return folderNotFile();
    if (info.exists() && !info.isFile())
        return PresetFailure{QStringLiteral("the chosen path is not a regular file")};
    if (!info.absoluteDir().exists()) {
        return PresetFailure{
            QStringLiteral("the folder \"%1\" does not exist").arg(shown(info.absoluteDir().absolutePath()))};
    }
    return {};
}

QString refusedReplacing(const QString&)
{
    return QString();
}

QString fileSizeLimitText()
{
    return QString();
}

} // namespace

#endif

PresetResult<void> WritePresetFile(const QString& path, const QByteArray& bytes)
{
    if (bytes.size() > PresetFileLimit) {
        return PresetFailure{QStringLiteral("the preset takes %1 bytes, more than the 16 MiB (%2 bytes) that a "
                                            "preset may hold; shorten the longest texts")
                                 .arg(bytes.size())
                                 .arg(PresetFileLimit)};
    }
    if (const PresetResult<void> target = checkTarget(path); !target)
        return target;

    // QSaveFile follows a symbolic link and replaces the file it leads to.
    QSaveFile file(path);
    // Never write into the target itself: a failure would leave it cut short.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that each write reaches the system here and its outcome
    // is seen: a buffered write that the system takes only in part (a full
    // disk, a file-size limit) would pass as a whole one when flushed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (const QString refused = refusedReplacing(path); !refused.isEmpty())
            return PresetFailure{refused};
        return PresetFailure{QStringLiteral("the file cannot be created: %1").arg(file.errorString())};
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is followed by another for the rest, which either
        // goes on or reports why it cannot.
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const int error = errno;
            const QString reason = file.errorString();
            file.cancelWriting();
            if (const QString limit = fileSizeLimitText(); error == EFBIG && !limit.isEmpty())
                return PresetFailure{limit};
            return PresetFailure{QStringLiteral("the file cannot be written: %1").arg(reason)};
        }
        written += n;
    }
    // Looked at again right before the rename, which would replace whatever
    // stands at the path by then.
    runHook(path);
    if (const PresetResult<void> target = checkTarget(path); !target) {
        file.cancelWriting();
        return target;
    }
    // Renames the temporary file over the target; until then the target is
    // untouched, and a file that is not committed is removed.
    if (!file.commit()) {
        if (const QString refused = refusedReplacing(path); !refused.isEmpty())
            return PresetFailure{refused};
        return PresetFailure{QStringLiteral("the file cannot be written: %1").arg(file.errorString())};
    }
    return {};
}
