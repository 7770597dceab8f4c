// Values of every length stay whole: loaded, saved, composed and copied out of
// the field exactly, whether the field shows them whole or, without the
// focus, only their beginning.

#include "OnePathDesktop.h"
#include "TestMain.h"
#include "form/FieldEdit.h"
#include "form/winMain.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "prompt/PromptComposition.h"
#include "prompt/winPrompt.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

// Words, a character beyond U+FFFF (two UTF-16 units) and a combining mark,
// so that a cut anywhere shows; no comma, so that the custom field holds one
// accessory. It ends in a blank when the length falls so.
QString valueOfLength(qsizetype length)
{
    static const QString pattern = QStringLiteral("silver lantern ")
        + QString::fromUcs4(U"\U0001F409") + QStringLiteral("e\u0301 armour; ");
    QString text;
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.back() = QLatin1Char('x');
    return text;
}

FieldEdit* editOf(QComboBox* combo)
{
    return qobject_cast<FieldEdit*>(combo->lineEdit());
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LongValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesStayWhole_data();
    void valuesStayWhole();
    void aChosenRowReplacesAnElidedValue_data();
    void aChosenRowReplacesAnElidedValue();
    void undoWorksWithinAFocusedField();

private:
    // Gives `field` the focus as a click would, and waits until it has it.
    bool focus(QWidget* field);
    // Selects all in the focused field and copies, through the Edit menu.
    QString selectAllAndCopy();

    QTemporaryDir folder;
    OnePathDesktop files;
    winMain* window = nullptr;
};

void LongValuesTest::init()
{
    window = winMain::instance();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->ClearForm();
    window->btnGenerate()->setFocus(Qt::MouseFocusReason);
    files.messages.clear();
    Desktop::setSeams(&files);
}

void LongValuesTest::cleanup()
{
    Desktop::setSeams(nullptr);
}

bool LongValuesTest::focus(QWidget* field)
{
    field->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([field] { return field->hasFocus(); });
}

QString LongValuesTest::selectAllAndCopy()
{
    QGuiApplication::clipboard()->clear();
    window->EditSelectAll()->trigger();
    window->EditCopy()->trigger();
    return QGuiApplication::clipboard()->text();
}

void LongValuesTest::valuesStayWhole_data()
{
    QTest::addColumn<qsizetype>("length");
    const qsizetype threshold = FieldEdit::LongValue;
    for (const qsizetype length : {qsizetype(0), threshold - 1, threshold, threshold + 1,
                                   qsizetype(1) << 20})
        QTest::addRow("%lld", static_cast<long long>(length)) << length;
}

// A preset whose style and custom text are that long loads into the form;
// saving the form writes the very document the core composes of the values,
// Generate shows the JSON the core composes of them, and Select All + Copy
// from the Edit menu in either field copies the whole value, however often
// the focus comes and goes.
void LongValuesTest::valuesStayWhole()
{
    QFETCH(qsizetype, length);
    const QString value = valueOfLength(length);
    const bool elided = length > FieldEdit::LongValue;
    PresetForm form;
    form.combos[0] = value;
    form.combos[1] = QStringLiteral("Elf");
    form.accessoriesCustom = value;
    form.accessories = {QStringLiteral("Ring")};

    files.path = folder.filePath(QStringLiteral("in.vlm"));
    QVERIFY(WritePresetFile(files.path, PresetDocument(form)).ok());
    window->btnLoadPreset()->click();
    QCOMPARE(files.messages, QStringList());
    QComboBox* style = window->cmbStyle();
    QLineEdit* custom = window->txtAccessoriesCustom();
    QVERIFY(FieldValue(style) == value);
    QVERIFY(FieldValue(custom) == value);
    QCOMPARE(editOf(style)->isElided(), elided);
    QCOMPARE(qobject_cast<FieldEdit*>(custom)->isElided(), elided);
    if (elided)
        QVERIFY(style->lineEdit()->text().size() < 1000);

    // Saved: combo values trimmed, the custom text as it stands.
    PresetForm saved = form;
    saved.combos[0] = value.trimmed();
    files.path = folder.filePath(QStringLiteral("out.vlm"));
    window->btnSavePreset()->click();
    QVERIFY(contentOf(files.path) == PresetDocument(saved));

    // Generated: the custom text is one piece after the checked box.
    Prompt::FormValues values;
    values.combos[0] = value;
    values.combos[1] = QStringLiteral("Elf");
    values.accessories = value.trimmed().isEmpty()
        ? QStringLiteral("Ring")
        : QStringLiteral("Ring, ") + value.trimmed();
    window->btnGenerate()->click();
    QVERIFY(winPrompt::AreaText(winPrompt::instance()->txtJsonOutput())
            == Prompt::Compose(values).json);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    for (QWidget* field : {static_cast<QWidget*>(style), static_cast<QWidget*>(custom)}) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(field) ? custom : style->lineEdit();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(focus(field));
            QVERIFY(edit->text() == value);
            if (round == 0)
                QVERIFY(selectAllAndCopy() == value);
            window->btnGenerate()->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(!field->hasFocus());
            QCOMPARE(qobject_cast<FieldEdit*>(edit)->isElided(), elided);
            QVERIFY(FieldValue(edit) == value);
        }
    }
}

void LongValuesTest::aChosenRowReplacesAnElidedValue_data()
{
    QTest::addColumn<bool>("fromTheList");
    QTest::newRow("from the open list") << true;
    QTest::newRow("the mouse wheel over the box") << false;
}

// A row chosen from the list, or turned to with the wheel while the box does
// not have the focus, is the value from then on.
void LongValuesTest::aChosenRowReplacesAnElidedValue()
{
    QFETCH(bool, fromTheList);
    QComboBox* race = window->cmbRace();
    window->SetComboText(race, valueOfLength(3 * FieldEdit::LongValue));
    QVERIFY(editOf(race)->isElided());
    if (fromTheList) {
        QVERIFY(focus(race));
        race->showPopup();
        QTRY_VERIFY(race->view()->isVisible());
        const QRect row = race->view()->visualRect(race->model()->index(2, 0));
        QTest::mouseClick(race->view()->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_VERIFY(!race->view()->isVisible());
        QCOMPARE(race->currentIndex(), 2);
    } else {
        const QPointF at = race->rect().center();
        QWheelEvent down(at, race->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(race, &down);
        QVERIFY(race->currentIndex() >= 0);
    }
    QCOMPARE(window->ComboText(race), race->itemText(race->currentIndex()));
    QVERIFY(!editOf(race)->isElided());
    window->btnGenerate()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(window->ComboText(race), race->itemText(race->currentIndex()));
}

// Typing in a long field and undoing it through the Edit menu gives the value
// back; what is typed stays when the focus goes.
void LongValuesTest::undoWorksWithinAFocusedField()
{
    const QString value = valueOfLength(2 * FieldEdit::LongValue);
    QComboBox* face = window->cmbFace();
    window->SetComboText(face, value);
    QVERIFY(focus(face));
    face->lineEdit()->end(false);
    QTest::keyClicks(face->lineEdit(), QStringLiteral("XYZ"));
    QVERIFY(FieldValue(face) == value + QStringLiteral("XYZ"));
    window->EditUndo()->trigger();
    QVERIFY(FieldValue(face) == value);

    QTest::keyClicks(face->lineEdit(), QStringLiteral("!"));
    window->btnGenerate()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(editOf(face)->isElided());
    QVERIFY(FieldValue(face) == value + QStringLiteral("!"));
    QVERIFY(window->ComboText(face) == (value + QStringLiteral("!")).trimmed());
}

VELK_TEST_MAIN(LongValuesTest)
#include "tst_long_values.moc"
