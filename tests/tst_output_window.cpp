// The output window: created hidden at start-up, shown by "Generate", one at
// a time, its controls and how they follow a resize, the copy and exit
// buttons, and the spelling marks in its text areas.

#include "TestMain.h"
#include "TestPalette.h"
#include "app/MainMenuBar.h"
#include "app/Appearance.h"
#include "form/winMain.h"
#include "prompt/SpellCheck.h"
#include "prompt/winPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QList<winPrompt*> outputWindows()
{
    QList<winPrompt*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<winPrompt*>(widget))
            found.append(window);
    }
    return found;
}

struct Expected
{
    const char* name;
    const char* caption;
    QRect box;
};

const Expected controls[] = {
    {"lblPromptOutput", "Prompt", {20, 20, 400, 20}},
    {"txtPromptOutput", "", {20, 42, 860, 250}},
    {"lblJsonOutput", "JSON", {20, 308, 400, 20}},
    {"txtJsonOutput", "", {20, 330, 860, 230}},
    {"btnPromptCopy", "Copy Prompt", {20, 572, 120, 30}},
    {"btnJsonCopy", "Copy JSON", {152, 572, 120, 30}},
    {"btnExit", "Exit Prompts", {760, 572, 120, 30}},
};

// The ranges of a text area's first block that are drawn with a wavy line.
QList<QPair<int, int>> wavyRanges(QPlainTextEdit* area)
{
    QList<QPair<int, int>> ranges;
    const QTextBlock block = area->document()->firstBlock();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
            if (range.format.underlineColor() == QColor(Qt::red))
                ranges.append({range.start, range.length});
        }
    }
    return ranges;
}

} // namespace

class OutputWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(outputWindows().isEmpty());
        main = winMain::instance();
    }

    // The program's start-up leaves one output window, hidden and empty,
    // beside the visible main window.
    void createdHiddenAtStartUp()
    {
        QVERIFY(main->isVisible());

        const QList<winPrompt*> windows = outputWindows();
        QCOMPARE(windows.size(), 1);
        winPrompt* window = windows.first();
        QCOMPARE(winPrompt::instance(), window);
        QVERIFY(window->isHidden());
        QVERIFY(!window->parent());
        QCOMPARE(window->windowTitle(), QStringLiteral("Velk Prompt - Prompts"));
        QCOMPARE(window->size(), QSize(900, 622));
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        QVERIFY(window->txtJsonOutput()->toPlainText().isEmpty());
    }

    void windowSettings()
    {
        winPrompt* window = winPrompt::instance();
        QCOMPARE(window->minimumSize(), QSize(900, 600));
        QCOMPARE(window->maximumSize(), QSize(32000, 32000));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        QVERIFY(!window->isModal());
        QVERIFY(window->findChildren<QMenuBar*>().isEmpty());
    }

    void controlsAsCreated()
    {
        winPrompt* window = winPrompt::instance();
        const QList<QWidget*> children =
            window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), int(std::size(controls)));
        for (int i = 0; i < children.size(); ++i) {
            const Expected& expected = controls[i];
            QWidget* control = children[i];
            QCOMPARE(control->objectName(), QLatin1String(expected.name));
            QCOMPARE(control->geometry(), expected.box);
            QVERIFY(control->toolTip().isEmpty());
            QVERIFY(control->isEnabled());
            QCOMPARE(control->font(), QApplication::font());
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QCOMPARE(label->text(), QString::fromUtf8(expected.caption));
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
                QVERIFY(!button->isDefault());
                QVERIFY(!button->autoDefault());
            } else {
                auto* area = qobject_cast<QPlainTextEdit*>(control);
                QVERIFY(area);
                QVERIFY(!area->isReadOnly());
                QVERIFY(area->tabChangesFocus());
                QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                QCOMPARE(area->maximumBlockCount(), 0);
                QCOMPARE(area->accessibleName(), QString::fromUtf8(controls[i - 1].caption));
                const QPalette palette = area->palette();
                QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
                QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
                // No selection shows while the area lacks the focus.
                QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::white));
            }
        }
    }

    void requestsNeitherCreateNorShow()
    {
        winPrompt* window = winPrompt::instance();
        QVERIFY(window->isHidden());
        window->txtPromptOutput()->setPlainText(QStringLiteral("kept"));
        QCOMPARE(winPrompt::instance(), window);
        QCOMPARE(outputWindows().size(), 1);
        QVERIFY(window->isHidden());
        QCOMPARE(window->txtPromptOutput()->toPlainText(), QStringLiteral("kept"));
        window->ClearOutputs();
        QVERIFY(window->isHidden());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
    }

    void generateShowsAndClearOutputsEmpties()
    {
        main->ClearForm();
        main->btnGenerate()->click();
        winPrompt* window = winPrompt::instance();
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().startsWith("Style & Subject Core: "));
        QVERIFY(window->txtJsonOutput()->toPlainText().startsWith("{"));

        window->ClearOutputs();
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        QVERIFY(window->txtJsonOutput()->toPlainText().isEmpty());
        QCOMPARE(outputWindows().size(), 1);
    }

    void resizingFollowsTheAnchors_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider and taller") << QSize(1100, 700);
        QTest::newRow("smallest") << QSize(900, 600);
        QTest::newRow("only wider") << QSize(1234, 622);
    }

    // On a shown window, as the user resizes it.
    void resizingFollowsTheAnchors()
    {
        QFETCH(QSize, size);
        winPrompt* window = winPrompt::instance();
        QVERIFY(window->isVisible());
        window->resize(size);
        QApplication::processEvents();
        QCOMPARE(window->size(), size);
        const int dx = size.width() - 900;
        const int dy = size.height() - 622;

        QCOMPARE(window->lblPromptOutput()->geometry(), QRect(20, 20, 400, 20));
        QCOMPARE(window->lblJsonOutput()->geometry(), QRect(20, 308, 400, 20));
        QCOMPARE(window->txtPromptOutput()->geometry(), QRect(20, 42, 860 + dx, 250));
        QCOMPARE(window->txtJsonOutput()->geometry(), QRect(20, 330, 860 + dx, 230));
        QCOMPARE(window->btnPromptCopy()->geometry(), QRect(20, 572 + dy, 120, 30));
        QCOMPARE(window->btnJsonCopy()->geometry(), QRect(152, 572 + dy, 120, 30));
        QCOMPARE(window->btnExit()->geometry(), QRect(760 + dx, 572 + dy, 120, 30));

        window->resize(900, 622);
        QApplication::processEvents();
        QCOMPARE(window->btnExit()->geometry(), controls[6].box);
    }

    void displayReplacesAndShowsEvenEmptyTexts()
    {
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("first"), QStringLiteral("{}"));
        window->txtJsonOutput()->setPlainText(QStringLiteral("the user's edit"));
        window->DisplayPrompt(QString(), QStringLiteral("  [1]\n"));
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        // Passed in as they are: not trimmed.
        QCOMPARE(winPrompt::AreaText(window->txtJsonOutput()), QStringLiteral("  [1]\n"));
    }

    void exitEndsTheWindow_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::newRow("Exit Prompts") << true;
        QTest::newRow("title-bar close") << false;
    }

    // Closing ends the window; the next request makes a new, empty, hidden
    // one; only "Generate" shows it. The main window stays open.
    void exitEndsTheWindow()
    {
        QFETCH(bool, byExitButton);
        main->ClearForm();
        main->btnGenerate()->click();
        QPointer<winPrompt> closed = winPrompt::instance();
        QVERIFY(closed->isVisible());

        if (byExitButton)
            closed->btnExit()->click();
        else
            QVERIFY(closed->close());
        QVERIFY(main->isVisible());

        // At once, before the closed window is deleted, a request that does
        // not display (as after loading a preset) gets a new, hidden one.
        winPrompt* fresh = winPrompt::instance();
        QVERIFY(fresh != closed.data());
        fresh->ClearOutputs();
        QVERIFY(fresh->isHidden());
        QVERIFY(fresh->txtPromptOutput()->toPlainText().isEmpty());
        QTRY_VERIFY(!closed);
        QCOMPARE(outputWindows(), QList<winPrompt*>{fresh});

        fresh->close();
        QTRY_VERIFY(outputWindows().isEmpty());
        main->cmbRace()->setEditText(QStringLiteral("Dwarf"));
        main->btnGenerate()->click();
        QCOMPARE(outputWindows().size(), 1);
        QVERIFY(winPrompt::instance()->isVisible());
        QVERIFY(winPrompt::instance()->txtPromptOutput()->toPlainText().contains("**Dwarf**"));
    }

    void copyButtons_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("areaText");
        QTest::addColumn<QString>("clipboard");

        QTest::newRow("prompt trimmed") << false << " \n Line one\n\n Line **two** \t\n"
                                        << "Line one\n\n Line **two**";
        QTest::newRow("json from brace to brace")
            << true << "   {\n  \"a\": \"b\"\n}   " << "{\n  \"a\": \"b\"\n}";
        QTest::newRow("inner blanks and non-breaking space kept")
            << false << QString::fromUtf8("a\u00a0b  c 😀") << QString::fromUtf8("a\u00a0b  c 😀");
        QTest::newRow("empty prompt leaves the clipboard") << false << "" << "sentinel";
        QTest::newRow("blank json leaves the clipboard") << true << " \t\n \n" << "sentinel";
    }

    void copyButtons()
    {
        QFETCH(bool, json);
        QFETCH(QString, areaText);
        QFETCH(QString, clipboard);

        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("prompt"), QStringLiteral("{}"));
        QPlainTextEdit* area = json ? window->txtJsonOutput() : window->txtPromptOutput();
        QPlainTextEdit* other = json ? window->txtPromptOutput() : window->txtJsonOutput();
        area->setPlainText(areaText);
        other->setPlainText(QStringLiteral("not this one"));
        QGuiApplication::clipboard()->setText(QStringLiteral("sentinel"));

        (json ? window->btnJsonCopy() : window->btnPromptCopy())->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // The area keeps its untrimmed text.
        QCOMPARE(winPrompt::AreaText(area), areaText);
    }

    // What the user typed into an area, and not what was displayed, is copied.
    void userEditsAreCopied()
    {
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("Face expression: **calm**"), QStringLiteral("{}"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPlainTextEdit* area = window->txtPromptOutput();
        area->setFocus(Qt::OtherFocusReason);
        area->moveCursor(QTextCursor::End);
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, QStringLiteral("Extra line  "));
        window->btnPromptCopy()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Face expression: **calm**\nExtra line"));
    }

    // Tab and Shift+Tab move the focus in creation order and type nothing.
    void tabMovesTheFocus()
    {
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("prompt"), QStringLiteral("json"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->txtPromptOutput()->setFocus(Qt::OtherFocusReason);

        const QStringList expected{"txtPromptOutput", "txtJsonOutput", "btnPromptCopy",
                                   "btnJsonCopy", "btnExit", "txtPromptOutput"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), window->txtJsonOutput());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window->txtPromptOutput());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window->btnExit());
        QCOMPARE(window->txtPromptOutput()->toPlainText(), QStringLiteral("prompt"));
        QCOMPARE(window->txtJsonOutput()->toPlainText(), QStringLiteral("json"));
        QVERIFY(window->isVisible());
    }

    void wordsOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("bold markers") << "a **Elf** style, **Sunglasses**."
                                      << QStringList{"a", "Elf", "style", "Sunglasses"};
        QTest::newRow("apostrophes") << QString::fromUtf8("don't 'quoted' rock’n’roll dogs'")
                                     << QStringList{"don't", "quoted", QString::fromUtf8("rock’n’roll"), "dogs"};
        QTest::newRow("digits") << "3D render 4k x2" << QStringList{"render"};
        QTest::newRow("json escapes") << "\"a\\nHello\\tthere \\u00e9t\\\\é\""
                                      << QStringList{"a", "Hello", "there", QString::fromUtf8("é")};
        QTest::newRow("beyond ASCII") << QString::fromUtf8("Grüße naïve") << QStringList{QString::fromUtf8("Grüße"), QString::fromUtf8("naïve")};
    }

    void wordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const SpellChecker::Span& span : SpellChecker::Words(text))
            found << text.mid(span.start, span.length);
        QCOMPARE(found, words);
    }

    // Misspelt words get a red wavy line; words of the program's own texts
    // and JSON keys do not.
    void misspeltWordsUnderlined()
    {
        if (!SpellChecker::english().hasDictionary())
            QSKIP("no English Hunspell dictionary installed");
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("Face expression: **serene smiel** DEFAULT"),
                              QStringLiteral("  \"hairStyle\": \"Braids wiht bow\","));
        QCOMPARE(wavyRanges(window->txtPromptOutput()), (QList<QPair<int, int>>{{26, 5}}));
        QCOMPARE(wavyRanges(window->txtJsonOutput()), (QList<QPair<int, int>>{{23, 4}}));

        window->txtPromptOutput()->setPlainText(QStringLiteral("Style & Subject Core: **PVC** style"));
        QVERIFY(wavyRanges(window->txtPromptOutput()).isEmpty());
    }

    void noDictionaryNoUnderline()
    {
        const SpellChecker missing(QStringLiteral("/nonexistent/xx_XX.aff"),
                                   QStringLiteral("/nonexistent/xx_XX.dic"));
        QVERIFY(!missing.hasDictionary());
        QVERIFY(missing.isCorrect(QStringLiteral("smiel")));
        QPlainTextEdit area;
        new SpellHighlighter(area.document(), missing);
        area.setPlainText(QStringLiteral("smiel wiht qzxv"));
        QVERIFY(wavyRanges(&area).isEmpty());
    }

    void captionsReadableInTheDarkAppearance()
    {
        winPrompt* window = winPrompt::instance();
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        QApplication::processEvents();

        const QColor background = window->palette().color(QPalette::Window);
        for (QLabel* label : {window->lblPromptOutput(), window->lblJsonOutput()}) {
            const QColor text = label->palette().color(QPalette::WindowText);
            QVERIFY(Appearance::ContrastRatio(text, background) >= Appearance::MinimumContrast);
        }
        for (QPlainTextEdit* area : {window->txtPromptOutput(), window->txtJsonOutput()}) {
            QCOMPARE(area->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(area->palette().color(QPalette::Text), QColor(Qt::black));
        }
        QApplication::setPalette(light);
        QApplication::processEvents();
        QCOMPARE(window->lblJsonOutput()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void screenshot()
    {
        // For a person to look at; nothing here is asserted about pixels.
        main->ClearForm();
        main->cmbStyle()->setEditText(QStringLiteral("PVC collectible figure"));
        main->cmbRace()->setEditText(QStringLiteral("Elf"));
        main->cmbGender()->setEditText(QStringLiteral("Female"));
        main->cmbProfession()->setEditText(QStringLiteral("Ranger"));
        main->chkSunglasses()->setChecked(true);
        main->chkBackpack()->setChecked(true);
        main->txtAccessoriesCustom()->setText(QStringLiteral("lantern, , map"));
        main->cmbFace()->setEditText(QStringLiteral("Serene smiel"));
        main->btnGenerate()->click();
        winPrompt* window = winPrompt::instance();
        window->resize(900, 622);
        QApplication::processEvents();
        window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("output-window.png"));
    }

private:
    winMain* main = nullptr;
};

VELK_TEST_MAIN(OutputWindowTest)
#include "tst_output_window.moc"
