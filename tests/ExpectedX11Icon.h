#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The icon's PNGs in `resources`, 16 to 256 pixels, as Qt's X11 platform
// hands a window's icon to the X server (_NET_WM_ICON): for each size its
// width, its height and its pixels, converted from the premultiplied form a
// pixmap holds to plain alpha. The conversion back to plain alpha rounds as
// this machine's Qt does: compare only with what was made on this machine.
inline QList<quint32> ExpectedX11Icon(const QString& resources)
{
    QList<quint32> numbers;
    for (const int size : {16, 32, 48, 256}) {
        const QImage image = QImage(resources + QStringLiteral("/AppIcon%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .convertToFormat(QImage::Format_ARGB32);
        numbers << quint32(image.width()) << quint32(image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            numbers.append(QList<quint32>(line, line + image.width()));
        }
    }
    return numbers;
}
