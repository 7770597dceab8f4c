// The built program in a real window, driven from outside as a person would.

#include "XSession.h"
#include "../ExpectedX11Icon.h"
#include "../Screenshots.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

const QString MainTitle = QStringLiteral("Velk Mimora");
const QString OutputTitle = QStringLiteral("Velk Prompt - Prompts");

// What the form of fillForm() composes.
const QString ExpectedPrompt = QStringLiteral(
    "Style & Subject Core: **PVC collectible figure** style character portrait of a **Elf** "
    "**Female**, **Ranger**, **Sunglasses, Backpack, lantern**\n"
    "\n"
    "Face expression: **unspecified**\n"
    "Hair style: **unspecified** style\n"
    "Hair color: highly detailed **unspecified** hair\n"
    "Eye color: beautiful expressive **unspecified** eyes.\n"
    "\n"
    "Body pose/activity: The character **unspecified**\n"
    "Hand pose/activity: **unspecified**\n"
    "\n"
    "Base Outfit: **unspecified**\n"
    "Head Outfit: **unspecified**\n"
    "Feet Outfit: Wearing **unspecified** on the feet\n"
    "\n"
    "Background/Scene/Environment: **unspecified**\n"
    "\n"
    "Color & Rendering: DEFAULT\n"
    "\n"
    "Negative Prompt: DEFAULT\n"
    "\n"
    "Reinforces the look of a hard, manufactured plastic toy with sharp edges and stylized details.");

const QString ExpectedJson = QStringLiteral(
    "{\n"
    "  \"style\": \"PVC collectible figure\",\n"
    "  \"race\": \"Elf\",\n"
    "  \"gender\": \"Female\",\n"
    "  \"age\": \"unspecified\",\n"
    "  \"profession\": \"Ranger\",\n"
    "  \"accessories\": \"Sunglasses, Backpack, lantern\",\n"
    "  \"face\": \"unspecified\",\n"
    "  \"hairStyle\": \"unspecified\",\n"
    "  \"hairColor\": \"unspecified\",\n"
    "  \"eyeColor\": \"unspecified\",\n"
    "  \"bodyPose\": \"unspecified\",\n"
    "  \"handPose\": \"unspecified\",\n"
    "  \"attire\": {\n"
    "    \"general\": \"unspecified\",\n"
    "    \"head\": \"unspecified\",\n"
    "    \"footwear\": \"unspecified\"\n"
    "  },\n"
    "  \"environment\": \"unspecified\",\n"
    "  \"rendering\": \"DEFAULT\",\n"
    "  \"negative\": \"DEFAULT\"\n"
    "}");

// The preset file of the same form.
const QByteArray ExpectedPreset =
    "{\"style\":\"PVC collectible figure\",\"race\":\"Elf\",\"gender\":\"Female\",\"age\":\"\","
    "\"profession\":\"Ranger\",\"face\":\"\",\"hairStyle\":\"\",\"hairColor\":\"\","
    "\"eyeColor\":\"\",\"bodyPose\":\"\",\"handPose\":\"\",\"attireGeneral\":\"\","
    "\"attireHead\":\"\",\"footwear\":\"\",\"environment\":\"\",\"rendering\":\"\","
    "\"negative\":\"\",\"accessoriesCustom\":\"lantern, , map\","
    "\"accessories\":[\"Sunglasses\",\"Backpack\"]}";

// Points of the main window's controls in its content area.
const QPoint StyleField(120, 75);
const QPoint RaceField(120, 161);
const QPoint GenderField(120, 219);
const QPoint ProfessionField(120, 365);
const QPoint Sunglasses(168, 456);
const QPoint Backpack(168, 504);
const QPoint Mask(168, 552);
const QPoint CustomField(120, 667);
const QPoint GenerateButton(616, 725);
const QPoint SavePresetButton(748, 725);
const QPoint LoadPresetButton(880, 725);

// The about window's "License Agreement" button.
const QPoint LicenseButton(117, 175);

// Points of the output window's buttons.
const QPoint CopyPrompt(80, 587);
const QPoint CopyJson(212, 587);

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        session = std::make_unique<XSession>();
        QString reason;
        QVERIFY2(session->start(&reason), qPrintable(reason));
        QVERIFY(session->startProgram(QStringLiteral(VELK_EXECUTABLE)));
        const QStringList found = session->waitForWindows(MainTitle);
        QVERIFY2(!found.isEmpty(), "the main window does not appear");
        mainWindow = found.first();
        // Keys go to the active window: the form's, before anything is typed.
        QVERIFY2(session->activate(mainWindow), "the main window does not become active");
        // The content area is 760 high; the menu bar stands above it.
        menuBar = session->geometry(mainWindow).height() - 760;
    }

    void cleanup()
    {
        session.reset();
    }

    void startUpShowsTheMainWindow()
    {
        QCOMPARE(session->windows(MainTitle).size(), 1);
        const QRect window = session->geometry(mainWindow);
        QVERIFY2(menuBar >= 10 && menuBar <= 60, qPrintable(QString::number(menuBar)));
        QVERIFY2(window.width() == 960 || window.width() == 1100, qPrintable(QString::number(window.width())));
        snapshot();
    }

    // The window manager has the program's icon for the main window, every
    // size as Qt's X11 platform hands a window's icon over, and so for a
    // window made later. (Whether the main window's comes from the program
    // itself or from Qt depends on how soon this looks; both are the same.)
    void windowManagerGetsTheIcon()
    {
        const QList<quint32> expected = ExpectedX11Icon(QStringLiteral(VELK_SOURCE_DIR "/resources"));
        QCOMPARE(x11Icon(mainWindow), expected);

        clickForm(GenerateButton);
        const QStringList output = session->waitForWindows(OutputTitle);
        QVERIFY(!output.isEmpty());
        QCOMPARE(x11Icon(output.first()), expected);
        QCOMPARE(x11Icon(mainWindow), expected);
    }

    void fileExitQuitsWithZero()
    {
        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+f"));
        snapshot();
        session->key(QStringLiteral("x"));
        QCOMPARE(session->waitForExit(), 0);
    }

    void closingTheMainWindowQuitsWithZero()
    {
        QVERIFY2(activateMain(), "the main window does not become active");
        snapshot();
        session->key(QStringLiteral("alt+F4"));
        QCOMPARE(session->waitForExit(), 0);
    }

    void generateShowsAndCopiesBothTexts()
    {
        fillForm();
        clickForm(GenerateButton);
        const QStringList output = session->waitForWindows(OutputTitle);
        QVERIFY2(!output.isEmpty(), "the output window does not appear");

        session->click(output.first(), CopyPrompt.x(), CopyPrompt.y());
        QCOMPARE(session->waitForClipboard(ExpectedPrompt), ExpectedPrompt);
        session->click(output.first(), CopyJson.x(), CopyJson.y());
        QCOMPARE(session->waitForClipboard(ExpectedJson), ExpectedJson);
        snapshot();
    }

    void presetsSaveAndLoadThroughTheRealDialogs()
    {
        const QString path = QDir(session->home()).filePath(QStringLiteral("e2e preset.vlm"));
        fillForm();

        clickForm(SavePresetButton);
        const QStringList save = session->waitForWindows(QStringLiteral("Save Preset"));
        QVERIFY2(!save.isEmpty(), "no save dialog");
        QVERIFY(chooseFile(save.first(), path));
        QVERIFY(session->waitForNoWindow(QStringLiteral("Save Preset")));
        QFile file(path);
        QVERIFY(WaitUntil([&] { return QFile::exists(path); }));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ExpectedPreset);

        // Change the form, then load the preset back. The keyboard goes
        // back to the form first.
        QVERIFY2(activateMain(), "the main window does not become active");
        clickForm(RaceField);
        session->key(QStringLiteral("ctrl+a"));
        session->type(QStringLiteral("Orc"));
        clickForm(Sunglasses);
        clickForm(Mask);

        clickForm(LoadPresetButton);
        const QStringList load = session->waitForWindows(QStringLiteral("Load Preset"));
        QVERIFY2(!load.isEmpty(), "no open dialog");
        QVERIFY(chooseFile(load.first(), path));
        QVERIFY(session->waitForNoWindow(QStringLiteral("Load Preset")));

        clickForm(GenerateButton);
        const QStringList output = session->waitForWindows(OutputTitle);
        QVERIFY(!output.isEmpty());
        session->click(output.first(), CopyPrompt.x(), CopyPrompt.y());
        QCOMPARE(session->waitForClipboard(ExpectedPrompt), ExpectedPrompt);
        snapshot();
    }

    void loadingAMalformedPresetShowsTheMessage()
    {
        const QString path = QDir(session->home()).filePath(QStringLiteral("broken.vlm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"style\": ");
        file.close();

        clickForm(LoadPresetButton);
        const QStringList load = session->waitForWindows(QStringLiteral("Load Preset"));
        QVERIFY(!load.isEmpty());
        QVERIFY(chooseFile(load.first(), path));
        // The message box carries the program's name beside the main window.
        const QStringList named = session->waitForWindows(MainTitle, 2);
        QVERIFY2(named.size() == 2, "no message box");
        const QString message = named[0] == mainWindow ? named[1] : named[0];
        QVERIFY2(session->waitForActive(message), "the message box does not become active");
        snapshot();
        session->key(QStringLiteral("Return"));
        QVERIFY(WaitUntil([&] { return session->windows(MainTitle).size() == 1; }));
    }

    void helpMenuOpensAboutAndLicense()
    {
        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        QVERIFY2(!session->waitForWindows(QStringLiteral("About")).isEmpty(), "no about window");

        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Down"));
        session->key(QStringLiteral("Return"));
        const QStringList license = session->waitForWindows(QStringLiteral("License Agreement"));
        QVERIFY2(!license.isEmpty(), "no licence window");
        snapshot();

        // OK closes the licence window; the about window stays.
        const QRect window = session->geometry(license.first());
        session->click(license.first(), window.width() - 11 - 42, window.height() - 9 - 12);
        QVERIFY(session->waitForNoWindow(QStringLiteral("License Agreement")));
        QCOMPARE(session->windows(QStringLiteral("About")).size(), 1);
    }

    // Openbox offers to minimise the about and the licence window whatever
    // the program asks, so every action that brings one of them up brings
    // it back from the window manager's minimised (iconic) state and makes
    // it the active window.
    void helpActionsBringMinimisedWindowsBack()
    {
        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        const QStringList abouts = session->waitForWindows(QStringLiteral("About"));
        QVERIFY2(!abouts.isEmpty(), "no about window");
        const QString about = abouts.first();
        QVERIFY2(session->activate(about), "the about window does not become active");
        session->click(about, LicenseButton.x(), LicenseButton.y());
        const QStringList licenses = session->waitForWindows(QStringLiteral("License Agreement"));
        QVERIFY2(!licenses.isEmpty(), "no licence window");
        const QString license = licenses.first();

        // What the program asks of the window manager for both windows: a
        // title bar whose buttons may move and resize the window but not
        // minimise, maximise or close it; the about window at one size.
        for (const QString& window : {about, license}) {
            const QString hints = session->run(QStringLiteral("xprop"),
                                               {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")});
            QVERIFY2(hints.endsWith(QLatin1String("= 0x1, 0x6, 0x0, 0x0, 0x0")), qPrintable(hints));
        }
        const QString sizes = session->run(QStringLiteral("xprop"),
                                           {QStringLiteral("-id"), about, QStringLiteral("WM_NORMAL_HINTS")});
        QVERIFY2(sizes.contains(QLatin1String("minimum size: 234 by 398"))
                     && sizes.contains(QLatin1String("maximum size: 234 by 398")),
                 qPrintable(sizes));

        struct Case
        {
            const char* action;
            QString window;
            std::function<bool()> choose;
        };
        const Case cases[] = {
            {"Help > About", about,
             [&] {
                 if (!activateMain())
                     return false;
                 session->key(QStringLiteral("alt+h"));
                 session->key(QStringLiteral("Return"));
                 return true;
             }},
            {"Help > License Agreement", license,
             [&] {
                 if (!activateMain())
                     return false;
                 session->key(QStringLiteral("alt+h"));
                 session->key(QStringLiteral("Down"));
                 session->key(QStringLiteral("Return"));
                 return true;
             }},
            {"the about window's License Agreement", license,
             [&] {
                 if (!session->activate(about))
                     return false;
                 session->click(about, LicenseButton.x(), LicenseButton.y());
                 return true;
             }},
        };
        for (const Case& each : cases) {
            session->xdotool({QStringLiteral("windowminimize"), each.window});
            QVERIFY2(WaitUntil([&] { return windowState(each.window) == QLatin1String("Iconic"); }),
                     each.action);
            QVERIFY2(each.choose(), each.action);
            QVERIFY2(WaitUntil([&] {
                         return windowState(each.window) == QLatin1String("Normal")
                             && session->xdotool({QStringLiteral("getactivewindow")}) == each.window;
                     }),
                     qPrintable(QStringLiteral("%1 leaves its window %2")
                                    .arg(QLatin1String(each.action), windowState(each.window))));
        }
        snapshot();
    }

    void closingWithOtherWindowsOpenQuitsWithZero()
    {
        fillForm();
        clickForm(GenerateButton);
        const QStringList output = session->waitForWindows(OutputTitle);
        QVERIFY(!output.isEmpty());
        // The X server of the test display (X.Org 21.1, in Xvfb as in
        // Xephyr) never shows what is drawn into a window that lies wholly
        // within another window of the same colormap while a third window
        // covers that other one: the window stays black. Qt gives all the
        // windows of a program one colormap of its own, so the about window,
        // centred within the output window behind the main window, would stay
        // black. The output window goes to the corner first.
        QVERIFY(moveToCorner(output.first()));
        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        const QStringList about = session->waitForWindows(QStringLiteral("About"));
        QVERIFY(!about.isEmpty());
        QVERIFY2(WaitUntil([&] { return showsContent(about.first()); }), "the about window shows nothing");
        snapshot();

        QVERIFY2(activateMain(), "the main window does not become active");
        session->key(QStringLiteral("alt+F4"));
        QCOMPARE(session->waitForExit(), 0);
    }

private:
    // Saves what the screen shows as e2e-<test>.png, for a person to look
    // at, once every window shows something (or after a while: nothing is
    // asserted here).
    void snapshot()
    {
        WaitUntil(
            [&] {
                const QImage screen = session->screenshot();
                const QStringList windows = session->clientWindows();
                return std::all_of(windows.begin(), windows.end(), [&](const QString& window) {
                    return manyColours(screen.copy(session->geometry(window)));
                });
            },
            5000);
        SaveScreenshot(session->screenshot(),
                       QStringLiteral("e2e-%1").arg(QLatin1String(QTest::currentTestFunction())));
    }

    bool activateMain()
    {
        return session->activate(mainWindow);
    }

    void clickForm(const QPoint& point)
    {
        session->click(mainWindow, point.x(), point.y() + menuBar);
    }

    void typeInto(const QPoint& field, const QString& text)
    {
        clickForm(field);
        session->type(text);
    }

    void fillForm()
    {
        typeInto(StyleField, QStringLiteral("PVC collectible figure"));
        typeInto(RaceField, QStringLiteral("Elf"));
        typeInto(GenderField, QStringLiteral("Female"));
        typeInto(ProfessionField, QStringLiteral("Ranger"));
        clickForm(Sunglasses);
        clickForm(Backpack);
        typeInto(CustomField, QStringLiteral("lantern, , map"));
    }

    // Puts a path into a file dialog's name field and accepts it, once the
    // dialog has the keyboard. The path is pasted, not typed: xdotool types a
    // letter that the keyboard map lacks (ä, 日) by mapping it to a spare key
    // for the moment, and a run of such letters comes out garbled.
    bool chooseFile(const QString& dialog, const QString& path)
    {
        if (!session->waitForActive(dialog))
            return false;
        session->setClipboard(path);
        if (session->waitForClipboard(path) != path)
            return false;
        session->key(QStringLiteral("ctrl+a"));
        session->key(QStringLiteral("ctrl+v"));
        session->key(QStringLiteral("Return"));
        return true;
    }

    // The window's state as the window manager keeps it (WM_STATE): Normal,
    // Iconic or Withdrawn.
    QString windowState(const QString& window)
    {
        static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
        return state
            .match(session->run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")}))
            .captured(1);
    }

    // Moves a window to the top-left corner of the screen and waits until it
    // stands there.
    bool moveToCorner(const QString& window)
    {
        session->xdotool({QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0")});
        return WaitUntil([&] {
            const QRect box = session->geometry(window);
            // The frame's border and title bar stand before the content.
            return box.left() < 40 && box.top() < 60;
        });
    }

    // Whether a picture holds more than one colour, as a window with any
    // text or control in it does.
    static bool manyColours(const QImage& shown)
    {
        if (shown.isNull())
            return false;
        const QRgb first = shown.pixel(0, 0);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != first)
                    return true;
            }
        }
        return false;
    }

    // Whether a window's content on the screen shows anything.
    bool showsContent(const QString& window)
    {
        const QRect box = session->geometry(window);
        const QImage shown = session->screenshot().copy(box);
        return shown.size() == box.size() && manyColours(shown);
    }

    // The _NET_WM_ICON property of a window: sizes with their pixels.
    QList<quint32> x11Icon(const QString& window)
    {
        const QString shown = session->run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("-len"), QStringLiteral("4194304"),
             QStringLiteral("-notype"), QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
        const qsizetype equals = shown.indexOf(QLatin1Char('='));
        QList<quint32> numbers;
        if (equals < 0)
            return numbers;
        for (const QStringView number : QStringView(shown).mid(equals + 1).split(u','))
            numbers << number.trimmed().toUInt();
        return numbers;
    }

    std::unique_ptr<XSession> session;
    QString mainWindow;
    int menuBar = 0;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
