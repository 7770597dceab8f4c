#include "about/DonatePayPal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

const QString PictureName = QStringLiteral("DonatePayPal.png");

} // namespace

QString DonationPictureFile(const QString& executableFolder)
{
    // Absolute folders only: the working folder is never searched.
    const QDir folder(QFileInfo(executableFolder).absoluteFilePath());
    const QStringList candidates = {
        folder.filePath(PictureName),
        folder.filePath(QStringLiteral("../share/velk-mimora/") + PictureName),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return QString();
}

QPixmap DonatePayPal()
{
    static QPixmap pic;
    if (pic.isNull()) {
        const QString file = DonationPictureFile(QCoreApplication::applicationDirPath());
        // Read through QImageReader rather than QPixmap::load, which would
        // answer from Qt's pixmap cache instead of the file.
        const QImage image = file.isEmpty() ? QImage() : QImageReader(file).read();
        if (!image.isNull())
            pic = QPixmap::fromImage(image);
    }
    return pic;
}
