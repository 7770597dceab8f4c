#pragma once

#include <QByteArray>
#include <QColor>
#include <QTest>

#include <cstdlib>

// Colours read back from a painted, scaled or converted picture. Painting,
// scaling and converting between plain and premultiplied alpha round, and Qt's
// vector code rounds differently from one processor to another (it divides
// with an approximate reciprocal), so a colour read back is checked to within
// one level in each channel, alpha included. Any other colour is off by far
// more than that.
inline bool NearColour(const QColor& got, const QColor& want)
{
    const QRgb a = got.rgba();
    const QRgb b = want.rgba();
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
        && std::abs(qBlue(a) - qBlue(b)) <= 1 && std::abs(qAlpha(a) - qAlpha(b)) <= 1;
}

inline QByteArray ColourMismatch(const QColor& got, const QColor& want)
{
    return got.name(QColor::HexArgb).toLatin1() + " instead of "
        + want.name(QColor::HexArgb).toLatin1();
}

#define COMPARE_COLOUR(got, want)                                               \
    do {                                                                        \
        const QColor gotColour_ = (got);                                        \
        const QColor wantColour_ = (want);                                      \
        QVERIFY2(NearColour(gotColour_, wantColour_),                           \
                 ColourMismatch(gotColour_, wantColour_).constData());          \
    } while (false)
