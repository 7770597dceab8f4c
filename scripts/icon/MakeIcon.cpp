// Draws the application icon: a portrait bust on a violet tile with a gold
// spark, each size drawn on its own pixel grid. Writes AppIcon256.png,
// AppIcon48.png, AppIcon32.png, AppIcon16.png and AppIcon.ico (48, 32 and
// 16 pixels at 8 bits per pixel, then 256, 48, 32 and 16 pixels at 32 bits
// per pixel) into the folder named on the command line.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

struct Shape
{
    // Each size's coordinates are in the pixels of that size's own image.
    int size;
    // tileInset is the margin between the image edge and the rounded tile; tileRadius is the
    // tile's corner radius.
    double tileInset, tileRadius;
    QPointF headCenter;
    double headRadius;
    QRectF shoulders;       // the ellipse whose upper half forms the shoulders
    QPointF spark;
    // sparkWaist is how far each curve's control point lies from the centre on both axes; a
    // smaller waist gives thinner arms.
    double sparkRadius, sparkWaist;
    double smallSparkRadius; // 0: none
    QPointF smallSpark;
};

// Tuned by eye at every size; the small ones keep edges on whole pixels.
const Shape shapes[] = {
    {256, 12, 52, {128, 114}, 42, {40, 170, 176, 172}, {195, 61}, 31, 7, 15, {63, 60}},
    {48, 2, 10, {24, 21.5}, 8, {7.5, 32, 33, 32}, {36.5, 11.5}, 6.5, 1.5, 3, {12, 11.5}},
    {32, 1, 7, {16, 14.5}, 5.5, {5, 21, 22, 22}, {24.5, 7.5}, 4.5, 1.1, 0, {}},
    {16, 0, 3.5, {7, 7}, 3, {1.5, 11, 11, 11}, {12.5, 3.5}, 3, 0.75, 0, {}},
};

const QColor tileTop(0x7a, 0x52, 0xe6);
const QColor tileBottom(0x36, 0x1f, 0x8c);
const QColor bust(0xff, 0xf3, 0xe4);
const QColor gold(0xff, 0xc8, 0x3a);

QPainterPath SparkPath(QPointF c, double r, double waist)
{
    // Four points joined by curves pulled in towards the centre.
    QPainterPath path(QPointF(c.x(), c.y() - r));
    // From the top tip the path goes right, down, left and back to the top. At 256 pixels the tips
    // are 31 out and the curves are pulled to 7 on each axis, which makes a four-pointed star.
    const QPointF tips[] = {{c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()},
                            {c.x(), c.y() - r}};
    const QPointF pulls[] = {{c.x() + waist, c.y() - waist}, {c.x() + waist, c.y() + waist},
                             {c.x() - waist, c.y() + waist}, {c.x() - waist, c.y() - waist}};
    for (int i = 0; i < 4; ++i)
        path.quadTo(pulls[i], tips[i]);
    path.closeSubpath();
    return path;
}

QImage Draw(const Shape& s)
{
    // Painted premultiplied, then returned as Format_ARGB32, the format that the PNG and bitmap
    // writers below read.
    QImage image(s.size, s.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QRectF tileRect(s.tileInset, s.tileInset, s.size - 2 * s.tileInset,
                          s.size - 2 * s.tileInset);
    QPainterPath tile;
    tile.addRoundedRect(tileRect, s.tileRadius, s.tileRadius);
    QLinearGradient fill(tileRect.topLeft(), tileRect.bottomLeft());
    fill.setColorAt(0, tileTop);
    fill.setColorAt(1, tileBottom);
    p.fillPath(tile, fill);

    // The clip cuts the head and shoulders off at the tile's edge. At 256 pixels the shoulder
    // ellipse runs from 170 to 342, far past the tile's bottom at 244, so only its upper part
    // shows.
    p.setClipPath(tile);
    p.setBrush(bust);
    p.drawEllipse(s.headCenter, s.headRadius, s.headRadius);
    p.drawEllipse(s.shoulders);
    p.setClipping(false);

    p.fillPath(SparkPath(s.spark, s.sparkRadius, s.sparkWaist), gold);
    if (s.smallSparkRadius > 0)
        p.fillPath(SparkPath(s.smallSpark, s.smallSparkRadius, s.smallSparkRadius / 4), gold);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// --- Windows icon file ---------------------------------------------------

void Put16(QByteArray& out, quint16 v)
{
    // Low byte first, the byte order of the ICO and bitmap header fields.
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void Put32(QByteArray& out, quint32 v)
{
    Put16(out, quint16(v & 0xffff));
    Put16(out, quint16(v >> 16));
}

// A 40-byte bitmap info header. Its height is doubled because the data holds the colour rows
// followed by the AND mask rows; after it come one plane, the bit count, no compression, the data
// size, zero resolution, the colours used and zero important colours.
QByteArray InfoHeader(int size, int bitCount, quint32 imageBytes, quint32 colors)
{
    QByteArray h;
    Put32(h, 40);
    Put32(h, quint32(size));
    Put32(h, quint32(2 * size)); // colour rows and mask rows
    Put16(h, 1);
    Put16(h, quint16(bitCount));
    Put32(h, 0); // no compression
    Put32(h, imageBytes);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, colors);
    Put32(h, 0);
    return h;
}

int RowBytes(int bits)
{
    // Rows are padded to whole 4-byte words. A 16-pixel mask row of 16 bits takes (16+31)/32*4 = 4
    // bytes; a 48-pixel row at 8 bits (384 bits) takes 48.
    return (bits + 31) / 32 * 4;
}

// The AND mask: set where the pixel is transparent. Rows bottom-up.
QByteArray Mask(const QImage& image, int alphaCut)
{
    const int n = image.width();
    QByteArray mask(RowBytes(n) * n, 0);
    for (int y = 0; y < n; ++y) {
        // Rows are stored bottom-up, and bit 7 of each byte is the leftmost of its eight pixels.
        char* row = mask.data() + (n - 1 - y) * RowBytes(n);
        for (int x = 0; x < n; ++x)
            if (qAlpha(image.pixel(x, y)) < alphaCut)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    }
    return mask;
}

QByteArray Bitmap32(const QImage& image)
{
    const int n = image.width();
    QByteArray pixels;
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const QRgb c = image.pixel(x, y);
            pixels.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)))
                .append(char(qAlpha(c)));
        }
    // A cut of 1 masks only fully transparent pixels, since the 32-bit pixels carry their own
    // alpha.
    const QByteArray mask = Mask(image, 1);
    return InfoHeader(n, 32, quint32(pixels.size() + mask.size()), 0) + pixels + mask;
}

// Median cut over the opaque pixels: up to `count` colours.
std::vector<QRgb> Palette(const std::vector<QRgb>& pixels, int count)
{
    // Starts with one box of all the pixels. Each round splits, at its median, the box with the
    // largest product of widest channel range and pixel count. It stops at `count` boxes or when
    // no box has a range above 0. Empty input gives an empty palette.
    std::vector<std::vector<QRgb>> boxes{pixels};
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    auto widest = [&](const std::vector<QRgb>& box, int& range) {
        int best = 0;
        range = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (QRgb c : box) {
                lo = std::min(lo, channel(c, k));
                hi = std::max(hi, channel(c, k));
            }
            // A tie keeps the earlier channel in the order red, green, blue.
            if (hi - lo > range) {
                range = hi - lo;
                best = k;
            }
        }
        return best;
    };
    while (int(boxes.size()) < count) {
        int pick = -1, pickScore = 0, pickChannel = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            int range = 0;
            const int k = widest(boxes[i], range);
            const int score = range * int(boxes[i].size());
            if (range > 0 && score > pickScore) {
                pick = i;
                pickScore = score;
                pickChannel = k;
            }
        }
        if (pick < 0)
            break;
        std::vector<QRgb> box = std::move(boxes[pick]);
        std::sort(box.begin(), box.end(),
                  [&](QRgb a, QRgb b) { return channel(a, pickChannel) < channel(b, pickChannel); });
        // A box of 5 pixels splits into 2 and 3.
        const auto middle = box.begin() + std::ptrdiff_t(box.size() / 2);
        boxes[pick] = std::vector<QRgb>(box.begin(), middle);
        boxes.emplace_back(middle, box.end());
    }
    std::vector<QRgb> palette;
    for (const auto& box : boxes) {
        if (box.empty())
            continue;
        long r = 0, g = 0, b = 0;
        for (QRgb c : box) {
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
        const long n = long(box.size());
        // Each entry is its box's mean, rounded: reds of 10 and 13 give (23 + 1) / 2 = 12.
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return palette;
}

// 256 colours; entry 0 is black, the colour under the transparent pixels.
QByteArray Bitmap8(const QImage& image)
{
    const int n = image.width();
    std::vector<QRgb> opaque;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                opaque.push_back(image.pixel(x, y) | 0xff000000u);
    // Entry 0 is black, and at most 255 more are added, so the table never exceeds 256.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (QRgb c : Palette(opaque, 255))
        palette.push_back(c);

    auto nearest = [&](QRgb c) {
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < int(palette.size()); ++i) {
            const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                      db = qBlue(c) - qBlue(palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };

    QByteArray colors;
    // Always 256 table entries in blue, green, red, zero order; unused entries are black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        colors.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    // The bytes start at zero, so transparent pixels use entry 0.
    QByteArray pixels(RowBytes(8 * n) * n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) >= 128)
                pixels[(n - 1 - y) * RowBytes(8 * n) + x] = char(nearest(c));
        }
    // Uses the same cut of 128 as the opacity test above, so the mask and the colour indices
    // agree.
    const QByteArray mask = Mask(image, 128);
    return InfoHeader(n, 8, quint32(pixels.size() + mask.size()), 256) + colors + pixels + mask;
}

QByteArray Png(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

struct IcoEntry
{
    int size;
    int bitCount;
    QByteArray data;
};

// Writes the icon directory: reserved 0, type 1 and the entry count, then 16 bytes for each entry.
// Data starts after 6 + 16n bytes; for seven entries that is 118.
QByteArray Ico(const std::vector<IcoEntry>& entries)
{
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, quint16(entries.size()));
    quint32 offset = quint32(6 + 16 * entries.size());
    for (const IcoEntry& e : entries) {
        // A width or height byte of 0 stands for 256.
        out.append(char(e.size == 256 ? 0 : e.size));
        out.append(char(e.size == 256 ? 0 : e.size));
        out.append('\0'); // colour count: 0 for 256 colours and more
        out.append('\0');
        Put16(out, 1);
        Put16(out, quint16(e.bitCount));
        Put32(out, quint32(e.data.size()));
        Put32(out, offset);
        offset += quint32(e.data.size());
    }
    for (const IcoEntry& e : entries)
        out += e.data;
    return out;
}

bool Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    std::vector<IcoEntry> low, high;
    for (const Shape& s : shapes) {
        const QImage image = Draw(s);
        const QByteArray png = Png(image);
        if (!Write(folder.filePath(QStringLiteral("AppIcon%1.png").arg(s.size)), png))
            return 1;
        // The 256-pixel picture goes into the icon as PNG data. Each smaller size goes in as
        // bitmaps at both 8 and 32 bits.
        if (s.size == 256) {
            high.push_back({s.size, 32, png});
        } else {
            low.push_back({s.size, 8, Bitmap8(image)});
            high.push_back({s.size, 32, Bitmap32(image)});
        }
    }
    // All 8-bit entries come first, then all 32-bit ones.
    std::vector<IcoEntry> all = low;
    all.insert(all.end(), high.begin(), high.end());
    return Write(folder.filePath(QStringLiteral("AppIcon.ico")), Ico(all)) ? 0 : 1;
}
