// Properties of whole forms, tried on a few hundred random ones filled into
// the real form: saving then loading gives the form back, and the prompt JSON
// in the output window holds exactly the form's values.
//
// The forms are random but seeded: each one comes from the fixed seed and its
// number, and a failure prints both with the form, so it repeats.

#include "OnePathDesktop.h"
#include "TestMain.h"
#include "form/winMain.h"
#include "prompt/winPrompt.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <iterator>
#include <string_view>

namespace {

constexpr quint32 Seed = 0x5eed0009;
constexpr int FormCount = 300;

// What a user can put into the form.
struct Form
{
    QStringList comboTexts;  // edit texts, as typed
    QList<int> comboRows;    // a chosen row, or -1 for a typed text
    QString custom;
    QList<bool> checked;     // per accessory box, in form order
};

// Texts from UTF-16 literals, as they stand: Qt's decoders drop a U+FEFF that
// begins a text, so fromUtf8() and fromUtf16() would lose one.
QStringList texts(std::initializer_list<std::u16string_view> items)
{
    QStringList list;
    for (const std::u16string_view item : items)
        list << QString(reinterpret_cast<const QChar*>(item.data()), qsizetype(item.size()));
    return list;
}

// Text made of pieces that readers and writers of JSON, trimming and text
// areas treat specially.
QString randomText(QRandomGenerator& rng)
{
    static const QStringList words = texts({
        u"Elf", u"Forest at dusk", u"DEFAULT", u"unspecified", u"PVC", u"a", u"Ring", u"mask", u"x y",
    });
    static const QStringList blanks = texts({
        u" ", u"  ", u"\t", u"\n", u"\r\n", u"\r", u"\v", u"\f", u"\u0085", u"\u00a0", u"\u2003",
        u"\u3000", u"\u2028", u"\u2029", u"\ufeff",
    });
    static const QStringList escapes = texts({
        u"\"", u"\\", u"\\\"", u"\\\\", u"'", u"\\u0041", u"\\n", u"\\ud83d", u"/", u"</script>",
    });
    static const QStringList punctuation = texts({u"{", u"}", u"[", u"]", u",", u":", u", ,", u"**", u"&"});
    static const QStringList beyondAscii = texts({
        u"Grün", u"naïve", u"日本語", u"Ελληνικά", u"עברית", u"e\u0301", u"ß", u"\ufdd0", u"\ufdd1",
        u"\ufffc", u"\ufffd", u"\u200b", u"\u202e",
    });
    static const QStringList emoji = texts({
        u"🧝", u"🧝\u200d♀️", u"👍🏽", u"🇫🇷", u"😀🎭", u"🎻",
    });

    // Kinds 0 to 5 take a piece from a list, 6 a control character, 7 any
    // character.
    static const QStringList* const lists[] = {&words, &blanks, &escapes, &punctuation,
                                               &beyondAscii, &emoji};

    QString text;
    const int pieces = int(rng.bounded(9));
    for (int i = 0; i < pieces; ++i) {
        const int kind = rng.bounded(8);
        if (kind < int(std::size(lists))) {
            const QStringList& list = *lists[kind];
            text += list[rng.bounded(int(list.size()))];
            continue;
        }
        switch (kind) {
        case 6: {
            // A control character, NUL and DEL included.
            const quint32 c = rng.bounded(34u);
            text += QChar(char16_t(c < 32 ? c : c == 32 ? 0x7f : 0x9b));
            break;
        }
        default: {
            // Any character of any plane but a lone half of a surrogate pair.
            const char32_t c = char32_t(rng.bounded(0x110000u));
            if (QChar::requiresSurrogates(c)) {
                text += QChar(QChar::highSurrogate(c));
                text += QChar(QChar::lowSurrogate(c));
            } else if (!QChar::isSurrogate(c)) {
                text += QChar(char16_t(c));
            }
            break;
        }
        }
    }
    return text;
}

Form randomForm(quint32 number, const winMain* window)
{
    const quint32 seeds[] = {Seed, number};
    QRandomGenerator rng(seeds, 2);

    Form form;
    for (const QComboBox* combo : window->ComboControls()) {
        switch (rng.bounded(6)) {
        case 0:  // left empty
            form.comboTexts << QString();
            form.comboRows << -1;
            break;
        case 1: {  // chosen from the list
            const int row = int(rng.bounded(combo->count()));
            form.comboTexts << combo->itemText(row);
            form.comboRows << row;
            break;
        }
        default:  // typed
            form.comboTexts << randomText(rng);
            form.comboRows << -1;
            break;
        }
    }
    const int customPieces = int(rng.bounded(5));
    for (int i = 0; i < customPieces; ++i)
        form.custom += (i > 0 ? QStringLiteral(",") : QString()) + randomText(rng);
    for (int i = 0; i < window->accessoryCheckboxes.size(); ++i)
        form.checked << (rng.bounded(3) == 0);
    return form;
}

void fill(winMain* window, const Form& form)
{
    const QList<QComboBox*> combos = window->ComboControls();
    for (int i = 0; i < combos.size(); ++i) {
        combos[i]->setCurrentIndex(form.comboRows[i]);
        if (form.comboRows[i] < 0)
            combos[i]->setEditText(form.comboTexts[i]);
    }
    window->txtAccessoriesCustom()->setText(form.custom);
    for (int i = 0; i < window->accessoryCheckboxes.size(); ++i)
        window->accessoryCheckboxes[i]->setChecked(form.checked[i]);
}

// A text with everything that is not printable ASCII written as \u escapes.
QString readable(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('\\'))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString describe(quint32 number, const Form& form)
{
    QStringList lines{QStringLiteral("seed 0x%1, form %2:").arg(Seed, 0, 16).arg(number)};
    for (int i = 0; i < form.comboTexts.size(); ++i)
        lines << QStringLiteral("  combo %1 (row %2): %3").arg(i).arg(form.comboRows[i]).arg(readable(form.comboTexts[i]));
    lines << QStringLiteral("  custom: ") + readable(form.custom);
    QStringList checked;
    for (bool box : form.checked)
        checked << (box ? QStringLiteral("x") : QStringLiteral("-"));
    lines << QStringLiteral("  boxes: ") + checked.join(QString());
    return lines.join(QLatin1Char('\n'));
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value the prompt JSON gives a combo text.
QString valueOr(const QString& text, const char* fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QLatin1String(fallback) : trimmed;
}

// The prompt JSON a form must give, worked out from the form alone.
QJsonObject expectedPromptJson(const Form& form, const winMain* window)
{
    const auto combo = [&form](int i, const char* fallback) { return valueOr(form.comboTexts[i], fallback); };

    QStringList accessories;
    for (int i = 0; i < form.checked.size(); ++i) {
        if (form.checked[i])
            accessories << window->accessoryCheckboxes[i]->text();
    }
    for (const QString& piece : form.custom.split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty())
            accessories << piece.trimmed();
    }

    return QJsonObject{
        {"style", combo(0, "DEFAULT")},
        {"race", combo(1, "unspecified")},
        {"gender", combo(2, "unspecified")},
        {"age", combo(3, "unspecified")},
        {"profession", combo(4, "unspecified")},
        {"accessories", valueOr(accessories.mid(0, 3).join(QStringLiteral(", ")), "unspecified")},
        {"face", combo(5, "unspecified")},
        {"hairStyle", combo(6, "unspecified")},
        {"hairColor", combo(7, "unspecified")},
        {"eyeColor", combo(8, "unspecified")},
        {"bodyPose", combo(9, "unspecified")},
        {"handPose", combo(10, "unspecified")},
        {"attire", QJsonObject{
            {"general", combo(11, "unspecified")},
            {"head", combo(12, "unspecified")},
            {"footwear", combo(13, "unspecified")},
        }},
        {"environment", combo(14, "unspecified")},
        {"rendering", combo(15, "DEFAULT")},
        {"negative", combo(16, "DEFAULT")},
    };
}

} // namespace

class PropertiesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        window = winMain::instance();
        QVERIFY(window);
        QVERIFY(dir.isValid());
        desktop = std::make_unique<OnePathDesktop>();
        Desktop::setSeams(desktop.get());
    }

    void cleanup()
    {
        Desktop::setSeams(nullptr);
        window->ClearForm();
        winPrompt::instance()->hide();
    }

    // The preset keeps each combo text trimmed, the custom text exactly and
    // every checked box; saving the loaded form writes the same file again.
    void savingThenLoadingGivesTheFormBack()
    {
        desktop->path = dir.filePath(QStringLiteral("round.vlm"));
        for (quint32 number = 0; number < FormCount; ++number) {
            const Form form = randomForm(number, window);
            checkRoundTrip(form);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(describe(number, form)));
        }
    }

    void promptJsonHoldsTheFormsValues()
    {
        for (quint32 number = 0; number < FormCount; ++number) {
            const Form form = randomForm(number, window);
            checkPromptJson(form);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(describe(number, form)));
        }
    }

private:
    void checkRoundTrip(const Form& form)
    {
        fill(window, form);
        QFile::remove(desktop->path);
        window->SavePreset();
        QCOMPARE(desktop->messages, QStringList());
        const QByteArray saved = contentOf(desktop->path);
        QVERIFY(!saved.isEmpty());

        window->ClearForm();
        window->cmbRace()->setCurrentIndex(1);
        window->chkRing()->setChecked(!form.checked[5]);
        window->LoadPreset();
        QCOMPARE(desktop->messages, QStringList());

        const QList<QComboBox*> combos = window->ComboControls();
        for (int i = 0; i < combos.size(); ++i) {
            QCOMPARE(readable(combos[i]->currentText()), readable(form.comboTexts[i].trimmed()));
            QCOMPARE(combos[i]->currentIndex(), -1);
        }
        QCOMPARE(readable(window->txtAccessoriesCustom()->text()), readable(form.custom));
        for (int i = 0; i < form.checked.size(); ++i)
            QCOMPARE(window->accessoryCheckboxes[i]->isChecked(), form.checked[i]);

        window->SavePreset();
        QCOMPARE(contentOf(desktop->path), saved);
    }

    void checkPromptJson(const Form& form)
    {
        fill(window, form);
        window->GeneratePrompt();
        const QString shown = winPrompt::AreaText(winPrompt::instance()->txtJsonOutput());

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(shown.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError,
                 qPrintable(error.errorString() + QStringLiteral(" at offset %1 of ").arg(error.offset)
                            + readable(shown)));
        const QJsonObject expected = expectedPromptJson(form, window);
        const QJsonObject json = document.object();
        QCOMPARE(json.keys(), expected.keys());
        for (const QString& key : expected.keys()) {
            if (key == QLatin1String("attire")) {
                const QJsonObject attire = json.value(key).toObject();
                const QJsonObject expectedAttire = expected.value(key).toObject();
                QCOMPARE(attire.keys(), expectedAttire.keys());
                for (const QString& part : expectedAttire.keys())
                    QCOMPARE(readable(attire.value(part).toString()), readable(expectedAttire.value(part).toString()));
            } else {
                QVERIFY2(json.value(key).isString(), qPrintable(key));
                QCOMPARE(readable(json.value(key).toString()), readable(expected.value(key).toString()));
            }
        }
    }

    winMain* window = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<OnePathDesktop> desktop;
};

VELK_TEST_MAIN(PropertiesTest)
#include "tst_properties.moc"
