// Reading presets without a window: what the document reader takes from
// files that other writers wrote, and what the file reader hands over.

#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

Q_DECLARE_METATYPE(PresetForm)

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class PresetReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void readingTakesWhatOtherWritersWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PresetForm>("expected");

        PresetForm some;
        some.combos[0] = QStringLiteral("Anime");
        some.combos[16] = QStringLiteral("  blurry  ");
        some.accessoriesCustom = QStringLiteral(" hat ");
        some.accessories = {QStringLiteral("Ring")};

        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"style\":\"Anime\",\"negative\":\"  blurry  \","
                          "\"accessoriesCustom\":\" hat \",\"accessories\":[\"Ring\"]}")
            << some;
        QTest::newRow("other order, spacing and extra members")
            << QByteArray("{\r\n  \"accessories\" : [ \"Ring\" ],\n\t\"version\": 3,\n"
                          "  \"accessoriesCustom\": \" hat \", \"extra\": {\"style\": \"no\"},\n"
                          "  \"negative\": \"  blurry  \", \"style\": \"Anime\"\n}\n")
            << some;
        QTest::newRow("escapes")
            << QByteArray(R"({"style":"\u0041n\u0069me","negative":"\u0020 blurry \u0020",)"
                          R"("accessoriesCustom":" hat ","accessories":["R\u0069ng"]})")
            << some;
        QTest::newRow("member names are case-sensitive")
            << QByteArray(R"({"Style":"x","NEGATIVE":"y","AccessoriesCustom":"z","Accessories":"Ring"})")
            << PresetForm();
        QTest::newRow("the last of a repeated member counts")
            << QByteArray(R"({"style":"x","style":"Anime","negative":"  blurry  ",)"
                          R"("accessoriesCustom":" hat ","accessories":["Ring"]})")
            << some;

        PresetForm scalars;
        scalars.combos[0] = QStringLiteral("42");
        scalars.combos[1] = QStringLiteral("1.5");
        scalars.combos[2] = QStringLiteral("true");
        scalars.combos[3] = QStringLiteral("false");
        scalars.combos[4] = QStringLiteral("-7");
        scalars.combos[5] = QStringLiteral("100");
        scalars.accessoriesCustom = QStringLiteral("0");
        scalars.accessories = {QStringLiteral("3"), QStringLiteral("true")};
        QTest::newRow("numbers and true/false as text, null as empty")
            << QByteArray(R"({"style":42,"race":1.5,"gender":true,"age":false,"profession":-7,)"
                          R"("face":1e2,"hairStyle":null,"accessoriesCustom":0,"accessories":[3,true]})")
            << scalars;

        PresetForm names;
        names.accessories = {QStringLiteral("Ring"), QStringLiteral(""), QStringLiteral(" mask ")};
        QTest::newRow("null entries skipped")
            << QByteArray(R"({"accessories":[null,"Ring",null,""," mask "]})") << names;
        QTest::newRow("accessories missing") << QByteArray("{}") << PresetForm();
        QTest::newRow("accessories null") << QByteArray(R"({"accessories":null})") << PresetForm();
        QTest::newRow("accessories an empty object") << QByteArray(R"({"accessories":{}})") << PresetForm();
        QTest::newRow("accessories an empty array") << QByteArray(R"({"accessories":[]})") << PresetForm();
    }

    void readingTakesWhatOtherWritersWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PresetForm, expected);

        const PresetResult<PresetForm> reading = ReadPresetDocument(bytes);
        QCOMPARE(reading.message(), QString());
        QVERIFY(reading.ok());
        for (int i = 0; i < Fields::Count; ++i)
            QCOMPARE(reading->combos[i], expected.combos[i]);
        QCOMPARE(reading->accessoriesCustom, expected.accessoriesCustom);
        QCOMPARE(reading->accessories, expected.accessories);
    }

    // The reader takes what the file holds, not what its size said when it
    // was checked: a file of Linux's /proc reports a size of 0 and holds more.
    void readingAFileThatHoldsMoreThanItsSizeSaid()
    {
#ifdef Q_OS_LINUX
        const QString path = QStringLiteral("/proc/self/cmdline");
        QCOMPARE(QFileInfo(path).size(), 0);
        const QByteArray expected = contentOf(path);  // this test's command line
        QVERIFY(expected.size() > 1);

        const PresetResult<QByteArray> content = ReadPresetFile(path);
        QCOMPARE(content.message(), QString());
        QVERIFY(content.ok());
        QCOMPARE(*content, expected);
#else
        QSKIP("needs a file that reports a size smaller than its content");
#endif
    }
};

QTEST_GUILESS_MAIN(PresetReadingTest)
#include "tst_preset_reading.moc"
