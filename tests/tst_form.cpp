// The character form as the user sees it: the sixty-two controls, their
// order, captions, boxes, fonts and colours, and the tab order.

#include "Screenshots.h"
#include "TestFonts.h"
#include "TestMain.h"
#include "TestPalette.h"
#include "app/Appearance.h"
#include "app/DesktopSeams.h"
#include "form/FormLayout.h"
#include "form/winMain.h"
#include "prompt/winPrompt.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// The control kinds the expected table tells apart. Heading and Label both mean a QLabel. They
// differ only where a test checks fonts (headings are bold at 14 points) and where it gathers the
// headings into one group whose sizes must match.
enum class Kind { Heading, Label, Combo, Check, Text, Button };

// One control of the shipped form: its object name, its kind, the caption that captionOf must
// return, and its geometry in the central widget's coordinates as x, y, width, height.
struct Expected
{
    const char* name;
    Kind kind;
    // Compared with captionOf, which reads a combo's current text and a line edit's text. The
    // empty string given for those rows therefore also asserts that they start empty.
    const char* text;
    // Compared exactly with QWidget::geometry, so a shift of a single pixel fails the test.
    QRect box;
};

// The form as shipped, in creation order.
const Expected form[] = {
    {"lblSectionStyle", Kind::Heading, "Style", {20, 12, 200, 20}},
    {"lblStyle", Kind::Label, "Preset or custom style", {20, 42, 280, 20}},
    {"cmbStyle", Kind::Combo, "", {20, 62, 300, 26}},
    {"lblSectionIdentity", Kind::Heading, "Identity", {20, 98, 200, 20}},
    {"lblRace", Kind::Label, "Race", {20, 128, 120, 20}},
    {"cmbRace", Kind::Combo, "", {20, 148, 300, 26}},
    {"lblGender", Kind::Label, "Gender", {20, 186, 120, 20}},
    {"cmbGender", Kind::Combo, "", {20, 206, 300, 26}},
    {"lblAge", Kind::Label, "Age", {20, 244, 120, 20}},
    {"cmbAge", Kind::Combo, "", {20, 264, 300, 26}},
    {"lblSectionProfession", Kind::Heading, "Profession / Class", {20, 302, 220, 20}},
    {"lblProfession", Kind::Label, "Profession or character class", {20, 332, 300, 20}},
    {"cmbProfession", Kind::Combo, "", {20, 352, 300, 26}},
    {"lblSectionAccessories", Kind::Heading, "Accessories", {20, 390, 200, 20}},
    {"lblAccessoryPreset", Kind::Label, "Select up to three preset accessories", {20, 420, 340, 20}},
    {"chkSpectacles", Kind::Check, "Spectacles", {20, 446, 120, 20}},
    {"chkSunglasses", Kind::Check, "Sunglasses", {160, 446, 140, 20}},
    {"chkEarrings", Kind::Check, "Earrings", {300, 446, 120, 20}},
    {"chkNecklace", Kind::Check, "Necklace", {20, 470, 120, 20}},
    {"chkBracelet", Kind::Check, "Bracelet", {160, 470, 120, 20}},
    {"chkRing", Kind::Check, "Ring", {300, 470, 120, 20}},
    {"chkWatch", Kind::Check, "Watch", {20, 494, 120, 20}},
    {"chkBackpack", Kind::Check, "Backpack", {160, 494, 120, 20}},
    {"chkBelt", Kind::Check, "Belt", {300, 494, 120, 20}},
    {"chkGloves", Kind::Check, "Gloves", {20, 518, 120, 20}},
    {"chkScarf", Kind::Check, "Scarf", {160, 518, 120, 20}},
    {"chkPiercings", Kind::Check, "Piercings", {300, 518, 120, 20}},
    {"chkHeadphones", Kind::Check, "Headphones", {20, 542, 120, 20}},
    {"chkMask", Kind::Check, "Mask", {160, 542, 120, 20}},
    {"lblAccessoriesCustom", Kind::Label, "Custom accessories", {20, 632, 200, 20}},
    {"txtAccessoriesCustom", Kind::Text, "", {20, 654, 320, 26}},
    {"lblAccessoriesNote", Kind::Label,
     "Enter comma-separated items. Only the first three selections are used.", {20, 684, 420, 30}},
    {"lblSectionFace", Kind::Heading, "Face & Hair", {640, 12, 200, 20}},
    {"lblFace", Kind::Label, "Face expression", {640, 42, 200, 20}},
    {"cmbFace", Kind::Combo, "", {640, 62, 300, 26}},
    {"lblHairStyle", Kind::Label, "Hair style", {640, 100, 200, 20}},
    {"cmbHairStyle", Kind::Combo, "", {640, 120, 300, 26}},
    {"lblHairColor", Kind::Label, "Hair color", {640, 158, 200, 20}},
    {"cmbHairColor", Kind::Combo, "", {640, 178, 300, 26}},
    {"lblEyeColor", Kind::Label, "Eye color", {640, 216, 200, 20}},
    {"cmbEyeColor", Kind::Combo, "", {640, 236, 300, 26}},
    {"lblSectionBody", Kind::Heading, "Body & Hands", {640, 272, 200, 20}},
    {"lblBodyPose", Kind::Label, "Body pose", {640, 302, 200, 20}},
    {"cmbBodyPose", Kind::Combo, "", {640, 322, 300, 26}},
    {"lblHandPose", Kind::Label, "Hand pose", {640, 360, 200, 20}},
    {"cmbHandPose", Kind::Combo, "", {640, 380, 300, 26}},
    {"lblSectionAttire", Kind::Heading, "Attire", {640, 416, 200, 20}},
    {"lblAttireGeneral", Kind::Label, "Base outfit", {640, 446, 200, 20}},
    {"cmbAttireGeneral", Kind::Combo, "", {640, 466, 300, 26}},
    {"lblAttireHead", Kind::Label, "Head outfit", {640, 504, 200, 20}},
    {"cmbAttireHead", Kind::Combo, "", {640, 524, 300, 26}},
    {"lblFootwear", Kind::Label, "Footwear", {640, 562, 200, 20}},
    {"cmbFootwear", Kind::Combo, "", {640, 582, 300, 26}},
    {"lblEnvironment", Kind::Label, "Environment", {20, 582, 200, 20}},
    {"cmbEnvironment", Kind::Combo, "", {20, 602, 300, 26}},
    {"lblRendering", Kind::Label, "Rendering", {360, 582, 200, 20}},
    {"cmbRendering", Kind::Combo, "", {360, 602, 250, 26}},
    {"lblNegative", Kind::Label, "Negative prompt", {640, 620, 200, 20}},
    {"cmbNegative", Kind::Combo, "", {640, 640, 300, 26}},
    {"btnGenerate", Kind::Button, "Generate", {556, 710, 120, 30}},
    {"btnSavePreset", Kind::Button, "Save Preset", {688, 710, 120, 30}},
    {"btnLoadPreset", Kind::Button, "Load Preset", {820, 710, 120, 30}},
};

// Checks a control's class with qobject_cast. A combo box passes only if it is editable, so a
// read-only combo fails the kind check even though its class matches.
bool isKind(QWidget* widget, Kind kind)
{
    switch (kind) {
    case Kind::Heading:
    case Kind::Label:
        return qobject_cast<QLabel*>(widget);
    case Kind::Combo: {
        auto* combo = qobject_cast<QComboBox*>(widget);
        return combo && combo->isEditable();
    }
    case Kind::Check:
        return qobject_cast<QCheckBox*>(widget);
    case Kind::Text:
        return qobject_cast<QLineEdit*>(widget);
    case Kind::Button:
        return qobject_cast<QPushButton*>(widget);
    }
    // Each case returns, so this line runs only for a value outside the enumerators.
    return false;
}

// Tries QLabel first, then QAbstractButton (which covers both the check boxes and the push
// buttons), then a combo's current text, then a line edit's text. Any other widget reads as an
// empty caption.
QString captionOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->text();
    return QString();
}

// Maps the layout table's kinds onto the local ones, so the layout-table test reuses the same
// checks, including the rule that combos must be editable.
bool isKind(QWidget* widget, FormLayout::Kind kind)
{
    switch (kind) {
    case FormLayout::Kind::Heading:
        return isKind(widget, Kind::Heading);
    case FormLayout::Kind::Label:
        return isKind(widget, Kind::Label);
    case FormLayout::Kind::ComboBox:
        return isKind(widget, Kind::Combo);
    case FormLayout::Kind::CheckBox:
        return isKind(widget, Kind::Check);
    case FormLayout::Kind::TextField:
        return isKind(widget, Kind::Text);
    case FormLayout::Kind::PushButton:
        return isKind(widget, Kind::Button);
    }
    return false;
}

// Notes which file dialog the form asks for, and cancels it.
class DialogRecorder : public Desktop::Seams
{
public:
    // Each dialog request, in the order made. The button test compares this list with exactly one
    // entry, so a press that asks for two dialogs, or for one dialog twice, fails.
    QStringList asked;
    QString saveFileName(QWidget*, const Desktop::FileRequest&) override
    {
        asked << QStringLiteral("save dialog");
        return QString();
    }
    QString openFileName(QWidget*, const Desktop::FileRequest&) override
    {
        asked << QStringLiteral("open dialog");
        return QString();
    }
};

} // namespace

// Every test works on the single window that winMain::instance() returns.
class FormTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row. The window is fetched again here
    // because captionsShowInFullInAnyFont closes the window and builds a new one.
    void init()
    {
        window = winMain::instance();
        QVERIFY(window);
    }

    // With FindDirectChildrenOnly, findChildren follows the central widget's children() list,
    // which is in the order the controls were parented. That is the creation order this table
    // records.
    void rosterInCreationOrder()
    {
        const QList<QWidget*> children =
            window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The table holds 62 rows, so any extra direct child of the central widget fails the
        // count, even a hidden one.
        QCOMPARE(children.size(), int(std::size(form)));
        for (int i = 0; i < children.size(); ++i) {
            const Expected& row = form[i];
            QWidget* control = children[i];
            QCOMPARE(control->objectName(), QLatin1String(row.name));
            QVERIFY2(isKind(control, row.kind), row.name);
            QCOMPARE(captionOf(control), QString::fromUtf8(row.text));
            QVERIFY(control->isEnabled());
            QVERIFY(control->isVisible());
            QVERIFY(control->toolTip().isEmpty());
            // Each name names exactly one control of the window.
            QCOMPARE(window->findChildren<QWidget*>(QLatin1String(row.name)).size(), 1);
        }
    }

    // The form as its layout table has it, whatever the table holds: every
    // row stands in the form, in the table's order, with its name, kind and
    // box (a row that none of the three parts builds is missing).
    void everyRowOfTheLayoutTableIsBuilt()
    {
        // Reads the layout table instead of the literal one, so this test holds whatever the table
        // contains, as long as the window builds every row of it.
        const auto& rows = FormLayout::Rows();
        const QList<QWidget*> children =
            window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // A row that nobody builds, or a control that has no row, makes the two counts differ.
        QCOMPARE(children.size(), int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(children[int(i)]->objectName(), QLatin1String(rows[i].name));
            QVERIFY2(isKind(children[int(i)], rows[i].kind), rows[i].name);
            QCOMPARE(children[int(i)]->geometry(), rows[i].box);
        }
    }

    // Every push button of the layout table does what it is there for when
    // pressed: a button left unconnected does nothing.
    void everyButtonOfTheLayoutTableActs_data()
    {
        // One data row per push button in the table, tagged with its name. A button added to the
        // table adds a row here, and that row fails until the actions map below knows the button.
        QTest::addColumn<QString>("button");
        for (const FormLayout::Row& row : FormLayout::Rows()) {
            if (row.kind == FormLayout::Kind::PushButton)
                QTest::newRow(row.name) << QString::fromLatin1(row.name);
        }
    }

    void everyButtonOfTheLayoutTableActs()
    {
        QFETCH(QString, button);
        // For each button, the one observable effect its click must have, recorded as the same
        // word that DialogRecorder or the output check below adds to the list.
        const QHash<QString, QString> actions{
            {QStringLiteral("btnGenerate"), QStringLiteral("output window")},
            {QStringLiteral("btnSavePreset"), QStringLiteral("save dialog")},
            {QStringLiteral("btnLoadPreset"), QStringLiteral("open dialog")},
        };
        // A button present in the layout table but absent from this map fails here, before
        // anything is clicked.
        QVERIFY2(actions.contains(button), "a button whose action this test does not know");
        auto* pressed = window->findChild<QPushButton*>(button);
        QVERIFY(pressed);

        // Installs the recorder in place of the real dialogs. The scope guard puts nullptr back
        // even when a failing QCOMPARE returns early from this function.
        DialogRecorder desktop;
        Desktop::setSeams(&desktop);
        const auto restore = qScopeGuard([] { Desktop::setSeams(nullptr); });
        // Hides any output window left open by an earlier row, so that a visible output window
        // after the click can only come from this click.
        if (winPrompt* output = winPrompt::ifOpen())
            output->hide();
        pressed->click();

        // Adds the output window to the requested dialogs when it is visible after the click. For
        // example, Generate must yield exactly ["output window"]; if it also asked for the save
        // dialog the list would be ["save dialog", "output window"] and the comparison would fail.
        QStringList done = desktop.asked;
        if (winPrompt* output = winPrompt::ifOpen(); output && output->isVisible()) {
            done << QStringLiteral("output window");
            output->hide();
        }
        QCOMPARE(done, QStringList{actions.value(button)});
    }

    // A null completer means typed text is never auto-completed to a list entry. No button may be
    // default or auto-default, so none of them is marked as the one that Enter presses.
    void controlsAsCreated()
    {
        for (auto* combo : window->centralWidget()->findChildren<QComboBox*>()) {
            QVERIFY(combo->isEditable());
            QVERIFY(!combo->completer());
            QVERIFY(combo->lineEdit()->placeholderText().isEmpty());
        }
        for (auto* box : window->centralWidget()->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());
        for (auto* button : window->centralWidget()->findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        QLineEdit* custom = window->txtAccessoriesCustom();
        QVERIFY(custom->text().isEmpty());
        QVERIFY(custom->placeholderText().isEmpty());
        QCOMPARE(custom->echoMode(), QLineEdit::Normal);
        QVERIFY(custom->inputMask().isEmpty());
        QVERIFY(!custom->isReadOnly());
    }

    void boxesFontsAndColors_data()
    {
        // Fills the data rows from the form table. The test reads them back through an int column
        // named row and uses it as an index into form.
        AddRosterRows(form);
    }

    void boxesFontsAndColors()
    {
        QFETCH(int, row);
        const Expected& expected = form[row];
        QWidget* control = window->findChild<QWidget*>(QLatin1String(expected.name));
        QVERIFY(control);

        // Each control stands at its box, whatever the font; its caption
        // shows in full, at its own size or at a smaller one no smaller than
        // it needs (the headings, the check boxes and the action buttons each
        // at one size).
        QCOMPARE(control->geometry(), expected.box);
        // Headings and action buttons are expected bold at their own size of 14 points. Every
        // other control's own size is the application font's size, so with a 10-point system font
        // a label's own size is 10.
        const bool bold14 = expected.kind == Kind::Heading || expected.kind == Kind::Button;
        const qreal own = bold14 ? 14 : QApplication::font().pointSizeF();
        // The last argument is false for headings, action buttons and check boxes, the three
        // groups that the comment above says share one size each.
        VERIFY_CAPTION_SIZE(control, own, expected.name, !bold14 && expected.kind != Kind::Check);

        QCOMPARE(control->font().bold(), bold14);
        QVERIFY(!control->font().italic());
        QVERIFY(!control->font().underline());

        // Plain text format makes a caption such as "Face & Hair" show exactly as written. With
        // word wrap off, a caption that is too long cannot spill onto a second line.
        if (expected.kind == Kind::Heading || expected.kind == Kind::Label) {
            auto* label = static_cast<QLabel*>(control);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
        }
        // The custom-accessories field keeps a white base and black text. The dark appearance test
        // asserts the same colours.
        if (expected.kind == Kind::Text) {
            QCOMPARE(control->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(control->palette().color(QPalette::Text), QColor(Qt::black));
        }
    }

    // Every direct child must lie inside the 960 by 760 area and must not overlap any other, which
    // is 1891 pairs for 62 controls. QRect::intersects counts only shared pixels: chkSunglasses
    // spans x 160 to 299 and chkEarrings starts at 300, so the two do not overlap.
    void noOverlapInsideTheContentArea()
    {
        const QRect content(0, 0, 960, 760);
        const QList<QWidget*> controls =
            window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY2(content.contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
            for (int j = i + 1; j < controls.size(); ++j) {
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + QLatin1String(" overlaps ")
                                    + controls[j]->objectName()));
            }
        }
    }

    // Whatever font the system gives the program, every control keeps its
    // box and every caption shows in full: the row of action buttons keeps
    // its gaps of 12 and its right edge at 940, in the form's band from 20 to
    // 940, its three captions at one size, as the section headings and the
    // accessory check boxes are.
    void captionsShowInFullInAnyFont_data()
    {
        // Provides a QFont column named font. The test also uses each row's tag to name its
        // screenshot.
        AddApplicationFontRows();
    }

    void captionsShowInFullInAnyFont()
    {
        QFETCH(QFont, font);
        // Installs the row's font and rebuilds the window through rebuildMainWindow, so the
        // controls are created in that font.
        const ApplicationFontScope inFont(font, rebuildMainWindow);
        // The pointer fetched in init points at the window that was just closed, so the new one is
        // fetched here.
        window = winMain::instance();

        for (const Expected& row : form) {
            QWidget* control = window->findChild<QWidget*>(QLatin1String(row.name));
            QCOMPARE(control->geometry(), row.box);
            QVERIFY2(ShowsWhole(control), row.name);
        }

        const QList<QWidget*> actions{window->btnGenerate(), window->btnSavePreset(),
                                      window->btnLoadPreset()};
        // Checks the gap between each pair of neighbouring buttons. With the shipped boxes,
        // Generate ends at 556+120=676 and Save Preset starts at 688, a gap of 12. Save Preset
        // ends at 808 and Load Preset starts at 820, another 12, and Load Preset ends at
        // 820+120=940.
        for (int i = 0; i + 1 < actions.size(); ++i)
            QCOMPARE(actions[i + 1]->x() - (actions[i]->x() + actions[i]->width()), 12);
        QVERIFY(actions.first()->x() >= 20);
        QCOMPARE(actions.last()->x() + actions.last()->width(), 940);

        QList<QWidget*> headings, checks;
        for (const Expected& row : form) {
            if (row.kind == Kind::Heading)
                headings << window->findChild<QWidget*>(QLatin1String(row.name));
            if (row.kind == Kind::Check)
                checks << window->findChild<QWidget*>(QLatin1String(row.name));
        }
        // Checks three groups in turn. The own size is 14 for the action buttons and the headings,
        // and the row's font size for the check boxes.
        for (const QList<QWidget*>& set : {actions, headings, checks}) {
            const qreal own = set == checks ? font.pointSizeF() : 14;
            const qreal size = set.first()->font().pointSizeF();
            // Every control in a group must share the first control's size. The group passes if
            // that size is the own size, or if at least one control would no longer fit at half a
            // point larger. For example, check boxes at 11 points under a 12-point font pass only
            // if some caption would not fit at 11.5.
            bool needed = size == own;
            for (QWidget* control : set) {
                QCOMPARE(control->font().pointSizeF(), size);
                needed = needed || !FitsAt(control, AtSize(control, size + 0.5), MetricsSlack);
            }
            // At their own size where all their letters fit; smaller only as
            // far as one of them needs (see MetricsSlack).
            QVERIFY2(needed, qPrintable(set.first()->objectName()));
        }
        // Replaces blanks in the data tag with hyphens, so a tag such as "large serif" gives
        // "main-window-large-serif".
        SaveScreenshot(window, QStringLiteral("main-window-%1")
                                   .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    void resizingMovesNothing()
    {
        QHash<QString, QRect> before;
        for (auto* control : window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            before.insert(control->objectName(), control->geometry());
        const QSize size = window->size();
        window->resize(size + QSize(300, 30));
        for (auto* control : window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QCOMPARE(control->geometry(), before.value(control->objectName()));
        window->resize(size);
    }

    void fieldsCarryTheirLabelAsAccessibleName()
    {
        // Starts at 1 because each field's caption is the row just before it in the table. For
        // example, cmbRace at index 5 must carry "Race" from lblRace, and txtAccessoriesCustom
        // must carry "Custom accessories".
        for (size_t i = 1; i < std::size(form); ++i) {
            if (form[i].kind != Kind::Combo && form[i].kind != Kind::Text)
                continue;
            QWidget* field = window->findChild<QWidget*>(QLatin1String(form[i].name));
            QCOMPARE(field->accessibleName(), QString::fromUtf8(form[i - 1].text));
        }
    }

    void tabVisitsTheFormInRosterOrder()
    {
        // Every combo, check box, text field and button, in the table's order. Headings and labels
        // are skipped because they are not expected to take the focus.
        QStringList expected;
        for (const Expected& row : form) {
            if (row.kind != Kind::Heading && row.kind != Kind::Label)
                expected << QLatin1String(row.name);
        }

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // cmbStyle is the first control of the table that can take the focus, so the walk starts
        // there.
        window->cmbStyle()->setFocus(Qt::OtherFocusReason);

        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // An editable combo box takes the focus through its edit field.
            if (qobject_cast<QComboBox*>(focus->parentWidget()))
                focus = focus->parentWidget();
            visited << focus->objectName();
            // Sends Tab to the widget that really has the focus, which is the edit field inside a
            // combo box rather than the combo itself. The loop records a control before each
            // press, so it records exactly as many controls as expected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    void captionsReadableInTheDarkAppearance()
    {
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        // Lets any pending palette change events be handled before the palettes are read below.
        QApplication::processEvents();

        const QColor background = window->centralWidget()->palette().color(QPalette::Window);
        for (const Expected& row : form) {
            QWidget* control = window->findChild<QWidget*>(QLatin1String(row.name));
            // Label, heading and check box captions must reach a contrast of at least 4.5 against
            // the central widget's window colour under the dark palette.
            if (row.kind == Kind::Heading || row.kind == Kind::Label || row.kind == Kind::Check) {
                const QColor text = control->palette().color(QPalette::WindowText);
                QVERIFY2(Appearance::ContrastRatio(text, background) >= 4.5, row.name);
            }
            if (row.kind == Kind::Text) {
                QCOMPARE(control->palette().color(QPalette::Base), QColor(Qt::white));
                QCOMPARE(control->palette().color(QPalette::Text), QColor(Qt::black));
            }
        }
        SaveScreenshot(window, QStringLiteral("main-window-dark"));

        QApplication::setPalette(light);
        QApplication::processEvents();
        // A label reading black again shows that the dark palette was taken back, not kept.
        QCOMPARE(window->lblStyle()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void screenshot()
    {
        SaveScreenshot(window, QStringLiteral("main-window"));
    }

private:
    // Ends the main window and builds a new one, in the application's font.
    static void rebuildMainWindow()
    {
        // Closes the window and delivers any deletion queued for it before instance() is called
        // again.
        winMain::instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        winMain::instance();
    }

    // Set in init, and again after each rebuild in the font test.
    winMain* window = nullptr;
};

VELK_TEST_MAIN(FormTest)
#include "tst_form.moc"
