// The strict JSON reader: what it refuses and where, and that what it takes
// it keeps exactly as written.

#include "CollidingNames.h"
#include "NestedJson.h"
#include "json/JsonReader.h"

#include <QSet>
#include <QTest>

#include <cstdint>
#include <functional>
#include <string_view>

using ErrorKind = JsonError::Kind;
using Kind = JsonValue::Kind;

namespace {

// The UTF-8 byte-order mark; the reader skips one at the very start, and offsets still count its
// three bytes.
const QByteArray Bom("\xEF\xBB\xBF");

// Reads a text that must be JSON; fails the test otherwise.
JsonDocument read(const QByteArray& bytes)
{
    // qFatal stops the whole test run, not just one test, with the offset and reason of the
    // refusal; used only where the input must parse.
    JsonReading reading = ReadJson(bytes);
    if (!reading.document) {
        qFatal("refused at %lld: %s", qlonglong(reading.error.offset), qPrintable(reading.error.reason));
    }
    return *reading.document;
}

} // namespace

// Registering the enums lets them serve as QTest data columns.
Q_DECLARE_METATYPE(JsonError::Kind)
Q_DECLARE_METATYPE(JsonValue::Kind)

class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ErrorKind>("kind");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QString>("reason");

        // Rows default to ErrorKind::Syntax; the offset is a byte offset into bytes.
        const auto row = [](const char* name, const QByteArray& bytes, qsizetype offset, const char* reason,
                            ErrorKind kind = ErrorKind::Syntax) {
            QTest::newRow(name) << bytes << kind << offset << QString::fromUtf8(reason);
        };
        const char* escape = "invalid escape sequence";
        // The offset lands on the byte after the backslash: in {"path":"C:\Users\me"} the
        // backslash is byte 11 and U is byte 12.
        row("a Windows path", R"({"path":"C:\Users\me"})", 12, escape);
        row("\\q", R"("\q")", 2, escape);
        row("\\x", R"(["\x41"])", 3, escape);
        row("\\U", R"("\U0041")", 2, escape);
        row("\\u with three digits", R"("\u004")", 6, escape);
        row("\\u with a letter past f", R"("\u00G1")", 5, escape);
        row("\\ at the end of the text", "\"\\", 2, escape);

        const char* control = "unescaped control character";
        // The length is given because the literal holds a NUL that would otherwise end it; the raw
        // NUL after x sits at offset 7.
        row("raw NUL", QByteArray("{\"a\":\"x\0y\"}", 11), 7, control);
        row("raw TAB", "[\"a\tb\"]", 3, control);
        row("raw LF", "{\"style\":\"Elf\nFemale\"}", 13, control);
        row("raw CR", "\"\r\"", 1, control);
        row("raw U+001F", "\"\x1F\"", 1, control);
        row("raw LF in a name", "{\"a\nb\":1}", 3, control);

        // A lone half of a surrogate pair is read as such; what follows it is
        // checked as ever.
        row("a high surrogate at the end of the text", "\"\\ud800", 7, "unterminated string");
        row("a high surrogate before a broken escape", R"("\ud800\u00G1")", 11, escape);
        row("a high surrogate outside a string", R"([1,\ud800])", 3, "expected a value");
        row("a high surrogate before a raw LF", "[\"\\ud800\n\"]", 8, control);

        const char* number = "invalid number";
        // A number may start with neither '.' nor '+', so these fail as "expected a value" at the
        // sign, before any number rule applies.
        row(".5", "[.5]", 1, "expected a value");
        row("+1", "+1", 0, "expected a value");
        // The offset is where a digit was needed: in [1.] the ']' at 3.
        row("1.", "[1.]", 3, number);
        row("1.e5", "1.e5", 2, number);
        row("1e", "1e", 2, number);
        row("1e+", "[1e+]", 4, number);
        row("- alone", "-", 1, number);
        row("-a", "[-a]", 2, number);
        // In 01 the offending second digit is at 1; in 0 1 the first number ends at the space and
        // the array then wants a separator at 3.
        row("01", "01", 1, "leading zero in a number");
        row("-01 in an array", "[-01]", 3, "leading zero in a number");
        row("0 1 is two numbers", "[0 1]", 3, "expected ',' or ']'");
        // 0 is a whole number, so the x at 1 is trailing text, not a bad number.
        row("hexadecimal", "0x1F", 1, "unexpected text after the document");
        row("NaN", "NaN", 0, "expected a value");
        row("Infinity", "[-Infinity]", 2, number);

        // The offset is the first byte that stops matching the literal: the end of text at 3 for
        // tru, the ']' at 5 in [fals].
        row("tru", "tru", 3, "invalid literal");
        row("fals]", "[fals]", 5, "invalid literal");
        row("True", "True", 0, "expected a value");
        row("nul at the end", "{\"a\":nul", 8, "invalid literal");

        // The offset is the first byte that is not a JSON blank after the document; that text is
        // not parsed, so "{} tru" reports trailing text at 3 and not a bad literal.
        row("two documents", "{} {}", 3, "unexpected text after the document");
        row("a word after the document", "[1]x", 3, "unexpected text after the document");
        row("a broken word after the document", "{} tru", 3, "unexpected text after the document");
        row("a brace too many", R"({"a":1}})", 7, "unexpected text after the document");
        row("NUL after the document", QByteArray("{}\0", 3), 2, "unexpected text after the document");
        // U+00A0 (C2 A0) is not JSON white space, and neither is NUL, so both count as text after
        // the document.
        row("no-break space after the document", "{}\xC2\xA0", 2, "unexpected text after the document");
        row("a comment", "{} // preset", 3, "unexpected text after the document");
        row("a comment first", "/* preset */ {}", 0, "expected a value");

        // Ending after a comma, or after a colon as in the row below, is reported as an
        // unterminated object at the end of the text.
        row("cut short", R"({"style":"Elf",)", 15, "unterminated object");
        row("no closing bracket", "[1, 2", 5, "unterminated array");
        row("no closing quote", "{\"style\":\"Elf", 13, "unterminated string");
        row("no value after a name", "{\"a\":", 5, "unterminated object");
        row("no colon", R"({"a" 1})", 5, "expected ':' after a member name");
        row("no comma in an object", R"({"a":1 "b":2})", 7, "expected ',' or '}'");
        row("no comma in an array", "[1 2]", 3, "expected ',' or ']'");
        row("a comma before ]", "[1,]", 3, "expected a value");
        row("a comma before }", R"({"a":1,})", 7, "expected a member name");
        row("a comma alone", "{,}", 1, "expected a member name");
        row("two commas", "[1,,2]", 3, "expected a value");
        row("a number as a name", "{1:2}", 1, "expected a member name");
        row("single quotes", "{'a':1}", 1, "expected a member name");
        row("a bracket that does not match", "[1}", 2, "expected ',' or ']'");
        row("a bare word", "Elf, female, young", 0, "expected a value");
        row("NUL as a value", QByteArray("[ \0]", 4), 2, "expected a value");
        // é is well-formed UTF-8, so outside a string it is a syntax fault, not an encoding one.
        row("a character past ASCII", "[\xC3\xA9]", 1, "expected a value");
        // Only one leading mark is skipped: a second one, or one after a blank, is an unexpected
        // value start.
        row("a second byte-order mark", Bom + Bom + "{}", 3, "expected a value");
        row("a byte-order mark after a blank", " " + Bom + "{}", 1, "expected a value");
        // EF 80 80 shares a first byte with the mark but is U+F000, not the mark.
        row("a private-use character first", "\xEF\x80\x80{}", 0, "expected a value");
        // A NUL beside one character is no sign of UTF-16.
        row("a NUL as the second byte", QByteArray("[\0]", 3), 1, "expected a value");
        // A single NUL after one character is trailing text; only the patterns in
        // tellsTextThatIsNoJsonAtAll are taken as UTF-16.
        row("a character and a NUL", QByteArray("7\0", 2), 1, "unexpected text after the document");

        // The offset is the opening quote of the second name: {"a":1,"a":2} puts it at 7.
        row("repeated name", R"({"a":1,"a":2})", 7, "repeated member name", ErrorKind::RepeatedName);
        row("repeated name, escaped", R"({"a":1,"b":2,"\u0061":3})", 13, "repeated member name",
            ErrorKind::RepeatedName);
        row("repeated name, nested", R"({"a":{"x":1,"y":2,"x":3}})", 18, "repeated member name",
            ErrorKind::RepeatedName);
        // The empty name is a name like any other and may not repeat either.
        row("repeated empty name", R"({"":1,"":2})", 6, "repeated member name", ErrorKind::RepeatedName);

        const QByteArray tooDeep = NestedJson(JsonDepthLimit + 1);
        // NestedJson's text is one level past the limit; the error lands on the byte just before
        // the first '0'.
        row("nested one level too deep", tooDeep, tooDeep.indexOf('0') - 1, "nested more than 1024 levels deep",
            ErrorKind::Limit);
        // Overflow past a double's range is a Limit fault at the start of the number: the 1 at 4,
        // or the minus sign at 0.
        row("a number beyond a double", "[1, 1e400]", 4, "number out of range", ErrorKind::Limit);
        row("a negative number beyond a double", "-1.8e308", 0, "number out of range", ErrorKind::Limit);
        // Four hundred nines exceed a double just as 1e400 does; keepsNumbersAsWritten shows sixty
        // digits and an underflowing 1e-400 are taken.
        row("400 digits", "[" + QByteArray(400, '9') + "]", 1, "number out of range", ErrorKind::Limit);
    }

    // Every row is also run behind a byte-order mark to show offsets keep counting its three
    // bytes.
    void refusesWhatIsNotJson()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ErrorKind, kind);
        QFETCH(qsizetype, offset);
        QFETCH(QString, reason);

        const JsonReading reading = ReadJson(bytes);
        QVERIFY(!reading.document);
        QCOMPARE(reading.error.reason, reason);
        QCOMPARE(reading.error.offset, offset);
        QCOMPARE(reading.error.kind, kind);

        // After a byte-order mark, the same fault stands three bytes later.
        if (!bytes.startsWith(Bom)) {
            // Rows that already start with a mark are skipped: another mark in front would sit
            // before them rather than shift their fault by three.
            const JsonReading marked = ReadJson(Bom + bytes);
            QCOMPARE(marked.error.reason, reason);
            QCOMPARE(marked.error.offset, offset + 3);
        }
    }

    // Text in other encodings, not UTF-8, empty text and binary text are told apart before any
    // JSON rule, at a set offset and with an empty reason.
    void tellsTextThatIsNoJsonAtAll_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ErrorKind>("kind");
        QTest::addColumn<qsizetype>("offset");

        const QString text = QStringLiteral(R"({"style":"Elf"})");
        // Writes each UTF-16 code unit as two bytes, high byte first for big-endian; with mark
        // set, U+FEFF goes first.
        const auto utf16 = [&text](QSysInfo::Endian order, bool mark) {
            QByteArray bytes;
            for (const QChar c : (mark ? QChar(0xFEFF) + text : text)) {
                const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
                bytes.append(order == QSysInfo::BigEndian ? high : low);
                bytes.append(order == QSysInfo::BigEndian ? low : high);
            }
            return bytes;
        };
        // Writes byte i of each code point at place i for little-endian and 3 - i for big-endian,
        // so { (0x7B) in UTF-32BE is 00 00 00 7B.
        const auto utf32 = [&text](QSysInfo::Endian order, bool mark) {
            QByteArray bytes;
            for (const uint c : (mark ? QChar(0xFEFF) + text : text).toUcs4()) {
                QByteArray unit(4, '\0');
                for (int i = 0; i < 4; ++i)
                    unit[order == QSysInfo::BigEndian ? 3 - i : i] = char(c >> (8 * i));
                bytes += unit;
            }
            return bytes;
        };
        QTest::newRow("UTF-16LE with its mark") << utf16(QSysInfo::LittleEndian, true) << ErrorKind::Utf16 << 0LL;
        QTest::newRow("UTF-16BE with its mark") << utf16(QSysInfo::BigEndian, true) << ErrorKind::Utf16 << 0LL;
        QTest::newRow("UTF-16LE") << utf16(QSysInfo::LittleEndian, false) << ErrorKind::Utf16 << 0LL;
        QTest::newRow("UTF-16BE") << utf16(QSysInfo::BigEndian, false) << ErrorKind::Utf16 << 0LL;
        // Four bytes with a NUL beside each character are enough for UTF-16 to be recognised.
        QTest::newRow("UTF-16LE, two characters") << QByteArray("{\0}\0", 4) << ErrorKind::Utf16 << 0LL;
        QTest::newRow("UTF-16BE, two characters") << QByteArray("\0[\0]", 4) << ErrorKind::Utf16 << 0LL;
        QTest::newRow("UTF-32LE with its mark") << utf32(QSysInfo::LittleEndian, true) << ErrorKind::Utf32 << 0LL;
        QTest::newRow("UTF-32BE with its mark") << utf32(QSysInfo::BigEndian, true) << ErrorKind::Utf32 << 0LL;
        QTest::newRow("UTF-32LE") << utf32(QSysInfo::LittleEndian, false) << ErrorKind::Utf32 << 0LL;
        QTest::newRow("UTF-32BE") << utf32(QSysInfo::BigEndian, false) << ErrorKind::Utf32 << 0LL;

        // The offset is that of the first byte of the bad sequence.
        const auto notUtf8 = [](const char* name, const QByteArray& bytes, qsizetype offset) {
            // Offsets point at the first byte of the bad sequence: in the Latin-1 row, the \xFC
            // after Gr sits at 15.
            QTest::newRow(name) << bytes << ErrorKind::NotUtf8 << offset;
        };
        notUtf8("a byte that never occurs", "{\"style\":\"\xFF\"}", 10);
        notUtf8("an overlong form", "{\"style\":\"\xC0\xAF\"}", 10);
        notUtf8("an overlong form of three bytes", "[\"\xE0\x80\xAF\"]", 2);
        notUtf8("the UTF-8 of a surrogate", "{\"race\":\"\xED\xA0\x80\"}", 9);
        notUtf8("past U+10FFFF", "[\"\xF4\x90\x80\x80\"]", 2);
        notUtf8("Latin-1 text", "{\"eyeColor\":\"Gr\xFCn\"}", 15);
        notUtf8("a sequence cut short", "[\"\xE2\x82\"]", 2);
        // A sequence cut short by the end still reports its first byte, 1.
        notUtf8("a sequence cut short by the end", "\"\xF0\x9F\x98", 1);
        notUtf8("a continuation byte alone", "\x80{}", 0);
        notUtf8("outside a string", "{} \xFE", 3);
        // The ,, at 3 is a syntax fault, yet the bad byte at 4 is reported: the encoding is
        // checked over the whole text first.
        notUtf8("after a fault of JSON", "[1,,\xFF]", 4);

        // A byte-order mark with nothing after it counts as empty, not as white space.
        QTest::newRow("empty") << QByteArray() << ErrorKind::Empty << 0LL;
        QTest::newRow("a byte-order mark alone") << Bom << ErrorKind::Empty << 0LL;
        QTest::newRow("blanks") << QByteArray(" \r\n\t\n") << ErrorKind::OnlyWhiteSpace << 0LL;
        QTest::newRow("a byte-order mark and blanks") << Bom + "  " << ErrorKind::OnlyWhiteSpace << 0LL;

        // What no text begins with: a file of zeros, say.
        QTest::newRow("NUL bytes alone") << QByteArray(4096, '\0') << ErrorKind::NotText << 0LL;
        // Only a NUL at the start, or right after a mark, as in the next row at offset 3, makes
        // the text NotText; a NUL later is a syntax fault.
        QTest::newRow("a NUL, then an object") << QByteArray("\0{\"style\":\"Elf\"}", 16) << ErrorKind::NotText
                                               << 0LL;
        QTest::newRow("a byte-order mark, then NULs") << Bom + QByteArray(8, '\0') << ErrorKind::NotText << 3LL;
    }

    // These kinds carry no reason text, only a kind and an offset.
    void tellsTextThatIsNoJsonAtAll()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ErrorKind, kind);
        QFETCH(qsizetype, offset);

        const JsonReading reading = ReadJson(bytes);
        QVERIFY(!reading.document);
        QCOMPARE(reading.error.kind, kind);
        QCOMPARE(reading.error.offset, offset);
        QCOMPARE(reading.error.reason, QString());
    }

    void keepsNumbersAsWritten_data()
    {
        QTest::addColumn<QByteArray>("number");
        // Each row keeps a number exactly as written: -0, trailing zeros, exponent case and sign,
        // integers past 64 bits, an underflowing 1e-400 and long digit runs, none rounded through
        // a double.
        for (const char* number : {"0", "-0", "-0.0", "0.10", "1E+2", "1e-2", "-1.5E-07", "42",
                                   "12345678901234567890", "-9223372036854775809", "18446744073709551616",
                                   "1.7976931348623157e308", "1e-400", "4.9e-324",
                                   "0.1000000000000000055511151231257827021181583404541015625",
                                   "123456789012345678901234567890123456789012345678901234567890"}) {
            QTest::newRow(number) << QByteArray(number);
        }
    }

    void keepsNumbersAsWritten()
    {
        QFETCH(QByteArray, number);

        // A number alone is a whole document, and its text must match byte for byte.
        const JsonDocument alone = read(number);
        QCOMPARE(alone.root().kind(), Kind::Number);
        QCOMPARE(alone.root().text(), QString::fromLatin1(number));

        // Inside an array the second of two equal elements is read, and utf8() must give the same
        // bytes as text().
        const JsonDocument inside = read("{\"n\": [" + number + ", " + number + "]}");
        const JsonValue list = *inside.root().member("n");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).kind(), Kind::Number);
        QCOMPARE(list.at(1).text(), QString::fromLatin1(number));
        QCOMPARE(list.at(1).utf8(), QUtf8StringView(number));
    }

    void keepsEveryCharacterOfAString_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");

        // All eight two-character escapes in one string, each with a space between.
        QTest::newRow("the two-character escapes")
            << QByteArray("\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"") << QStringLiteral("\" \\ / \b \f \n \r \t");
        // An escaped NUL stays a character in the middle of the text.
        QTest::newRow("\\u0000") << QByteArray(R"("a\u0000b")") << QString(QStringLiteral("a") + QChar(0) + "b");
        QTest::newRow("\\u below U+0020") << QByteArray(R"("\u0001\u001f\u001F")")
                                          << QString(QChar(1)) + QChar(0x1F) + QChar(0x1F);
        QTest::newRow("\\u in either case") << QByteArray(R"("\u00e9\u00C9\u20AC")") << QStringLiteral("éÉ€");
        QTest::newRow("a surrogate pair") << QByteArray(R"("\ud83d\ude00")") << QStringLiteral("😀");
        // The last character, U+10FFFF, written as its surrogate pair, comes out as those two code
        // units.
        QTest::newRow("the last character") << QByteArray(R"("\uDBFF\uDFFF")")
                                            << QString(QChar(0xDBFF)) + QChar(0xDFFF);
        QTest::newRow("raw characters past ASCII") << QByteArray("\"é € 😀 \x7F\"") << QStringLiteral("é € 😀 \x7F");
        // U+FEFF inside a string is kept whether raw or escaped, even first in it; only the mark
        // before the document is skipped.
        QTest::newRow("U+FEFF raw at the start") << QByteArray("\"\xEF\xBB\xBFx\"") << QStringLiteral("\uFEFFx");
        QTest::newRow("U+FEFF escaped at the start") << QByteArray(R"("\ufeffx")") << QStringLiteral("\uFEFFx");
        QTest::newRow("U+FEFF alone") << QByteArray("\"\xEF\xBB\xBF\"") << QStringLiteral("\uFEFF");
        QTest::newRow("U+FEFF inside") << QByteArray("\"a\xEF\xBB\xBF\"") << QStringLiteral("a\uFEFF");
        QTest::newRow("blanks kept") << QByteArray("\"  Elf \"") << QStringLiteral("  Elf ");
        // The empty string reads as an empty text.
        QTest::newRow("empty") << QByteArray("\"\"") << QString();
    }

    void keepsEveryCharacterOfAString()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);

        const JsonDocument alone = read(json);
        QCOMPARE(alone.root().kind(), Kind::String);
        QCOMPARE(alone.root().text(), text);
        const QUtf8StringView utf8 = alone.root().utf8();
        // utf8() must hold the decoded text as UTF-8, not the escaped source.
        QCOMPARE(QByteArray(utf8.data(), utf8.size()), text.toUtf8());

        // The same text as a value, as an element and as a name.
        const JsonDocument inside = read(Bom + "{" + json + ":[" + json + "], \"v\":" + json + "}");
        // The mark in front must not change anything; the object has two members, the decoded text
        // as a name and "v".
        const JsonValue object = inside.root();
        QCOMPARE(object.size(), 2);
        QCOMPARE(object.nameAt(0), text);
        QCOMPARE(object.valueAt(0).at(0).text(), text);
        QCOMPARE(object.member(u"v")->text(), text);
        // Looking a member up by its decoded name must find it and give the same value as by
        // position.
        QVERIFY(object.member(text));
        QVERIFY(object.member(text) == object.valueAt(0));
    }

    // Qt's writer writes a lone half of a surrogate pair in a text as its
    // escape; the string holds that code unit alone, in its place.
    void keepsUnpairedSurrogates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");

        // Builds a text from raw UTF-16 units, so lone halves can be written where QString
        // literals would not allow them.
        const auto units = [](std::initializer_list<char16_t> list) {
            QString text;
            for (const char16_t unit : list)
                text += QChar(unit);
            return text;
        };
        QTest::newRow("a high half alone") << QByteArray(R"("\ud800")") << units({0xD800});
        QTest::newRow("a low half alone") << QByteArray(R"("\uDFFF")") << units({0xDFFF});
        QTest::newRow("after a letter") << QByteArray(R"("x\ud800")") << units({u'x', 0xD800});
        QTest::newRow("the halves in the wrong order")
            << QByteArray(R"("\udc00\ud800")") << units({0xDC00, 0xD800});
        QTest::newRow("a high half before a letter")
            << QByteArray(R"("\uD83D\u0041")") << units({0xD83D, u'A'});
        QTest::newRow("a high half before a raw letter") << QByteArray(R"("\uD83Dz")") << units({0xD83D, u'z'});
        // The first high half stays alone and the second pairs with the low half that follows it.
        QTest::newRow("two high halves, then a low one")
            << QByteArray(R"("\ud800\ud800\udc00")") << units({0xD800, 0xD800, 0xDC00});
        QTest::newRow("beside other escapes and raw characters")
            << QByteArray("\"\\\\ud800 \\\"\\ud83d\xC3\xA9\\n\\ud83d\\ude00\"")
            << units({u'\\', u'u', u'd', u'8', u'0', u'0', u' ', u'"', 0xD83D, 0xE9, u'\n', 0xD83D, 0xDE00});
    }

    void keepsUnpairedSurrogates()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);

        const JsonDocument alone = read(json);
        QCOMPARE(alone.root().kind(), Kind::String);
        QCOMPARE(alone.root().text(), text);

        // As a value, an element and a name, beside a string without one.
        const JsonDocument inside = read("{" + json + ":[" + json + ",\"\\u00e9\"],\"v\":" + json + "}");
        const JsonValue object = inside.root();
        QCOMPARE(object.nameAt(0), text);
        QCOMPARE(object.valueAt(0).at(0).text(), text);
        QCOMPARE(object.valueAt(0).at(1).text(), QStringLiteral("é"));
        QCOMPARE(object.member(u"v")->text(), text);
        QVERIFY(object.member(text) == object.valueAt(0));
    }

    // Two names that differ only in a lone half are two names.
    void unpairedSurrogatesTellNamesApart()
    {
        const JsonDocument document = read(R"({"\ud800":1,"\udc00":2,"\ufffd":3,"?":4})");
        QCOMPARE(document.root().size(), 4);
        QCOMPARE(document.root().member(QString(QChar(0xDC00)))->text(), QStringLiteral("2"));

        const JsonReading repeated = ReadJson(R"({"\ud800":1,"\uD800":2})");
        QCOMPARE(repeated.error.kind, ErrorKind::RepeatedName);
        QCOMPARE(repeated.error.offset, 12);
    }

    void aByteOrderMarkOnlyStandsFirst()
    {
        // The first mark is skipped; the one inside the string is kept as U+FEFF.
        const JsonDocument marked = read(Bom + "\"\xEF\xBB\xBF\"");
        QCOMPARE(marked.root().text(), QStringLiteral("\uFEFF"));

        // A name that starts with U+FEFF is not the name without it.
        const JsonDocument names = read("{\"\xEF\xBB\xBFstyle\":1,\"style\":2}");
        // member() takes a QString or raw UTF-8 bytes, and both find the name that keeps its
        // leading U+FEFF.
        QCOMPARE(names.root().member(QStringLiteral("\uFEFFstyle"))->text(), QStringLiteral("1"));
        QCOMPARE(names.root().member("\xEF\xBB\xBFstyle")->text(), QStringLiteral("1"));
        QCOMPARE(names.root().member("style")->text(), QStringLiteral("2"));
    }

    void keepsTheShapeAndOrderOfTheText()
    {
        // Blanks of all four kinds sit before, between and after tokens, and the name style recurs
        // in a nested object.
        const QByteArray text = " \r\n\t{ \"style\" : \"Elf\" ,\"age\":null,\"accessories\":[\"Ring\",true,false,[],{}],"
                                "\"a\":{\"style\":1.5}}\n";
        const JsonDocument document = read(text);
        const JsonValue root = document.root();
        QCOMPARE(root.kind(), Kind::Object);
        QCOMPARE(root.size(), 4);

        // Members in the order of the text, not sorted.
        QStringList names;
        for (qsizetype i = 0; i < root.size(); ++i)
            names << root.nameAt(i);
        QCOMPARE(names, QStringList({"style", "age", "accessories", "a"}));

        QCOMPARE(root.valueAt(0).text(), QStringLiteral("Elf"));
        QVERIFY(root.member("style") == root.valueAt(0));
        QCOMPARE(root.member("age")->kind(), Kind::Null);
        QCOMPARE(root.member("age")->text(), QStringLiteral("null"));
        // Lookups are case-sensitive, and member() on a value that is no object finds nothing.
        QVERIFY(!root.member("Style"));
        QVERIFY(!root.member("missing"));
        QVERIFY(!root.valueAt(0).member("style"));  // not an object

        const JsonValue list = *root.member("accessories");
        QCOMPARE(list.kind(), Kind::Array);
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.at(0).text(), QStringLiteral("Ring"));
        QCOMPARE(list.at(1).kind(), Kind::True);
        QCOMPARE(list.at(1).text(), QStringLiteral("true"));
        QCOMPARE(list.at(2).kind(), Kind::False);
        QCOMPARE(list.at(3).kind(), Kind::Array);
        QCOMPARE(list.at(3).size(), 0);
        QCOMPARE(list.at(4).kind(), Kind::Object);
        QCOMPARE(list.at(4).size(), 0);
        // null, true and false give their literal as text(); an object gives an empty text.
        QCOMPARE(list.at(4).text(), QString());

        // The same name in another object is no repeat.
        QCOMPARE(root.member("a")->member("style")->text(), QStringLiteral("1.5"));
    }

    void takesAnyValueAtTheTop_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Kind>("kind");
        // Blanks around the value are allowed at the top as within.
        QTest::newRow("array") << QByteArray(" [] ") << Kind::Array;
        QTest::newRow("string") << QByteArray("\"Elf\"") << Kind::String;
        QTest::newRow("number") << QByteArray("42") << Kind::Number;
        QTest::newRow("true") << QByteArray("true") << Kind::True;
        QTest::newRow("false") << QByteArray("false\n") << Kind::False;
        QTest::newRow("null") << QByteArray(" null ") << Kind::Null;
    }

    void takesAnyValueAtTheTop()
    {
        QFETCH(QByteArray, json);
        QFETCH(Kind, kind);
        QCOMPARE(read(json).root().kind(), kind);
        // Each kind is also read behind a byte-order mark.
        QCOMPARE(read(Bom + json).root().kind(), kind);
    }

    void nestsUpToTheLimit()
    {
        const JsonDocument deep = read(NestedJson(JsonDepthLimit));
        JsonValue value = deep.root();
        int depth = 0;
        // Walks the first child of each container, counting levels until a scalar is reached.
        for (; value.kind() == Kind::Array || value.kind() == Kind::Object; ++depth)
            value = value.kind() == Kind::Array ? value.at(0) : value.valueAt(0);
        // Exactly the limit is taken; one level more is the Limit row in refusesWhatIsNotJson.
        QCOMPARE(depth, JsonDepthLimit);
        QCOMPARE(value.text(), QStringLiteral("0"));
    }

    // Names made to share one value of the standard library's string hash
    // (CollidingNames.h) are told apart by the reader's own: were they one
    // value there, each name would be compared with every one before it.
    void namesMadeToCollide()
    {
        const QList<QByteArray> names = CollidingNames(4096);
        // Views the bytes without copying, as std::hash<std::string_view> wants.
        const auto view = [](const QByteArray& name) { return std::string_view(name.constData(), name.size()); };
#if defined(__GLIBCXX__) && SIZE_MAX == UINT64_MAX
        // The names are what the test takes them for.
        QCOMPARE(QSet<QByteArray>(names.begin(), names.end()).size(), names.size());
        // Only with libstdc++ on 64-bit targets is it checked that every name hashes like the
        // first; elsewhere this part is skipped.
        for (const QByteArray& name : names)
            QCOMPARE(std::hash<std::string_view>()(view(name)), std::hash<std::string_view>()(view(names[0])));
#endif
        // The reader's own hash must give each of the 4096 names a value of its own.
        QSet<std::size_t> hashes;
        for (const QByteArray& name : names)
            hashes.insert(JsonNameHash(name));
        QCOMPARE(hashes.size(), names.size());

        // Every one a member, and one given again at the end.
        QByteArray object = "{";
        // Each member gets its index as value, ending in a comma that chopped(1) drops.
        for (int i = 0; i < names.size(); ++i)
            object += '"' + names[i] + "\":" + QByteArray::number(i) + ',';
        const JsonDocument document = read(object.chopped(1) + '}');
        const JsonValue root = document.root();
        QCOMPARE(root.size(), names.size());
        // Spot checks at the first, a middle and the last member.
        for (const int i : {0, 17, 4095}) {
            QVERIFY(root.nameUtf8At(i) == QUtf8StringView(names[i]));
            QCOMPARE(root.valueAt(i).text(), QString::number(i));
        }
        // The size before appending is the offset of the repeated name's opening quote, where the
        // error must point.
        const qsizetype repeat = object.size();
        const JsonReading repeated = ReadJson(object + '"' + names[2049] + "\":0}");
        QCOMPARE(repeated.error.kind, ErrorKind::RepeatedName);
        QCOMPARE(repeated.error.offset, repeat);
    }

    // Large enough for the limits of a preset file, and for an object's names
    // to be checked through a hash set.
    void readsLargeDocuments()
    {
        // 8.4 million numbers in one array: 16 MiB.
        QByteArray numbers = "[";
        // Reserving 16 MiB up front avoids repeated growth of the buffer while it is filled.
        numbers.reserve(16 << 20);
        qsizetype count = 1;
        // count starts at 1 and rises after each element, so it ends as the total including the
        // final number; every thousandth element is -0, the first among them.
        for (; numbers.size() < (16 << 20) - 32; ++count)
            numbers += count % 1000 == 1 ? "-0," : "7,";
        // A 20-digit number, past 64 bits, closes the array and is kept as written.
        numbers += "12345678901234567890]";
        const JsonDocument numbersRead = read(numbers);
        const JsonValue list = numbersRead.root();
        QCOMPARE(list.size(), count);
        QCOMPARE(list.at(0).text(), QStringLiteral("-0"));
        QCOMPARE(list.at(1).text(), QStringLiteral("7"));
        QCOMPARE(list.at(list.size() - 1).text(), QStringLiteral("12345678901234567890"));

        // Seventeen strings of a million characters each.
        QByteArray strings = "{";
        QStringList texts;
        for (int i = 0; i < 17; ++i) {
            // Each string is 1,048,576 copies of a letter from a to q, its first character swapped
            // for U+FEFF.
            texts << QString(1 << 20, QChar(u'a' + i));
            texts.last()[0] = QChar(0xFEFF);
            strings += "\"m" + QByteArray::number(i) + "\":\"" + texts.last().toUtf8() + "\",";
        }
        // The trailing comma becomes the closing brace.
        strings.back() = '}';
        const JsonDocument stringsRead = read(strings);
        const JsonValue members = stringsRead.root();
        QCOMPARE(members.size(), 17);
        for (int i = 0; i < 17; ++i)
            QVERIFY(members.member(QStringLiteral("m%1").arg(i))->text() == texts[i]);

        // 100,000 members, the last a repeat of one far back.
        QByteArray object = "{";
        // The names name0 to name99999 differ only in their digits.
        for (int i = 0; i < 100000; ++i)
            object += "\"name" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        QCOMPARE(read(object.chopped(1) + "}").root().size(), 100000);
        // The repeated name17 opens at this offset, which the error must name.
        const qsizetype repeat = object.size();
        object += "\"name17\":0}";
        const JsonReading repeated = ReadJson(object);
        QCOMPARE(repeated.error.kind, ErrorKind::RepeatedName);
        QCOMPARE(repeated.error.offset, repeat);
    }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
