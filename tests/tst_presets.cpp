// "Save Preset" and "Load Preset": what reaches the file, what comes back
// into the form, and what the user is told when a file cannot be used.

#include "TestMain.h"
#include "app/DesktopSeams.h"
#include "form/FieldEdit.h"
#include "form/winMain.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "prompt/winPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(PresetForm)

namespace {

// Answers the file dialogs from a script and records what the program asks.
class ScriptedDesktop : public Desktop::Seams
{
public:
    QString nextPath;  // what the next file dialog returns; "" cancels
    QList<Desktop::FileRequest> saveRequests;
    QList<Desktop::FileRequest> openRequests;
    QStringList messages;
    QList<QWidget*> parents;

    QString saveFileName(QWidget* parent, const Desktop::FileRequest& request) override
    {
        parents << parent;
        saveRequests << request;
        return nextPath;
    }
    QString openFileName(QWidget* parent, const Desktop::FileRequest& request) override
    {
        parents << parent;
        openRequests << request;
        return nextPath;
    }
    void showMessage(QWidget* parent, const QString& text) override
    {
        parents << parent;
        messages << text;
    }
    bool openUrl(const QUrl&) override { return false; }
};

const char* const AccessoryNames[] = {
    "Spectacles", "Sunglasses", "Earrings", "Necklace", "Bracelet", "Ring", "Watch",
    "Backpack", "Belt", "Gloves", "Scarf", "Piercings", "Headphones", "Mask",
};

// Everything of the form that a preset can change: the fields' whole values.
struct FormState
{
    QStringList comboTexts;  // edit texts, untrimmed
    QList<int> rows;         // selected rows
    QString custom;
    QStringList checked;     // captions of the checked boxes

    friend bool operator==(const FormState&, const FormState&) = default;
};

FormState stateOf(const winMain* window)
{
    FormState state;
    for (const QComboBox* combo : window->ComboControls()) {
        state.comboTexts << FieldValue(combo);
        state.rows << combo->currentIndex();
    }
    state.custom = FieldValue(window->txtAccessoriesCustom());
    for (const QCheckBox* box : window->accessoryCheckboxes) {
        if (box->isChecked())
            state.checked << box->text();
    }
    return state;
}

// The state that loading `form` must leave.
FormState stateAfterLoading(const PresetForm& form)
{
    FormState state;
    for (const QString& text : form.combos) {
        state.comboTexts << text;
        state.rows << -1;
    }
    state.custom = form.accessoriesCustom;
    state.checked = form.accessories;
    return state;
}

// Fills the form as a user would leave it; combo texts may carry blanks.
void fill(winMain* window, const QStringList& comboTexts, const QString& custom,
          const QStringList& checked)
{
    const QList<QComboBox*> combos = window->ComboControls();
    for (int i = 0; i < combos.size(); ++i) {
        combos[i]->setCurrentIndex(-1);
        combos[i]->setEditText(comboTexts.value(i));
    }
    window->txtAccessoriesCustom()->setText(custom);
    for (QCheckBox* box : window->accessoryCheckboxes)
        box->setChecked(checked.contains(box->text()));
}

void fill(winMain* window, const PresetForm& form)
{
    fill(window, QStringList(form.combos.begin(), form.combos.end()), form.accessoriesCustom,
         form.accessories);
}

// A form that differs from every preset the tests load.
void fillSomethingElse(winMain* window)
{
    QStringList texts;
    for (int i = 0; i < Fields::Count; ++i)
        texts << QStringLiteral(" before %1 ").arg(i);
    fill(window, texts, QStringLiteral(" custom before "),
         {QStringLiteral("Sunglasses"), QStringLiteral("Belt")});
    window->cmbRace()->setCurrentIndex(2);  // a chosen row, too
}

// What the output window shows.
struct OutputState
{
    bool visible = false;
    QString prompt;
    QString json;

    friend bool operator==(const OutputState&, const OutputState&) = default;
};

OutputState outputState()
{
    const winPrompt* output = winPrompt::instance();
    return {output->isVisible(), winPrompt::AreaText(output->txtPromptOutput()),
            winPrompt::AreaText(output->txtJsonOutput())};
}

// The output window on the screen, showing a prompt.
void showSomePrompt()
{
    winPrompt::instance()->DisplayPrompt(QStringLiteral("A prompt\nof two lines"),
                                         QStringLiteral("{\n  \"style\": \"Anime\"\n}"));
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

PresetForm exampleForm()
{
    PresetForm form;
    form.combos = {
        QStringLiteral("Photorealistic"), QStringLiteral("Elf"), QStringLiteral("Female"),
        QStringLiteral("Young adult"), QStringLiteral("Bard \"the Loud\""), QStringLiteral("Smiling"),
        QStringLiteral("Braided"), QStringLiteral("Silver"), QStringLiteral("Grün"), QString(),
        QStringLiteral("C:\\path\\to\\lute"), QStringLiteral("Leather armour"), QString(),
        QStringLiteral("Boots"), QStringLiteral("Forest\tat dusk"), QStringLiteral("DEFAULT"),
        QStringLiteral("blurry, extra fingers"),
    };
    form.accessoriesCustom = QStringLiteral("  lute, quill 🎻 ");
    form.accessories = {QStringLiteral("Spectacles"), QStringLiteral("Ring"), QStringLiteral("Mask")};
    return form;
}

// Runs `action` on the modal widget of type T once it is up.
template <typename T>
void whenModal(std::function<void(T*)> action, int attempts = 500)
{
    QTimer::singleShot(10, [action, attempts] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget()))
            action(widget);
        else if (attempts > 0)
            whenModal<T>(action, attempts - 1);
    });
}

// Keeps a picture of a window in the build folder, for a person to look at.
void grabForPeople(QWidget* widget, const char* name)
{
    widget->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name)));
}

// Types a file name into a Qt file dialog and accepts it.
void chooseInDialog(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// Lowers the limit on the size of files this process writes; restores it when
// it goes out of scope. Writing past the limit fails with EFBIG instead of
// ending the process, which is how a full disk shows to the program.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class PresetsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        window = winMain::instance();
        QVERIFY(window);
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        desktop = ScriptedDesktop();
        Desktop::setSeams(&desktop);
    }

    void cleanup()
    {
        Desktop::setSeams(nullptr);
        window->ClearForm();
        // Each test shows the output window afresh.
        winPrompt::instance()->hide();
    }

    void savingWritesTheFormAsADocument_data()
    {
        QTest::addColumn<PresetForm>("form");
        QTest::addColumn<QByteArray>("expected");

        QFile fixture(QFINDTESTDATA("fixtures/preset-example.vlm"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QTest::newRow("example form") << exampleForm() << fixture.readAll();

        QTest::newRow("nothing filled in")
            << PresetForm()
            << QByteArray("{\"style\":\"\",\"race\":\"\",\"gender\":\"\",\"age\":\"\",\"profession\":\"\","
                          "\"face\":\"\",\"hairStyle\":\"\",\"hairColor\":\"\",\"eyeColor\":\"\","
                          "\"bodyPose\":\"\",\"handPose\":\"\",\"attireGeneral\":\"\",\"attireHead\":\"\","
                          "\"footwear\":\"\",\"environment\":\"\",\"rendering\":\"\",\"negative\":\"\","
                          "\"accessoriesCustom\":\"\",\"accessories\":[]}");

        PresetForm all;
        for (const char* name : AccessoryNames)
            all.accessories << QLatin1String(name);
        all.accessoriesCustom = QStringLiteral("Hat, Cape");
        QByteArray allExpected = QByteArray(R"({"style":"","race":"","gender":"","age":"","profession":"",)"
                                            R"("face":"","hairStyle":"","hairColor":"","eyeColor":"",)"
                                            R"("bodyPose":"","handPose":"","attireGeneral":"","attireHead":"",)"
                                            R"("footwear":"","environment":"","rendering":"","negative":"",)"
                                            R"("accessoriesCustom":"Hat, Cape","accessories":[)");
        for (const char* name : AccessoryNames)
            allExpected += '"' + QByteArray(name) + "\",";
        allExpected.chop(1);
        allExpected += "]}";
        QTest::newRow("all fourteen boxes, custom text apart") << all << allExpected;
    }

    void savingWritesTheFormAsADocument()
    {
        QFETCH(PresetForm, form);
        QFETCH(QByteArray, expected);

        // Blanks around combo texts are not saved; those of the custom field are.
        QStringList padded;
        for (const QString& text : form.combos)
            padded << QStringLiteral("  ") + text + QStringLiteral(" \t");
        fill(window, padded, form.accessoriesCustom, form.accessories);
        const FormState before = stateOf(window);
        showSomePrompt();
        const OutputState output = outputState();

        // An earlier, longer file at the path is replaced as a whole.
        const QString path = dir->filePath(QStringLiteral("saved.vlm"));
        writeFile(path, QByteArray(4096, 'x'));
        desktop.nextPath = path;
        window->SavePreset();

        QCOMPARE(contentOf(path), expected);
        QCOMPARE(desktop.messages, QStringList());
        QCOMPARE(stateOf(window), before);
        QCOMPARE(outputState(), output);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved.vlm"});
    }

    void loadingGivesBackTheSavedForm_data()
    {
        QTest::addColumn<PresetForm>("form");

        // 100,000 characters of text that needs escaping and is not ASCII.
        QString longText = QStringLiteral("«");
        while (longText.size() < 99999)
            longText += QStringLiteral("Ünïcødé \"quoted\" back\\slash / 日本 🧝 ");
        longText = longText.left(99999) + QStringLiteral("»");
        QCOMPARE(longText.size(), 100000);

        PresetForm full;
        full.combos = {
            longText,
            QStringLiteral("Elf \"the Quiet\""),
            QStringLiteral("C:\\Users\\\\share\\"),
            QStringLiteral("日本語のテキスト"),
            QStringLiteral("🧝‍♀️ with ZWJ"),
            QStringLiteral("tab\tinside"),
            QStringLiteral("line\nbreak"),
            QStringLiteral("</script>&amp; <b>bold</b>"),
            QStringLiteral("\u0001 control \u001f"),
            QStringLiteral("Photorealistic"),
            QStringLiteral("A typed text in no choice list"),
            QStringLiteral("{\"not\": [\"json\"]}"),
            QStringLiteral("\\u0041 stays as typed"),
            QStringLiteral("Ünïcødé"),
            QStringLiteral("Forest at dusk"),
            QStringLiteral("DEFAULT"),
            QStringLiteral("blurry, extra fingers"),
        };
        full.accessoriesCustom = QStringLiteral("  lute, quill ,, \"harp\" \\ é  ") + longText
                                 + QStringLiteral("  ");
        for (const char* name : AccessoryNames)
            full.accessories << QLatin1String(name);
        QTest::newRow("everything filled in") << full;

        QTest::newRow("nothing filled in") << PresetForm();

        // Qt's reader drops a U+FEFF that begins a string; the writer escapes it.
        PresetForm bom;
        bom.combos[0] = QStringLiteral("\uFEFFElf");
        bom.combos[16] = QStringLiteral("\uFEFF");
        bom.accessoriesCustom = QStringLiteral("\uFEFF hat \uFEFF");
        QTest::newRow("zero-width no-break space first") << bom;
    }

    void loadingGivesBackTheSavedForm()
    {
        QFETCH(PresetForm, form);

        fill(window, form);
        const QString path = dir->filePath(QStringLiteral("round.vlm"));
        desktop.nextPath = path;
        window->SavePreset();
        QVERIFY(QFile::exists(path));

        fillSomethingElse(window);
        window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList());
        const FormState loaded = stateOf(window);
        const FormState expected = stateAfterLoading(form);
        // Compared one by one, so that a long text that differs reads well.
        for (int i = 0; i < Fields::Count; ++i) {
            QVERIFY2(loaded.comboTexts[i] == expected.comboTexts[i], Fields::All()[i].presetMember);
            QCOMPARE(loaded.rows[i], -1);
        }
        QVERIFY(loaded.custom == expected.custom);
        QCOMPARE(loaded.checked, expected.checked);
    }

    void loadingRefusesABadFileAndChangesNothing_data()
    {
        QTest::addColumn<QString>("what");  // "file", "folder", "missing", "pipe", "oversize"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        const auto file = [](const char* name, const QByteArray& bytes, const char* reason) {
            QTest::newRow(name) << QStringLiteral("file") << bytes << QString::fromUtf8(reason);
        };
        file("empty", "", "the file is empty");
        file("byte-order mark only", "\xEF\xBB\xBF", "the file is empty");
        file("blank", " \r\n\t\n", "the file holds only white space");
        file("cut short", R"({"style":"Elf",)", "the file is not valid JSON: unterminated object at offset 15");
        file("unquoted value", R"({"style": Elf})", "the file is not valid JSON: illegal number at offset 11");
        file("two documents", "{} {}", "the file is not valid JSON: garbage at the end of the document at offset 3");
        file("plain text", "Elf, female, young",
             "the file is not valid JSON: illegal value at offset 1");
        file("a top-level array", R"([{"style":"Elf"}])", "the preset is not a JSON object (it is an array)");
        file("a top-level number", "42", "the preset is not a JSON object (it is a number)");
        file("a top-level string", R"("Elf")", "the preset is not a JSON object (it is text)");
        file("top-level true", "true", "the preset is not a JSON object (it is true)");
        file("top-level null", " null ", "the preset is not a JSON object (it is null)");
        file("invalid UTF-8", "{\"style\":\"\xFF\"}", "the file is not valid UTF-8 text (at offset 10)");
        file("overlong UTF-8", "{\"style\":\"\xC0\xAF\"}", "the file is not valid UTF-8 text (at offset 10)");
        file("UTF-8 of a surrogate", "{\"race\":\"\xED\xA0\x80\"}",
             "the file is not valid UTF-8 text (at offset 9)");
        file("Latin-1 text", "{\"eyeColor\":\"Gr\xFCn\"}", "the file is not valid UTF-8 text (at offset 15)");
        file("a combo member an object", R"({"style":"Elf","race":{"name":"Elf"}})",
             "the member \"race\" is an object; it must be text");
        file("a combo member an array", R"({"negative":["blurry"]})",
             "the member \"negative\" is an array; it must be text");
        file("the custom text an array", R"({"accessoriesCustom":["hat"]})",
             "the member \"accessoriesCustom\" is an array; it must be text");
        file("accessories text", R"({"style":"Elf","accessories":"Ring"})",
             "the member \"accessories\" is text; it must be a list of accessory names");
        file("accessories a number", R"({"accessories":3})",
             "the member \"accessories\" is a number; it must be a list of accessory names");
        file("accessories false", R"({"accessories":false})",
             "the member \"accessories\" is false; it must be a list of accessory names");
        file("accessories an object with members", R"({"accessories":{"0":"Ring"}})",
             "the member \"accessories\" is an object; it must be a list of accessory names");
        file("an accessory an object", R"({"accessories":["Ring",{"name":"Mask"}]})",
             "entry 2 of the member \"accessories\" is an object; each entry must be an accessory name");
        file("an accessory an array", R"({"accessories":[null,null,["Mask"]]})",
             "entry 3 of the member \"accessories\" is an array; each entry must be an accessory name");

        // Every value good but the last: nothing of the file may reach the form.
        QByteArray lastBad = "{";
        for (const Fields::Field& field : Fields::All())
            lastBad += '"' + QByteArray(field.presetMember) + "\":\"loaded\",";
        lastBad += R"("accessoriesCustom":"loaded","accessories":["Ring","Mask",7,{}]})";
        file("only the last accessory bad", lastBad,
             "entry 4 of the member \"accessories\" is an object; each entry must be an accessory name");

        QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray()
                                  << QStringLiteral("the chosen path is a folder, not a file");
        QTest::newRow("a missing file") << QStringLiteral("missing") << QByteArray()
                                        << QStringLiteral("the file does not exist");
        QTest::newRow("a named pipe") << QStringLiteral("pipe") << QByteArray()
                                      << QStringLiteral("the chosen path is not a regular file");
        QTest::newRow("over 16 MiB") << QStringLiteral("oversize") << QByteArray()
                                     << QStringLiteral("the file is larger than 16 MiB, too large for a preset");
    }

    void loadingRefusesABadFileAndChangesNothing()
    {
        QFETCH(QString, what);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);

        QString path = dir->filePath(QStringLiteral("bad.vlm"));
        if (what == QLatin1String("file")) {
            writeFile(path, bytes);
        } else if (what == QLatin1String("folder")) {
            path = dir->filePath(QStringLiteral("folder.vlm"));
            QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder.vlm")));
        } else if (what == QLatin1String("pipe")) {
            // Opening a pipe for reading would wait for a writer forever.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (what == QLatin1String("oversize")) {
            // A valid document with one blank too many; sparse, so it costs nothing.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("{}") == 2);
            QVERIFY(file.resize(PresetFileLimit + 1));
        }

        fillSomethingElse(window);
        const FormState before = stateOf(window);
        showSomePrompt();
        const OutputState output = outputState();
        desktop.nextPath = path;
        window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList{QStringLiteral("Unable to load preset: ") + reason});
        QCOMPARE(desktop.parents.last(), window);
        QCOMPARE(stateOf(window), before);
        QCOMPARE(outputState(), output);
    }

    void loadingTakesAFileOfExactly16MiB()
    {
        // Blanks after the object are valid JSON: the largest preset allowed.
        const QString path = dir->filePath(QStringLiteral("largest.vlm"));
        QByteArray bytes = R"({"style":"Largest","accessories":["Belt"]})";
        bytes += QByteArray(PresetFileLimit - bytes.size(), ' ');
        writeFile(path, bytes);

        fillSomethingElse(window);
        desktop.nextPath = path;
        window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList());
        PresetForm expected;
        expected.combos[0] = QStringLiteral("Largest");
        expected.accessories = {QStringLiteral("Belt")};
        QCOMPARE(stateOf(window), stateAfterLoading(expected));
    }

    void loadingMatchesAccessoryNamesLoosely_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QStringList>("checked");

        QTest::newRow("other case, blanks, unknown and empty names")
            << QByteArray(R"(["watch"," Ring\t","Hat",""," "])")
            << QStringList{"Ring", "Watch"};
        QTest::newRow("five names, more than the prompt uses")
            << QByteArray(R"(["Mask","Belt","Spectacles","Scarf","Earrings"])")
            << QStringList{"Spectacles", "Earrings", "Belt", "Scarf", "Mask"};
        QTest::newRow("one box named three times")
            << QByteArray(R"(["Mask","MASK"," mask "])") << QStringList{"Mask"};
        QTest::newRow("only unknown names") << QByteArray(R"(["Hat","Cape"])") << QStringList();
    }

    void loadingMatchesAccessoryNamesLoosely()
    {
        QFETCH(QByteArray, names);
        QFETCH(QStringList, checked);

        const QString path = dir->filePath(QStringLiteral("names.vlm"));
        writeFile(path, R"({"accessories":)" + names + '}');
        fillSomethingElse(window);  // boxes that the names do not check go off
        desktop.nextPath = path;
        window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList());
        QCOMPARE(stateOf(window).checked, checked);
    }

    void loadingEmptiesTheOutputWindow_data()
    {
        QTest::addColumn<QString>("window");  // as the user left it
        QTest::newRow("shown") << QStringLiteral("shown");
        QTest::newRow("hidden") << QStringLiteral("hidden");
        QTest::newRow("closed") << QStringLiteral("closed");
    }

    void loadingEmptiesTheOutputWindow()
    {
        QFETCH(QString, window);

        const QString path = dir->filePath(QStringLiteral("loaded.vlm"));
        writeFile(path, R"({"style":"Anime"})");
        showSomePrompt();
        QPointer<winPrompt> before = winPrompt::instance();
        if (window == QLatin1String("hidden"))
            before->hide();
        if (window == QLatin1String("closed")) {
            QVERIFY(before->close());
            QTRY_VERIFY(!before);
        }

        desktop.nextPath = path;
        this->window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList());
        QCOMPARE(this->window->cmbStyle()->currentText(), QStringLiteral("Anime"));
        // The same window when one was open, else a new one; shown only if it was.
        if (before)
            QCOMPARE(winPrompt::instance(), before.data());
        const OutputState expected{window == QLatin1String("shown"), QString(), QString()};
        QCOMPARE(outputState(), expected);
        int shown = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            shown += qobject_cast<const winPrompt*>(widget) && widget->isVisible();
        QCOMPARE(shown, expected.visible ? 1 : 0);
    }

    void aFailedSaveKeepsTheEarlierFile()
    {
        const QString path = dir->filePath(QStringLiteral("kept.vlm"));
        const QByteArray earlier = R"({"style":"Earlier"})";
        writeFile(path, earlier);

        fill(window, exampleForm());
        const FormState before = stateOf(window);
        desktop.nextPath = path;
        {
            // The document is over 400 bytes: writing it stops at 64.
            FileSizeLimit limit(64);
            QVERIFY(limit.ok());
            window->SavePreset();
        }

        QCOMPARE(desktop.messages,
                 QStringList{"Unable to save preset: the file cannot be written: File too large"});
        QCOMPARE(contentOf(path), earlier);
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.vlm"});
        QCOMPARE(stateOf(window), before);
    }

    void savingWhereNoFileCanBeCreatesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");  // %1: the temporary folder

        QTest::newRow("a folder") << QStringLiteral("folder.vlm")
                                  << QStringLiteral("the chosen path is a folder, not a file");
        QTest::newRow("in a missing folder") << QStringLiteral("missing/preset.vlm")
                                             << QStringLiteral("the folder \"%1/missing\" does not exist");
    }

    void savingWhereNoFileCanBeCreatesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);

        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder.vlm")));
        fill(window, exampleForm());
        desktop.nextPath = dir->filePath(name);
        window->SavePreset();

        QCOMPARE(desktop.messages,
                 QStringList{QStringLiteral("Unable to save preset: ")
                             + reason.replace(QLatin1String("%1"), dir->path())});
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"folder.vlm"});
        QVERIFY(QDir(dir->filePath(QStringLiteral("folder.vlm"))).isEmpty());
    }

    void cancellingADialogChangesNothing_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("load") << false;
    }

    void cancellingADialogChangesNothing()
    {
        QFETCH(bool, save);

        fillSomethingElse(window);
        const FormState before = stateOf(window);
        showSomePrompt();
        const OutputState output = outputState();
        const QStringList documents =
            QDir(Desktop::documentsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        desktop.nextPath.clear();
        if (save)
            window->SavePreset();
        else
            window->LoadPreset();

        QCOMPARE(desktop.saveRequests.size() + desktop.openRequests.size(), 1);
        QCOMPARE(desktop.messages, QStringList());
        QCOMPARE(stateOf(window), before);
        QCOMPARE(outputState(), output);
        QCOMPARE(QDir(Desktop::documentsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 documents);
    }

    void theButtonsAskForPresetFiles()
    {
        desktop.nextPath.clear();
        window->btnSavePreset()->click();
        window->btnSavePreset()->click();
        window->btnLoadPreset()->click();

        // Each press opens one dialog; every save dialog starts afresh.
        QCOMPARE(desktop.saveRequests.size(), 2);
        QCOMPARE(desktop.openRequests.size(), 1);
        for (const Desktop::FileRequest& request : desktop.saveRequests) {
            QCOMPARE(request.title, QStringLiteral("Save Preset"));
            QCOMPARE(request.folder, Desktop::documentsFolder());
            QCOMPARE(request.suggestedName, QStringLiteral("preset.vlm"));
            QCOMPARE(request.nameFilter, QStringLiteral("Settings (*.vlm)"));
            QCOMPARE(request.defaultSuffix, QStringLiteral("vlm"));
        }
        const Desktop::FileRequest& open = desktop.openRequests.first();
        QCOMPARE(open.title, QStringLiteral("Load Preset"));
        QCOMPARE(open.folder, Desktop::documentsFolder());
        QCOMPARE(open.suggestedName, QString());
        QCOMPARE(open.nameFilter, QStringLiteral("Settings (*.vlm)"));
        QCOMPARE(desktop.parents, (QList<QWidget*>{window, window, window}));
        QCOMPARE(desktop.messages, QStringList());
    }

    void theRealDialogsAndMessageBox()
    {
        Desktop::setSeams(nullptr);
        fill(window, exampleForm());

        // Save: a name typed without an extension gets ".vlm".
        QString saveTitle, suggested;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            saveTitle = dialog->windowTitle();
            grabForPeople(dialog, "save-preset-dialog.png");
            suggested = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            chooseInDialog(dialog, dir->filePath(QStringLiteral("typed")));
        });
        window->SavePreset();
        QCOMPARE(saveTitle, QStringLiteral("Save Preset"));
        QCOMPARE(suggested, QStringLiteral("preset.vlm"));
        QFile fixture(QFINDTESTDATA("fixtures/preset-example.vlm"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(contentOf(dir->filePath(QStringLiteral("typed.vlm"))), fixture.readAll());

        // Load it back.
        fillSomethingElse(window);
        QString loadTitle;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            loadTitle = dialog->windowTitle();
            chooseInDialog(dialog, dir->filePath(QStringLiteral("typed.vlm")));
        });
        window->LoadPreset();
        QCOMPARE(loadTitle, QStringLiteral("Load Preset"));
        QCOMPARE(stateOf(window), stateAfterLoading(exampleForm()));

        // A file that is no preset: the message box tells why.
        writeFile(dir->filePath(QStringLiteral("broken.vlm")), "[]");
        QString message;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            whenModal<QMessageBox>([&](QMessageBox* box) {
                message = box->text();
                grabForPeople(box, "load-preset-failed.png");
                box->accept();
            });
            chooseInDialog(dialog, dir->filePath(QStringLiteral("broken.vlm")));
        });
        window->LoadPreset();
        QCOMPARE(message, QStringLiteral("Unable to load preset: the preset is not a JSON object (it is an array)"));
        QCOMPARE(stateOf(window), stateAfterLoading(exampleForm()));
    }

private:
    winMain* window = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedDesktop desktop;
};

VELK_TEST_MAIN(PresetsTest)
#include "tst_presets.moc"
