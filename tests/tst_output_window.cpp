// The output window: made hidden once the main window is painted, shown by
// "Generate", one at a time, its controls and how they follow a resize, the copy and exit
// buttons, and the spelling marks in its text areas.

#include "Screenshots.h"
#include "TestFonts.h"
#include "TestMain.h"
#include "TestPalette.h"
#include "app/Appearance.h"
#include "app/MainMenuBar.h"
#include "form/winMain.h"
#include "prompt/SpellCheck.h"
#include "prompt/winPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Collects every top-level widget that is a winPrompt. Tests count output windows with this and
// not with winPrompt::instance(), because asking instance() can itself make a window, as
// exitEndsTheWindow expects.
QList<winPrompt*> outputWindows()
{
    QList<winPrompt*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // qobject_cast gives null for other widget types, so the main window and popups are
        // skipped. A closed window that still waits for its deferred deletion is still top-level
        // and is counted, which is why tests flush DeferredDelete or wait with QTRY before they
        // count.
        if (auto* window = qobject_cast<winPrompt*>(widget))
            found.append(window);
    }
    return found;
}

// One row of the expected layout: the object name, the caption (empty for a text area) and the
// geometry at the window's default size of 900 x 622.
struct Expected
{
    const char* name;
    const char* caption;
    QRect box;
};

// The rows follow creation order, because controlsAsCreated pairs them by index with the window's
// direct children. Each area comes right after its label, because an area's accessible name is
// checked against controls[i - 1].caption. Moving a row breaks both checks.
const Expected controls[] = {
    {"lblPromptOutput", "Prompt", {20, 20, 400, 20}},
    {"txtPromptOutput", "", {20, 42, 860, 250}},
    {"lblJsonOutput", "JSON", {20, 308, 400, 20}},
    {"txtJsonOutput", "", {20, 330, 860, 230}},
    {"btnPromptCopy", "Copy Prompt", {20, 572, 120, 30}},
    {"btnJsonCopy", "Copy JSON", {152, 572, 120, 30}},
    {"btnExit", "Exit Prompts", {760, 572, 120, 30}},
};

// The ranges of a text area that are underlined with a red wavy line.
QList<QPair<int, int>> wavyRanges(const QPlainTextEdit* area)
{
    // Each entry is (start, length) in document positions, not in the whole text, so a range after
    // a joint counts the paragraph end of that joint.
    QList<QPair<int, int>> ranges;
    for (const QTextEdit::ExtraSelection& mark : area->extraSelections()) {
        // Only marks with exactly a wave underline in red are returned; a mark of another style or
        // colour is left out.
        if (mark.format.underlineStyle() == QTextCharFormat::WaveUnderline
            && mark.format.underlineColor() == QColor(Qt::red))
            ranges.append({mark.cursor.selectionStart(),
                           mark.cursor.selectionEnd() - mark.cursor.selectionStart()});
    }
    return ranges;
}

// A run of letters without spaces: an area cuts it at exact multiples of
// its piece length.
QString letters(qsizetype length)
{
    // Cycles a to z with i % 26, so letters(30) is the alphabet followed by "abcd". It has no
    // space, so an area cannot break it at a word and has to cut it by length.
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(char16_t(u'a' + i % 26));
    return text;
}

// Words with spaces, one of them misspelt now and then.
QString words(qsizetype length)
{
    // Whole words with a trailing space are appended until the length is reached or passed, and
    // truncate then cuts to exactly that length, so the text can end inside a word. For example,
    // length 10 gives "silver " (7) plus "lantern " (15 in all), cut to "silver lan".
    static const QStringList list{"silver", "lantern", "armour", "velvet", "cloak", "misty"};
    QString text;
    // The loop overshoots by at most one word and its space, at most 8 characters here, so 16
    // spare characters keep the appends from growing the buffer again.
    text.reserve(length + 16);
    for (int i = 0; text.size() < length; ++i)
        text += list[i % list.size()] + u' ';
    text.truncate(length);
    return text;
}

// A prompt of forty short lines, more than an area shows at once.
QStringList fortyLines()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Line %1 of the prompt").arg(i);
    return lines;
}

// The paragraphs of an area that continue the line of the one before.
QList<QTextBlock> joints(const QPlainTextEdit* area)
{
    QList<QTextBlock> found;
    // Walks every paragraph of the document. The tests expect a line of length L to give ceil(L /
    // PieceLength) - 1 joints. For example, 3 * PieceLength + 100 gives 3, and a line of at most
    // PieceLength gives none.
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        if (OutputArea::continuesLine(block))
            found.append(block);
    }
    return found;
}

// System Hunspell files. The tests that build their own SpellChecker from these paths skip when
// either file is absent.
const QString dictionaryAffix = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString dictionaryWords = QStringLiteral("/usr/share/hunspell/en_US.dic");

} // namespace

// QtTest runs the private slots in declaration order against one shared program, so each slot
// leaves the output window in the state the next one expects. initTestCase must come before the
// output window is made, and the later slots reuse the window through winPrompt::instance().
class OutputWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before the program has painted the main window, so no output window may exist yet.
        QVERIFY(outputWindows().isEmpty());
        main = winMain::instance();
    }

    // Making the main window makes no output window: the program makes it,
    // hidden and empty, beside the visible main window once that is painted
    // (made earlier, it would only add to the wait for the first frame).
    void createdHiddenAtStartUp()
    {
        // The main window is already visible, and still no output window exists at this point.
        QVERIFY(main->isVisible());
        QVERIFY(outputWindows().isEmpty());

        // Waits until the program makes the window after the main window is painted. Exactly one
        // must appear.
        QTRY_COMPARE(outputWindows().size(), 1);
        const QList<winPrompt*> windows = outputWindows();
        winPrompt* window = windows.first();
        // instance() hands back the window the program made rather than a second one.
        QCOMPARE(winPrompt::instance(), window);
        QVERIFY(window->isHidden());
        // Parentless, so it is a top-level window of its own and not a child of the main window.
        QVERIFY(!window->parent());
        QCOMPARE(window->windowTitle(), QStringLiteral("Velk Prompt - Prompts"));
        // The default size that the controls table is laid out in. It is 22 pixels taller than the
        // minimum checked in windowSettings.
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
        // The window has title, close, minimise and maximise buttons, but no full-screen button.
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        QVERIFY(!window->isModal());
        // The window has no menu bar of its own. Tests reach the Edit actions through
        // MainMenuBar::instance().
        QVERIFY(window->findChildren<QMenuBar*>().isEmpty());
    }

    void controlsAsCreated()
    {
        winPrompt* window = winPrompt::instance();
        // Only direct children, in creation order. A text area's viewport and scroll bars are
        // grandchildren of the window, so the count is exactly the seven rows of controls.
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
            // No control sets a font of its own. Each uses the application font, which
            // captionsShowWholeInAnyFont changes.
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
                // Anything that is neither a label nor a button must be a QPlainTextEdit; any
                // other widget fails here.
                QVERIFY(area);
                // The areas stay editable. The user may change the displayed text, and
                // userEditsAreCopied expects the edits to be copied.
                QVERIFY(!area->isReadOnly());
                // Tab moves the focus instead of inserting a tab character, which tabMovesTheFocus
                // relies on.
                QVERIFY(area->tabChangesFocus());
                // The horizontal scroll bar is always off and lines wrap at the widget width, so a
                // long line is shown wrapped rather than scrolled sideways.
                QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                // Zero sets no limit on paragraphs, so a long line cut into many pieces does not
                // lose its earliest paragraphs.
                QCOMPARE(area->maximumBlockCount(), 0);
                // Each area is named for screen readers by the caption of the label made just
                // before it. For example, txtPromptOutput gets "Prompt".
                QCOMPARE(area->accessibleName(), QString::fromUtf8(controls[i - 1].caption));
                const QPalette palette = area->palette();
                // The areas keep white paper and black text. captionsReadableInTheDarkAppearance
                // checks that this also holds under a dark palette.
                QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
                QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
                // No selection shows while the area lacks the focus.
                QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::white));
            }
        }
    }

    // Whatever font the system gives the program, the captions keep their
    // boxes and show whole, at the system's size wherever their letters fit.
    void captionsShowWholeInAnyFont_data()
    {
        // Each row added by the shared helper carries a QFont column named font.
        AddApplicationFontRows();
    }

    void captionsShowWholeInAnyFont()
    {
        QFETCH(QFont, font);
        // Closes every output window and deletes it at once, so that the next instance() builds a
        // new window under the font being tested rather than reusing one laid out in another font.
        const auto remake = [] {
            for (winPrompt* window : outputWindows())
                window->close();
            // Closing ends a window through deferred deletion, as exitEndsTheWindow shows.
            // Flushing DeferredDelete here removes it before the next window is asked for.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const ApplicationFontScope inFont(font, remake);
        winPrompt* window = winPrompt::instance();
        for (const Expected& expected : controls) {
            QWidget* control = window->findChild<QWidget*>(QLatin1String(expected.name));
            // The geometry must not change with the font: each control keeps its box from the
            // table.
            QCOMPARE(control->geometry(), expected.box);
            // The areas have no caption, so they are skipped for the size check.
            if (qobject_cast<QPlainTextEdit*>(control))
                continue;
            VERIFY_CAPTION_SIZE(control, font.pointSizeF(), expected.name, true);
        }
        // The data tag names the file, with each space replaced by a hyphen. For example, a tag
        // "big serif" gives "output-window-big-serif".
        SaveScreenshot(window, QStringLiteral("output-window-%1")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    void requestsNeitherCreateNorShow()
    {
        winPrompt* window = winPrompt::instance();
        QVERIFY(window->isHidden());
        // Writes into the window while it is hidden, to show that a later instance() returns the
        // same window and keeps its text.
        window->txtPromptOutput()->setPlainText(QStringLiteral("kept"));
        QCOMPARE(winPrompt::instance(), window);
        QCOMPARE(outputWindows().size(), 1);
        QVERIFY(window->isHidden());
        QCOMPARE(window->txtPromptOutput()->toPlainText(), QStringLiteral("kept"));
        // ClearOutputs empties both areas without showing the window.
        window->ClearOutputs();
        QVERIFY(window->isHidden());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
    }

    void generateShowsAndClearOutputsEmpties()
    {
        // The form is cleared first, so the prompt is composed from the defaults of an empty form.
        // The check below needs only its first heading.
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
        // Generate reused the one window and did not make another.
        QCOMPARE(outputWindows().size(), 1);
    }

    void resizingFollowsTheAnchors_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider and taller") << QSize(1100, 700);
        // The minimum size. Here dy is -22, so the buttons move up to y = 550.
        QTest::newRow("smallest") << QSize(900, 600);
        QTest::newRow("only wider") << QSize(1234, 622);
    }

    // On a shown window, as the user resizes it.
    void resizingFollowsTheAnchors()
    {
        QFETCH(QSize, size);
        winPrompt* window = winPrompt::instance();
        QVERIFY(window->isVisible());
        // processEvents lets the resize and the resulting layout take effect before the geometries
        // are read.
        window->resize(size);
        QApplication::processEvents();
        QCOMPARE(window->size(), size);
        // Offsets from the default size. For example, 1100 x 700 gives dx = 200 and dy = 78, so
        // Exit must sit at (960, 650).
        const int dx = size.width() - 900;
        const int dy = size.height() - 622;

        // Labels are pinned to the top left, and areas grow only in width (their heights stay 250
        // and 230). The copy buttons follow the bottom edge, and Exit follows the bottom-right
        // corner.
        QCOMPARE(window->lblPromptOutput()->geometry(), QRect(20, 20, 400, 20));
        QCOMPARE(window->lblJsonOutput()->geometry(), QRect(20, 308, 400, 20));
        QCOMPARE(window->txtPromptOutput()->geometry(), QRect(20, 42, 860 + dx, 250));
        QCOMPARE(window->txtJsonOutput()->geometry(), QRect(20, 330, 860 + dx, 230));
        QCOMPARE(window->btnPromptCopy()->geometry(), QRect(20, 572 + dy, 120, 30));
        QCOMPARE(window->btnJsonCopy()->geometry(), QRect(152, 572 + dy, 120, 30));
        QCOMPARE(window->btnExit()->geometry(), QRect(760 + dx, 572 + dy, 120, 30));

        // Restores the default size, so that later slots and the controls table see the layout as
        // created. controls[6] is btnExit.
        window->resize(900, 622);
        QApplication::processEvents();
        QCOMPARE(window->btnExit()->geometry(), controls[6].box);
    }

    void displayReplacesAndShowsEvenEmptyTexts()
    {
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("first"), QStringLiteral("{}"));
        // A user's edit that the next display must overwrite.
        window->txtJsonOutput()->setPlainText(QStringLiteral("the user's edit"));
        // An empty prompt still replaces the old one, and the window is shown anyway.
        window->DisplayPrompt(QString(), QStringLiteral("  [1]\n"));
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        // Passed in as they are: not trimmed.
        QCOMPARE(winPrompt::AreaText(window->txtJsonOutput()), QStringLiteral("  [1]\n"));
    }

    // Displaying a text leaves an area as a new text would: what the user
    // typed is gone, nothing to undo, the cursor at the start and the view
    // at the top; whether the area held the same text, one with a changed
    // line, or one of other lines.
    void displayStartsAfresh_data()
    {
        QTest::addColumn<QString>("next");
        const QStringList lines = fortyLines();
        const QString text = lines.join(u'\n');
        QTest::newRow("the same text") << text;
        QTest::newRow("one line changed") << QString(text).replace(QStringLiteral("Line 3 "), QStringLiteral("Row three "));
        QTest::newRow("a line made long") << QString(text).replace(QStringLiteral("Line 3 "), letters(3 * OutputArea::PieceLength));
        QTest::newRow("fewer lines") << lines.mid(5).join(u'\n');
        QTest::newRow("empty") << QString();
    }

    void displayStartsAfresh()
    {
        QFETCH(QString, next);
        winPrompt* window = winPrompt::instance();
        // Every row starts from the same forty lines, which are more than the 250-pixel area
        // shows, so the view can scroll.
        window->DisplayPrompt(fortyLines().join(u'\n'), QStringLiteral("{}"));
        OutputArea* area = window->txtPromptOutput();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        area->setFocus(Qt::OtherFocusReason);
        area->moveCursor(QTextCursor::End);
        // Typing creates undo history, and the cursor at the end scrolls the view down. The
        // display must clear both.
        QTest::keyClicks(area, QStringLiteral(" typed"));
        // A selection is made, so that the check after the display shows the selection is gone
        // too.
        area->moveCursor(QTextCursor::Up, QTextCursor::KeepAnchor);
        QVERIFY(area->document()->isUndoAvailable());
        QVERIFY(area->verticalScrollBar()->value() > 0);

        // The same JSON is passed each time; only the prompt area is under test.
        window->DisplayPrompt(next, QStringLiteral("{}"));
        QCOMPARE(winPrompt::AreaText(area), next);
        QVERIFY(!area->document()->isUndoAvailable());
        QVERIFY(!area->document()->isModified());
        QCOMPARE(area->textCursor().position(), 0);
        QVERIFY(!area->textCursor().hasSelection());
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // Only the long row contains a run of 100 letters, and only that row is cut into pieces
        // (three joints).
        QCOMPARE(joints(area).size(), next.contains(letters(100)) ? 3 : 0);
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
        // A cleared form and Generate give a shown window with text, the state a user would close.
        main->ClearForm();
        main->btnGenerate()->click();
        // A QPointer, so it becomes null once the closed window is deleted; QTRY_VERIFY(!closed)
        // waits for that.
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
        // Waits for the deferred deletion. From then on only the fresh window is top-level.
        QTRY_VERIFY(!closed);
        QCOMPARE(outputWindows(), QList<winPrompt*>{fresh});

        fresh->close();
        // The fresh window is also closed and gone before the Generate below, so that Generate
        // itself must make the window.
        QTRY_VERIFY(outputWindows().isEmpty());
        main->cmbRace()->setEditText(QStringLiteral("Dwarf"));
        main->btnGenerate()->click();
        QCOMPARE(outputWindows().size(), 1);
        QVERIFY(winPrompt::instance()->isVisible());
        // The race typed into the form appears in bold markers in the prompt of the new window.
        QVERIFY(winPrompt::instance()->txtPromptOutput()->toPlainText().contains("**Dwarf**"));
    }

    void copyButtons_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("areaText");
        QTest::addColumn<QString>("clipboard");

        // Only outer whitespace goes. The blank line inside and the space before "Line **two**"
        // stay.
        QTest::newRow("prompt trimmed") << false << " \n Line one\n\n Line **two** \t\n"
                                        << "Line one\n\n Line **two**";
        // Whitespace outside the braces is dropped, and the layout inside the braces is kept.
        QTest::newRow("json from brace to brace")
            << true << "   {\n  \"a\": \"b\"\n}   " << "{\n  \"a\": \"b\"\n}";
        QTest::newRow("inner blanks and non-breaking space kept")
            << false << QString::fromUtf8("a\u00a0b  c 😀") << QString::fromUtf8("a\u00a0b  c 😀");
        // An empty area copies nothing. The "sentinel" set before the click proves the clipboard
        // was not written.
        QTest::newRow("empty prompt leaves the clipboard") << false << "" << "sentinel";
        // A JSON area of only blanks and line breaks counts as empty too.
        QTest::newRow("blank json leaves the clipboard") << true << " \t\n \n" << "sentinel";
    }

    void copyButtons()
    {
        QFETCH(bool, json);
        QFETCH(QString, areaText);
        QFETCH(QString, clipboard);

        winPrompt* window = winPrompt::instance();
        // Shows the window first. Each row then overwrites one area directly.
        window->DisplayPrompt(QStringLiteral("prompt"), QStringLiteral("{}"));
        OutputArea* area = json ? window->txtJsonOutput() : window->txtPromptOutput();
        OutputArea* other = json ? window->txtPromptOutput() : window->txtJsonOutput();
        area->setPlainText(areaText);
        // The other area holds different text, so a button that copies the wrong area fails the
        // comparison.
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
        // The copy comes from the area as edited. The two trailing blanks typed are trimmed away,
        // and the added line stays.
        window->btnPromptCopy()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Face expression: **calm**\nExtra line"));
    }

    // A line of any length stays whole in an area: the copy buttons, Select
    // All with Copy or Cut from the Edit menu, and Undo give it back as it
    // was displayed.
    void longLinesStayWhole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << QString();
        // Lengths on both sides of PieceLength. A line gets joints only when it is longer than one
        // piece.
        QTest::newRow("one below the piece length") << letters(OutputArea::PieceLength - 1);
        QTest::newRow("at the piece length") << letters(OutputArea::PieceLength);
        QTest::newRow("one above the piece length") << letters(OutputArea::PieceLength + 1);
        QTest::newRow("one megabyte of letters") << letters(1 << 20);
        QTest::newRow("one megabyte of words")
            << words(1 << 20) + QString::fromUtf8("\u00a0x 😀\u0301 end");
    }

    void longLinesStayWhole()
    {
        QFETCH(QString, line);
        // Lines before and after, so the long line has to keep its own paragraph boundaries.
        const QString text = QStringLiteral("head\n") + line + QStringLiteral("\ntail");
        winPrompt* window = winPrompt::instance();
        // The JSON embeds the same line raw, so its area is cut into pieces too.
        window->DisplayPrompt(text, QStringLiteral("{\n  \"race\": \"") + line + QStringLiteral("\"\n}"));
        OutputArea* area = window->txtPromptOutput();
        QCOMPARE(winPrompt::AreaText(area), text);
        // Joints appear exactly when the line is longer than PieceLength.
        QCOMPARE(joints(area).isEmpty(), line.size() <= OutputArea::PieceLength);

        QGuiApplication::clipboard()->clear();
        // The text has no outer whitespace, so the trimmed copy must equal it exactly.
        window->btnPromptCopy()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        window->btnJsonCopy()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), winPrompt::AreaText(window->txtJsonOutput()));
        QVERIFY(QGuiApplication::clipboard()->text().contains(line));

        // Qt's own copy gives a non-breaking space as a plain one.
        QString copied = text;
        copied.replace(QChar::Nbsp, u' ');
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        area->setFocus(Qt::OtherFocusReason);
        // The Edit entries are found by name on the program's menu bar and act on the focused
        // area.
        MainMenuBar* bar = MainMenuBar::instance();
        bar->entryNamed(QStringLiteral("EditSelectAll"))->trigger();
        bar->entryNamed(QStringLiteral("EditCopy"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);

        QGuiApplication::clipboard()->clear();
        // With everything still selected from Select All, Cut takes the whole text and leaves the
        // area empty.
        bar->entryNamed(QStringLiteral("EditCut"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(winPrompt::AreaText(area).isEmpty());
        // One Undo restores the whole text, pieces and all.
        bar->entryNamed(QStringLiteral("EditUndo"))->trigger();
        QCOMPARE(winPrompt::AreaText(area), text);
    }

    // Typing, deleting and pasting at the joints of a long line change the
    // text as they would in one paragraph, and Undo takes each change back.
    void editingAtJoints_data()
    {
        QTest::addColumn<int>("at");         // -1: end of the piece before the joint; else
                                             // characters after the joint
        QTest::addColumn<int>("selectBack"); // characters selected before `at`
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("paste");  // instead of keys, when not empty
        // The expected edit in the whole text: removedBefore characters before wholeAt and
        // removedAfter after it are replaced by inserted.
        QTest::addColumn<int>("removedBefore");
        QTest::addColumn<int>("removedAfter");
        QTest::addColumn<QString>("inserted");

        const QKeySequence none;
        // The cursor sits just after the second joint. Backspace removes the last letter of the
        // piece before it, one character before the joint.
        QTest::newRow("backspace after a joint")
            << 0 << 0 << QKeySequence(Qt::Key_Backspace) << QString() << 1 << 0 << QString();
        // The cursor sits at the end of the piece before the joint. Delete removes the first
        // letter after it; wholeAt is the joint itself, because qMax(-1, 0) is 0.
        QTest::newRow("delete before a joint")
            << -1 << 0 << QKeySequence(Qt::Key_Delete) << QString() << 0 << 1 << QString();
        QTest::newRow("typing after a joint")
            << 0 << 0 << QKeySequence(Qt::Key_Z) << QString() << 0 << 0 << QStringLiteral("z");
        QTest::newRow("typing before a joint")
            << -1 << 0 << QKeySequence(Qt::Key_Z) << QString() << 0 << 0 << QStringLiteral("z");
        QTest::newRow("enter after a joint")
            << 0 << 0 << QKeySequence(Qt::Key_Return) << QString() << 0 << 0 << QStringLiteral("\n");
        // Ten characters into the third piece, away from any joint.
        QTest::newRow("enter inside a continuing piece")
            << 10 << 0 << QKeySequence(Qt::Key_Return) << QString() << 0 << 0 << QStringLiteral("\n");
        // at 3 with selectBack 6 selects three letters on each side of the joint, so six
        // characters before wholeAt = joint + 3 are removed.
        QTest::newRow("enter over a selection across a joint")
            << 3 << 6 << QKeySequence(Qt::Key_Return) << QString() << 6 << 0 << QStringLiteral("\n");
        QTest::newRow("typing over a selection across a joint")
            << 3 << 6 << QKeySequence(Qt::Key_Z) << QString() << 6 << 0 << QStringLiteral("z");
        QTest::newRow("short paste with line breaks inside a continuing piece")
            << 10 << 0 << none << QStringLiteral("one\ntwo\n") << 0 << 0 << QStringLiteral("one\ntwo\n");
        // The paste is longer than a piece and has a CRLF inside.
        const QString longPaste = QStringLiteral("A\n") + words(3 * OutputArea::PieceLength)
            + QStringLiteral("\r\n") + letters(2 * OutputArea::PieceLength) + QStringLiteral("\nB");
        QString pasted = longPaste;
        // In the expected text the CRLF of the paste becomes a single line break.
        pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTest::newRow("long paste over a selection across a joint")
            << 3 << 6 << none << longPaste << 6 << 0 << pasted;
    }

    void editingAtJoints()
    {
        QFETCH(int, at);
        QFETCH(int, selectBack);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, paste);
        QFETCH(int, removedBefore);
        QFETCH(int, removedAfter);
        QFETCH(QString, inserted);

        // A line of 3 * PieceLength + 100 letters: four pieces, hence three joints.
        const QString text = QStringLiteral("head\n") + letters(3 * OutputArea::PieceLength + 100)
            + QStringLiteral("\ntail");
        // The second joint: where the third piece of the line begins.
        const int joint = 5 + 2 * OutputArea::PieceLength;

        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(text, QString());
        OutputArea* area = window->txtPromptOutput();
        QCOMPARE(joints(area).size(), 3);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        area->setFocus(Qt::OtherFocusReason);

        // A position in the whole text as a position in the document, which
        // holds one paragraph end more for each joint before it.
        const QTextBlock third = joints(area)[1];
        // third.position() - 1 is the paragraph end between the second and third pieces, which is
        // the end of the piece before the joint.
        const int position = at < 0 ? third.position() - 1 : third.position() + at;
        QTextCursor cursor(area->document());
        // When the selection starts before the joint, the anchor steps back one more for the
        // paragraph end that the document holds there. For example, at = 3 and selectBack = 6 put
        // the anchor at third.position() - 4, which covers six letters plus the separator.
        cursor.setPosition(position - selectBack - (at >= 0 && at < selectBack ? 1 : 0));
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        // The same place in the whole text, where the end of one piece and the start of the next
        // coincide. at < 0 therefore maps to the joint itself.
        const int wholeAt = joint + qMax(at, 0);

        if (paste.isEmpty()) {
            // Rows with keys hold exactly one key, sent with its modifiers.
            QTest::keyClick(area, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        } else {
            QGuiApplication::clipboard()->setText(paste);
            // A paste goes through the clipboard, like a user's Paste.
            area->paste();
        }
        QString expected = text;
        expected.replace(wholeAt - removedBefore, removedBefore + removedAfter, inserted);
        QCOMPARE(winPrompt::AreaText(area), expected);
        // The line is still in pieces, pasted text cut as well; a selection
        // across a joint joins two pieces.
        QVERIFY(!joints(area).isEmpty());
        // A selection across a joint may merge two pieces, so no paragraph may exceed two pieces.
        // This also holds for the long pasted text.
        for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= 2 * OutputArea::PieceLength);

        // A single Ctrl+Z must undo the whole edit, including any recutting into pieces.
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(winPrompt::AreaText(area), text);
    }

    // Copying a selection that crosses a joint gives its characters without
    // the joint.
    void selectionAcrossAJointCopiesWhole()
    {
        winPrompt* window = winPrompt::instance();
        // Exactly two pieces, with the joint at PieceLength.
        const QString line = letters(2 * OutputArea::PieceLength);
        window->DisplayPrompt(line, QString());
        OutputArea* area = window->txtPromptOutput();
        QTextCursor cursor(area->document());
        cursor.setPosition(OutputArea::PieceLength - 4);
        // From four letters before the joint to four after it, over the separator: nine document
        // positions and eight characters of the line.
        cursor.setPosition(OutputArea::PieceLength + 5, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        area->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), line.mid(OutputArea::PieceLength - 4, 8));
    }

    // Tab and Shift+Tab move the focus in creation order and type nothing.
    void tabMovesTheFocus()
    {
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("prompt"), QStringLiteral("json"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->txtPromptOutput()->setFocus(Qt::OtherFocusReason);

        // Six stops: Tab goes through all five controls and wraps back to the first. The name is
        // recorded before each Tab.
        const QStringList expected{"txtPromptOutput", "txtJsonOutput", "btnPromptCopy",
                                   "btnJsonCopy", "btnExit", "txtPromptOutput"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        // After six Tabs the focus has wrapped past txtPromptOutput to txtJsonOutput.
        QCOMPARE(QApplication::focusWidget(), window->txtJsonOutput());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window->txtPromptOutput());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Shift+Tab also wraps, from the first control back to Exit.
        QCOMPARE(QApplication::focusWidget(), window->btnExit());
        // The Tab presses inserted nothing into either area.
        QCOMPARE(window->txtPromptOutput()->toPlainText(), QStringLiteral("prompt"));
        QCOMPARE(window->txtJsonOutput()->toPlainText(), QStringLiteral("json"));
        QVERIFY(window->isVisible());
    }

    void wordsOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // The bold markers and punctuation are not part of the words.
        QTest::newRow("bold markers") << "a **Elf** style, **Sunglasses**."
                                      << QStringList{"a", "Elf", "style", "Sunglasses"};
        QTest::newRow("apostrophes") << QString::fromUtf8("don't 'quoted' rock’n’roll dogs'")
                                     << QStringList{"don't", "quoted", QString::fromUtf8("rock’n’roll"), "dogs"};
        // Tokens that contain a digit are not returned, so "render" is the only word.
        QTest::newRow("digits") << "3D render 4k x2" << QStringList{"render"};
        // Escape sequences in JSON text are not read as letters, so "\nHello" gives "Hello", not
        // "nHello".
        QTest::newRow("json escapes") << "\"a\\nHello\\tthere \\u00e9t\\\\é\""
                                      << QStringList{"a", "Hello", "there", QString::fromUtf8("é")};
        QTest::newRow("beyond ASCII") << QString::fromUtf8("Grüße naïve") << QStringList{QString::fromUtf8("Grüße"), QString::fromUtf8("naïve")};
    }

    void wordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        // Each span indexes into text, so mid() recovers the word as it appears.
        for (const SpellChecker::Span& span : SpellChecker::Words(text))
            found << text.mid(span.start, span.length);
        QCOMPARE(found, words);
    }

    // Misspelt words get a red wavy line; words of the program's own texts
    // and JSON keys do not.
    void misspeltWordsUnderlined()
    {
        // Without a dictionary there are no marks to check.
        if (!SpellChecker::english().hasDictionary())
            QSKIP("no English Hunspell dictionary installed");
        winPrompt* window = winPrompt::instance();
        window->DisplayPrompt(QStringLiteral("Face expression: **serene smiel** DEFAULT"),
                              QStringLiteral("  \"hairStyle\": \"Braids wiht bow\","));
        // In the first frame already.
        QCOMPARE(wavyRanges(window->txtPromptOutput()), (QList<QPair<int, int>>{{26, 5}}));
        // "wiht" starts at offset 23 in the JSON line. The key "hairStyle" is not marked.
        QCOMPARE(wavyRanges(window->txtJsonOutput()), (QList<QPair<int, int>>{{23, 4}}));

        window->txtPromptOutput()->setPlainText(QStringLiteral("Style & Subject Core: **PVC** style"));
        // Replacing the text drops the old marks. QTRY allows for the check to run later.
        QTRY_VERIFY(wavyRanges(window->txtPromptOutput()).isEmpty());
        // A word typed in gets its mark once the program is idle.
        window->txtPromptOutput()->moveCursor(QTextCursor::End);
        window->txtPromptOutput()->insertPlainText(QStringLiteral(" qzxv"));
        // The typed word starts at 36, just after the 35 characters of the earlier text and a
        // blank.
        QTRY_COMPARE(wavyRanges(window->txtPromptOutput()), (QList<QPair<int, int>>{{36, 4}}));
    }

    // The dictionary is read on a worker thread; the words on screen get
    // their marks when it is ready, and not before.
    void marksFollowTheDictionary()
    {
        if (!QFile::exists(dictionaryAffix) || !QFile::exists(dictionaryWords))
            QSKIP("no English Hunspell dictionary installed");
        // A checker of its own, not the shared english() one, so the test controls when loading
        // starts.
        SpellChecker checker(dictionaryAffix, dictionaryWords);
        OutputArea area(nullptr, checker);
        area.resize(400, 200);
        area.show();
        area.setWholeText(QStringLiteral("serene smiel wiht bow"));
        area.refreshSpelling();
        QVERIFY(wavyRanges(&area).isEmpty());
        // Before the dictionary is loaded, every word counts as correct, so nothing is marked.
        QVERIFY(checker.isCorrect(QStringLiteral("smiel")));

        checker.loadInBackground();
        // The marks for "smiel" (7, 5) and "wiht" (13, 4) appear once loading ends. The long
        // timeout allows for reading a full dictionary.
        QTRY_COMPARE_WITH_TIMEOUT(wavyRanges(&area), (QList<QPair<int, int>>{{7, 5}, {13, 4}}),
                                  60000);
        QVERIFY(checker.isReady());
        QVERIFY(!checker.isCorrect(QStringLiteral("smiel")));
    }

    // hasDictionary() waits for a reading under way, and the ready signal
    // comes once.
    void hasDictionaryWaitsForTheWorker()
    {
        if (!QFile::exists(dictionaryAffix) || !QFile::exists(dictionaryWords))
            QSKIP("no English Hunspell dictionary installed");
        SpellChecker checker(dictionaryAffix, dictionaryWords);
        int readySignals = 0;
        connect(&checker, &SpellChecker::ready, this, [&] { ++readySignals; });
        checker.loadInBackground();
        // Called while the worker may still be reading. It must wait for the result rather than
        // answer false.
        QVERIFY(checker.hasDictionary());
        QVERIFY(!checker.isCorrect(QStringLiteral("wiht")));
        QVERIFY(checker.isCorrect(QStringLiteral("hairStyle")));
        // The ready signal is delivered through the event loop, so it is counted only after
        // processEvents.
        QCoreApplication::processEvents();
        QCOMPARE(readySignals, 1);
    }

    // Only the words on screen are checked: a misspelt word below the
    // visible lines gets its mark when it is scrolled into view.
    void onlyWordsOnScreenAreChecked()
    {
        if (!SpellChecker::english().hasDictionary())
            QSKIP("no English Hunspell dictionary installed");
        OutputArea area(nullptr, SpellChecker::english());
        // 120 pixels show only a few of the 300 lines.
        area.resize(400, 120);
        area.show();
        QStringList lines(300, QStringLiteral("a fine line of words"));
        // Only the last line is misspelt, far below the visible lines.
        lines.last() = QStringLiteral("smiel");
        area.setWholeText(lines.join(u'\n'));
        area.refreshSpelling();
        // Right after the check, the misspelt last line is off screen and unmarked.
        QVERIFY(wavyRanges(&area).isEmpty());

        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        const int last = area.document()->lastBlock().position();
        // Scrolling to the bottom checks the newly visible lines. The mark starts at the last
        // paragraph's position.
        QTRY_COMPARE(wavyRanges(&area), (QList<QPair<int, int>>{{last, 5}}));
    }

    void noDictionaryNoUnderline()
    {
        SpellChecker missing(QStringLiteral("/nonexistent/xx_XX.aff"),
                             QStringLiteral("/nonexistent/xx_XX.dic"));
        // Paths that cannot exist: no dictionary, and the checker is ready at once rather than
        // waiting.
        QVERIFY(!missing.hasDictionary());
        QVERIFY(missing.isReady());
        // Without a dictionary every word counts as correct, so no area ever shows a mark.
        QVERIFY(missing.isCorrect(QStringLiteral("smiel")));
        OutputArea area(nullptr, missing);
        area.show();
        area.setWholeText(QStringLiteral("smiel wiht qzxv"));
        area.refreshSpelling();
        QVERIFY(wavyRanges(&area).isEmpty());
    }

    void captionsReadableInTheDarkAppearance()
    {
        winPrompt* window = winPrompt::instance();
        // The palette in force before the test, restored at the end for the slots that follow.
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        QApplication::processEvents();

        const QColor background = window->palette().color(QPalette::Window);
        for (QLabel* label : {window->lblPromptOutput(), window->lblJsonOutput()}) {
            const QColor text = label->palette().color(QPalette::WindowText);
            // Under the dark palette the captions must stand out from the window background by at
            // least the program's minimum contrast ratio.
            QVERIFY(Appearance::ContrastRatio(text, background) >= Appearance::MinimumContrast);
        }
        for (QPlainTextEdit* area : {window->txtPromptOutput(), window->txtJsonOutput()}) {
            // The areas keep white paper and black text whatever the palette.
            QCOMPARE(area->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(area->palette().color(QPalette::Text), QColor(Qt::black));
        }
        QApplication::setPalette(light);
        QApplication::processEvents();
        // Back in the light palette, the captions return to black.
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
        // The custom accessories include an empty item between two commas.
        main->txtAccessoriesCustom()->setText(QStringLiteral("lantern, , map"));
        // A misspelt word, so the picture can show a spelling mark when a dictionary is installed.
        main->cmbFace()->setEditText(QStringLiteral("Serene smiel"));
        main->btnGenerate()->click();
        winPrompt* window = winPrompt::instance();
        // The default size, so the picture matches the layout in the controls table.
        window->resize(900, 622);
        QApplication::processEvents();
        window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("output-window.png"));
    }

    // Clearing the form and making a new main window empty an open output
    // window and leave it shown. With none open, clearing the form makes one,
    // hidden; a new main window makes none until it is painted.
    void clearingAndOpeningEmptyAnOpenWindow()
    {
        main->btnGenerate()->click();
        QPointer<winPrompt> window = winPrompt::instance();
        QVERIFY(window->isVisible());
        // Clearing the form empties the open window but leaves it shown.
        main->ClearForm();
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        QVERIFY(window->txtJsonOutput()->toPlainText().isEmpty());

        main->btnGenerate()->click();
        QVERIFY(!window->txtJsonOutput()->toPlainText().isEmpty());
        // A new main window also empties the open output window.
        rebuildMainWindow();
        // ifOpen() returns the existing window. Unlike instance(), it is asked here only to
        // compare, and the check expects the same window back.
        QCOMPARE(winPrompt::ifOpen(), window.data());
        QVERIFY(window->isVisible());
        QVERIFY(window->txtPromptOutput()->toPlainText().isEmpty());
        QVERIFY(window->txtJsonOutput()->toPlainText().isEmpty());

        window->close();
        // Flushes the deferred deletion so that the QPointer is null at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        rebuildMainWindow();
        // The new main window has made no output window, since it has not been painted yet.
        QVERIFY(outputWindows().isEmpty());
        main->ClearForm();
        // With none open, clearing the form makes exactly one window, and leaves it hidden and
        // empty.
        QCOMPARE(outputWindows().size(), 1);
        QVERIFY(outputWindows().first()->isHidden());
        QVERIFY(outputWindows().first()->txtPromptOutput()->toPlainText().isEmpty());
    }

private:
    // Ends the main window and makes a new one, as the program's start does.
    void rebuildMainWindow()
    {
        // Closing followed by flushing DeferredDelete ends the old main window before a new one is
        // asked for.
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The field is replaced, so later slots use the new main window. Tests must read main
        // after each rebuild rather than keep a copy.
        main = winMain::instance();
    }

    winMain* main = nullptr;
};

VELK_TEST_MAIN(OutputWindowTest)
#include "tst_output_window.moc"
