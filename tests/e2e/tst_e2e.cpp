// The built program in a real window, driven from outside as a person would.

#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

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

    void fileExitQuitsWithZero()
    {
        activateMain();
        session->key(QStringLiteral("alt+f"));
        snapshot();
        session->key(QStringLiteral("x"));
        QCOMPARE(session->waitForExit(), 0);
    }

    void closingTheMainWindowQuitsWithZero()
    {
        activateMain();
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
        QCOMPARE(session->clipboard(), ExpectedPrompt);
        session->click(output.first(), CopyJson.x(), CopyJson.y());
        QCOMPARE(session->clipboard(), ExpectedJson);
        snapshot();
    }

    void presetsSaveAndLoadThroughTheRealDialogs()
    {
        const QString path = QDir(session->home()).filePath(QStringLiteral("e2e preset.vlm"));
        fillForm();

        clickForm(SavePresetButton);
        QVERIFY2(!session->waitForWindows(QStringLiteral("Save Preset")).isEmpty(), "no save dialog");
        chooseFile(path);
        QVERIFY(session->waitForNoWindow(QStringLiteral("Save Preset")));
        QFile file(path);
        QVERIFY(waitForFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ExpectedPreset);

        // Change the form, then load the preset back.
        clickForm(RaceField);
        session->key(QStringLiteral("ctrl+a"));
        session->type(QStringLiteral("Orc"));
        clickForm(Sunglasses);
        clickForm(Mask);

        clickForm(LoadPresetButton);
        QVERIFY2(!session->waitForWindows(QStringLiteral("Load Preset")).isEmpty(), "no open dialog");
        chooseFile(path);
        QVERIFY(session->waitForNoWindow(QStringLiteral("Load Preset")));

        clickForm(GenerateButton);
        const QStringList output = session->waitForWindows(OutputTitle);
        QVERIFY(!output.isEmpty());
        session->click(output.first(), CopyPrompt.x(), CopyPrompt.y());
        QCOMPARE(session->clipboard(), ExpectedPrompt);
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
        QVERIFY(!session->waitForWindows(QStringLiteral("Load Preset")).isEmpty());
        chooseFile(path);
        // The message box carries the program's name beside the main window.
        QVERIFY2(session->waitForWindows(MainTitle, 2).size() == 2, "no message box");
        snapshot();
        session->key(QStringLiteral("Return"));
        QVERIFY(waitForWindowCount(MainTitle, 1));
    }

    void helpMenuOpensAboutAndLicense()
    {
        activateMain();
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        QVERIFY2(!session->waitForWindows(QStringLiteral("About")).isEmpty(), "no about window");

        activateMain();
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
        QVERIFY2(activate(mainWindow), "the main window does not become active");
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        const QStringList abouts = session->waitForWindows(QStringLiteral("About"));
        QVERIFY2(!abouts.isEmpty(), "no about window");
        const QString about = abouts.first();
        QVERIFY2(activate(about), "the about window does not become active");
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
                 if (!activate(mainWindow))
                     return false;
                 session->key(QStringLiteral("alt+h"));
                 session->key(QStringLiteral("Return"));
                 return true;
             }},
            {"Help > License Agreement", license,
             [&] {
                 if (!activate(mainWindow))
                     return false;
                 session->key(QStringLiteral("alt+h"));
                 session->key(QStringLiteral("Down"));
                 session->key(QStringLiteral("Return"));
                 return true;
             }},
            {"the about window's License Agreement", license,
             [&] {
                 if (!activate(about))
                     return false;
                 session->click(about, LicenseButton.x(), LicenseButton.y());
                 return true;
             }},
        };
        for (const Case& each : cases) {
            session->xdotool({QStringLiteral("windowminimize"), each.window});
            QVERIFY2(waitUntil([&] { return windowState(each.window) == QLatin1String("Iconic"); }),
                     each.action);
            QVERIFY2(each.choose(), each.action);
            QVERIFY2(waitUntil([&] {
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
        activateMain();
        session->key(QStringLiteral("alt+h"));
        session->key(QStringLiteral("Return"));
        const QStringList about = session->waitForWindows(QStringLiteral("About"));
        QVERIFY(!about.isEmpty());
        snapshot();
        QVERIFY2(showsContent(about.first()), "the about window shows nothing");

        activateMain();
        session->key(QStringLiteral("alt+F4"));
        QCOMPARE(session->waitForExit(), 0);
    }

private:
    // Saves what the screen shows into the build folder, for a person to
    // look at, once the windows have had a moment to paint.
    void snapshot()
    {
        QTest::qSleep(1000);
        const QString name = QString::fromLatin1(QTest::currentTestFunction());
        session->screenshot().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("e2e-%1.png").arg(name)));
    }

    void activateMain()
    {
        session->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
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

    // Types a path into a file dialog's name field and accepts it.
    void chooseFile(const QString& path)
    {
        session->key(QStringLiteral("ctrl+a"));
        session->type(path);
        session->key(QStringLiteral("Return"));
    }

    bool waitForFile(const QString& path)
    {
        for (int i = 0; i < 100 && !QFile::exists(path); ++i)
            QTest::qSleep(100);
        return QFile::exists(path);
    }

    // Checks `condition` every tenth of a second until it holds or 20
    // seconds have passed; whether it held.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    // Asks the window manager to make `window` active and waits until it is.
    bool activate(const QString& window)
    {
        session->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        return waitUntil([&] { return session->xdotool({QStringLiteral("getactivewindow")}) == window; });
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
        for (int i = 0; i < 100; ++i) {
            const QRect box = session->geometry(window);
            // The frame's border and title bar stand before the content.
            if (box.left() < 40 && box.top() < 60)
                return true;
            QTest::qSleep(100);
        }
        return false;
    }

    // Whether a window's content on the screen holds more than one colour,
    // as a window with any text or control in it does.
    bool showsContent(const QString& window)
    {
        const QRect box = session->geometry(window);
        const QImage shown = session->screenshot().copy(box);
        if (shown.isNull() || shown.size() != box.size())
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

    bool waitForWindowCount(const QString& title, int count)
    {
        for (int i = 0; i < 100; ++i) {
            if (session->windows(title).size() == count)
                return true;
            QTest::qSleep(100);
        }
        return false;
    }

    std::unique_ptr<XSession> session;
    QString mainWindow;
    int menuBar = 0;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
