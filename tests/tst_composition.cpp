// The prompt composition without a window: the first line, the closing
// paragraph and the sizes of the worked example.

#include "app/LineEnding.h"
#include "catalog/Fields.h"
#include "prompt/PrettyJSON.h"
#include "prompt/PromptComposition.h"

#include <QTest>

namespace {

// The values of the untouched form.
Prompt::FormValues untouched()
{
    // A default-constructed FormValues stands for the form as first shown, so each test begins
    // from it and changes only the fields it sets.
    return Prompt::FormValues();
}

// The value of the field whose combo box has that name.
QString& valueOf(Prompt::FormValues& values, const char* comboName)
{
    // Returns a reference into values.combos at the named field's index(), so callers can assign
    // to it directly.
    return values.combos[Fields::Named(comboName).index()];
}

} // namespace

// Each private slot is a Qt Test function, and a slot ending in _data supplies the rows that its
// namesake runs once each.
class CompositionTest : public QObject
{
    Q_OBJECT

private slots:
    // The worked example's lengths, with this platform's line ending.
    void untouchedFormGivesTheWorkedExamplesSizes()
    {
        // Line endings are counted apart from the text. The 18 breaks between the 19 lines give
        // 546 with "\n" and 564 with "\r\n".
        const QString text = Prompt::Text(untouched(), LineEnding);
        QCOMPARE(text.size(), 528 + 18 * LineEnding.size());
        // Compact JSON has no line breaks, so its size does not depend on the platform.
        const QString compact = Prompt::Document(untouched()).toCompact();
        QCOMPARE(compact.size(), 438);
        QCOMPARE(Prompt::PrettyJSON(compact).size(), 503 + 21 * LineEnding.size());
    }

    void firstLine_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("accessories");
        QTest::addColumn<QString>("ending");

        QTest::newRow("none") << "" << "" << "" << "" << "";
        // Gender follows the subject after a single space. Every later value is joined with ", ",
        // as the mixed rows below show.
        QTest::newRow("gender") << "Female" << "" << "" << "" << " **Female**";
        QTest::newRow("age") << "" << "Elderly" << "" << "" << ", **Elderly**";
        QTest::newRow("profession") << "" << "" << "Bard" << "" << ", **Bard**";
        QTest::newRow("accessories") << "" << "" << "" << "Ring, Mask" << ", **Ring, Mask**";
        QTest::newRow("gender and profession")
            << "Male" << "" << "Knight" << "" << " **Male**, **Knight**";
        QTest::newRow("age and accessories")
            << "" << "Child" << "" << "Scarf" << ", **Child**, **Scarf**";
        QTest::newRow("all four")
            << "Nonbinary" << "Adult" << "Pilot" << "Watch, Belt, Gloves"
            << " **Nonbinary**, **Adult**, **Pilot**, **Watch, Belt, Gloves**";
        // Values of only spaces or tabs count as blank and add nothing to the line.
        QTest::newRow("blank values left out") << " " << "\t" << "  " << " " << "";
    }

    void firstLine()
    {
        QFETCH(QString, gender);
        QFETCH(QString, age);
        QFETCH(QString, profession);
        QFETCH(QString, accessories);
        QFETCH(QString, ending);

        Prompt::FormValues values = untouched();
        // Style and race are fixed, so only the ending varies from row to row.
        valueOf(values, "cmbStyle") = QStringLiteral("Anime");
        valueOf(values, "cmbRace") = QStringLiteral("Human");
        valueOf(values, "cmbGender") = gender;
        valueOf(values, "cmbAge") = age;
        valueOf(values, "cmbProfession") = profession;
        values.accessories = accessories;
        const QString line = Prompt::FirstLine(values);
        QCOMPARE(line, "Style & Subject Core: **Anime** style character portrait of a **Human**" + ending);
        // The first line of the full text, up to the first line ending, must match FirstLine
        // exactly.
        QCOMPARE(Prompt::Text(values, LineEnding).section(LineEnding, 0, 0), line);
    }

    void closingParagraph_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("closes");

        // The rows check that "pvc" is matched regardless of case and surrounding blanks, but only
        // when its letters are adjacent.
        QTest::newRow("lower case inside") << "Soft pvc vinyl" << true;
        QTest::newRow("capitals") << "PVC" << true;
        QTest::newRow("mixed case") << "Pvc figure" << true;
        QTest::newRow("hyphenated") << "soft-pvc" << true;
        QTest::newRow("blanks around") << "  PVC  " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("typed DEFAULT") << "DEFAULT" << false;
        QTest::newRow("spaced letters") << "P V C" << false;
        QTest::newRow("dotted letters") << "p.v.c." << false;
        // One row is added for each listed style, named after it, and none of them may bring in
        // the closing paragraph.
        for (const QString& entry : Fields::Named("cmbStyle").choices)
            QTest::addRow("listed %s", qPrintable(entry)) << entry << false;
    }

    void closingParagraph()
    {
        QFETCH(QString, style);
        QFETCH(bool, closes);

        Prompt::FormValues values = untouched();
        valueOf(values, "cmbStyle") = style;
        const QStringList lines = Prompt::Text(values, LineEnding).split(LineEnding);
        if (closes) {
            // The closing paragraph adds a blank line and the paragraph, taking the text from 19
            // lines to 21.
            QCOMPARE(lines.size(), 21);
            QCOMPARE(lines[19], QString());
            QCOMPARE(lines[20], Prompt::ClosingParagraph);
            QCOMPARE(Prompt::ClosingParagraph.size(), 94);
        } else {
            QCOMPARE(lines.size(), 19);
            QCOMPARE(lines[18], QStringLiteral("Negative Prompt: DEFAULT"));
        }
    }
};

// This main() uses a QCoreApplication, so no window is needed. The moc include supplies the
// meta-object code for the class declared in this file.
QTEST_GUILESS_MAIN(CompositionTest)
#include "tst_composition.moc"
