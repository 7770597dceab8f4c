// What the program shows and declares of itself: the icon on its windows, the
// Windows icon file, and the Windows resources (version resource, manifest and
// icon group) as a Windows resource compiler builds them.

#include "ExpectedX11Icon.h"
#include "TestMain.h"
#include "app/IconPixels.h"
#include "form/winMain.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString resources = QStringLiteral(VELK_SOURCE_DIR "/resources/");

// The icon's PNG of one size, as stored: red, green, blue and alpha, not
// premultiplied.
QImage IconPng(int size)
{
    return QImage(resources + QStringLiteral("AppIcon%1.png").arg(size));
}

// A picture as a window shows it: premultiplied by its alpha, as a pixmap
// holds it. Pictures are compared in this form. Premultiplying is integer
// arithmetic that gives the same result on every processor; going back to
// plain alpha divides, and Qt's vector code divides with an approximate
// reciprocal that rounds differently from one processor to another.
QImage Shown(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The PNG of one size through the same conversion a pixmap makes of it.
QImage ExpectedShown(int size)
{
    return Shown(QPixmap::fromImage(IconPng(size)));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian numbers; 0 past the end, so that a damaged file fails the
// checks instead of the test.
quint16 U16(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

quint32 U32(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

qsizetype Align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

// A NUL-terminated UTF-16 text at `at`; `at` moves past the NUL.
QString Utf16(const QByteArray& b, qsizetype& at)
{
    QString text;
    while (at + 1 < b.size() && U16(b, at) != 0) {
        text.append(QChar(U16(b, at)));
        at += 2;
    }
    at += 2;
    return text;
}

// The images of a Windows icon file, in the order of its directory.
struct IconImage
{
    int size;
    int bitCount;
    QByteArray data;
};

QList<IconImage> IcoImages(const QByteArray& ico)
{
    QList<IconImage> images;
    if (ico.size() < 6 || U16(ico, 0) != 0 || U16(ico, 2) != 1)
        return images;
    for (int i = 0; i < U16(ico, 4); ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int width = quint8(ico[entry]);
        images.append({width == 0 ? 256 : width, U16(ico, entry + 6),
                       ico.mid(U32(ico, entry + 12), U32(ico, entry + 8))});
    }
    return images;
}

// A bitmap image of the icon file as Windows reads it, in plain (not
// premultiplied) alpha; null when the data is too short. Rows run from the
// bottom up, each padded to four bytes. A 32-bit pixel is blue, green, red
// and alpha; an 8-bit one indexes a palette of blue, green, red and a spare
// byte, and a 1-bit mask after the pixels marks the transparent ones.
QImage DibImage(const QByteArray& dib, int size, int bitCount)
{
    const qsizetype header = U32(dib, 0);
    const qsizetype colours = bitCount == 8 ? (U32(dib, 32) ? U32(dib, 32) : 256) : 0;
    const qsizetype pixels = header + 4 * colours;
    const qsizetype stride = Align4(qsizetype(size) * bitCount / 8);
    const qsizetype mask = pixels + stride * size;
    const qsizetype maskStride = Align4((size + 7) / 8);
    if ((bitCount != 8 && bitCount != 32) || header < 40 || dib.size() < mask + maskStride * size)
        return QImage();
    const auto* bytes = reinterpret_cast<const uchar*>(dib.constData());
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const qsizetype row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            QRgb pixel;
            if (bitCount == 32) {
                const uchar* p = bytes + pixels + row * stride + 4 * x;
                pixel = qRgba(p[2], p[1], p[0], p[3]);
            } else {
                const uchar index = bytes[pixels + row * stride + x];
                if (index >= colours)
                    return QImage();
                const uchar* p = bytes + header + 4 * index;
                const bool transparent = (bytes[mask + row * maskStride + x / 8] >> (7 - x % 8)) & 1;
                pixel = qRgba(p[2], p[1], p[0], transparent ? 0 : 255);
            }
            image.setPixel(x, y, pixel);
        }
    }
    return image;
}

// The images the Windows icon holds: 48, 32 and 16 pixels in 256 colours for
// old displays, then 256, 48, 32 and 16 pixels in full colour with alpha.
const QList<QPair<int, int>> icoSizesAndDepths = {
    {48, 8}, {32, 8}, {16, 8}, {256, 32}, {48, 32}, {32, 32}, {16, 32}};

// A resource type or name: a number or a text.
using ResourceId = std::variant<int, QString>;

// One resource of a compiled resource file (.res).
struct Resource
{
    ResourceId type;
    ResourceId name;
    quint16 language;
    QByteArray data;
};

ResourceId ReadId(const QByteArray& b, qsizetype& at)
{
    if (U16(b, at) == 0xFFFF) {
        const int id = U16(b, at + 2);
        at += 4;
        return id;
    }
    return Utf16(b, at);
}

QList<Resource> ReadRes(const QByteArray& res)
{
    QList<Resource> list;
    qsizetype at = 0;
    while (at + 8 <= res.size()) {
        const quint32 dataSize = U32(res, at);
        const quint32 headerSize = U32(res, at + 4);
        if (headerSize < 8)
            break;
        qsizetype p = at + 8;
        Resource r;
        r.type = ReadId(res, p);
        r.name = ReadId(res, p);
        p = Align4(p);
        r.language = U16(res, p + 6);
        r.data = res.mid(at + headerSize, dataSize);
        // The file opens with an empty entry that marks it as 32-bit.
        if (!(dataSize == 0 && r.type == ResourceId(0)))
            list.append(r);
        at = Align4(at + headerSize + dataSize);
    }
    return list;
}

QList<Resource> OfType(const QList<Resource>& all, int type)
{
    QList<Resource> found;
    for (const Resource& r : all)
        if (r.type == ResourceId(type))
            found.append(r);
    return found;
}

// A block of a version resource: a key, a value, and blocks inside it.
struct VersionBlock
{
    QString key;
    bool isText = false;
    QByteArray value;
    QList<VersionBlock> children;

    QString text() const
    {
        QString t = QString::fromUtf16(reinterpret_cast<const char16_t*>(value.constData()),
                                       value.size() / 2);
        while (t.endsWith(QChar(0)))
            t.chop(1);
        return t;
    }
    const VersionBlock* child(const QString& childKey) const
    {
        for (const VersionBlock& c : children)
            if (c.key == childKey)
                return &c;
        return nullptr;
    }
};

VersionBlock ReadVersionBlock(const QByteArray& b, qsizetype at)
{
    const qsizetype end = at + U16(b, at);
    const quint16 valueLength = U16(b, at + 2);
    VersionBlock block;
    block.isText = U16(b, at + 4) == 1;
    qsizetype p = at + 6;
    block.key = Utf16(b, p);
    p = Align4(p);
    // Text values count UTF-16 units, binary ones bytes.
    const qsizetype valueBytes = block.isText ? 2 * valueLength : valueLength;
    block.value = b.mid(p, valueBytes);
    p = Align4(p + valueBytes);
    while (p < end && U16(b, p) > 0) {
        block.children.append(ReadVersionBlock(b, p));
        p = Align4(p + U16(b, p));
    }
    return block;
}

// The string table of a version resource, when it has exactly one.
const VersionBlock* StringTable(const VersionBlock& root)
{
    const VersionBlock* strings = root.child(QStringLiteral("StringFileInfo"));
    return strings && strings->children.size() == 1 ? &strings->children[0] : nullptr;
}

// What "Velk Mimora.exe" says of itself in its version resource.
const std::pair<const char*, const char*> shippedVersionStrings[] = {
    {"CompanyName", "Velk Software"},
    {"FileVersion", "1.0.0.0"},
    {"ProductVersion", "1.0.0.0"},
    {"FileDescription", ""},
    {"ProductName", "Velk Mimora"},
    {"InternalName", "Velk Mimora"},
    {"OriginalFilename", "Velk Mimora.exe"},
    {"LongVersion", "Velk Software"},
    {"PackageInfo", ""},
    {"Release", "Final"},
};

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void applicationIcon_data();
    void applicationIcon();
    void everyWindowShowsTheIcon();
    void iconAsX11TakesIt();
    void icoFile_data();
    void icoFile();

    void resourceScriptCompiles();
    void versionStrings_data();
    void versionStrings();
    void versionStringTable();
    void versionNumbers();
    void manifest_data();
    void manifest();
    void iconGroup();

private:
    QTemporaryDir m_temp;
    QList<Resource> m_compiled;
    VersionBlock m_version;
    QString m_compilerOutput;
};

void TestResources::initTestCase()
{
    // The same call that compiles the resource script into "Velk Mimora.exe"
    // with MinGW, with the build machine's preprocessor: the script includes
    // no headers, so any C preprocessor will do.
    QVERIFY2(QFile::exists(QStringLiteral(VELK_WINDRES)),
             "x86_64-w64-mingw32-windres is missing: run scripts/setup test");
    QVERIFY(m_temp.isValid());
    QProcess windres;
    windres.setWorkingDirectory(resources);
    windres.setProcessChannelMode(QProcess::MergedChannels);
    windres.start(QStringLiteral(VELK_WINDRES),
                  {QStringLiteral("--preprocessor=" VELK_PREPROCESSOR),
                   QStringLiteral("--preprocessor-arg=-E"),
                   QStringLiteral("--preprocessor-arg=-xc"),
                   QStringLiteral("--preprocessor-arg=-DRC_INVOKED"),
                   QStringLiteral("-I"), resources,
                   QStringLiteral("-i"), QStringLiteral("VelkMimora.rc"),
                   QStringLiteral("-O"), QStringLiteral("res"),
                   QStringLiteral("-o"), m_temp.filePath(QStringLiteral("VelkMimora.res"))});
    QVERIFY(windres.waitForFinished(60000));
    m_compilerOutput = QString::fromLocal8Bit(windres.readAll());
    if (windres.exitStatus() == QProcess::NormalExit && windres.exitCode() == 0)
        m_compiled = ReadRes(ReadAll(m_temp.filePath(QStringLiteral("VelkMimora.res"))));
    const QList<Resource> version = OfType(m_compiled, 16);
    if (version.size() == 1)
        m_version = ReadVersionBlock(version[0].data, 0);
}

void TestResources::applicationIcon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 256})
        QTest::addRow("%d", size) << size;
}

// The application carries the icon in each size as drawn, not scaled from
// another size.
void TestResources::applicationIcon()
{
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(IconPng(size).size(), QSize(size, size));
    // At one pixel a point, whatever the screen's scale.
    QCOMPARE(Shown(icon.pixmap(QSize(size, size), 1.0)), ExpectedShown(size));
}

void TestResources::everyWindowShowsTheIcon()
{
    winMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(winMain::instance()));

    const QImage expected = ExpectedShown(32);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(!windows.isEmpty());
    for (QWidget* window : windows) {
        const QString name = window->objectName() + QLatin1Char(' ')
            + QString::fromLatin1(window->metaObject()->className());
        QVERIFY2(Shown(window->windowIcon().pixmap(QSize(32, 32), 1.0)) == expected,
                 qPrintable(name));
        // What the window system is given for the shown ones.
        if (window->windowHandle())
            QVERIFY2(Shown(window->windowHandle()->icon().pixmap(QSize(32, 32), 1.0)) == expected,
                     qPrintable(name));
    }
}

// The form in which the main window's icon goes to an X server before Qt
// knows of it: each size as Qt's X11 platform sends it, width, height and
// pixels converted to plain alpha, in the order of the application's icon.
// The build converted them on this machine, as Qt does here.
void TestResources::iconAsX11TakesIt()
{
    const QList<QSize> order{{16, 16}, {32, 32}, {48, 48}, {256, 256}};
    QCOMPARE(QApplication::windowIcon().availableSizes(), order);
    QCOMPARE(AppIconX11PropertyLength, 2 * 4 + 16 * 16 + 32 * 32 + 48 * 48 + 256 * 256);
    const QList<quint32> stored(AppIconX11Property, AppIconX11Property + AppIconX11PropertyLength);
    QCOMPARE(stored, ExpectedX11Icon(QStringLiteral(VELK_SOURCE_DIR "/resources")));
}

void TestResources::icoFile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bitCount");
    for (int i = 0; i < icoSizesAndDepths.size(); ++i) {
        const auto [size, bits] = icoSizesAndDepths[i];
        QTest::addRow("%d px, %d bpp", size, bits) << i << size << bits;
    }
}

// The Windows icon holds the listed images, each the same picture as the PNG
// of its size: the full-colour ones pixel for pixel, the 256-colour ones to
// within their palette and a 1-bit mask. The images are decoded as Windows
// reads them, in plain alpha, so no conversion stands between the stored
// values and the comparison.
void TestResources::icoFile()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(int, bitCount);

    const QList<IconImage> images = IcoImages(ReadAll(resources + QStringLiteral("AppIcon.ico")));
    QCOMPARE(images.size(), icoSizesAndDepths.size());
    const IconImage& image = images[index];
    QCOMPARE(image.size, size);
    QCOMPARE(image.bitCount, bitCount);
    const QImage png = IconPng(size);
    QCOMPARE(png.format(), QImage::Format_ARGB32);
    QImage decoded;
    if (image.data.startsWith("\x89PNG")) {
        QCOMPARE(bitCount, 32);
        decoded = QImage::fromData(image.data, "PNG");
    } else {
        // A bitmap: its own header agrees with the directory.
        QCOMPARE(U32(image.data, 0), 40u);
        QCOMPARE(int(U32(image.data, 4)), size);
        QCOMPARE(int(U32(image.data, 8)), 2 * size);
        QCOMPARE(int(U16(image.data, 14)), bitCount);
        QCOMPARE(U32(image.data, 16), 0u); // uncompressed
        decoded = DibImage(image.data, size, bitCount);
    }
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), png.size());
    if (bitCount == 32) {
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), png);
        return;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb want = png.pixel(x, y);
            const QRgb got = decoded.pixel(x, y);
            const QByteArray where = QStringLiteral("at %1,%2").arg(x).arg(y).toLatin1();
            if (qAlpha(want) < 128) {
                QVERIFY2(qAlpha(got) == 0, where);
                continue;
            }
            QVERIFY2(qAlpha(got) == 255, where);
            const int difference = std::max({std::abs(qRed(want) - qRed(got)),
                                              std::abs(qGreen(want) - qGreen(got)),
                                              std::abs(qBlue(want) - qBlue(got))});
            QVERIFY2(difference <= 12, where);
        }
}

void TestResources::resourceScriptCompiles()
{
    QVERIFY2(!m_compiled.isEmpty(), qPrintable(m_compilerOutput));
    QVERIFY2(m_compilerOutput.isEmpty(), qPrintable(m_compilerOutput));
    // One icon group with its seven images, one version resource, one
    // manifest, all in U.S. English.
    QCOMPARE(OfType(m_compiled, 3).size(), 7);     // RT_ICON
    QCOMPARE(OfType(m_compiled, 14).size(), 1);    // RT_GROUP_ICON
    QCOMPARE(OfType(m_compiled, 16).size(), 1);    // RT_VERSION
    QCOMPARE(OfType(m_compiled, 24).size(), 1);    // RT_MANIFEST
    QCOMPARE(m_compiled.size(), 10);
    for (const Resource& r : m_compiled)
        QCOMPARE(r.language, quint16(0x0409));
    // Windows reads the version resource and the manifest under number 1.
    QCOMPARE(OfType(m_compiled, 16).value(0).name, ResourceId(1));
    QCOMPARE(OfType(m_compiled, 24).value(0).name, ResourceId(1));
}

void TestResources::versionStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const auto& [key, value] : shippedVersionStrings)
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(value);
}

void TestResources::versionStrings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const VersionBlock* table = StringTable(m_version);
    QVERIFY2(table, qPrintable(m_compilerOutput));
    const VersionBlock* entry = table->child(key);
    QVERIFY2(entry, qPrintable(key));
    QVERIFY(entry->isText);
    QCOMPARE(entry->text(), value);
}

// One string table, for U.S. English, Unicode, which the translation entry
// names, with the listed strings and no others.
void TestResources::versionStringTable()
{
    QCOMPARE(m_version.key, u"VS_VERSION_INFO"_s);
    const VersionBlock* varInfo = m_version.child(u"VarFileInfo"_s);
    QVERIFY(varInfo);
    const VersionBlock* translation = varInfo->child(u"Translation"_s);
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(U16(translation->value, 0), quint16(0x0409));
    QCOMPARE(U16(translation->value, 2), quint16(0x04B0));

    const VersionBlock* strings = m_version.child(u"StringFileInfo"_s);
    QVERIFY(strings);
    QCOMPARE(strings->children.size(), 1);
    QCOMPARE(strings->children[0].key.toUpper(), u"040904B0"_s);

    QStringList keys, expected;
    for (const VersionBlock& entry : strings->children[0].children)
        keys.append(entry.key);
    for (const auto& [key, value] : shippedVersionStrings)
        expected.append(QString::fromLatin1(key));
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
}

void TestResources::versionNumbers()
{
    const QByteArray& fixed = m_version.value;
    QCOMPARE(fixed.size(), 52);
    QCOMPARE(U32(fixed, 0), 0xFEEF04BDu);          // signature
    QCOMPARE(U32(fixed, 8), 0x00010000u);          // file version 1.0
    QCOMPARE(U32(fixed, 12), 0x00000000u);         //              .0.0
    QCOMPARE(U32(fixed, 16), 0x00010000u);         // product version 1.0
    QCOMPARE(U32(fixed, 20), 0x00000000u);         //                 .0.0
    QCOMPARE(U32(fixed, 28), 0u);                  // flags: no debug, no pre-release
    QCOMPARE(U32(fixed, 32), 0x4u);                // VOS__WINDOWS32
    QCOMPARE(U32(fixed, 36), 0x1u);                // VFT_APP
}

void TestResources::manifest_data()
{
    // Where Windows looks: the element's path, its namespace, and the
    // attribute (or, when empty, the text) that it reads.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");

    const QString asmV1 = QStringLiteral("urn:schemas-microsoft-com:asm.v1");
    const QString asmV3 = QStringLiteral("urn:schemas-microsoft-com:asm.v3");
    const QString compat = QStringLiteral("urn:schemas-microsoft-com:compatibility.v1");
    const QString settings2005 = QStringLiteral("http://schemas.microsoft.com/SMI/2005/WindowsSettings");
    const QString settings2016 = QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings");
    const QString identity = QStringLiteral("assembly/assemblyIdentity");
    const QString controls = QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity");
    const QString level = QStringLiteral(
        "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
    const QString windowsSettings = QStringLiteral("assembly/application/windowsSettings/");

    QTest::newRow("manifest version") << u"assembly"_s << asmV1 << u"manifestVersion"_s << u"1.0"_s;
    QTest::newRow("name") << identity << asmV1 << u"name"_s << u"Velk Mimora.exe"_s;
    QTest::newRow("version") << identity << asmV1 << u"version"_s << u"1.0.0.0"_s;
    QTest::newRow("architecture") << identity << asmV1 << u"processorArchitecture"_s << u"*"_s;
    QTest::newRow("Windows 10") << u"assembly/compatibility/application/supportedOS"_s << compat
                                << u"Id"_s << u"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"_s;
    QTest::newRow("execution level") << level << asmV3 << u"level"_s << u"asInvoker"_s;
    QTest::newRow("no UI access") << level << asmV3 << u"uiAccess"_s << u"false"_s;
    QTest::newRow("common controls") << controls << asmV1 << u"name"_s
                                     << u"Microsoft.Windows.Common-Controls"_s;
    QTest::newRow("common controls version") << controls << asmV1 << u"version"_s << u"6.0.0.0"_s;
    QTest::newRow("common controls key") << controls << asmV1 << u"publicKeyToken"_s
                                         << u"6595b64144ccf1df"_s;
    QTest::newRow("common controls architecture") << controls << asmV1
                                                  << u"processorArchitecture"_s << u"*"_s;
    QTest::newRow("dpiAware") << windowsSettings + u"dpiAware"_s << settings2005 << u""_s << u"True/pm"_s;
    QTest::newRow("dpiAwareness") << windowsSettings + u"dpiAwareness"_s << settings2016 << u""_s
                                  << u"permonitorv2,permonitor"_s;
    QTest::newRow("longPathAware") << windowsSettings + u"longPathAware"_s << settings2016 << u""_s
                                   << u"true"_s;
}

// The compiled manifest is the manifest file, and says what it should where
// Windows reads it: a misspelt element or namespace is silently ignored there.
void TestResources::manifest()
{
    QFETCH(QString, path);
    QFETCH(QString, ns);
    QFETCH(QString, attribute);
    QFETCH(QString, value);

    const QList<Resource> manifests = OfType(m_compiled, 24);
    QVERIFY2(manifests.size() == 1, qPrintable(m_compilerOutput));
    QCOMPARE(manifests[0].data, ReadAll(resources + QStringLiteral("VelkMimora.manifest")));

    QXmlStreamReader xml(manifests[0].data);
    QStringList open;
    QStringList found;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            open.removeLast();
        } else if (xml.isStartElement()) {
            open.append(xml.name().toString());
            if (open.join(QLatin1Char('/')) != path || xml.namespaceUri() != ns)
                continue;
            found.append(attribute.isEmpty()
                             ? xml.readElementText()
                             : xml.attributes().value(attribute).toString());
            if (attribute.isEmpty())
                open.removeLast(); // readElementText() consumed the end element
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(found, QStringList{value});
}

// The icon group holds the images of the icon file, in its order.
void TestResources::iconGroup()
{
    const QList<Resource> groups = OfType(m_compiled, 14);
    QVERIFY2(groups.size() == 1, qPrintable(m_compilerOutput));
    const QByteArray group = groups[0].data;
    const QList<IconImage> ico = IcoImages(ReadAll(resources + QStringLiteral("AppIcon.ico")));
    QCOMPARE(U16(group, 4), quint16(icoSizesAndDepths.size()));
    QCOMPARE(ico.size(), icoSizesAndDepths.size());
    const QList<Resource> icons = OfType(m_compiled, 3);
    for (int i = 0; i < ico.size(); ++i) {
        const qsizetype entry = 6 + 14 * i;
        const int width = quint8(group[entry]);
        QCOMPARE(width == 0 ? 256 : width, ico[i].size);
        QCOMPARE(int(U16(group, entry + 6)), ico[i].bitCount);
        const int id = U16(group, entry + 12);
        const auto image = std::find_if(icons.begin(), icons.end(), [&](const Resource& r) {
            return r.name == ResourceId(id);
        });
        QVERIFY(image != icons.end());
        QCOMPARE(image->data, ico[i].data);
    }
}

VELK_TEST_MAIN(TestResources)
#include "tst_resources.moc"
