// "Generate" on the character form: the prompt text and the indented prompt
// JSON that the output window shows.

#include "TestMain.h"
#include "form/winMain.h"
#include "prompt/PromptComposition.h"
#include "prompt/winPrompt.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A text as a text area holds it: lines separated by "\n".
QString shown(const QStringList& lines)
{
    // Joining with "\n" matches AreaText's separators; the composition's own "\r\n" is turned into
    // "\n" where it is compared directly.
    return lines.join(QLatin1Char('\n'));
}

QString q(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// With every box untouched, each field reads **unspecified** and style, rendering and negative
// read DEFAULT; no extra description line follows the negative prompt.
const QStringList example1Prompt{
    "Style & Subject Core: **DEFAULT** style character portrait of a **unspecified**",
    "",
    "Face expression: **unspecified**",
    "Hair style: **unspecified** style",
    "Hair color: highly detailed **unspecified** hair",
    "Eye color: beautiful expressive **unspecified** eyes.",
    "",
    "Body pose/activity: The character **unspecified**",
    "Hand pose/activity: **unspecified**",
    "",
    "Base Outfit: **unspecified**",
    "Head Outfit: **unspecified**",
    "Feet Outfit: Wearing **unspecified** on the feet",
    "",
    "Background/Scene/Environment: **unspecified**",
    "",
    "Color & Rendering: DEFAULT",
    "",
    "Negative Prompt: DEFAULT",
};

// Twenty-two lines in all, with face always at index 7; later tests depend on both facts.
const QStringList example1Json{
    "{",
    q("  'style': 'DEFAULT',"),
    q("  'race': 'unspecified',"),
    q("  'gender': 'unspecified',"),
    q("  'age': 'unspecified',"),
    q("  'profession': 'unspecified',"),
    q("  'accessories': 'unspecified',"),
    q("  'face': 'unspecified',"),
    q("  'hairStyle': 'unspecified',"),
    q("  'hairColor': 'unspecified',"),
    q("  'eyeColor': 'unspecified',"),
    q("  'bodyPose': 'unspecified',"),
    q("  'handPose': 'unspecified',"),
    q("  'attire': {"),
    q("    'general': 'unspecified',"),
    q("    'head': 'unspecified',"),
    q("    'footwear': 'unspecified'"),
    "  },",
    q("  'environment': 'unspecified',"),
    q("  'rendering': 'DEFAULT',"),
    q("  'negative': 'DEFAULT'"),
    "}",
};

// The accessories are the two ticked boxes and then "lantern", the first custom piece: the empty
// piece is dropped and "map" would be a fourth item. Age is left out of the subject line, and the
// chosen rendering adds its description as a last paragraph.
const QStringList example2Prompt{
    "Style & Subject Core: **PVC collectible figure** style character portrait of a **Elf** "
    "**Female**, **Ranger**, **Sunglasses, Backpack, lantern**",
    "",
    "Face expression: **Serene**",
    "Hair style: **Braids** style",
    "Hair color: highly detailed **Auburn** hair",
    "Eye color: beautiful expressive **Green** eyes.",
    "",
    "Body pose/activity: The character **Standing**",
    "Hand pose/activity: **unspecified**",
    "",
    "Base Outfit: **Fantasy costume**",
    "Head Outfit: **Hood**",
    "Feet Outfit: Wearing **Boots** on the feet",
    "",
    "Background/Scene/Environment: **Forest clearing**",
    "",
    "Color & Rendering: Toy-like gloss finish",
    "",
    "Negative Prompt: DEFAULT",
    "",
    "Reinforces the look of a hard, manufactured plastic toy with sharp edges and stylized details.",
};

const QStringList example2Json{
    "{",
    q("  'style': 'PVC collectible figure',"),
    q("  'race': 'Elf',"),
    q("  'gender': 'Female',"),
    q("  'age': 'unspecified',"),
    q("  'profession': 'Ranger',"),
    q("  'accessories': 'Sunglasses, Backpack, lantern',"),
    q("  'face': 'Serene',"),
    q("  'hairStyle': 'Braids',"),
    q("  'hairColor': 'Auburn',"),
    q("  'eyeColor': 'Green',"),
    q("  'bodyPose': 'Standing',"),
    q("  'handPose': 'unspecified',"),
    q("  'attire': {"),
    q("    'general': 'Fantasy costume',"),
    q("    'head': 'Hood',"),
    q("    'footwear': 'Boots'"),
    "  },",
    q("  'environment': 'Forest clearing',"),
    q("  'rendering': 'Toy-like gloss finish',"),
    q("  'negative': 'DEFAULT'"),
    "}",
};

// Chooses the row of a combo box's choice list that reads `entry`.
void choose(QComboBox* combo, const QString& entry)
{
    // findText matches the whole entry exactly, so a misspelt entry fails here and not in the
    // later comparison.
    const int row = combo->findText(entry);
    // The entry is printed in the failure message so that the missing choice can be identified.
    QVERIFY2(row >= 0, qPrintable(entry));
    combo->setCurrentIndex(row);
}

} // namespace

// Drives the shared main window: sets widgets as a user would, clicks Generate and reads the two
// text areas of the output window.
class PromptTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The same window serves every test, so it is cleared before each one; otherwise choices
        // from an earlier test would leak into the next.
        window = winMain::instance();
        window->ClearForm();
    }

    void untouchedFormGivesWorkedExample1()
    {
        generate();
        QCOMPARE(promptShown(), shown(example1Prompt));
        QCOMPARE(jsonShown(), shown(example1Json));
    }

    void filledFormGivesWorkedExample2()
    {
        // Style is typed into the editable box rather than chosen from its list.
        window->cmbStyle()->setEditText(QStringLiteral("PVC collectible figure"));
        choose(window->cmbRace(), QStringLiteral("Elf"));
        choose(window->cmbGender(), QStringLiteral("Female"));
        choose(window->cmbProfession(), QStringLiteral("Ranger"));
        window->chkSunglasses()->setChecked(true);
        window->chkBackpack()->setChecked(true);
        // Pieces are split at commas and trimmed; empty pieces are dropped and only the first one
        // fits once two boxes are ticked.
        window->txtAccessoriesCustom()->setText(QStringLiteral("lantern, , map"));
        choose(window->cmbFace(), QStringLiteral("Serene"));
        choose(window->cmbHairStyle(), QStringLiteral("Braids"));
        choose(window->cmbHairColor(), QStringLiteral("Auburn"));
        choose(window->cmbEyeColor(), QStringLiteral("Green"));
        choose(window->cmbBodyPose(), QStringLiteral("Standing"));
        choose(window->cmbAttireGeneral(), QStringLiteral("Fantasy costume"));
        choose(window->cmbAttireHead(), QStringLiteral("Hood"));
        choose(window->cmbFootwear(), QStringLiteral("Boots"));
        choose(window->cmbEnvironment(), QStringLiteral("Forest clearing"));
        choose(window->cmbRendering(), QStringLiteral("Toy-like gloss finish"));
        choose(window->cmbNegative(), QStringLiteral("DEFAULT"));

        generate();
        QCOMPARE(promptShown(), shown(example2Prompt));
        QCOMPARE(jsonShown(), shown(example2Json));
    }

    // Blank boxes, "DEFAULT" chosen from a list and blanks around a value
    // make no difference.
    void blanksAndListedDefaultActAsEmpty()
    {
        // Blank boxes are trimmed to nothing and fall back to unspecified or DEFAULT, so the
        // output must match the untouched form exactly.
        window->cmbFace()->setEditText(QStringLiteral(" \t "));
        window->cmbStyle()->setEditText(QStringLiteral("   "));
        choose(window->cmbRendering(), QStringLiteral("DEFAULT"));
        choose(window->cmbNegative(), QStringLiteral("DEFAULT"));
        window->txtAccessoriesCustom()->setText(QStringLiteral(" , ,"));
        generate();
        QCOMPARE(promptShown(), shown(example1Prompt));
        QCOMPARE(jsonShown(), shown(example1Json));

        window->cmbRace()->setEditText(QStringLiteral("  Elf  "));
        window->cmbAge()->setEditText(QStringLiteral("\tyoung adult "));
        generate();
        // With race and age given and gender unspecified, the subject lists only the given values,
        // trimmed and joined by ", ".
        QVERIFY(promptShown().startsWith(QStringLiteral(
            "Style & Subject Core: **DEFAULT** style character portrait of a **Elf**, **young adult**\n")));
        const QJsonObject json = jsonObject();
        QCOMPARE(json.value("race").toString(), QStringLiteral("Elf"));
        QCOMPARE(json.value("age").toString(), QStringLiteral("young adult"));
    }

    // Only the first three accessories count, checked boxes before custom
    // pieces, whatever order they were ticked in.
    void fiveAccessoriesGiveTheFirstThree()
    {
        // Watch is ticked before Sunglasses, yet the output lists Sunglasses first, so the order
        // comes from the boxes and not from when they were ticked.
        window->chkWatch()->setChecked(true);
        window->chkSunglasses()->setChecked(true);
        // The custom pieces are trimmed, and only "lantern" is used because the two boxes already
        // take two of the three places.
        window->txtAccessoriesCustom()->setText(QStringLiteral(" lantern ,map, rope"));
        generate();
        QVERIFY(promptShown().section('\n', 0, 0).endsWith(
            QStringLiteral("**unspecified**, **Sunglasses, Watch, lantern**")));
        QCOMPARE(jsonObject().value("accessories").toString(),
                 QStringLiteral("Sunglasses, Watch, lantern"));

        // Once four boxes are ticked, the first three in box order fill the list: Spectacles,
        // Sunglasses, Watch; Mask and every custom piece are left out.
        window->chkSpectacles()->setChecked(true);
        window->chkMask()->setChecked(true);
        generate();
        QCOMPARE(jsonObject().value("accessories").toString(),
                 QStringLiteral("Spectacles, Sunglasses, Watch"));
    }

    // A value stands in the prompt text as typed; in the JSON it stands
    // escaped on its member's line and parses back to itself.
    void valuesStandUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << q("the 'quiet' one");
        QTest::newRow("backslashes") << QStringLiteral("back\\slash \\\" and \\\\ end\\");
        QTest::newRow("braces and brackets") << QStringLiteral("{curly} [square] }{");
        QTest::newRow("commas and colons") << QStringLiteral("calm, cool: collected,");
        QTest::newRow("asterisks") << QStringLiteral("**very** *sly*");
        QTest::newRow("tab inside") << QStringLiteral("half\tsmile");
        QTest::newRow("beyond ASCII") << QString::fromUtf8("Grüße, naïve çà — 微笑 \u00a0x");
        QTest::newRow("emoji") << QString::fromUtf8("grinning 😀🎭 wink");
    }

    void valuesStandUnchanged()
    {
        QFETCH(QString, value);
        window->cmbFace()->setEditText(value);
        // A custom accessory is set as well, to show that a face value with commas or brackets
        // does not spill into another member.
        window->txtAccessoriesCustom()->setText(QStringLiteral("lamp"));
        generate();

        // The prompt holds the value raw, with no escaping, between its ** marks.
        QVERIFY(promptShown().split('\n').contains("Face expression: **" + value + "**"));
        const QStringList jsonLines = jsonShown().split('\n');
        // Still 22 lines: no value may add a line break to the JSON, whatever it contains.
        QCOMPARE(jsonLines.size(), 22);
        QVERIFY(jsonLines[7].startsWith(q("  'face': '")));
        // Parsing the area text back must give the exact typed value, so escapes written into the
        // JSON must read back correctly.
        QCOMPARE(jsonObject().value("face").toString(), value);
        QCOMPARE(jsonObject().value("accessories").toString(), QStringLiteral("lamp"));
    }

    // Characters that do not come back as they are stand escaped in the
    // JSON: a text area breaks its text at the line and paragraph separators
    // and at the two characters Qt's text documents take as frame marks, and
    // Qt's reader drops a U+FEFF that begins a string. Each member keeps its
    // line, and the JSON area reads back the value as typed.
    void charactersThatDoNotComeBackStayEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");  // between the quotation marks

        QTest::newRow("line and paragraph separators")
            << QStringLiteral("one\u2028two\u2029three") << QStringLiteral("one\\u2028two\\u2029three");
        QTest::newRow("frame marks")
            << QStringLiteral("\ufdd0four\ufdd1") << QStringLiteral("\\ufdd0four\\ufdd1");
        QTest::newRow("zero-width no-break space first")
            << QStringLiteral("\ufeffElf\ufeff") << QStringLiteral("\\ufeffElf\\ufeff");
    }

    void charactersThatDoNotComeBackStayEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        window->cmbFace()->setEditText(value);
        generate();

        const QStringList jsonLines = jsonShown().split('\n');
        QCOMPARE(jsonLines.size(), 22);
        QCOMPARE(jsonLines[7], q("  'face': '") + written + q("',"));
        // Reading the area back still gives the raw characters, so both the text area and the JSON
        // reader receive them only in escaped form.
        QCOMPARE(jsonObject().value("face").toString(), value);
    }

    // Values of any length reach both areas whole: what the areas hold is
    // exactly what the composition made of the form, the long lines that the
    // areas keep in pieces included.
    void longValuesShownWhole_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("spaces");
        QTest::newRow("empty") << qsizetype(0) << true;
        // Lengths around OutputArea::PieceLength cover values just under, at and just over the
        // size of one piece, where a long line is split.
        QTest::newRow("one below the piece length") << qsizetype(OutputArea::PieceLength - 1) << false;
        QTest::newRow("at the piece length") << qsizetype(OutputArea::PieceLength) << false;
        QTest::newRow("one above the piece length") << qsizetype(OutputArea::PieceLength + 1) << true;
        QTest::newRow("one megabyte without spaces") << qsizetype(1 << 20) << false;
        QTest::newRow("one megabyte of words") << qsizetype(1 << 20) << true;
    }

    void longValuesShownWhole()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, spaces);
        QString value;
        value.reserve(length);
        // The word with spaces mixes a non-ASCII letter and quotation marks, so the JSON grows
        // with escapes and the line breaks at spaces; the other word gives one unbroken run.
        const QString word = spaces ? QString::fromUtf8("élan \"vital\" ") : QStringLiteral("abcdefghij");
        while (value.size() < length)
            value += word;
        // Truncation gives exactly `length` characters; a cut can end on a space, which is why the
        // face check uses the trimmed value.
        value.truncate(length);
        window->cmbFace()->setEditText(value);
        window->txtAccessoriesCustom()->setText(value);
        generate();

        const Prompt::Output composed =
            Prompt::Compose({window->ComboValues(), window->AccessoriesValue()});
        QCOMPARE(promptShown(), QString(composed.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(jsonShown(), QString(composed.json).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // An empty or blank value becomes "unspecified", as with the untouched form.
        QCOMPARE(jsonObject().value("face").toString(), value.trimmed().isEmpty() ? QStringLiteral("unspecified") : value.trimmed());
    }

    void generateTwiceShowsTheSameTexts()
    {
        window->cmbStyle()->setEditText(QStringLiteral("Watercolor"));
        generate();
        const QString prompt = promptShown();
        const QString json = jsonShown();
        // The prompt area is edited by hand between the two clicks; the second click must replace
        // that text rather than keep or append to it.
        winPrompt::instance()->txtPromptOutput()->setPlainText(QStringLiteral("edited"));
        generate();
        QCOMPARE(promptShown(), prompt);
        QCOMPARE(jsonShown(), json);
    }

private:
    void generate()
    {
        window->btnGenerate()->click();
        // Each click must leave the output window shown; the helpers below read from that window.
        QVERIFY(winPrompt::instance()->isVisible());
    }

    static QString promptShown()
    {
        // AreaText returns the area's contents with lines joined by "\n", including lines the area
        // keeps in pieces.
        return winPrompt::AreaText(winPrompt::instance()->txtPromptOutput());
    }

    static QString jsonShown()
    {
        return winPrompt::AreaText(winPrompt::instance()->txtJsonOutput());
    }

    static QJsonObject jsonObject()
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(jsonShown().toUtf8(), &error);
        // On a parse error a warning names the reason, and the invalid document yields an empty
        // object, so the calling test fails at its next value check.
        if (error.error != QJsonParseError::NoError)
            qWarning("JSON area does not parse: %s", qPrintable(error.errorString()));
        return document.object();
    }

    // Set in init before each test; stays null until then.
    winMain* window = nullptr;
};

VELK_TEST_MAIN(PromptTest)
#include "tst_prompt.moc"
