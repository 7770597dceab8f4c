// Reading presets without a window: what the document reader takes from
// files that other writers wrote, and what the file reader hands over.

#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

// Registers PresetForm with Qt's meta-type system so that QTest can hold it in a data column and
// QFETCH can copy it back out; without it, addColumn<PresetForm> does not compile.
Q_DECLARE_METATYPE(PresetForm)

namespace {

// The boxes of the form, by their captions.
const AccessoryMatcher Boxes({"Spectacles", "Sunglasses", "Earrings", "Necklace", "Bracelet", "Ring", "Watch",
                              "Backpack", "Belt", "Gloves", "Scarf", "Piercings", "Headphones", "Mask"});

// Returns the whole content of a file, or an empty array when it cannot be opened, so a missing
// file and an empty one look alike here. The tests use it to show that a refused write left the
// earlier file as it was, and to get the bytes of /proc on their own.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// QTest pairs each slot with the slot of the same name ending in _data, and runs the test slot
// once for each row that the data slot adds.
class PresetReadingTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the raw bytes of a preset with the form that ReadPresetDocument must build
    // from them, and every row must read without a message.
    void readingTakesWhatOtherWritersWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PresetForm>("expected");

        // The rows below show that combos[0] is read from "style" and combos[16] from "negative".
        // Blanks around values are kept, not trimmed.
        PresetForm some;
        some.combos[0] = QStringLiteral("Anime");
        some.combos[16] = QStringLiteral("  blurry  ");
        some.accessoriesCustom = QStringLiteral(" hat ");
        some.accessories = {QStringLiteral("Ring")};

        // The three bytes EF BB BF before the document are passed over rather than refused, so the
        // result matches the plain rows.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"style\":\"Anime\",\"negative\":\"  blurry  \","
                          "\"accessoriesCustom\":\" hat \",\"accessories\":[\"Ring\"]}")
            << some;
        // CR LF, tabs, an unknown "version" member and a nested object with its own "style" change
        // nothing: only members at the top level are read.
        QTest::newRow("other order, spacing and extra members")
            << QByteArray("{\r\n  \"accessories\" : [ \"Ring\" ],\n\t\"version\": 3,\n"
                          "  \"accessoriesCustom\": \" hat \", \"extra\": {\"style\": \"no\"},\n"
                          "  \"negative\": \"  blurry  \", \"style\": \"Anime\"\n}\n")
            << some;
        QTest::newRow("escapes")
            << QByteArray(R"({"style":"\u0041n\u0069me","negative":"\u0020 blurry \u0020",)"
                          R"("accessoriesCustom":" hat ","accessories":["R\u0069ng"]})")
            << some;
        // Members whose names differ only in case are not read, so the default form is expected.
        // An "Accessories" that holds text rather than an array does not make the reading fail
        // either.
        QTest::newRow("member names are case-sensitive")
            << QByteArray(R"({"Style":"x","NEGATIVE":"y","AccessoriesCustom":"z","Accessories":"Ring"})")
            << PresetForm();
        // A repeated member is refused (see tst_presets): with two values
        // there is no one value as written.

        PresetForm scalars;
        // Indices 0 to 6 are style, race, gender, age, profession, face and hairStyle, as the
        // row's bytes show. Numbers and true/false become their text, and a null hairStyle leaves
        // that combo empty.
        scalars.combos[0] = QStringLiteral("42");
        scalars.combos[1] = QStringLiteral("1.5");
        scalars.combos[2] = QStringLiteral("true");
        scalars.combos[3] = QStringLiteral("false");
        scalars.combos[4] = QStringLiteral("-7");
        scalars.combos[5] = QStringLiteral("1e2");
        scalars.accessoriesCustom = QStringLiteral("0");
        QTest::newRow("numbers and true/false as text, null as empty")
            << QByteArray(R"({"style":42,"race":1.5,"gender":true,"age":false,"profession":-7,)"
                          R"("face":1e2,"hairStyle":null,"accessoriesCustom":0,"accessories":[3,true]})")
            << scalars;

        // Numbers as written, not as a double would give them back.
        PresetForm numbers;
        // Nine numbers go to combos 0 to 8 in order, each expected exactly as written.
        // "12345678901234567890" is beyond qint64, "1e-400" is below the smallest double, and
        // "0.10" has a trailing zero, yet all of them come back digit for digit.
        const char* const written[] = {"-0", "12345678901234567890", "1E+2", "0.10", "-1.5e-07",
                                       "0.1000000000000000055511151231257827021181583404541015625",
                                       "-0.0", "4.9e-324", "1e-400"};
        // Member names come from the field table by index, so this row follows Fields::All()
        // rather than repeating the names. The comma after the last number is closed by the
        // members appended after the loop.
        QByteArray json = "{";
        for (int i = 0; i < int(std::size(written)); ++i) {
            numbers.combos[i] = QLatin1String(written[i]);
            json += '"' + QByteArray(Fields::All()[i].presetMember) + "\":" + written[i] + ',';
        }
        // 18446744073709551616 is one past the largest unsigned 64-bit value, and it too is kept
        // as written.
        numbers.accessoriesCustom = QStringLiteral("18446744073709551616");
        // Accessories that are only numbers check no box, so the expected list stays empty.
        json += R"("accessoriesCustom":18446744073709551616,"accessories":[-0,0,0.0]})";
        QTest::newRow("numbers keep every digit") << json << numbers;

        // Every character, however it is written, and whatever Qt's reader
        // made of it.
        PresetForm characters;
        // A raw byte-order mark inside a value is kept as a character. Only the one before the
        // whole document is passed over.
        characters.combos[0] = QStringLiteral("\uFEFFElf");  // raw, as another writer may leave it
        characters.combos[1] = QStringLiteral("\uFEFF");
        characters.combos[2] = QStringLiteral("a\uFEFFb\uFEFF");
        characters.combos[3] = QStringLiteral("C:\\Users\\me");
        characters.combos[4] = QString(QChar(0xD800));  // a lone half, as Qt's writer wrote it
        // Two halves in the wrong order, low before high, stay two lone code units.
        characters.combos[5] = QStringLiteral("x") + QChar(0xDC00) + QChar(0xD800) + QStringLiteral("y");
        characters.combos[6] = QStringLiteral("\U0001F9DD") + QChar(0xD83D);
        characters.combos[7] = QString(QChar(0)) + QStringLiteral("\t\n\r\u001f\u007f");
        characters.combos[8] = QStringLiteral("\u2028\u2029\uFDD0\uFDD1\uFFFE\U0010FFFF");
        characters.accessoriesCustom = QStringLiteral("\uFEFF lute, quill \uFEFF");
        characters.accessories = {QStringLiteral("\u00a0Ring\u3000")};
        QTest::newRow("every character kept")
            << QByteArray("{\"style\":\"\xEF\xBB\xBF" "Elf\",\"race\":\"\xEF\xBB\xBF\","
                          "\"gender\":\"a\xEF\xBB\xBF" "b\\ufeff\","
                          R"("age":"C:\\Users\\me","profession":"\ud800","face":"x\udc00\ud800y",)"
                          R"("hairStyle":"\ud83e\udddd\ud83d",)"
                          "\"hairColor\":\"\\u0000\\t\\n\\r\\u001f\x7f\","
                          "\"eyeColor\":\"\xE2\x80\xA8\\u2029\xEF\xB7\x90\\ufdd1\xEF\xBF\xBE\\udbff\\udfff\","
                          "\"accessoriesCustom\":\"\xEF\xBB\xBF lute, quill \\ufeff\","
                          R"("accessories":["\ufeffRing","\udfff","\u00a0Ring\u3000"]})")
            << characters;

        // Only the names that check a box are kept, the first for each box:
        // the others would change nothing.
        PresetForm repeats;
        // Traced in order: " ring" checks Ring and is kept, "Hat" checks nothing, "RING" repeats
        // Ring, "Mask" is kept, 3, true and "" are dropped, "mask " repeats Mask, null is skipped,
        // "SPECTACLES" is kept, and the last "Ring" repeats. Kept names keep their spelling and
        // order.
        repeats.accessories = {QStringLiteral(" ring"), QStringLiteral("Mask"), QStringLiteral("SPECTACLES")};
        QTest::newRow("names of no box, and names given again")
            << QByteArray(R"({"accessories":[" ring","Hat","RING","Mask",3,true,"","mask ",null,"SPECTACLES","Ring"]})")
            << repeats;

        PresetForm names;
        // Nulls and the empty name are passed over, and " mask " is kept with its blanks since it
        // is the first for its box.
        names.accessories = {QStringLiteral("Ring"), QStringLiteral(" mask ")};
        QTest::newRow("null entries skipped")
            << QByteArray(R"({"accessories":[null,"Ring",null,""," mask "]})") << names;
        // A missing member, null, an empty object and an empty array all give no checked box and
        // no failure.
        QTest::newRow("accessories missing") << QByteArray("{}") << PresetForm();
        QTest::newRow("accessories null") << QByteArray(R"({"accessories":null})") << PresetForm();
        QTest::newRow("accessories an empty object") << QByteArray(R"({"accessories":{}})") << PresetForm();
        QTest::newRow("accessories an empty array") << QByteArray(R"({"accessories":[]})") << PresetForm();
    }

    // The message is compared before ok() so that a failing row shows the reader's own words.
    // Fields are then compared one by one, so a mismatch names the differing value.
    void readingTakesWhatOtherWritersWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PresetForm, expected);

        const PresetResult<PresetForm> reading = ReadPresetDocument(bytes, Boxes);
        QCOMPARE(reading.message(), QString());
        QVERIFY(reading.ok());
        for (int i = 0; i < Fields::Count; ++i)
            QCOMPARE(reading->combos[i], expected.combos[i]);
        QCOMPARE(reading->accessoriesCustom, expected.accessoriesCustom);
        QCOMPARE(reading->accessories, expected.accessories);
    }

    // Values that SetComboValue takes from Qt's JSON classes: a number as
    // Qt's writer writes it.
    void presetValueTextOfQtValues_data()
    {
        // The text column holds "-" for rows where the conversion must fail.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");  // "-" for none

        QTest::newRow("text") << QJsonValue(QStringLiteral(" Elf ")) << QStringLiteral(" Elf ");
        QTest::newRow("a whole number") << QJsonValue(42) << QStringLiteral("42");
        // The largest qint64 comes back as exact digits, which a double could not hold.
        QTest::newRow("the largest 64-bit number") << QJsonValue(qint64(9223372036854775807LL))
                                                   << QStringLiteral("9223372036854775807");
        QTest::newRow("a fraction") << QJsonValue(1.5) << QStringLiteral("1.5");
        // A whole double loses its ".0", and large or small ones take an exponent of at least two
        // digits: 1e20 gives "1e+20" and 1e-7 gives "1e-07".
        QTest::newRow("a whole double") << QJsonValue(3.0) << QStringLiteral("3");
        QTest::newRow("a large double") << QJsonValue(1e20) << QStringLiteral("1e+20");
        QTest::newRow("a small double") << QJsonValue(1e-7) << QStringLiteral("1e-07");
        QTest::newRow("0.1") << QJsonValue(0.1) << QStringLiteral("0.1");
        // Infinity has no JSON number form, so its text is "null", which is how Qt's writer writes
        // it.
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << QStringLiteral("null");
        QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
        QTest::newRow("false") << QJsonValue(false) << QStringLiteral("false");
        // Null and a missing value both give empty text and succeed, like the null hairStyle in
        // the document rows.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"a", 1}}) << QStringLiteral("-");
        QTest::newRow("an empty array") << QJsonValue(QJsonArray{}) << QStringLiteral("-");
    }

    void presetValueTextOfQtValues()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);

        // PresetResult tests false on failure, and message() then holds the reason.
        const PresetResult<QString> converted = PresetValueText(value);
        if (text == QLatin1String("-")) {
            QVERIFY(!converted);
            QCOMPARE(converted.message(), QStringLiteral("an object or array has no text form"));
        } else {
            QCOMPARE(converted.message(), QString());
            QCOMPARE(*converted, text);
        }
    }

    // The names of a preset against the captions of the boxes: trimmed at
    // both ends and compared in lower case, the first box of a caption.
    void accessoryNamesCheckTheirBoxes_data()
    {
        // The column holds the index of the box the name checks, or -1 when it checks none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("box");

        QTest::newRow("a caption") << QStringLiteral("Ring") << 1;
        QTest::newRow("in other case, with blanks") << QStringLiteral(" \t rING \n") << 1;
        QTest::newRow("Unicode blanks around") << QStringLiteral("\u00a0\u3000Mask\u2028") << 3;
        // "watch" matches both box 2, "Watch", and box 7, "WATCH". The first box wins.
        QTest::newRow("the first of two boxes of a caption") << QStringLiteral("watch") << 2;
        // Captions are trimmed too: box 5, "  Belt ", is matched by "belt".
        QTest::newRow("a caption with blanks around it") << QStringLiteral("belt") << 5;
        // U+212A, the Kelvin sign, lowers to the ASCII k, so the name reads as "mask" and checks
        // box 3.
        QTest::newRow("upper case beyond ASCII that lowers to ASCII") << QStringLiteral("MAS\u212A") << 3;
        // An i with diaeresis is not folded to i, so the name checks no box.
        QTest::newRow("a letter beyond ASCII") << QStringLiteral("R\u00efng") << -1;
        QTest::newRow("an inner difference") << QStringLiteral("Ri ng") << -1;
        QTest::newRow("longer than every caption") << QStringLiteral("Headphones and more") << -1;
        QTest::newRow("a caption and more") << QStringLiteral("Rings") << -1;
        // Empty and blank names check nothing, although boxes 4 and 6 have empty captions.
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("blank") << QStringLiteral(" \t ") << -1;
        QTest::newRow("a lone half of a pair") << QString(QChar(0xD800)) << -1;
    }

    void accessoryNamesCheckTheirBoxes()
    {
        QFETCH(QString, name);
        QFETCH(int, box);

        // Box 4 is absent; box 6 has an empty caption.
        const AccessoryMatcher matcher(
            {"Spectacles", "Ring", "Watch", "Mask", QString(), "  Belt ", "", "WATCH", "Headphones"});
        // boxOf returns qsizetype, so the int column is cast before comparing.
        QCOMPARE(matcher.boxOf(name), qsizetype(box));
        // The same name in UTF-8, as a preset holds it.
        const QByteArray utf8 = name.toUtf8();
        // The UTF-8 form of the name must give the same box as the QString form.
        QCOMPARE(matcher.boxOf(QUtf8StringView(utf8)), qsizetype(box));
    }

    // Captions beyond ASCII are compared in lower case all the same.
    void accessoryCaptionsBeyondAscii()
    {
        const AccessoryMatcher matcher({"Ring", "Schärpe", "ΜΆΣΚΑ"});
        // The Ä in the name lowers to the ä in the caption, and the outer blanks are trimmed.
        QCOMPARE(matcher.boxOf(QStringLiteral(" SCHÄRPE ")), 1);
        // The UTF-8 no-break space before the name is trimmed like an ASCII blank.
        QCOMPARE(matcher.boxOf(QUtf8StringView("\xC2\xA0sch\xC3\xA4rpe")), 1);
        // Greek captions lower too: ΜΆΣΚΑ compares equal to μάσκα.
        QCOMPARE(matcher.boxOf(QStringLiteral("μάσκα")), 2);
        QCOMPARE(matcher.boxOf(QStringLiteral("RING")), 0);
        // Accents are not stripped, so "Scharpe" does not match "Schärpe".
        QCOMPARE(matcher.boxOf(QStringLiteral("Scharpe")), -1);
    }

    // What a preset action tells when a library throws: never the name of
    // an exception.
    void failuresOfWhatIsThrown_data()
    {
        // The column selects what the switch below throws.
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");

        const QString memory = QStringLiteral("there is not enough memory; close other programs and try again");
        QTest::newRow("out of memory") << 0 << memory;
        QTest::newRow("an array too long to allocate") << 1 << memory;
        QTest::newRow("a length beyond what a container holds") << 2 << memory;
        QTest::newRow("another error with its own text") << 3 << QStringLiteral("the disk is on fire");
        // A thrown value that is no exception gives an empty message.
        QTest::newRow("something that is no exception") << 4 << QString();
    }

    void failuresOfWhatIsThrown()
    {
        QFETCH(int, thrown);
        QFETCH(QString, message);

        PresetFailure failure;
        try {
            switch (thrown) {
            case 0:
                throw std::bad_alloc();
            case 1:
                throw std::bad_array_new_length();
            case 2:
                // The library's text, "vector::reserve", must not reach the user; the memory
                // advice stands in its place.
                throw std::length_error("vector::reserve");
            case 3:
                throw std::runtime_error("the disk is on fire");
            default:
                throw 42;
            }
        } catch (...) {
            // CurrentExceptionFailure is called inside the handler, where the thrown object is
            // still the one being handled.
            failure = CurrentExceptionFailure();
        }
        QCOMPARE(failure.message, message);
    }

    // Errors that cannot be brought about here, or not as root, told from
    // their error number alone.
    void pathErrorsInWords_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");

        // EACCES and EPERM give the same words.
        QTest::newRow("no permission") << EACCES << QStringLiteral("you have no permission to read the file");
        QTest::newRow("not allowed") << EPERM << QStringLiteral("you have no permission to read the file");
        QTest::newRow("out of memory") << ENOMEM
                                       << QStringLiteral("there is not enough memory; close other programs and try again");
        QTest::newRow("too many files open") << EMFILE
                                             << QStringLiteral("too many files are open; close other programs and try again");
        QTest::newRow("too many files open in the system")
            << ENFILE << QStringLiteral("too many files are open; close other programs and try again");
        // Any other error in the system's own words, in the user's language.
        QTest::newRow("a disk error") << EIO << QStringLiteral("the file cannot be opened: ") + qt_error_string(EIO);
    }

    // Each error number goes to PathErrorText with a path under a fresh temporary folder. As the
    // next test shows, a folder that cannot be looked into changes the words, so this path keeps
    // that case out.
    void pathErrorsInWords()
    {
        QFETCH(int, error);
        QFETCH(QString, text);

        // A path whose folders exist and may be looked into.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(PathErrorText(error, dir.filePath(QStringLiteral("preset.vlm"))), text);
    }

    void aFolderThatMayNotBeLookedInto()
    {
        // Mode 0 does not stop root, so under root the refusal cannot be brought about.
        if (::geteuid() == 0)
            QSKIP("root may look into every folder: the system never refuses root what this needs");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // closed/inner is made before its parent loses its permissions, so the path below names a
        // folder that does exist.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("closed/inner")));
        const QString closed = dir.filePath(QStringLiteral("closed"));
        // Mode 0 takes away search permission on "closed", so nothing below it can be reached,
        // whether for reading or for writing.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0), 0);
        const QString path = closed + QStringLiteral("/inner/preset.vlm");
        const QString expected =
            QStringLiteral("you have no permission to look into the folder \"%1\"").arg(QDir::toNativeSeparators(closed));

        const PresetResult<QByteArray> read = ReadPresetFile(path);
        const PresetResult<void> written = WritePresetFile(path, "{}");
        const QString mapped = PathErrorText(EACCES, path);
        ::chmod(QFile::encodeName(closed).constData(), 0700);
        // All three results are taken before the mode is restored, and compared only after it. A
        // failing QCOMPARE returns from the slot, and an earlier return would leave a folder that
        // QTemporaryDir cannot remove.
        QCOMPARE(read.message(), expected);
        QCOMPARE(written.message(), expected);
        QCOMPARE(mapped, expected);
    }

    // Whatever is saved can be loaded: a document of exactly the limit is
    // written and read back; one byte more is refused before the file is
    // touched.
    void savingUpToTheLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("preset.vlm"));
        // An earlier file is written first so that the refused write can be shown to leave it
        // untouched.
        QVERIFY(WritePresetFile(path, "{\"style\":\"Earlier\"}").ok());

        // {"style":" is 10 bytes and "} is 2, so 12 bytes of frame plus PresetFileLimit - 12 x's
        // make exactly the limit.
        QByteArray largest = "{\"style\":\"" + QByteArray(PresetFileLimit - 12, 'x') + "\"}";
        QCOMPARE(largest.size(), PresetFileLimit);
        QByteArray tooLarge = largest;
        // Inserting at index 10 puts the y inside the string, so the document stays valid JSON and
        // is one byte over: 16777217, as the message says.
        tooLarge.insert(10, 'y');
        const PresetResult<void> refused = WritePresetFile(path, tooLarge);
        QCOMPARE(refused.message(), QStringLiteral("the preset takes 16777217 bytes, more than the 16 MiB "
                                                   "(16777216 bytes) that a preset may hold; shorten the "
                                                   "longest texts"));
        // The earlier content is still there, and no temporary or hidden file is left beside it.
        QCOMPARE(contentOf(path), QByteArray("{\"style\":\"Earlier\"}"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"preset.vlm"});

        // A document of exactly the limit is written, read back byte for byte, and parsed, so the
        // reader accepts whatever the writer allows.
        QVERIFY(WritePresetFile(path, largest).ok());
        const PresetResult<QByteArray> read = ReadPresetFile(path);
        QCOMPARE(read.message(), QString());
        QVERIFY(*read == largest);
        const PresetResult<PresetForm> form = ReadPresetDocument(*read, Boxes);
        QVERIFY(form.ok());
        QCOMPARE(form->combos[0].size(), PresetFileLimit - 12);
    }

    // The reader takes what the file holds, not what its size said when it
    // was checked: a file of Linux's /proc reports a size of 0 and holds more.
    void readingAFileThatHoldsMoreThanItsSizeSaid()
    {
#ifdef Q_OS_LINUX
        // On Linux this file reports a size of 0 yet holds this process's command line.
        const QString path = QStringLiteral("/proc/self/cmdline");
        QCOMPARE(QFileInfo(path).size(), 0);
        // contentOf reads until the end, whatever the size says.
        const QByteArray expected = contentOf(path);  // this test's command line
        // More than one byte: the test binary's path alone takes more, so the reader's result
        // cannot pass just by being empty.
        QVERIFY(expected.size() > 1);

        const PresetResult<QByteArray> content = ReadPresetFile(path);
        QCOMPARE(content.message(), QString());
        QVERIFY(content.ok());
        QCOMPARE(*content, expected);
#else
        // Other systems offer no known file of this kind, so the test is skipped.
        QSKIP("needs a file that reports a size smaller than its content");
#endif
    }
};

// Makes main with a QCoreApplication and no GUI, running every private slot of the class.
QTEST_GUILESS_MAIN(PresetReadingTest)
#include "tst_preset_reading.moc"
