#include "presets/PresetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

PresetFailure tooLarge()
{
    return {QStringLiteral("the file is larger than 16 MiB, too large for a preset")};
}

} // namespace

PresetResult<QByteArray> ReadPresetFile(const QString& path)
{
    // Checked before opening: opening a pipe or a device could wait forever.
    const QFileInfo info(path);
    if (!info.exists())
        return PresetFailure{QStringLiteral("the file does not exist")};
    if (info.isDir())
        return PresetFailure{QStringLiteral("the chosen path is a folder, not a file")};
    if (!info.isFile())
        return PresetFailure{QStringLiteral("the chosen path is not a regular file")};
    if (info.size() > PresetFileLimit)
        return tooLarge();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PresetFailure{QStringLiteral("the file cannot be opened: %1").arg(file.errorString())};
    if (file.isSequential())
        return PresetFailure{QStringLiteral("the chosen path is not a regular file")};
    // Read in pieces, the first one byte larger than the file was found to
    // be, which tells a file that grew since it was checked. The bytes kept
    // follow the file's size (one large read would set aside the whole
    // limit for every file), and the reading stops one byte past the limit.
    QByteArray bytes;
    qint64 piece = info.size() + 1;
    while (bytes.size() <= PresetFileLimit) {
        const QByteArray read = file.read(std::min(piece, PresetFileLimit + 1 - bytes.size()));
        if (read.isEmpty())
            break;
        bytes += read;
        piece = 64 * 1024;
    }
    if (file.error() != QFileDevice::NoError)
        return PresetFailure{QStringLiteral("the file cannot be read: %1").arg(file.errorString())};
    if (bytes.size() > PresetFileLimit)
        return tooLarge();
    return bytes;
}

PresetResult<void> WritePresetFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.isDir())
        return PresetFailure{QStringLiteral("the chosen path is a folder, not a file")};
    const QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        return PresetFailure{QStringLiteral("the folder \"%1\" does not exist")
                                 .arg(QDir::toNativeSeparators(folder.absolutePath()))};
    }

    QSaveFile file(path);
    // Never write into the target itself: a failure would leave it cut short.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that each write reaches the system here and its outcome
    // is seen: a buffered write that the system takes only in part (a full
    // disk, a file-size limit) would pass as a whole one when flushed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return PresetFailure{QStringLiteral("the file cannot be created: %1").arg(file.errorString())};
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is followed by another for the rest, which either
        // goes on or reports why it cannot.
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return PresetFailure{QStringLiteral("the file cannot be written: %1").arg(reason)};
        }
        written += n;
    }
    // Renames the temporary file over the target; until then the target is
    // untouched, and a file that is not committed is removed.
    if (!file.commit())
        return PresetFailure{QStringLiteral("the file cannot be written: %1").arg(file.errorString())};
    return {};
}
