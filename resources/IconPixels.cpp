// Build tool: writes the application icon's pictures as C++ source, each the
// pixels of a QImage in Format_ARGB32_Premultiplied (one 0xAARRGGBB number a
// pixel, the way the program's windows hold them), so that the program shows
// its icon without decoding a picture; and the whole icon once more as X11
// takes a window's icon (_NET_WM_ICON), exactly as Qt's X11 platform would
// convert those pictures.
//
//   icon-pixels OUTPUT.cpp SIZE=PICTURE.png ...

#include <QFile>
#include <QImage>

#include <cstdio>

// Appends a picture's pixels as C++ numbers, eight a line.
void appendPixels(QByteArray& source, const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            source += ((x % 8) ? " 0x" : "\n    0x") + QByteArray::number(line[x], 16) + ',';
    }
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon-pixels OUTPUT.cpp SIZE=PICTURE.png ...\n");
        return 2;
    }
    QByteArray source = "// Written by resources/IconPixels.cpp from the icon's PNG pictures.\n\n"
                        "#include \"app/IconPixels.h\"\n\nnamespace {\n";
    QByteArray table = "} // namespace\n\nconst IconPixels AppIconPixels[] = {\n";
    QByteArray x11 = "\nconst quint32 AppIconX11Property[] = {";
    qsizetype x11Length = 0;
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const int size = arg.left(arg.indexOf('=')).toInt();
        const QString path = QString::fromLocal8Bit(arg.mid(arg.indexOf('=') + 1));
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.size() != QSize(size, size)) {
            std::fprintf(stderr, "icon-pixels: %s is no %dx%d picture\n", qPrintable(path), size,
                         size);
            return 1;
        }
        // Qt's X11 platform sends each size of a window's icon as its width,
        // its height and its pixels converted to Format_ARGB32.
        const QImage unpremultiplied = image.convertToFormat(QImage::Format_ARGB32);
        x11 += "\n    " + QByteArray::number(size) + ", " + QByteArray::number(size) + ',';
        appendPixels(x11, unpremultiplied);
        x11Length += 2 + qsizetype(size) * size;
        const QByteArray name = "pixels" + QByteArray::number(size);
        source += "const quint32 " + name + "[] = {";
        appendPixels(source, image);
        source += "\n};\n";
        table += "    {" + QByteArray::number(size) + ", " + name + "},\n";
    }
    source += table + "};\n\nconst int AppIconPixelsCount = " + QByteArray::number(argc - 2) + ";\n";
    source += x11 + "\n};\n\nconst int AppIconX11PropertyLength = " + QByteArray::number(x11Length)
              + ";\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
        std::fprintf(stderr, "icon-pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
