// The texts of the about and licence-agreement windows: the program name, the
// version, the author lines, the licence agreement and the web addresses.

#include "TestMain.h"
#include "about/AboutTexts.h"
#include "about/Maker.h"
#include "app/LineEnding.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

QStringList licenseLines(const QString& programName)
{
    return LicenseText(programName).split(LineEnding);
}

// Checks each UTF-16 unit, so any emoji or surrogate half makes the result false. An empty string
// gives true.
bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

class AboutTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void programName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as built here") << "Velk Mimora" << "Velk Mimora";
        QTest::newRow("as shipped on Windows") << "Velk Mimora.exe" << "Velk Mimora";
        // The suffix is matched without regard to case, but the rest of the name keeps its case.
        QTest::newRow("upper-case suffix") << "VELK MIMORA.EXE" << "VELK MIMORA";
        QTest::newRow("mixed-case suffix") << "Velk Mimora.Exe" << "Velk Mimora";
        QTest::newRow("another program") << "Other Tool" << "Other Tool";
        QTest::newRow("another program.exe") << "Other Tool.exe" << "Other Tool";
        // Only one suffix is stripped: "tool.exe.exe" becomes "tool.exe".
        QTest::newRow("only one suffix goes") << "tool.exe.exe" << "tool.exe";
        QTest::newRow("other extension kept") << "Velk Mimora.bin" << "Velk Mimora.bin";
        // "exe" without a leading dot is not a suffix, so "exeter" is kept whole.
        QTest::newRow("exe inside the name") << "exeter" << "exeter";
        // When the name is nothing but the suffix, nothing is left.
        QTest::newRow("suffix alone") << ".exe" << "";
        QTest::newRow("short name") << "vm" << "vm";
    }

    void programName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QCOMPARE(ProgramName(fileName), expected);
    }

    void runningProgramNameIsTheExecutables()
    {
        // Expects the test executable's own name, with no suffix, on every platform.
        QCOMPARE(RunningProgramName(), QStringLiteral("tst_about_texts"));
    }

    void versionText_data()
    {
        QTest::addColumn<qint64>("major");
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<qint64>("bug");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shipped") << qint64(1) << qint64(0) << qint64(0) << "1.0.0";
        QTest::newRow("several digits") << qint64(2) << qint64(10) << qint64(3) << "2.10.3";
        // The major number is written without a group separator, so "12345" and not "12,345".
        QTest::newRow("no grouping") << qint64(12345) << qint64(0) << qint64(7) << "12345.0.7";
    }

    void versionText()
    {
        QFETCH(qint64, major);
        QFETCH(qint64, minor);
        QFETCH(qint64, bug);
        QFETCH(QString, expected);
        QCOMPARE(VersionText(major, minor, bug), expected);
    }

    void authorLines()
    {
        const QString text = AuthorLines();
        // Two line endings and none at the end mean exactly three lines, as the next checks
        // confirm.
        QCOMPARE(text.count(LineEnding), 2);
        QVERIFY(!text.endsWith(LineEnding));
        const QStringList lines = text.split(LineEnding);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Written by: Odran Pellick-Vane"));
        for (const QString& line : lines)
            QVERIFY(!line.trimmed().isEmpty());
        // A fixed release date, not today's.
        QVERIFY(text.contains(QLatin1String("2026")));
    }

    void licenseTextShape()
    {
        const QString text = LicenseText(QStringLiteral("Velk Mimora"));
        // With 21 line endings and none at either end, the split gives exactly 22 lines.
        QCOMPARE(text.count(LineEnding), 21);
        QVERIFY(!text.startsWith(LineEnding));
        QVERIFY(!text.endsWith(LineEnding));
#ifndef Q_OS_WIN
        // Runs only off Windows, where no carriage return may appear anywhere in the text.
        QVERIFY(!text.contains(QLatin1Char('\r')));
#endif
        // A backslash would show that an escape sequence was left in the text.
        QVERIFY(!text.contains(QLatin1Char('\\')));

        const QStringList lines = text.split(LineEnding);
        QCOMPARE(lines.size(), 22);
        for (int number = 1; number <= 22; ++number) {
            const bool empty = QList<int>{2, 5, 7, 9, 15, 18}.contains(number);
            QVERIFY2(lines[number - 1].isEmpty() == empty, qPrintable(QString::number(number)));
        }
    }

    // The lines whose wording is fixed, emoji and variation selectors included.
    void licenseGivenLines_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3") << 3 << "Software Title: Velk Mimora";
        // U+FE0F is the variation selector that asks for the emoji form of the symbol before it.
        QTest::newRow("10") << 10 << QString::fromUtf16(u"\u2696\uFE0F Terms of Use");
        QTest::newRow("16") << 16 << QString::fromUtf16(u"\u26A0\uFE0F Disclaimer");
        QTest::newRow("19") << 19 << QString::fromUtf16(u"\U0001F4AC Contact");
        QTest::newRow("20") << 20
                            << "For donations, commercial licensing, or inquiries, please visit:";
        QTest::newRow("21") << 21 << QString::fromUtf16(u"\U0001F310 ") + Maker::WebDomain;
        QTest::newRow("22") << 22 << QString::fromUtf16(u"\u2709\uFE0F ") + Maker::SupportAddress;
    }

    void licenseGivenLines()
    {
        QFETCH(int, number);
        QFETCH(QString, expected);
        // The row number is 1-based, so row "10" reads lines[9].
        QCOMPARE(licenseLines(QStringLiteral("Velk Mimora"))[number - 1], expected);
    }

    // The lines this program words itself keep to the agreement's form.
    void licenseWrittenLines()
    {
        const QStringList lines = licenseLines(QStringLiteral("Velk Mimora"));
        const auto line = [&lines](int number) { return lines[number - 1]; };

        // Headings 1 and 8 open with an emoji that needs no variation selector.
        for (int number : {1, 8}) {
            const QString text = line(number);
            QVERIFY2(text.size() > 2, qPrintable(text));
            // A code point above U+FFFF takes two UTF-16 units, so for U+1F4AC the space must be
            // at index 2. A smaller code point puts the space at index 1.
            const char32_t first = text.toUcs4().first();
            QVERIFY2(first > 0x7F, qPrintable(text));
            const qsizetype emojiLength = QChar::requiresSurrogates(first) ? 2 : 1;
            QCOMPARE(text.at(emojiLength), QLatin1Char(' '));
            QVERIFY(!text.contains(QChar(0xFE0F)));
            // The space and the heading words that follow the emoji must be ASCII.
            QVERIFY(isAscii(text.mid(emojiLength)));
            QVERIFY(!text.mid(emojiLength + 1).trimmed().isEmpty());
        }
        for (int number : {4, 6}) {
            QVERIFY(isAscii(line(number)));
            QCOMPARE(line(number), line(number).trimmed());
            QVERIFY(!line(number).isEmpty());
        }
        for (int number : {11, 12, 13, 14}) {
            // Each of these lines is indented by exactly one space: a leading space, but not two.
            QVERIFY2(line(number).startsWith(QLatin1Char(' ')), qPrintable(line(number)));
            QVERIFY2(!line(number).startsWith(QLatin1String("  ")), qPrintable(line(number)));
            QVERIFY(!line(number).trimmed().isEmpty());
            QVERIFY(isAscii(line(number)));
        }
        QVERIFY(line(17).contains(QLatin1String("\"as-is\"")));
        // The only two double quotes are the ones around "as-is".
        QCOMPARE(line(17).count(QLatin1Char('"')), 2);
        QVERIFY(isAscii(line(17)));

        // Outside the emoji of the headings everything is ASCII.
        for (int number = 1; number <= 20; ++number) {
            QString text = line(number);
            if (QList<int>{1, 8, 10, 16, 19}.contains(number))
                text = text.mid(text.indexOf(QLatin1Char(' ')));
            QVERIFY2(isAscii(text), qPrintable(QString::number(number)));
        }
    }

    void licenseLineThreeNamesTheProgram_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Velk Mimora") << "Velk Mimora" << "Software Title: Velk Mimora";
        QTest::newRow("Velk Mimora.exe") << "Velk Mimora.exe" << "Software Title: Velk Mimora";
        QTest::newRow("VELK MIMORA.EXE") << "VELK MIMORA.EXE" << "Software Title: VELK MIMORA";
        QTest::newRow("Other Tool") << "Other Tool" << "Software Title: Other Tool";
    }

    void licenseLineThreeNamesTheProgram()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // The file name goes through ProgramName first, so the ".exe" row's title comes without
        // the suffix.
        const QStringList lines = licenseLines(ProgramName(fileName));
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines[2], expected);
        // Nothing else depends on the name.
        QStringList others = lines;
        // Removing the title line from both lists and comparing what remains proves that the other
        // 21 lines do not change with the name.
        others.removeAt(2);
        QStringList shipped = licenseLines(QStringLiteral("Velk Mimora"));
        shipped.removeAt(2);
        QCOMPARE(others, shipped);
    }

    void makerData()
    {
        QVERIFY(!Maker::WebDomain.isEmpty());
        // Only requires an "@" in the support address; its full form is not checked.
        QVERIFY(Maker::SupportAddress.contains(QLatin1Char('@')));
        // The link shows the bare domain; the licence text shows it and the
        // support address.
        QVERIFY(!Maker::WebDomain.contains(QLatin1Char('/')));
        QVERIFY(!Maker::WebDomain.contains(QLatin1Char(':')));
    }

    void webAddresses()
    {
        QCOMPARE(MakerWebSiteAddress(), QStringLiteral("http://") + Maker::WebDomain);
        const QUrl site(MakerWebSiteAddress());
        QVERIFY(site.isValid());
        QCOMPARE(site.scheme(), QStringLiteral("http"));
        QCOMPARE(site.host(), Maker::WebDomain);
        QVERIFY(site.path().isEmpty());

        QCOMPARE(DonationPageAddress(), QStringLiteral("https://") + Maker::PaymentHost
                     + QStringLiteral("/donate/?hosted_button_id=") + Maker::DonationButtonId);
        const QUrl donation(DonationPageAddress());
        QVERIFY(donation.isValid());
        QCOMPARE(donation.scheme(), QStringLiteral("https"));
        QCOMPARE(donation.host(), Maker::PaymentHost);
        QCOMPARE(donation.path(), QStringLiteral("/donate/"));
        // The donation address must carry exactly one query item, and its value must equal the
        // button identifier unchanged.
        const QUrlQuery query(donation);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("hosted_button_id")), Maker::DonationButtonId);
        QVERIFY(!donation.hasFragment());
    }
};

VELK_TEST_MAIN(AboutTextsTest)
#include "tst_about_texts.moc"
