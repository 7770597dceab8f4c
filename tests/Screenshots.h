#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtGlobal>

// Pictures of the windows for a person to look at: saved into the folder
// that $VELK_SCREENSHOTS names, else into "screenshots" beside the test
// executables, in the build folder of the run. Nothing is asserted about
// them; a picture that cannot be saved is said in the test's log.
inline QString ScreenshotFolder()
{
    const QString folder = qEnvironmentVariable("VELK_SCREENSHOTS");
    return folder.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"))
        : folder;
}

// Saves `picture` as <name>.png.
inline void SaveScreenshot(const QImage& picture, const QString& name)
{
    const QString folder = ScreenshotFolder();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    QString failure;
    if (picture.isNull()) {
        failure = QStringLiteral("there is no picture");
    } else if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
    } else {
        QImageWriter writer(path);
        if (!writer.write(picture))
            failure = writer.errorString();
    }
    if (failure.isEmpty())
        qInfo("screenshot: %s", qPrintable(QDir::toNativeSeparators(path)));
    else
        qWarning("screenshot %s not saved: %s", qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(failure));
}

// Saves what a window shows (its content area) as <name>.png.
template <typename Window>
void SaveScreenshot(Window* window, const QString& name)
{
    SaveScreenshot(window->grab().toImage(), name);
}
