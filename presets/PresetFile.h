#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and writing preset files. Each failure comes back as a reason in
// words a person can act on; nothing throws.

// No preset comes near this; a larger file is refused without being read.
inline constexpr qint64 PresetFileLimit = 16 * 1024 * 1024;

struct PresetFileContent
{
    std::optional<QByteArray> bytes;
    QString error;  // set when bytes is empty
};

// The bytes of a regular file of at most PresetFileLimit bytes.
PresetFileContent ReadPresetFile(const QString& path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target, so that a failure leaves an earlier file at the path as it was.
// Returns the reason of a failure, or nothing.
std::optional<QString> WritePresetFile(const QString& path, const QByteArray& bytes);
