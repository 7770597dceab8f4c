// The JSON re-indenter: compact JSON text in, one member or element per line
// out, whatever the text holds.

#include "app/LineEnding.h"
#include "prompt/PrettyJSON.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// JSON written with ' in place of ", for readable tables.
QString q(const char* text)
{
    // Every apostrophe becomes a quotation mark, so q("{'a':1}") gives {"a":1} and q("\\'") gives
    // an escaped quotation mark; a table written this way cannot hold a literal apostrophe.
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

} // namespace

// Checks the re-indenter against exact line lists row by row, then checks that a document written
// by Qt survives the round trip, then checks the space helper used for indents.
class PrettyJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Each expected result is given as its lines; the re-indenter puts the
    // platform's line ending between them. A "\n" inside a line is a line
    // break copied from the input.
    void relays_data()
    {
        // The input is raw text, not necessarily valid JSON; the expected output is given as the
        // list of lines it must produce.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("lines");

        // An empty list joins to an empty string, so empty or whitespace-only input gives no
        // output at all, not even a line break.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blank") << " \t\r\n " << QStringList{};
        // An opener is followed by a line break and the deeper indent even when its closer comes
        // next, so an empty container leaves a line of two spaces between its brackets.
        QTest::newRow("empty object") << "{}" << QStringList{"{", "  ", "}"};
        QTest::newRow("empty array") << "[]" << QStringList{"[", "  ", "]"};
        QTest::newRow("empty array as a member")
            << q("{'a':[]}") << QStringList{"{", q("  'a': ["), "    ", "  ]", "}"};
        // Each level adds two spaces, a comma ends its line, and the comma after an inner closer
        // stays on the closer's line as "],".
        QTest::newRow("nested arrays")
            << "[1,[2,3],[]]"
            << QStringList{"[", "  1,", "  [", "    2,", "    3", "  ],", "  [", "    ", "  ]", "]"};
        QTest::newRow("nested object")
            << q("{'a':'x','b':{'c':'y','d':'z'},'e':'w'}")
            << QStringList{"{", q("  'a': 'x',"), q("  'b': {"), q("    'c': 'y',"),
                           q("    'd': 'z'"), "  },", q("  'e': 'w'"), "}"};
        // Words and numbers outside strings pass through as they are; nothing checks that they are
        // valid JSON.
        QTest::newRow("numbers and words")
            << "[true,false,null,-1.5e3]"
            << QStringList{"[", "  true,", "  false,", "  null,", "  -1.5e3", "]"};
        // Braces, brackets, commas and colons inside a string cause no breaks, and the tab inside
        // it is kept although tabs between tokens are dropped.
        QTest::newRow("structure inside a string")
            << "{\"k\":\"{[a, b]: c}\t\"}" << QStringList{"{", "  \"k\": \"{[a, b]: c}\t\"", "}"};
        QTest::newRow("escaped quotation mark")
            << q("{'k':'say \\'hi, {you}\\'','m':1}")
            << QStringList{"{", q("  'k': 'say \\'hi, {you}\\'',"), q("  'm': 1"), "}"};
        // The two backslashes form one complete escape, so the quotation mark after them closes
        // the string; a scanner that looked only at the previous character would stay inside it
        // and miss the comma and the bracket.
        QTest::newRow("value ending in an escaped backslash")
            << q("{'k':'C:\\\\','m':[1]}")
            << QStringList{"{", q("  'k': 'C:\\\\',"), q("  'm': ["), "    1", "  ]", "}"};
        QTest::newRow("blanks and tabs between tokens dropped")
            << "{ \"a\" :   1 ,\t\"b\":\t2 }" << QStringList{"{", q("  'a': 1,"), q("  'b': 2"), "}"};
        // Line breaks outside strings are copied while the blanks after them are dropped, so
        // indented input comes out with extra breaks and loses its own indent: the second line is
        // two spaces, "\n", the member, then "\n".
        QTest::newRow("indented input keeps its line breaks")
            << "{\n  \"a\": 1\n}" << QStringList{"{", "  \n\"a\": 1\n", "}"};
        QTest::newRow("trailing line break copied") << "{}\n" << QStringList{"{", "  ", "}\n"};
        // A closer always starts a new line; at level 0 the indent is empty, so the output begins
        // with an empty line.
        QTest::newRow("closer at level 0") << "}" << QStringList{"", "}"};
        // The indent never goes below zero, so each extra closer gets a line with no indent,
        // matching RepeatSpace returning "" for a negative count.
        QTest::newRow("closers below level 0") << "[]]]"
                                               << QStringList{"[", "  ", "]", "]", "]"};
        // Nothing is added for containers left open; the output ends after the last input
        // character.
        QTest::newRow("opener left open") << "[" << QStringList{"[", "  "};
        QTest::newRow("object left open") << q("{'a':{'b':1")
                                          << QStringList{"{", q("  'a': {"), q("    'b': 1")};
        // An unclosed string runs to the end of the input, so the comma and the brace after it
        // cause no break.
        QTest::newRow("unclosed string") << q("{'a':'b, {c: d")
                                         << QStringList{"{", q("  'a': 'b, {c: d")};
        // Text beyond ASCII, including a character that needs a surrogate pair, is copied whole,
        // and the unquoted name still gets ": ".
        QTest::newRow("beyond ASCII")
            << QString::fromUtf8("{\"Ünï\":\"çødé 🎭, ✓\",é:ß}")
            << QStringList{"{", QString::fromUtf8("  \"Ünï\": \"çødé 🎭, ✓\","),
                           QString::fromUtf8("  é: ß"), "}"};
    }

    void relays()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, lines);
        QCOMPARE(Prompt::PrettyJSON(input), lines.join(LineEnding));
    }

    // Whatever a string holds, the indented text parses back to the same
    // values as the compact one.
    void indentedTextParsesToTheSameDocument()
    {
        // The empty array and object inside produce the "  " lines, which must still parse as
        // empty containers.
        QJsonObject inner{{"list", QJsonArray{1, "two", QJsonArray{}, QJsonObject{}}}};
        const QJsonObject document{
            {"quotes", q("a 'quoted' word")},
            {"backslashes", q("C:\\path\\to\\ and \\\\ more\\")},
            {"structure", "{[,:]} \t"},
            {"control", QString::fromUtf8("line\nbreak\r\u0001")},
            {"unicode", QString::fromUtf8("Grüße 🎭 \u00a0 ✓")},
            {"nested", inner},
        };
        // Qt's compact writer escapes quotation marks, backslashes and control characters and puts
        // everything on one line, which the re-indenter must spread out.
        const QString compact = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
        const QString indented = Prompt::PrettyJSON(compact);

        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(indented.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject equality compares keys and values, so the order of members does not affect
        // this check.
        QCOMPARE(parsed.object(), document);
        // One member per line: every string stands whole on its member's line.
        const QString quotesLine = q("  'quotes': 'a \\'quoted\\' word',");
        // The escaped quotation marks inside the value must not end the string early, so the whole
        // member, trailing comma included, stays on one line.
        QVERIFY(indented.split(LineEnding).contains(quotesLine));
    }

    void repeatSpace_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        // A negative count gives an empty string, the same as zero.
        QTest::newRow("negative") << qint64(-3) << "";
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("one") << qint64(1) << " ";
        QTest::newRow("six") << qint64(6) << "      ";
    }

    void repeatSpace()
    {
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(Prompt::RepeatSpace(count), expected);
    }
};

QTEST_GUILESS_MAIN(PrettyJsonTest)
#include "tst_prettyjson.moc"
