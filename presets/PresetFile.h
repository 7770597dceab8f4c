#pragma once

#include "presets/PresetResult.h"

#include <QByteArray>
#include <QString>

// Reading and writing preset files.

// No preset comes near this; a larger file is refused without being read.
inline constexpr qint64 PresetFileLimit = 16 * 1024 * 1024;

// The bytes of a regular file of at most PresetFileLimit bytes.
PresetResult<QByteArray> ReadPresetFile(const QString& path);

// Writes the bytes to a temporary file beside the target and renames it over
// the target, so that a failure leaves an earlier file at the path as it was.
PresetResult<void> WritePresetFile(const QString& path, const QByteArray& bytes);
