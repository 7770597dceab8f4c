// The donation picture: where it is found, how it is kept, and the copy
// fitted to the about window's view.

#include "TestMain.h"
#include "TestPixels.h"
#include "about/DonatePayPal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A picture whose four quarters have their own colours, so that scaling can
// be followed.
QPixmap quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    painter.end();
    return QPixmap::fromImage(image);
}

bool writePicture(const QString& path, const QPixmap& picture)
{
    return picture.save(path, "PNG");
}

QString pictureBesideTheTests()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DonatePayPal.png"));
}

} // namespace

class DonationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A run that stopped half-way may have left a picture behind.
        QFile::remove(pictureBesideTheTests());
    }

    void cleanupTestCase()
    {
        QFile::remove(pictureBesideTheTests());
    }

    void pictureFile_data()
    {
        QTest::addColumn<QStringList>("files");    // made under bin/ and share/
        QTest::addColumn<QString>("expected");     // relative to the temporary folder, or ""
        QTest::newRow("beside the executable")
            << QStringList{"bin/DonatePayPal.png"} << "bin/DonatePayPal.png";
        QTest::newRow("in the shared data folder")
            << QStringList{"share/velk-mimora/DonatePayPal.png"}
            << "share/velk-mimora/DonatePayPal.png";
        QTest::newRow("the executable's folder first")
            << QStringList{"bin/DonatePayPal.png", "share/velk-mimora/DonatePayPal.png"}
            << "bin/DonatePayPal.png";
        QTest::newRow("neither") << QStringList{} << "";
        QTest::newRow("a folder of that name is no file")
            << QStringList{"bin/DonatePayPal.png/"} << "";
        QTest::newRow("other names are not looked for")
            << QStringList{"bin/donatepaypal.png", "share/DonatePayPal.png",
                           "bin/velk-mimora/DonatePayPal.png"}
            << "";
    }

    void pictureFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        for (const QString& file : files) {
            const QString path = root.filePath(file);
            if (file.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir().mkpath(path));
            } else {
                QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
                QVERIFY(writePicture(path, quarters(4, 4)));
            }
        }
        const QString found = DonationPictureFile(root.filePath(QStringLiteral("bin")));
        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected));
    }

    void pictureFileNeverFromTheWorkingFolder()
    {
        QTemporaryDir working;
        QTemporaryDir executable;
        QVERIFY(writePicture(working.filePath(QStringLiteral("DonatePayPal.png")), quarters(4, 4)));
        QVERIFY(QDir(working.path()).mkpath(QStringLiteral("share/velk-mimora")));
        QVERIFY(writePicture(working.filePath(QStringLiteral("share/velk-mimora/DonatePayPal.png")),
                             quarters(4, 4)));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        const QString found = DonationPictureFile(executable.path());
        QDir::setCurrent(before);
        QCOMPARE(found, QString());
    }

    void shippedPictureReadsAtTheViewsSize()
    {
        QImage shipped(QStringLiteral(VELK_SHIPPED_PICTURE));
        QVERIFY(!shipped.isNull());
        // Drawn at twice the view's 190 x 105 so that it stays sharp on a
        // high-density screen and loses nothing at its own shape.
        QCOMPARE(shipped.size(), QSize(380, 210));
        QVERIFY(shipped.hasAlphaChannel());
        // The build puts a copy of the file beside the executable.
        QFile built(QStringLiteral(VELK_BUILT_PICTURE));
        QFile source(QStringLiteral(VELK_SHIPPED_PICTURE));
        QVERIFY(built.open(QIODevice::ReadOnly));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(built.readAll(), source.readAll());
    }

    void fitPicture_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::newRow("twice the size") << QSize(380, 210);
        QTest::newRow("square, distorted") << QSize(100, 100);
        QTest::newRow("the view's own size") << QSize(190, 105);
        QTest::newRow("tiny") << QSize(2, 2);
    }

    void fitPicture()
    {
        QFETCH(QSize, source);
        const QPixmap picture = quarters(source.width(), source.height());
        const qint64 key = picture.cacheKey();

        const QPixmap fitted = FitPicture(picture, QSize(190, 105));
        QCOMPARE(fitted.size(), QSize(190, 105));
        QCOMPARE(fitted.deviceIndependentSize(), QSizeF(190, 105));
        // The whole source over the whole copy: each quarter lands in the
        // matching quarter of the copy, stretched on each axis by itself.
        const QImage image = fitted.toImage();
        COMPARE_COLOUR(image.pixelColor(5, 5), QColor(Qt::red));
        COMPARE_COLOUR(image.pixelColor(184, 5), QColor(Qt::green));
        COMPARE_COLOUR(image.pixelColor(5, 99), QColor(Qt::blue));
        COMPARE_COLOUR(image.pixelColor(184, 99), QColor(Qt::yellow));
        COMPARE_COLOUR(image.pixelColor(0, 0), QColor(Qt::red));
        COMPARE_COLOUR(image.pixelColor(189, 104), QColor(Qt::yellow));
        // The source stays as it was.
        QCOMPARE(picture.size(), source);
        QCOMPARE(picture.cacheKey(), key);
    }

    void fitPictureKeepsTransparencyAndStartsClean()
    {
        // A picture that is transparent but for a middle band: the copy is
        // transparent where the source is, with no stray pixels.
        QImage band(40, 40, QImage::Format_ARGB32);
        band.fill(Qt::transparent);
        QPainter(&band).fillRect(0, 16, 40, 8, Qt::black);
        const QImage fitted = FitPicture(QPixmap::fromImage(band), QSize(190, 105)).toImage();
        // Opaque and clear to within one level of rounding (TestPixels.h).
        QVERIFY(fitted.pixelColor(95, 52).alpha() >= 254);
        for (const QPoint corner : {QPoint(0, 0), QPoint(189, 0), QPoint(0, 104), QPoint(189, 104)})
            QVERIFY(fitted.pixelColor(corner).alpha() <= 1);
    }

    void fitPictureForAHighDensityScreen()
    {
        const QPixmap fitted = FitPicture(quarters(380, 210), QSize(190, 105), 2.0);
        QCOMPARE(fitted.size(), QSize(380, 210));
        QCOMPARE(fitted.deviceIndependentSize(), QSizeF(190, 105));
    }

    // One run of the program: no picture, then a picture that is not one, then
    // the picture, which is kept whatever happens to the file afterwards.
    void pictureLoadedOnRequestRetriedWhileMissingThenKept()
    {
        const QString file = pictureBesideTheTests();
        QVERIFY(!QFile::exists(file));
        QVERIFY(DonatePayPal().isNull());
        QVERIFY(DonatePayPal().isNull());

        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QVERIFY(DonatePayPal().isNull());
        QVERIFY(QFile::remove(file));

        QVERIFY(writePicture(file, quarters(380, 210)));
        const QPixmap first = DonatePayPal();
        QVERIFY(!first.isNull());
        QCOMPARE(first.size(), QSize(380, 210));

        // Kept: the file is not read again, and every caller gets the same
        // picture.
        QVERIFY(QFile::remove(file));
        QVERIFY(writePicture(file, quarters(10, 10)));
        QCOMPARE(DonatePayPal().cacheKey(), first.cacheKey());
        QCOMPARE(DonatePayPal().size(), QSize(380, 210));
        QVERIFY(QFile::remove(file));
        QCOMPARE(DonatePayPal().cacheKey(), first.cacheKey());

        // A fitted copy leaves the kept picture alone.
        FitPicture(DonatePayPal(), QSize(190, 105));
        QCOMPARE(DonatePayPal().size(), QSize(380, 210));
        QCOMPARE(DonatePayPal().cacheKey(), first.cacheKey());
    }
};

VELK_TEST_MAIN(DonationTest)
#include "tst_donation.moc"
