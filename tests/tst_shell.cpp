// Start-up, the application object, the declared file types, the menu bar
// and quitting.

#include "TestMain.h"
#include "about/winLicense.h"
#include "app/MainMenuBar.h"
#include "form/winMain.h"
#include "prompt/winPrompt.h"

#include <QClipboard>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTimer>

#include <functional>

namespace {

// Runs the event loop until the program quits; gives up after five seconds
// with an exit code no code path of the program uses.
int runUntilQuit(const std::function<void()>& action)
{
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    // Queues the action instead of calling it here, so that it runs only once exec() has started
    // the loop and a quit it causes reaches that running loop.
    QTimer::singleShot(0, action);
    // Yields the code given to QCoreApplication::exit: the program's own code when it quits, or 99
    // when the five-second timer fires first.
    return QCoreApplication::exec();
}

// Lists the object names of a menu's actions in menu order; separators are actions too, so they
// appear in the list under their own names.
QStringList entriesOf(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names << action->objectName();
    return names;
}

// One text field of the program, of one kind, focused in its active window,
// with what a test does to it.
struct TextField
{
    // Replaces the whole content of the field.
    std::function<void(const QString&)> setText;
    std::function<QString()> text;
    std::function<void(int, int)> select;   // start, length; 0: the cursor at start
    std::function<void(bool)> setReadOnly;
};

// Adapts a single-line edit; a zero length places the cursor without a selection, as the "nothing
// selected" rows of the Delete test need.
TextField lineField(QLineEdit* edit)
{
    return {[edit](const QString& text) { edit->setText(text); },
            [edit] { return edit->text(); },
            [edit](int start, int length) {
                if (length > 0)
                    edit->setSelection(start, length);
                else
                    edit->setCursorPosition(start);
            },
            [edit](bool readOnly) { edit->setReadOnly(readOnly); }};
}

// Adapts any widget with the plain-text API used below, such as the output window's prompt area
// and the licence text area, so both kinds share one adapter.
template <typename Area>
TextField areaField(Area* area)
{
    return {[area](const QString& text) { area->setPlainText(text); },
            [area] { return area->toPlainText(); },
            [area](int start, int length) {
                // The anchor is set at start and the cursor moved to start + length while keeping
                // it, so start 1, length 3 on "abcdef" selects "bcd"; a zero length leaves an
                // empty selection with the cursor at start.
                QTextCursor cursor(area->document());
                cursor.setPosition(start);
                cursor.setPosition(start + length, QTextCursor::KeepAnchor);
                area->setTextCursor(cursor);
            },
            [area](bool readOnly) { area->setReadOnly(readOnly); }};
}

// The kinds of text field: the custom-accessories field, a combo box's edit
// field, the output window's prompt area and the licence window's text area.
const char* const TextFieldKinds[] = {"line edit", "combo box", "plain text area", "rich text area"};

// Picks the widget by its kind string; any string other than the first three falls to the licence
// text area. The widget that takes focus can differ from the one edited: for the combo box the
// combo gets focus but the adapter works on its line edit.
TextField textField(const QString& kind)
{
    winMain* main = winMain::instance();
    QWidget* focus = nullptr;
    TextField field;
    if (kind == QLatin1String("line edit")) {
        focus = main->txtAccessoriesCustom();
        field = lineField(main->txtAccessoriesCustom());
    } else if (kind == QLatin1String("combo box")) {
        focus = main->cmbRace();
        field = lineField(main->cmbRace()->lineEdit());
    } else if (kind == QLatin1String("plain text area")) {
        winPrompt* output = winPrompt::instance();
        // The output window is shown here so that its window can be activated below.
        output->show();
        focus = output->txtPromptOutput();
        field = areaField(output->txtPromptOutput());
    } else {
        winLicense* license = winLicense::instance();
        focus = license->txtLicense();
        field = areaField(license->txtLicense());
    }
    // Activation works on the top-level window that holds the field, not on the field itself.
    QWidget* window = focus->window();
    window->activateWindow();
    // A window that does not become active only causes a warning; the test goes on and its own
    // checks decide the outcome.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s: its window does not become active", qPrintable(kind));
    // Focus is set after activation so this widget becomes the application's focus widget, where
    // the Edit entries act and where keyClicks in a later test send their keys.
    focus->setFocus(Qt::OtherFocusReason);
    return field;
}

} // namespace

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void applicationObjectCarriesTheVersionData()
    {
        App* app = App::instance();
        QVERIFY(app);
        QCOMPARE(App::instance(), app);
        const App::VersionData& v = app->version();
        QCOMPARE(v.majorVersion, 1);
        QCOMPARE(v.minorVersion, 0);
        QCOMPARE(v.bugVersion, 0);
        QCOMPARE(v.nonReleaseVersion, 0);
        QCOMPARE(v.stageCode, App::Stage::Final);
        QCOMPARE(v.longVersion, QStringLiteral("Velk Software"));
        QCOMPARE(v.shortVersion, QStringLiteral("1.0.0.0"));
        QVERIFY(v.packageInfo.isEmpty());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velk Mimora"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    }

    void fileTypesAreDeclared()
    {
        const FileType* settings = FileTypeGroup1::Settings();
        const FileType* text = FileTypeGroup1::Text();
        QVERIFY(settings && text);
        // A second Initialize must leave both the pointers and the list of exactly two types
        // unchanged.
        FileTypeGroup1::Initialize();   // a second declaration changes nothing
        QCOMPARE(FileTypeGroup1::Settings(), settings);
        QCOMPARE(FileTypeGroup1::pAllFileTypes(), (QList<const FileType*>{settings, text}));

        QCOMPARE(settings->name, QStringLiteral("Settings"));
        QCOMPARE(settings->extensions, QStringLiteral(".vlm"));
        QVERIFY(settings->typeCode.isEmpty() && settings->creatorCode.isEmpty());
        QVERIFY(settings->mimeType.isEmpty() && settings->conformance.isEmpty());
        QVERIFY(settings->imported);
        // At least two dots means the identifier has at least three dot-separated parts.
        QVERIFY(settings->uniformTypeIdentifier.count(QLatin1Char('.')) >= 2);
        // The filter joins the name and the extension with a wildcard: "Settings" and ".vlm" give
        // "Settings (*.vlm)".
        QCOMPARE(settings->nameFilter(), QStringLiteral("Settings (*.vlm)"));

        QCOMPARE(text->name, QStringLiteral("text/plain"));
        QCOMPARE(text->extensions, QStringLiteral(".txt"));
        QCOMPARE(text->typeCode, QStringLiteral("TEXT"));
        QVERIFY(text->creatorCode.isEmpty() && text->mimeType.isEmpty());
        QVERIFY(text->imported);
        QCOMPARE(text->conformance, QStringLiteral("public.data, public.content"));
        QCOMPARE(text->uniformTypeIdentifier, QStringLiteral("public.text"));
    }

    void menuBarIsBuiltOnceAndShared()
    {
        // The same bar must come back from the singleton, from the application object and as the
        // main window's menu widget.
        MainMenuBar* bar = MainMenuBar::instance();
        QCOMPARE(MainMenuBar::instance(), bar);
        QCOMPARE(App::instance()->mainMenuBar(), bar);
        QCOMPARE(winMain::instance()->menuWidget(), bar);

        // The bar's own actions stand for its menus, so their names give the top-level menu order.
        QStringList top;
        for (const QAction* action : bar->actions())
            top << action->objectName();
        QCOMPARE(top, (QStringList{"FileMenu", "EditMenu", "HelpMenu"}));
        QCOMPARE(entriesOf(bar->menuNamed("FileMenu")), QStringList{"FileQuit"});
        QCOMPARE(entriesOf(bar->menuNamed("EditMenu")),
                 (QStringList{"EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste",
                              "EditClear", "EditSeparator2", "EditSelectAll"}));
        QCOMPARE(entriesOf(bar->menuNamed("HelpMenu")),
                 (QStringList{"HelpAbout", "HelpLicenseAgreement"}));
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("separator");
        // An empty shortcut string makes an empty QKeySequence, so such rows check that the entry
        // has no shortcut at all.
        QTest::newRow("FileMenu") << "FileMenu" << "&File" << "" << false;
        QTest::newRow("FileQuit") << "FileQuit" << "E&xit" << "" << false;
        QTest::newRow("EditMenu") << "EditMenu" << "&Edit" << "" << false;
        QTest::newRow("EditUndo") << "EditUndo" << "&Undo" << "Ctrl+Z" << false;
        // Separator rows carry an empty caption, which the test never compares.
        QTest::newRow("EditSeparator1") << "EditSeparator1" << "" << "" << true;
        QTest::newRow("EditCut") << "EditCut" << "Cu&t" << "Ctrl+X" << false;
        QTest::newRow("EditCopy") << "EditCopy" << "&Copy" << "Ctrl+C" << false;
        QTest::newRow("EditPaste") << "EditPaste" << "&Paste" << "Ctrl+V" << false;
        QTest::newRow("EditClear") << "EditClear" << "&Delete" << "" << false;
        QTest::newRow("EditSeparator2") << "EditSeparator2" << "" << "" << true;
        QTest::newRow("EditSelectAll") << "EditSelectAll" << "Select &All" << "Ctrl+A" << false;
        QTest::newRow("HelpMenu") << "HelpMenu" << "&Help" << "" << false;
        QTest::newRow("HelpAbout") << "HelpAbout" << "About" << "" << false;
        QTest::newRow("HelpLicenseAgreement") << "HelpLicenseAgreement" << "License Agreement" << "" << false;
    }

    void menuEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, separator);

        // Found by name through the main window's menu-item accessors too.
        winMain* window = winMain::instance();
        // Maps each entry name to the main window's accessor, so every row checks that the
        // accessor and the menu bar's lookup by name give the same action.
        const QHash<QString, QAction*> accessors{
            {"FileMenu", window->FileMenu()}, {"FileQuit", window->FileQuit()},
            {"EditMenu", window->EditMenu()}, {"EditUndo", window->EditUndo()},
            {"EditSeparator1", window->EditSeparator1()}, {"EditCut", window->EditCut()},
            {"EditCopy", window->EditCopy()}, {"EditPaste", window->EditPaste()},
            {"EditClear", window->EditClear()}, {"EditSeparator2", window->EditSeparator2()},
            {"EditSelectAll", window->EditSelectAll()}, {"HelpMenu", window->HelpMenu()},
            {"HelpAbout", window->HelpAbout()},
            {"HelpLicenseAgreement", window->HelpLicenseAgreement()},
        };
        // A name missing from the table yields a null pointer, which the next check rejects.
        QAction* action = accessors.value(name);
        QVERIFY(action);
        QCOMPARE(action, MainMenuBar::instance()->entryNamed(name));
        QCOMPARE(action->objectName(), name);
        QCOMPARE(action->isSeparator(), separator);
        if (!separator)
            QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
    }

    void startUpShowsOnlyTheMainWindow()
    {
        winMain* window = winMain::instance();
        QCOMPARE(winMain::instance(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Velk Mimora"));
        QVERIFY(window->isVisible());
        QVERIFY(!window->autoFillBackground());

        // The bar's height depends on the style, so the expected window limits add it to fixed
        // content heights.
        const int bar = window->menuWidget()->height();
        QCOMPARE(window->centralWidget()->height(), 760);
        // The minimum width, 1100, is above the width at creation and wins.
        QCOMPARE(window->centralWidget()->width(), 1100);
        // Minimum height is 640 for the content plus the bar; the content's 760 lies inside the
        // 640 to 800 range allowed here.
        QCOMPARE(window->minimumSize(), QSize(1100, 640 + bar));
        QCOMPARE(window->maximumSize(), QSize(32000, 800 + bar));

        QWidgetList visible;
        // Open menus are top-level widgets as well, so they are left out when checking which
        // windows are visible.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !qobject_cast<QMenu*>(top))
                visible << top;
        }
        QCOMPARE(visible, QWidgetList{window});
    }

    // A style lays out the menu bar in its own way, a pixel higher or lower:
    // the content area below it keeps its size and limits under every style.
    void contentAreaUnderEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        // One row for each style the style factory offers on this platform.
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void contentAreaUnderEveryStyle()
    {
        QFETCH(QString, style);
        const QString before = QApplication::style()->name();
        // The guard restores the style and rebuilds the window even when a check fails and returns
        // early, so later tests run under the original style.
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(before);
            rebuildMainWindow();
        });
        QVERIFY(QApplication::setStyle(style));
        // The window is rebuilt so that it is created under the new style rather than only
        // restyled.
        rebuildMainWindow();

        winMain* window = winMain::instance();
        // Waiting for exposure lets the layout settle before sizes are read.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int bar = window->menuWidget()->height();
        QCOMPARE(window->centralWidget()->size(), QSize(1100, 760));
        QCOMPARE(window->minimumSize(), QSize(1100, 640 + bar));
        QCOMPARE(window->maximumSize(), QSize(32000, 800 + bar));
    }

    void editEntriesActOnTheFocusedText()
    {
        winMain* window = winMain::instance();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit* field = window->txtAccessoriesCustom();
        field->setText(QStringLiteral("lantern, map"));
        field->setFocus(Qt::OtherFocusReason);
        QClipboard* clipboard = QGuiApplication::clipboard();

        window->EditSelectAll()->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("lantern, map"));
        // Cut empties the field and leaves its text on the clipboard, which Paste uses further
        // down.
        window->EditCut()->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(clipboard->text(), QStringLiteral("lantern, map"));
        // Undo must bring back the cut text in full.
        window->EditUndo()->trigger();
        QCOMPARE(field->text(), QStringLiteral("lantern, map"));
        window->EditSelectAll()->trigger();
        // Delete after Select All empties the field.
        window->EditClear()->trigger();
        QCOMPARE(field->text(), QString());

        // A combo box's text is edited through its edit field.
        QComboBox* race = window->cmbRace();
        race->setFocus(Qt::OtherFocusReason);
        // The clipboard still holds the text cut above, so Paste puts it into the combo box's edit
        // field.
        window->EditPaste()->trigger();
        QCOMPARE(race->currentText(), QStringLiteral("lantern, map"));
        window->EditSelectAll()->trigger();
        window->EditCopy()->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("lantern, map"));

        // With no text focused the entries do nothing.
        window->chkRing()->setFocus(Qt::OtherFocusReason);
        // With a check box focused, Paste and Delete must leave the combo text alone and must not
        // toggle the box.
        const QString before = race->currentText();
        window->EditPaste()->trigger();
        window->EditClear()->trigger();
        QCOMPARE(race->currentText(), before);
        QVERIFY(!window->chkRing()->isChecked());
        // Returns the form to its cleared state for the tests that follow.
        window->ClearForm();
    }

    // Edit > Delete removes the selection and nothing else, the same way in
    // every kind of text field: with nothing selected it leaves the text as
    // it is, and it never changes a read-only field.
    void editDeleteRemovesOnlyTheSelection_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("expected");
        // Five rows for each of the four kinds, twenty in all.
        for (const char* field : TextFieldKinds) {
            // Removing 3 characters from position 1 of "abcdef" drops "bcd" and leaves "aef"; from
            // position 4, 2 characters drop "ef".
            QTest::addRow("%s, selection", field) << field << 1 << 3 << false << "aef";
            QTest::addRow("%s, selection to the end", field) << field << 4 << 2 << false << "abcd";
            QTest::addRow("%s, nothing selected", field) << field << 2 << 0 << false << "abcdef";
            QTest::addRow("%s, nothing selected at the start", field) << field << 0 << 0 << false << "abcdef";
            // The same selection as the first row, but in a read-only field the text must stay
            // whole.
            QTest::addRow("%s, read-only", field) << field << 1 << 3 << true << "abcdef";
        }
    }

    void editDeleteRemovesOnlyTheSelection()
    {
        QFETCH(QString, field);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, readOnly);
        QFETCH(QString, expected);

        TextField text = textField(field);
        // Restores a writable, empty field, so the next row finds it as it was, whatever this row
        // leaves behind.
        auto restore = qScopeGuard([&] { text.setReadOnly(false); text.setText(QString()); });
        text.setText(QStringLiteral("abcdef"));
        text.select(start, length);
        // Read-only is set only after the text and selection are in place, so Delete meets a real
        // selection it must refuse to remove.
        text.setReadOnly(readOnly);

        winMain::instance()->EditClear()->trigger();
        QCOMPARE(text.text(), expected);
    }

    // The entries that change text leave a read-only field as it is, in
    // every kind of field; Copy still copies from it.
    void editEntriesLeaveReadOnlyFieldsAlone_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* field : TextFieldKinds)
            QTest::newRow(field) << field;
    }

    void editEntriesLeaveReadOnlyFieldsAlone()
    {
        QFETCH(QString, field);
        winMain* window = winMain::instance();
        TextField text = textField(field);
        auto restore = qScopeGuard([&] { text.setReadOnly(false); text.setText(QString()); });
        text.setText(QStringLiteral("abcdef"));
        // Something to undo: text typed before the field became read-only.
        text.select(6, 0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gh"));
        QCOMPARE(text.text(), QStringLiteral("abcdefgh"));
        text.setReadOnly(true);
        // A known clipboard text shows whether Cut copied anything and lets Paste be seen if it
        // wrongly inserted "pasted".
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        text.select(1, 3);
        // Each changing entry runs against the same selection; the failure message names the entry
        // that changed the text.
        for (QAction* entry : {window->EditUndo(), window->EditCut(), window->EditPaste(), window->EditClear()}) {
            entry->trigger();
            QVERIFY2(text.text() == QStringLiteral("abcdefgh"), qPrintable(entry->objectName()));
        }
        // An unchanged clipboard shows that Cut copied nothing from the read-only field.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
        // Reselects before Copy in case an entry moved the selection; copying positions 1 to 3 of
        // "abcdefgh" must give "bcd".
        text.select(1, 3);
        window->EditCopy()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bcd"));
    }

    void closingTheMainWindowQuitsWithZero()
    {
        // Another window of the program stays visible: the program ends all the same.
        QWidget other;
        // A second visible top-level window must not keep the program running once the main window
        // closes.
        other.show();
        QCOMPARE(runUntilQuit([] { winMain::instance()->close(); }), 0);

        // A closed main window is never handed out again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A visible window afterwards shows that instance() builds a new main window rather than
        // returning the closed one.
        QVERIFY(winMain::instance()->isVisible());
    }

    void fileExitQuitsWithZero()
    {
        // File > Exit must end the loop with code 0 and not leave the five-second timer to end it
        // with 99.
        QCOMPARE(runUntilQuit([] { winMain::instance()->FileQuit()->trigger(); }), 0);
    }

private:
    // Ends the main window and builds a new one, in the application's style.
    static void rebuildMainWindow()
    {
        // Pending deletions are processed between closing and asking again, so instance() builds
        // the new window after the old one is gone.
        winMain::instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        winMain::instance();
    }
};

VELK_TEST_MAIN(ShellTest)
#include "tst_shell.moc"
