#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// Pictures of the windows for a person to look at: saved into the folder
// that $VELK_SCREENSHOTS names, else into velk-screenshots in the temporary
// folder. Nothing is asserted about them.
inline QString ScreenshotFolder()
{
    QString folder = qEnvironmentVariable("VELK_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("velk-screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// Saves what `window` shows (its content area) as <name>.png.
inline void SaveScreenshot(QWidget* window, const QString& name)
{
    const QString path = QDir(ScreenshotFolder()).filePath(name + QStringLiteral(".png"));
    if (window->grab().save(path))
        qInfo("screenshot: %s", qPrintable(path));
}
