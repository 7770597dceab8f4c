// The field table: its choice lists, and the rules its rows keep so that
// the form, the presets and the prompt composition can read it alike.

#include "catalog/Fields.h"

#include <QSet>
#include <QTest>

class FieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void choiceListEntriesAreClean()
    {
        int total = 0;
        for (const Fields::Field& field : Fields::All()) {
            QSet<QString> seen;
            for (const QString& entry : field.choices) {
                QVERIFY2(entry.size() >= 3 && entry.size() <= 32, qPrintable(entry));
                QCOMPARE(entry.trimmed(), entry);
                QVERIFY(!entry.contains(QStringLiteral("  ")));
                QVERIFY2(!seen.contains(entry.toLower()), qPrintable(entry));
                seen.insert(entry.toLower());
            }
            total += field.choices.size();
        }
        QCOMPARE(total, 179);
        for (const QString& style : Fields::Named("cmbStyle").choices)
            QVERIFY(!style.contains(QStringLiteral("pvc"), Qt::CaseInsensitive));
    }

    // Names that a preset, the prompt JSON or the form tells fields apart by
    // are unique, and the members of a nested object follow one another.
    void namesAreUniqueAndNestedMembersTogether()
    {
        QSet<QString> combos, captions, closedObjects;
        // The members a preset and the prompt JSON hold besides the fields'.
        QSet<QString> members{"accessoriesCustom", "accessories"};
        QSet<QString> jsonKeys{"/accessories"};
        QString object;
        for (const Fields::Field& field : Fields::All()) {
            QVERIFY2(!combos.contains(field.comboName), field.comboName);
            QVERIFY2(!captions.contains(field.caption), field.caption);
            QVERIFY2(!members.contains(field.presetMember), field.presetMember);
            combos.insert(field.comboName);
            captions.insert(field.caption);
            members.insert(field.presetMember);

            const QString key = QString::fromUtf8(field.json.object) + '/' + field.json.key;
            QVERIFY2(!jsonKeys.contains(key), qPrintable(key));
            jsonKeys.insert(key);
            if (object != QLatin1String(field.json.object)) {
                closedObjects.insert(object);
                object = QLatin1String(field.json.object);
                QVERIFY2(object.isEmpty() || !closedObjects.contains(object), qPrintable(object));
            }

            // A value that may be left out can only be left out of the first line.
            if (field.fallback == Fields::Fallback::LeftOut)
                QCOMPARE(field.prompt.line, Fields::PromptPlace::Line::First);
            QCOMPARE(&Fields::Named(field.comboName), &field);
        }
        QCOMPARE(combos.size(), Fields::Count);
    }
};

QTEST_GUILESS_MAIN(FieldsTest)
#include "tst_fields.moc"
