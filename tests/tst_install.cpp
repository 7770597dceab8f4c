// The installed program: what `cmake --install` lays out under a prefix, and
// whether a Linux desktop finds the program, its icon and its preset type
// there.

#include "TestMain.h"
#include "about/DonatePayPal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The installed program's file name under bin and the one argument the desktop entry's Exec line
// must give; because it holds a space, Exec has to quote it for ExecArguments to keep it whole.
const QString executableName = u"Velk Mimora"_s;
// One name serves as the desktop file's base name, the MIME package's base name, the icon name and
// the name the running program reports through QGuiApplication::desktopFileName.
const QString entryName = u"example.velksoftware.velkmimora"_s;
const QString presetMimeType = u"application/x-velkmimora-preset"_s;
// These sizes drive the expected file list, the rows of icons_data and the icon check on the
// desktop entry alike, so adding a size here demands an installed icon and a source file of it.
const int iconSizes[] = {16, 32, 48, 256};

// Gives a path relative to the prefix; arg(size) fills both %1, so IconPath(48, entryName) yields
// share/icons/hicolor/48x48/apps/ followed by entryName and ".png".
QString IconPath(int size, const QString& name)
{
    return u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(name);
}

QString ReadText(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty string, so callers fail on a comparison
    // instead of stopping; Text mode turns CRLF line ends into '\n' before the split on '\n'.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> DesktopEntry(const QString& path)
{
    // A repeated key keeps its last value, and a key that never appears reads back as an empty
    // string through value().
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : ReadText(path).split(u'\n')) {
        // Every group header resets inGroup, so keys of a later group such as a desktop action are
        // not taken; the key is trimmed, while the value is everything after the first '=',
        // untrimmed, later '=' included.
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]"_s;
        else if (inGroup && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1));
    }
    return keys;
}

// The arguments of an Exec line, unquoted as the desktop entry rules say.
QStringList ExecArguments(const QString& exec)
{
    // quoted tracks whether we are inside double quotes, and inArgument records that an argument
    // has begun, so that "" yields an empty argument while runs of spaces yield none.
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Inside quotes a backslash takes the next character literally, e.g. \" gives ". A
        // trailing backslash has no next character and falls through to be kept; outside quotes a
        // backslash is kept as written.
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            // Only an unquoted space ends an argument: "Velk Mimora" with its quotes traces to one
            // argument with the space kept, while the same text without quotes gives two.
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no space after it, so it is flushed here.
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // Returns empty bytes on failure; icons() checks the source copy is non-empty so two missing
    // files cannot compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList SplitList(const QString& value)
{
    // Desktop entry lists end with ';', and SkipEmptyParts drops the empty field after it:
    // "Graphics;Utility;" gives {"Graphics", "Utility"}.
    return value.split(u';', Qt::SkipEmptyParts);
}

} // namespace

// initTestCase installs once into the temporary prefix before any other slot runs; every later
// slot only reads that tree.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles();
    void executable();
    void icons_data();
    void icons();
    void desktopEntry();
    void desktopEntryValidates();
    void presetType();
    void donationPicture();

private:
    QString installed(const QString& relative) const { return m_prefix.filePath(relative); }

    // The install target; QTemporaryDir deletes the tree when the test object goes away.
    QTemporaryDir m_prefix;
    // Kept so a failed install reports cmake's own output.
    QString m_installOutput;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DESTDIR set, cmake --install would place files under DESTDIR joined with the prefix,
    // not in m_prefix, and every check would miss them.
    environment.remove(u"DESTDIR"_s);
    install.setProcessEnvironment(environment);
    // Merging stdout and stderr gives one log for the failure message.
    install.setProcessChannelMode(QProcess::MergedChannels);
    // --config picks the configuration to install for multi-configuration generators; the build
    // tree, cmake and configuration come from the build through VELK_* definitions.
    install.start(QStringLiteral(VELK_CMAKE),
                  {u"--install"_s, QStringLiteral(VELK_BUILD_DIR), u"--config"_s,
                   QStringLiteral(VELK_CONFIG), u"--prefix"_s, m_prefix.path()});
    // Two minutes at most; a timeout fails the test before the exit status is read.
    QVERIFY(install.waitForFinished(120000));
    m_installOutput = QString::fromLocal8Bit(install.readAll());
    // A crash or a nonzero exit both fail, with the install log as the message.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             qPrintable(m_installOutput));
}

// These files and nothing else: no library, header or test comes along.
void TestInstall::installedFiles()
{
    // Compared as a whole list, so any extra installed file fails the test as surely as a missing
    // one.
    QStringList expected = {
        u"bin/"_s + executableName,
        u"share/applications/"_s + entryName + u".desktop"_s,
        u"share/mime/packages/"_s + entryName + u".xml"_s,
        u"share/velk-mimora/DonatePayPal.png"_s,
    };
    for (const int size : iconSizes)
        expected.append(IconPath(size, entryName));

    QStringList found;
    // Hidden files are counted too; directories are not listed, so empty folders left behind do
    // not matter.
    QDirIterator files(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Paths relative to the prefix keep the comparison free of the temporary folder's location.
    while (files.hasNext())
        found.append(QDir(m_prefix.path()).relativeFilePath(files.next()));
    // The iterator's order is not fixed, so both lists are sorted before comparing.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

void TestInstall::executable()
{
    const QFileInfo program(installed(u"bin/"_s + executableName));
    QVERIFY(program.isFile());
    // isExecutable reflects the file's permission bits, so an install that drops the execute bit
    // fails here.
    QVERIFY(program.isExecutable());
}

void TestInstall::icons_data()
{
    QTest::addColumn<int>("size");
    // One row per size, named by its number, e.g. "48".
    for (const int size : iconSizes)
        QTest::addRow("%d", size) << size;
}

// Each size is the file of that size that the program carries for its
// windows (tst_resources checks that the windows show it), byte for byte.
void TestInstall::icons()
{
    QFETCH(int, size);
    const QString path = installed(IconPath(size, entryName));
    // A missing or unreadable file loads as a null image and fails this size check.
    QCOMPARE(QImage(path).size(), QSize(size, size));
    // The macro and the literal join into one path, e.g. size 32 reads resources/AppIcon32.png
    // under the source tree.
    const QByteArray shipped =
        ReadBytes(QStringLiteral(VELK_SOURCE_DIR "/resources/AppIcon%1.png").arg(size));
    QVERIFY(!shipped.isEmpty());
    QCOMPARE(ReadBytes(path), shipped);
}

void TestInstall::desktopEntry()
{
    // Wayland desktops find the entry by the name the running program gives.
    QCOMPARE(QGuiApplication::desktopFileName(), entryName);
    const QString path = installed(u"share/applications/"_s + entryName + u".desktop"_s);
    QVERIFY(QFile::exists(path));
    const QMap<QString, QString> entry = DesktopEntry(path);

    QCOMPARE(entry.value(u"Type"_s), u"Application"_s);
    QCOMPARE(entry.value(u"Name"_s), u"Velk Mimora"_s);
    // Categories is checked only for Graphics, so others may join it; MimeType must be exactly the
    // one preset type.
    QVERIFY(SplitList(entry.value(u"Categories"_s)).contains(u"Graphics"_s));
    QCOMPARE(SplitList(entry.value(u"MimeType"_s)), QStringList{presetMimeType});

    // The launcher starts the installed program, found on the PATH under
    // the prefix's bin folder; the program takes no arguments.
    const QStringList exec = ExecArguments(entry.value(u"Exec"_s));
    // Exactly one argument: a field code such as %f or any extra argument fails, matching a
    // program that takes none.
    QCOMPARE(exec, QStringList{executableName});
    // The Exec name is resolved against the prefix's bin folder, where a PATH lookup would find
    // it.
    QVERIFY(QFileInfo(installed(u"bin/"_s + exec.value(0))).isExecutable());

    // The entry's Icon value is used as the icon name, so it must match a file at every installed
    // size.
    for (const int size : iconSizes)
        QVERIFY2(QFile::exists(installed(IconPath(size, entry.value(u"Icon"_s)))),
                 qPrintable(IconPath(size, entry.value(u"Icon"_s))));
}

void TestInstall::desktopEntryValidates()
{
    // findExecutable searches PATH and returns empty when the tool is absent; the test then fails
    // with a hint instead of skipping.
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: run scripts/setup test");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {installed(u"share/applications/"_s + entryName + u".desktop"_s)});
    QVERIFY(validate.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(validate.readAll());
    // Any output counts as failure, so warnings fail the test along with errors.
    QVERIFY2(validate.exitCode() == 0 && output.isEmpty(), qPrintable(output));
}

// The shared MIME database built from the installed package knows *.vlm as
// the preset type, a kind of JSON.
void TestInstall::presetType()
{
    const QString tool = QStandardPaths::findExecutable(u"update-mime-database"_s);
    QVERIFY2(!tool.isEmpty(), "update-mime-database (shared-mime-info) is missing");
    // A fresh folder holds only this package, so the database built below describes nothing else
    // and the system one is untouched.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // update-mime-database reads package XML files from a packages folder beneath the folder it is
    // given.
    QVERIFY(QDir(data.path()).mkpath(u"mime/packages"_s));
    QVERIFY(QFile::copy(installed(u"share/mime/packages/"_s + entryName + u".xml"_s),
                        data.filePath(u"mime/packages/"_s + entryName + u".xml"_s)));

    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_DIRS"_s, data.path()); // else it warns of a folder no one reads
    update.setProcessEnvironment(environment);
    update.setProcessChannelMode(QProcess::MergedChannels);
    update.start(tool, {data.filePath(u"mime"_s)});
    QVERIFY(update.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(update.readAll());
    // As with the validator, a warning printed with a zero exit code still fails.
    QVERIFY2(update.exitCode() == 0 && output.isEmpty(), qPrintable(output));

    // The globs file holds one "type:pattern" line per glob; exactly one line may mention *.vlm,
    // so no other type in the package claims it.
    QCOMPARE(ReadText(data.filePath(u"mime/globs"_s)).split(u'\n').filter(u":*.vlm"_s),
             QStringList{presetMimeType + u":*.vlm"_s});
    // Each subclasses line reads "child parent", so this line makes the preset type a kind of
    // JSON.
    QVERIFY(ReadText(data.filePath(u"mime/subclasses"_s))
                .split(u'\n')
                .contains(presetMimeType + u" application/json"_s));
}

// The about window, run from the installed executable, finds the installed
// donation picture.
void TestInstall::donationPicture()
{
    const QString picture = installed(u"share/velk-mimora/DonatePayPal.png"_s);
    // DonationPictureFile is handed the installed bin folder, as the running program would see it,
    // and must name the installed picture exactly.
    QCOMPARE(DonationPictureFile(installed(u"bin"_s)), picture);
    // The picture must also load, not merely exist.
    QVERIFY(!QImage(picture).isNull());
}

VELK_TEST_MAIN(TestInstall)
#include "tst_install.moc"
