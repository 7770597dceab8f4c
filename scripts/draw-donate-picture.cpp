// Draws resources/DonatePayPal.png, the donate badge of the about window
// (380 x 210, shown at 190 x 105). Not part of the build; to draw it again:
//   g++ -std=c++20 -fPIC scripts/draw-donate-picture.cpp -o /tmp/draw \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw resources/DonatePayPal.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QLinearGradient>
#include <QFont>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int w = 380, h = 210;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Badge body: warm gold with a soft vertical gradient and a dark rim.
    QRectF body(6, 6, w - 12, h - 12);
    QPainterPath shape;
    shape.addRoundedRect(body, 34, 34);
    QLinearGradient gold(0, body.top(), 0, body.bottom());
    gold.setColorAt(0.0, QColor(0xFF, 0xD8, 0x5A));
    gold.setColorAt(1.0, QColor(0xF5, 0xA6, 0x23));
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 5));
    p.setBrush(gold);
    p.drawPath(shape);
    // Inner highlight line.
    p.setPen(QPen(QColor(255, 255, 255, 120), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(7, 7, -7, -7), 28, 28);

    const QColor ink(0x10, 0x2A, 0x5C);
    // Heart on the left.
    {
        QPainterPath heart;
        const double cx = 72, cy = 96, s = 42;
        heart.moveTo(cx, cy + s * 0.95);
        heart.cubicTo(cx - s * 1.35, cy + s * 0.05, cx - s * 0.75, cy - s * 1.05, cx, cy - s * 0.35);
        heart.cubicTo(cx + s * 0.75, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
        p.setPen(QPen(QColor(0x7A, 0x0E, 0x1E), 4));
        p.setBrush(QColor(0xD7, 0x26, 0x3D));
        p.drawPath(heart);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(QPointF(cx - 20, cy - 18), 9, 7);
    }

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setBold(true);
    big.setPixelSize(52);
    p.setFont(big);
    p.setPen(ink);
    p.drawText(QRectF(126, 38, 236, 80), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Donate"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setBold(true);
    small.setPixelSize(28);
    p.setFont(small);
    p.drawText(QRectF(126, 112, 236, 46), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("via PayPal"));
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
