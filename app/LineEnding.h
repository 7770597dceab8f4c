#pragma once

#include <QString>

// The line ending of every multi-line text the program composes.
#ifdef Q_OS_WIN
inline const QString LineEnding = QStringLiteral("\r\n");
#else
inline const QString LineEnding = QStringLiteral("\n");
#endif
