#pragma once

#include "presets/PresetResult.h"

#include <QByteArray>
#include <QString>

// Reading and writing preset files.

// No preset comes near this; a larger file is refused without being read,
// and a larger document is not saved.
inline constexpr qint64 PresetFileLimit = 16 * 1024 * 1024;

// The bytes of a regular file of at most PresetFileLimit bytes (symbolic
// links followed). Nothing waits: a named pipe, a socket or a device is
// refused without being opened, the file is opened without waiting and
// checked again as opened (something else may have taken its place), and a
// file that has nothing to give without waiting, as some of Linux's /proc
// have, is refused.
PresetResult<QByteArray> ReadPresetFile(const QString& path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target, so that a failure leaves an earlier file at the path as it was.
// Only a regular file is replaced: a path that is, or links to, a folder, a
// named pipe, a socket or a device is refused and left as it is. Through a
// symbolic link the file it leads to is replaced and the link stays. Bytes
// beyond PresetFileLimit, which could not be loaded again, are refused
// before anything is written.
PresetResult<void> WritePresetFile(const QString& path, const QByteArray& bytes);

// Why a path cannot be opened or looked at, from the error number that the
// system gave for it, in words a person can act on: which folder on the path
// is missing, is a file or may not be looked into, a loop of symbolic links,
// and so on.
QString PathErrorText(int errorNumber, const QString& path);

// For tests: a function run on the path after it has been checked and before
// it is opened (reading) or replaced (writing), where another program could
// put something else at the path; nullptr for none.
void SetPresetFileHook(void (*hook)(const QString& path));
