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
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <sys/prctl.h>
#endif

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

// What a save in a child process of the test showed.
struct ChildSave
{
    QString failure;       // why the child told nothing: it died, say; "" when it told
    QStringList messages;  // the messages the save showed
    bool formKept = false;
};

// Saves the form to `path` in a child process of the test, which does
// `prepare` first (lowers a limit, takes another user's identity); a save
// that ends the process ends the child, and the test sees it. The child has
// what start-up set up for the whole process (VELK_TEST_MAIN starts as the
// program does) and nothing of the test's own.
ChildSave saveInChild(winMain* window, ScriptedDesktop& desktop, const QString& path,
                      const std::function<QString()>& prepare)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return {QStringLiteral("no pipe: ") + qt_error_string(errno), {}, false};
    const FormState before = stateOf(window);
    desktop.nextPath = path;
    desktop.messages.clear();
    const pid_t child = ::fork();
    if (child < 0)
        return {QStringLiteral("no child: ") + qt_error_string(errno), {}, false};
    if (child == 0) {
        // Tells the parent: "!" and why it could not save, or whether the
        // form is as it was, then each message on a line.
        ::close(channel[0]);
        QByteArray report;
        if (const QString refused = prepare(); !refused.isEmpty()) {
            report = "!" + refused.toUtf8();
        } else {
            window->SavePreset();
            report = (stateOf(window) == before ? "kept" : "changed");
            for (const QString& message : desktop.messages)
                report += '\n' + message.toUtf8();
        }
        for (qsizetype at = 0; at < report.size();) {
            const ssize_t n = ::write(channel[1], report.constData() + at, std::size_t(report.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{channel[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0) {
            answered = n == 0;
            break;
        }
        report.append(buffer, n);
    }
    ::close(channel[0]);
    if (!answered)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return {QStringLiteral("the child was ended by signal %1 (%2)")
                    .arg(WTERMSIG(status))
                    .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status)))),
                {}, false};
    }
    if (report.startsWith('!'))
        return {QString::fromUtf8(report.mid(1)), {}, false};
    const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
    return {QString(), lines.mid(1), lines.first() == QLatin1String("kept")};
}

// In the child of saveInChild(): the identity of user `uid` alone, as a
// person who is not root saves. "" when it could take it.
QString becomeUser(uid_t uid)
{
    const gid_t gid = gid_t(uid);
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return QStringLiteral("cannot become user %1: %2").arg(uid).arg(qt_error_string(errno));
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_DUMPABLE, 1);  // keeps /proc/self its own, as the sanitizers read it
#endif
    return QString();
}

// Lets go of a reader or writer that waits on a named pipe, should the
// program wait on one: when the test has not finished with the pipe by the
// deadline, the pipe is opened (which never waits with O_RDWR) and closed
// again, so that the test fails rather than hang the suite.
class PipeDeadline
{
public:
    explicit PipeDeadline(const QString& path, std::chrono::seconds limit = std::chrono::seconds(30))
        : m_path(QFile::encodeName(path))
        , m_watch([this, limit] {
            std::unique_lock lock(m_mutex);
            if (m_finished.wait_for(lock, limit, [this] { return m_done; }))
                return;
            m_expired = true;
            const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        })
    {}
    ~PipeDeadline() { finish(); }

    // True when the deadline passed.
    bool finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        if (m_watch.joinable())
            m_watch.join();
        return m_expired;
    }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_expired = false;
    std::thread m_watch;
};

// What stands at each path in a folder and below it, as the system tells it
// without following links: kind, file, device, size, content, link target.
QStringList folderState(const QString& folder)
{
    QStringList state;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                             | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            state << name + QStringLiteral(": gone");
            continue;
        }
        QString line = QStringLiteral("%1: mode %2 inode %3 device %4 size %5")
                           .arg(name)
                           .arg(info.st_mode, 0, 8)
                           .arg(info.st_ino)
                           .arg(info.st_rdev)
                           .arg(info.st_size);
        if (S_ISLNK(info.st_mode))
            line += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        else if (S_ISREG(info.st_mode))
            line += QStringLiteral(" ") + QString::fromLatin1(contentOf(path).toHex());
        state << line;
        if (S_ISDIR(info.st_mode)) {
            for (const QString& inner : folderState(path))
                state << name + QLatin1Char('/') + inner;
        }
    }
    return state;
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A socket's address holds a path of at most 107 bytes, which a temporary
// folder may pass: the socket is bound under its own name, from within its
// folder, and the working folder is put back.
bool makeSocket(const QString& path)
{
    const QFileInfo info(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(info.fileName());
    if (std::size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0)
        return false;
    bool bound = false;
    if (::chdir(QFile::encodeName(info.absolutePath()).constData()) == 0) {
        if (const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); fd >= 0) {
            bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
            ::close(fd);  // the socket file stays
        }
    }
    const int error = errno;
    if (::fchdir(here) != 0)
        qFatal("cannot go back to the working folder: %s", qPrintable(qt_error_string(errno)));
    ::close(here);
    errno = error;
    return bound;
}

// A character device like /dev/null; needs the right to make one (root).
bool makeDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

bool makeLink(const QString& target, const QString& path)
{
    return QFile::link(target, path);
}

// Makes the thing a row names at the path "<folder>/target.vlm" (or, for
// the path kinds, a path of that kind), and gives the path to choose; ""
// with `skip` set when this machine cannot make it.
QString makeTarget(const QString& folder, const QString& kind, QString& skip)
{
    const QString path = folder + QStringLiteral("/target.vlm");
    const QString other = folder + QStringLiteral("/other");
    bool made = true;
    if (kind == QLatin1String("named pipe")) {
        made = makeFifo(path);
    } else if (kind == QLatin1String("link to a named pipe")) {
        made = makeFifo(other) && makeLink(other, path);
    } else if (kind == QLatin1String("socket")) {
        made = makeSocket(path);
    } else if (kind == QLatin1String("device") || kind == QLatin1String("link to a device")) {
        if (!makeDevice(kind == QLatin1String("device") ? path : other)) {
            skip = QStringLiteral("this user may not make a device node (root may): ") + qt_error_string(errno);
            return QString();
        }
        if (kind != QLatin1String("device"))
            made = makeLink(other, path);
    } else if (kind == QLatin1String("folder")) {
        made = QDir(folder).mkdir(QStringLiteral("target.vlm"));
    } else if (kind == QLatin1String("link to a folder")) {
        made = QDir(folder).mkdir(QStringLiteral("other")) && makeLink(other, path);
    } else if (kind == QLatin1String("loop of links")) {
        made = makeLink(other, path) && makeLink(path, other);
    } else if (kind == QLatin1String("dangling link")) {
        made = makeLink(folder + QStringLiteral("/nowhere.vlm"), path);
    } else if (kind == QLatin1String("link to a dangling link")) {
        made = makeLink(folder + QStringLiteral("/nowhere.vlm"), other) && makeLink(other, path);
    } else if (kind == QLatin1String("link into a missing folder")) {
        made = makeLink(other + QStringLiteral("/nowhere.vlm"), path);
    } else if (kind == QLatin1String("under a file")) {
        writeFile(other, "not a folder");
        return other + QStringLiteral("/target.vlm");
    } else if (kind == QLatin1String("in a missing folder")) {
        return other + QStringLiteral("/target.vlm");
    } else if (kind == QLatin1String("missing")) {
        return path;
    } else if (kind == QLatin1String("name too long")) {
        return folder + QLatin1Char('/') + QString(300, QLatin1Char('x')) + QStringLiteral(".vlm");
    } else if (kind == QLatin1String("regular file")) {
        writeFile(path, R"({"style":"Earlier"})");
    } else {
        qFatal("no such kind: %s", qPrintable(kind));
    }
    if (!made)
        qFatal("cannot make a %s: %s", qPrintable(kind), qPrintable(qt_error_string(errno)));
    return path;
}

// What the race rows do between the program's check of the path and its
// opening or replacing: they put something else at the path.
QString raceKind;
void replaceOnceChecked(const QString& path)
{
    QFile::remove(path);
    if (raceKind == QLatin1String("named pipe"))
        QVERIFY(makeFifo(path));
    else if (raceKind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (raceKind == QLatin1String("socket"))
        QVERIFY(makeSocket(path));
}

// A table of targets: "kind", as makeTarget() makes it; "race", what takes
// its place once the program has checked it (the row's name when there is
// one); "reason", the end of the message, %1 standing for the temporary
// folder.
void addTargetColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("reason");
}

void targetRow(const char* kind, const char* reason, const char* race = "")
{
    QTest::newRow(*race ? race : kind) << QString::fromLatin1(kind) << QString::fromLatin1(race)
                                       << QString::fromUtf8(reason);
}

// The target of the current row, made in `folder` and its race ready for
// replaceOnceChecked(): the path to choose, "" when this machine cannot make
// it (`skip` says why), and the reason with the folder in it.
struct Target
{
    QString path;
    QString race;
    QString reason;
    QString skip;
};

Target makeRowTarget(const QString& folder)
{
    QFETCH(QString, kind);
    QFETCH(QString, race);
    QFETCH(QString, reason);
    Target target{QString(), race, reason.replace(QLatin1String("%1"), folder), QString()};
    target.path = makeTarget(folder, kind, target.skip);
    raceKind = race;
    return target;
}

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
        SetPresetFileHook(nullptr);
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

        // A U+FEFF that begins a text is kept (Qt's reader, of earlier versions,
        // dropped one; the writer escapes it).
        PresetForm bom;
        bom.combos[0] = QStringLiteral("\uFEFFElf");
        bom.combos[16] = QStringLiteral("\uFEFF");
        bom.accessoriesCustom = QStringLiteral("\uFEFF hat \uFEFF");
        QTest::newRow("zero-width no-break space first") << bom;

        // A lone half of a surrogate pair (pasted from a program that cut a
        // pair in two) is written as its escape and read back as it was.
        PresetForm halves;
        halves.combos[0] = QString(QChar(0xD800));
        halves.combos[1] = QStringLiteral("Elf") + QChar(0xDFFF);
        halves.combos[2] = QString(QChar(0xDC00)) + QChar(0xD83D) + QStringLiteral("A");
        halves.combos[3] = QString(QChar(0xD83D)) + QStringLiteral("\U0001F9DD");
        halves.accessoriesCustom = QStringLiteral(" hat, ") + QChar(0xDBFF) + QStringLiteral(" ");
        QTest::newRow("lone halves of surrogate pairs") << halves;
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

    // What a file holds reaches the form exactly as written: every digit of
    // a number, "-0", every character of a text however it is escaped.
    void loadingShowsValuesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("json");  // a value
        QTest::addColumn<QString>("text");     // the combo text it gives

        QTest::newRow("-0") << QByteArray("-0") << QStringLiteral("-0");
        QTest::newRow("twenty digits") << QByteArray("12345678901234567890") << QStringLiteral("12345678901234567890");
        QTest::newRow("a fraction of many digits")
            << QByteArray("0.1000000000000000055511151231257827021181583404541015625")
            << QStringLiteral("0.1000000000000000055511151231257827021181583404541015625");
        QTest::newRow("an exponent") << QByteArray("1E+2") << QStringLiteral("1E+2");
        QTest::newRow("a trailing zero") << QByteArray("2.50") << QStringLiteral("2.50");
        QTest::newRow("true") << QByteArray("true") << QStringLiteral("true");
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("U+FEFF raw, first") << QByteArray("\"\xEF\xBB\xBF" "Elf\"") << QStringLiteral("\uFEFFElf");
        QTest::newRow("U+FEFF escaped, first") << QByteArray(R"("\ufeffElf")") << QStringLiteral("\uFEFFElf");
        QTest::newRow("U+FEFF alone") << QByteArray("\"\xEF\xBB\xBF\"") << QStringLiteral("\uFEFF");
        QTest::newRow("a Windows path, escaped") << QByteArray(R"("C:\\Users\\me")") << QStringLiteral("C:\\Users\\me");
        QTest::newRow("a lone half, escaped") << QByteArray(R"("x\ud800")") << QStringLiteral("x") + QChar(0xD800);
        QTest::newRow("blanks kept") << QByteArray(R"(" \t Elf \u00a0")") << QStringLiteral(" \t Elf \u00a0");
    }

    void loadingShowsValuesAsWritten()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);

        const QString path = dir->filePath(QStringLiteral("written.vlm"));
        writeFile(path, "{\"race\":" + json + ",\"accessoriesCustom\":" + json + ",\"accessories\":[" + json + "]}");
        fillSomethingElse(window);
        desktop.nextPath = path;
        window->LoadPreset();

        QCOMPARE(desktop.messages, QStringList());
        QCOMPARE(window->cmbRace()->currentText(), text);
        QCOMPARE(window->txtAccessoriesCustom()->text(), text);
        QCOMPARE(stateOf(window).checked, QStringList());
    }

    void loadingRefusesWhatIsNoPreset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        const auto file = [](const char* name, const QByteArray& bytes, const QString& reason) {
            QTest::newRow(name) << bytes << reason;
        };
        file("empty", "", "the file is empty");
        file("byte-order mark only", "\xEF\xBB\xBF", "the file is empty");
        file("blank", " \r\n\t\n", "the file holds only white space");
        file("a top-level array", R"([{"style":"Elf"}])", "the preset is not a JSON object (it is an array)");
        file("a top-level number", "42", "the preset is not a JSON object (it is a number)");
        file("a top-level string", R"("Elf")", "the preset is not a JSON object (it is text)");
        file("top-level true", "true", "the preset is not a JSON object (it is true)");
        file("top-level null", " null ", "the preset is not a JSON object (it is null)");

        // Text that is not JSON, exactly: refused where it goes wrong.
        const auto json = [&file](const char* name, const QByteArray& bytes, const char* reason, int offset) {
            file(name, bytes, QStringLiteral("the file is not valid JSON: %1 at offset %2").arg(QLatin1String(reason)).arg(offset));
        };
        json("cut short", R"({"style":"Elf",)", "unterminated object", 15);
        json("a string cut short", "{\"style\":\"Elf", "unterminated string", 13);
        json("unquoted value", R"({"style": Elf})", "expected a value", 10);
        json("two documents", "{} {}", "unexpected text after the document", 3);
        json("plain text", "Elf, female, young", "expected a value", 0);
        json("a Windows path, unescaped", R"({"handPose":"C:\Users\me"})", "invalid escape sequence", 16);
        json("an escape JSON does not have", R"({"style":"\q"})", "invalid escape sequence", 11);
        json("a \\u escape cut short", R"({"style":"\u00e"})", "invalid escape sequence", 15);
        json("a raw tab in a string", "{\"style\":\"a\tb\"}", "unescaped control character", 11);
        json("a raw line break in a string", "{\"style\":\"a\nb\"}", "unescaped control character", 11);
        json("a raw carriage return in a string", "{\"style\":\"a\r\"}", "unescaped control character", 11);
        json("a raw NUL in a string", QByteArray("{\"style\":\"a\0b\"}", 15), "unescaped control character", 11);
        json("a raw NUL after the document", QByteArray("{}\0", 3), "unexpected text after the document", 2);
        json("a number .5", R"({"age":.5})", "expected a value", 7);
        json("a number 1.", R"({"age":1.})", "invalid number", 9);
        json("a number +1", R"({"age":+1})", "expected a value", 7);
        json("a number with a leading zero", R"({"age":01})", "leading zero in a number", 8);
        json("NaN", R"({"age":NaN})", "expected a value", 7);
        json("hexadecimal", R"({"age":0x1F})", "expected ',' or '}'", 8);
        json("a comma before }", R"({"style":"Elf",})", "expected a member name", 15);
        json("a comma before ]", R"({"accessories":["Ring",]})", "expected a value", 23);
        json("single quotes", "{'style':'Elf'}", "expected a member name", 1);
        json("a name without quotes", "{style:\"Elf\"}", "expected a member name", 1);
        json("no colon", R"({"style" "Elf"})", "expected ':' after a member name", 9);
        json("a comment after the document", "{\"style\":\"Elf\"} // mine", "unexpected text after the document", 16);
        json("a comment first", "/* mine */ {}", "expected a value", 0);
        json("True in capitals", R"({"age":True})", "expected a value", 7);
        json("a byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF{}", "expected a value", 3);
        json("a byte-order mark, then a fault", "\xEF\xBB\xBF{\"age\":.5}", "expected a value", 10);
        json("a no-break space between tokens", "{\"age\":\xC2\xA0" "1}", "expected a value", 7);
        json("a bracket that does not match", R"({"accessories":["Ring"}})", "expected ',' or ']'", 22);

        // JSON beyond what the reader takes.
        const QByteArray deep = "{\"extra\":" + QByteArray(1024, '[') + QByteArray(1024, ']') + "}";
        file("nested too deep", deep,
             "the file holds JSON beyond what a preset may hold: nested more than 1024 levels deep at offset 1032");
        file("a number beyond a double", R"({"age":1e400})",
             "the file holds JSON beyond what a preset may hold: number out of range at offset 7");
        // Two values of one member: neither is the value as written.
        file("a member given twice", R"({"style":"x","style":"Anime"})",
             "the file gives the member \"style\" twice in one object (the second time at offset 13)");
        file("a member given twice, escaped", R"({"style":"x","st\u0079le":"Anime"})",
             "the file gives the member \"style\" twice in one object (the second time at offset 13)");
        file("a member of another object given twice", R"({"extra":{"a":1,"a":2}})",
             "the file gives the member \"a\" twice in one object (the second time at offset 16)");

        // Other encodings than UTF-8.
        const QString text = QStringLiteral(R"({"style":"Elf"})");
        const auto encoded = [&text](const char* codec, bool mark) {
            QStringEncoder encoder(codec, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
            return QByteArray(encoder.encode(text));
        };
        const QString utf16 = QStringLiteral("the file is UTF-16 text; a preset must be UTF-8 text (save it again as UTF-8)");
        const QString utf32 = QStringLiteral("the file is UTF-32 text; a preset must be UTF-8 text (save it again as UTF-8)");
        file("UTF-16LE with its mark", encoded("UTF-16LE", true), utf16);
        file("UTF-16LE", encoded("UTF-16LE", false), utf16);
        file("UTF-16BE with its mark", encoded("UTF-16BE", true), utf16);
        file("UTF-16BE", encoded("UTF-16BE", false), utf16);
        file("UTF-32LE with its mark", encoded("UTF-32LE", true), utf32);
        file("UTF-32LE", encoded("UTF-32LE", false), utf32);
        file("UTF-32BE with its mark", encoded("UTF-32BE", true), utf32);
        file("UTF-32BE", encoded("UTF-32BE", false), utf32);
        // NUL bytes, and no sign of UTF-16.
        file("NUL bytes alone", QByteArray(4096, '\0'), "the file is not JSON text: it holds only NUL bytes (zeros)");
        file("a NUL, then an object", QByteArray("\0{\"style\":\"Elf\"}", 16),
             "the file is not JSON text: it begins with a NUL byte");
        json("a NUL as the second byte", QByteArray("[\0]", 3), "expected a value", 1);
        file("invalid UTF-8", "{\"style\":\"\xFF\"}", "the file is not valid UTF-8 text (at offset 10)");
        file("overlong UTF-8", "{\"style\":\"\xC0\xAF\"}", "the file is not valid UTF-8 text (at offset 10)");
        file("UTF-8 of a surrogate", "{\"race\":\"\xED\xA0\x80\"}",
             "the file is not valid UTF-8 text (at offset 9)");
        file("Latin-1 text", "{\"eyeColor\":\"Gr\xFCn\"}", "the file is not valid UTF-8 text (at offset 15)");

        // JSON of the wrong shape.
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
        const QByteArray cutShort = QByteArray(lastBad).replace(",7,{}", ",7,");
        file("good values, then a fault", cutShort,
             QStringLiteral("the file is not valid JSON: expected a value at offset %1").arg(cutShort.size() - 2));
    }

    void loadingRefusesWhatIsNoPreset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);

        const QString path = dir->filePath(QStringLiteral("bad.vlm"));
        writeFile(path, bytes);
        checkLoadingRefused(path, reason);
    }

    // Paths that lead to no file the program may read, and files that are
    // something else when it opens them than when it looked at them. None
    // may keep the program waiting: opening a named pipe for reading waits
    // for a writer, reading one waits for bytes.
    void loadingRefusesWhatIsNoFile_data()
    {
        addTargetColumns();
        targetRow("folder", "the chosen path is a folder, not a file");
        targetRow("link to a folder", "the chosen path is a folder, not a file");
        targetRow("missing", "the file does not exist");
        targetRow("in a missing folder", "the folder \"%1/other\" does not exist");
        targetRow("under a file", "\"%1/other\" on the path is a file, not a folder");
        targetRow("loop of links", "the path leads into a loop of symbolic links (or through too many of them)");
        targetRow("name too long", "the path is too long");
        targetRow("dangling link", "the chosen path is a symbolic link to \"%1/nowhere.vlm\", which does not exist");
        targetRow("link to a dangling link", "the chosen path is a symbolic link to \"%1/nowhere.vlm\", which does not exist");
        targetRow("link into a missing folder", "the chosen path is a symbolic link to \"%1/other/nowhere.vlm\", which does not exist");
        targetRow("named pipe", "the chosen path is a named pipe, not a file");
        targetRow("link to a named pipe", "the chosen path is a named pipe, not a file");
        targetRow("socket", "the chosen path is a socket, not a file");
        targetRow("device", "the chosen path is a device, not a file");
        targetRow("link to a device", "the chosen path is a device, not a file");
        targetRow("regular file", "the chosen path is a named pipe, not a file", "named pipe");
        targetRow("regular file", "the chosen path is a folder, not a file", "folder");
        targetRow("regular file", "the chosen path is a socket, not a file", "socket");
    }

    void loadingRefusesWhatIsNoFile()
    {
        const Target target = makeRowTarget(dir->path());
        if (target.path.isEmpty())
            QSKIP(qPrintable(target.skip));
        if (!target.race.isEmpty())
            SetPresetFileHook(replaceOnceChecked);

        PipeDeadline deadline(target.path);
        checkLoadingRefused(target.path, target.reason);
        QVERIFY2(!deadline.finish(), "the program waited on a named pipe");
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

    // Saves that the system refuses, in a child process of the test: each
    // tells why and what to do, keeps the form and the earlier file, and
    // leaves no temporary file. A write past a limit on the size of files
    // fails (the program ignores the signal that would end it); saving makes
    // a new file beside the target, which needs the right to create files in
    // the folder, and replaces the target with it, which in a folder such as
    // /tmp (the sticky bit) only the target's owner may do.
    void aSaveTheSystemRefuses_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("folder");  // of the earlier file, under the test's folder
        QTest::addColumn<QString>("reason");  // %1: that folder

        QTest::newRow("a limit on file sizes")
            << QStringLiteral("limit") << QStringLiteral("limited")
            << QStringLiteral("the file would be larger than the system allows for this program: files of at "
                              "most 64 bytes (\"ulimit -f\"); start it without that limit, or shorten the "
                              "longest texts");
        QTest::newRow("a folder where files may not be created")
            << QStringLiteral("closed folder") << QStringLiteral("closed")
            << QStringLiteral("you may not create files in the folder \"%1\", which saving needs even to replace "
                              "a file there; choose another folder");
        QTest::newRow("another user's file in a shared folder")
            << QStringLiteral("sticky folder") << QStringLiteral("shared")
            << QStringLiteral("the file belongs to another user, and in the folder \"%1\" only its owner may "
                              "replace it; choose another name or folder");
    }

    void aSaveTheSystemRefuses()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, folder);
        QFETCH(QString, reason);

        // Root may do what the folders forbid; as root, the child saves as
        // another user (Saver), and the shared folder holds the file of a
        // third (Owner).
        constexpr uid_t Saver = 65534, Owner = 65533;
        const bool root = ::geteuid() == 0;
        if (refusal == QLatin1String("sticky folder") && !root)
            QSKIP("needs a file of another user, which only root can make");
        const QString place = dir->filePath(folder);
        QVERIFY(QDir(dir->path()).mkdir(folder));
        const QString path = place + QStringLiteral("/kept.vlm");
        const QByteArray earlier = R"({"style":"Earlier"})";
        writeFile(path, earlier);
        const QByteArray name = QFile::encodeName(path), placeName = QFile::encodeName(place);
        uid_t saver = ::geteuid();
        if (refusal == QLatin1String("closed folder")) {
            if (root) {
                saver = Saver;
                QCOMPARE(::chown(name.constData(), Saver, Saver), 0);  // the saver's own file, in root's folder
            } else {
                QCOMPARE(::chmod(placeName.constData(), 0555), 0);
            }
        } else if (refusal == QLatin1String("sticky folder")) {
            saver = Saver;
            QCOMPARE(::chmod(placeName.constData(), 01777), 0);
            QCOMPARE(::chown(name.constData(), Owner, Owner), 0);
            QCOMPARE(::chmod(name.constData(), 0666), 0);  // the saver may write it, not replace it
        }
        if (saver != ::geteuid())
            QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);

        fill(window, exampleForm());
        const ChildSave saved = saveInChild(window, desktop, path, [&]() -> QString {
            if (refusal == QLatin1String("limit")) {
                // The document is over 400 bytes: writing it stops at 64.
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 64;
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return QStringLiteral("cannot lower the limit: ") + qt_error_string(errno);
            }
            return saver == ::geteuid() ? QString() : becomeUser(saver);
        });
        ::chmod(placeName.constData(), 0755);

        QCOMPARE(saved.failure, QString());
        QCOMPARE(saved.messages,
                 QStringList{QStringLiteral("Unable to save preset: ") + reason.replace(QLatin1String("%1"), place)});
        QVERIFY(saved.formKept);
        QCOMPARE(contentOf(path), earlier);
        QCOMPARE(QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kept.vlm"});
    }

    // Saving replaces nothing but a regular file: whatever else stands at the
    // path, or at the end of its links, stays as it was, and nothing is left
    // beside it. A named pipe that the program opened would keep it waiting.
    void savingReplacesNothingButAFile_data()
    {
        addTargetColumns();
        targetRow("named pipe", "the chosen path is a named pipe, not a file");
        targetRow("link to a named pipe", "the chosen path is a named pipe, not a file");
        targetRow("socket", "the chosen path is a socket, not a file");
        targetRow("device", "the chosen path is a device, not a file");
        targetRow("link to a device", "the chosen path is a device, not a file");
        targetRow("folder", "the chosen path is a folder, not a file");
        targetRow("link to a folder", "the chosen path is a folder, not a file");
        targetRow("loop of links", "the path leads into a loop of symbolic links (or through too many of them)");
        targetRow("under a file", "\"%1/other\" on the path is a file, not a folder");
        targetRow("in a missing folder", "the folder \"%1/other\" does not exist");
        targetRow("link into a missing folder", "the folder \"%1/other\" does not exist");
        targetRow("regular file", "the chosen path is a named pipe, not a file", "named pipe");
        targetRow("regular file", "the chosen path is a folder, not a file", "folder");
    }

    void savingReplacesNothingButAFile()
    {
        const Target target = makeRowTarget(dir->path());
        if (target.path.isEmpty())
            QSKIP(qPrintable(target.skip));
        static QStringList expected;  // what the folder holds once the path was checked
        expected = folderState(dir->path());
        static QString folder;
        folder = dir->path();
        if (!target.race.isEmpty()) {
            SetPresetFileHook([](const QString& path) {
                replaceOnceChecked(path);
                expected = folderState(folder);
            });
        }
        fill(window, exampleForm());
        const FormState before = stateOf(window);

        PipeDeadline deadline(target.path);
        desktop.nextPath = target.path;
        window->SavePreset();
        QVERIFY2(!deadline.finish(), "the program waited on a named pipe");

        QCOMPARE(desktop.messages,
                 QStringList{QStringLiteral("Unable to save preset: ") + target.reason});
        QCOMPARE(folderState(dir->path()), expected);
        QCOMPARE(stateOf(window), before);
    }

    // Through a symbolic link, the file it leads to is replaced (or made,
    // when there is none yet) and the link stays: the user keeps the link
    // where they made it, and the preset goes where it pointed.
    void savingThroughALinkReplacesTheFileItLeadsTo_data()
    {
        QTest::addColumn<QStringList>("links");  // "name -> target", made in order
        QTest::addColumn<QString>("file");       // where the preset must end up
        QTest::addColumn<bool>("earlier");       // a file is there already

        QTest::newRow("a link to a file") << QStringList{"chosen.vlm -> real.vlm"} << "real.vlm" << true;
        QTest::newRow("a chain of links")
            << QStringList{"middle.vlm -> real.vlm", "chosen.vlm -> middle.vlm"} << "real.vlm" << true;
        QTest::newRow("a link into another folder")
            << QStringList{"chosen.vlm -> sub/real.vlm"} << "sub/real.vlm" << true;
        QTest::newRow("a link to no file yet") << QStringList{"chosen.vlm -> new.vlm"} << "new.vlm" << false;
        QTest::newRow("a chain of links to no file yet")
            << QStringList{"middle.vlm -> sub/new.vlm", "chosen.vlm -> middle.vlm"} << "sub/new.vlm" << false;
    }

    void savingThroughALinkReplacesTheFileItLeadsTo()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, file);
        QFETCH(bool, earlier);

        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        if (earlier) {
            writeFile(dir->filePath(file), QByteArray(4096, 'x'));
            QCOMPARE(::chmod(QFile::encodeName(dir->filePath(file)).constData(), 0640), 0);
        }
        for (const QString& link : links) {
            const QStringList ends = link.split(QStringLiteral(" -> "));
            QVERIFY(::symlink(QFile::encodeName(ends[1]).constData(),
                              QFile::encodeName(dir->filePath(ends[0])).constData()) == 0);
        }
        fill(window, exampleForm());
        desktop.nextPath = dir->filePath(QStringLiteral("chosen.vlm"));
        window->SavePreset();

        QCOMPARE(desktop.messages, QStringList());
        QFile fixture(QFINDTESTDATA("fixtures/preset-example.vlm"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(contentOf(dir->filePath(file)), fixture.readAll());
        if (earlier) {
            // The file keeps who may read and write it.
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(dir->filePath(file)).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0640));
        }
        // The links are as they were, and nothing else was left behind.
        QStringList names{file.section(QLatin1Char('/'), -1)};
        for (const QString& link : links) {
            const QStringList ends = link.split(QStringLiteral(" -> "));
            QCOMPARE(QFileInfo(dir->filePath(ends[0])).isSymLink(), true);
            char target[256] = {};
            QVERIFY(::readlink(QFile::encodeName(dir->filePath(ends[0])).constData(), target, sizeof(target) - 1) > 0);
            QCOMPARE(QString::fromLocal8Bit(target), ends[1]);
            names << ends[0];
        }
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QStringList found = QDir(dir->path()).entryList(all) + QDir(dir->filePath(QStringLiteral("sub"))).entryList(all);
        found.removeOne(QStringLiteral("sub"));
        names.sort();
        found.sort();
        QCOMPARE(found, names);
    }

    // Whatever the program saves, it can load: a form whose preset would be
    // larger than a preset file may be is not saved, and the earlier file
    // stays.
    void savingRefusesAPresetTooLargeToLoad()
    {
        const QString path = dir->filePath(QStringLiteral("kept.vlm"));
        const QByteArray earlier = R"({"style":"Earlier"})";
        writeFile(path, earlier);

        // Eighteen texts of a million characters: 18,000,276 bytes.
        PresetForm form;
        for (int i = 0; i < Fields::Count; ++i)
            form.combos[i] = QString(1000000, QLatin1Char('a' + i));
        form.accessoriesCustom = QString(1000000, QLatin1Char('z'));
        QCOMPARE(PresetDocument(form).size(), 18000276);
        fill(window, form);
        desktop.nextPath = path;
        window->SavePreset();

        QCOMPARE(desktop.messages,
                 QStringList{"Unable to save preset: the preset takes 18000276 bytes, more than the 16 MiB "
                             "(16777216 bytes) that a preset may hold; shorten the longest texts"});
        QCOMPARE(contentOf(path), earlier);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.vlm"});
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

    // The file dialogs name and draw what they list from the names alone:
    // reading a file to tell its type can wait for good (Linux's
    // /proc/kmsg, which root may open, waits for the kernel's next message).
    void theDialogsReadNoFileToListIt_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("load") << false;
    }

    void theDialogsReadNoFileToListIt()
    {
#ifdef Q_OS_LINUX
        QFETCH(bool, save);

        // Files whose names do not tell what they hold, and a preset.
        const QStringList names{"notes", "picture", "preset.vlm"};
        writeFile(dir->filePath(names[0]), R"({"style":"Elf"})");
        writeFile(dir->filePath(names[1]), QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, '\0'));
        writeFile(dir->filePath(names[2]), R"({"style":"Elf"})");
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir->path()).constData(), IN_OPEN | IN_ACCESS) >= 0);

        Desktop::setSeams(nullptr);
        QStringList listed;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            // Listed once the dialog has each entry's type.
            if (const auto* model = dialog->findChild<QFileSystemModel*>()) {
                (void)QTest::qWaitFor([&] {
                    listed.clear();
                    const QModelIndex folder = model->index(dir->path());
                    for (int row = 0; row < model->rowCount(folder); ++row) {
                        if (!model->type(model->index(row, 0, folder)).isEmpty())
                            listed << model->fileName(model->index(row, 0, folder));
                    }
                    listed.sort();
                    return listed == names;
                }, 10000);
            }
            dialog->reject();
        });
        Desktop::FileRequest request;
        request.folder = dir->path();
        const QString chosen = save ? Desktop::seams().saveFileName(window, request)
                                    : Desktop::seams().openFileName(window, request);
        QCOMPARE(chosen, QString());
        QCOMPARE(listed, names);

        // What was opened or read in the folder, the folder itself apart.
        QStringList opened;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    opened << QString::fromLocal8Bit(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        ::close(watch);
        QCOMPARE(opened, QStringList());
#else
        QSKIP("watches the folder with Linux's inotify");
#endif
    }

private:
    // Loading the path shows the message and changes nothing.
    void checkLoadingRefused(const QString& path, const QString& reason)
    {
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

    winMain* window = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedDesktop desktop;
};

VELK_TEST_MAIN(PresetsTest)
#include "tst_presets.moc"
