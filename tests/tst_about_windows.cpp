// The about window and the licence-agreement window as the user meets them:
// opened from the Help menu, their texts and controls, OK, the licence button,
// the link and the donation picture.

#include "Screenshots.h"
#include "TestFonts.h"
#include "TestMain.h"
#include "TestPalette.h"
#include "TestPixels.h"
#include "app/MainMenuBar.h"
#include "about/AboutTexts.h"
#include "about/DonatePayPal.h"
#include "about/Maker.h"
#include "about/winAbout.h"
#include "about/winLicense.h"
#include "app/Appearance.h"
#include "app/DesktopSeams.h"
#include "app/LineEnding.h"
#include "form/winMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QUrl>

namespace {

class RecordingSeams : public Desktop::Seams
{
public:
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};

QString pictureBesideTheTests()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DonatePayPal.png"));
}

// Ends every window of a kind, as the user would with its own means, and lets
// Qt delete them.
template <typename Window>
void closeAll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Window*>(widget))
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename Window>
QList<Window*> openWindows()
{
    QList<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            windows << window;
    }
    return windows;
}

// The licence text as a text area gives it back.
QString shownLicenseText()
{
    return LicenseText(RunningProgramName()).replace(LineEnding, QStringLiteral("\n"));
}

// The three actions that bring up the about or the licence window, and the
// states a window may be in when one of them is chosen.
enum class Action { HelpAbout, HelpLicense, LicenseButton };
enum class State { Hidden, Minimized, Behind };

enum class Kind { Label, Button, Picture };

struct AboutControl
{
    const char* name;
    Kind kind;
    QRect box;
    int pointSize;   // 0: the system's size
    bool bold;
};

// The about window's controls in creation order, which is the tab order.
const AboutControl aboutRoster[] = {
    {"lblProgramName", Kind::Label, {10, 7, 212, 35}, 20, false},
    {"lblVersionNumber", Kind::Label, {10, 54, 212, 27}, 16, false},
    {"lblCopywrite", Kind::Label, {10, 93, 212, 59}, 12, false},
    {"Button1", Kind::Button, {81, 356, 80, 22}, 12, true},
    {"lblLink", Kind::Label, {20, 198, 200, 20}, 0, false},
    {"imgDonate", Kind::Picture, {24, 239, 190, 105}, 0, false},
    {"btnLicense", Kind::Button, {52, 164, 130, 22}, 12, true},
};

} // namespace

class AboutWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Desktop::setSeams(&seams);
        // A run that stopped half-way may have left a picture behind.
        QFile::remove(pictureBesideTheTests());
    }

    void cleanupTestCase()
    {
        QFile::remove(pictureBesideTheTests());
        Desktop::setSeams(nullptr);
    }

    void init()
    {
        seams.opened.clear();
    }

    void aboutWindowCreatedHiddenWithItsTexts()
    {
        closeAll<winAbout>();
        winAbout* about = winAbout::instance();
        QVERIFY(about);
        QVERIFY(!about->isVisible());
        QCOMPARE(winAbout::instance(), about);
        QCOMPARE(openWindows<winAbout>().size(), 1);

        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->size(), QSize(234, 398));
        QCOMPARE(about->minimumSize(), QSize(234, 398));
        QCOMPARE(about->maximumSize(), QSize(234, 398));
        QVERIFY(!about->parentWidget());
        QCOMPARE(about->windowModality(), Qt::NonModal);
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));

        // Filled in before it is first shown.
        QCOMPARE(about->lblProgramName()->text(), QStringLiteral("tst_about_windows"));
        QCOMPARE(about->lblVersionNumber()->text(), QStringLiteral("1.0.0"));
        QCOMPARE(about->lblCopywrite()->text(), AuthorLines());
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblLink"))->text(), Maker::WebDomain);
        QCOMPARE(about->btnLicense()->text(), QStringLiteral("License Agreement"));
        QCOMPARE(about->Button1()->text(), QStringLiteral("OK"));
    }

    void aboutControls_data()
    {
        AddRosterRows(aboutRoster);
    }

    void aboutControls()
    {
        QFETCH(int, row);
        const AboutControl& expected = aboutRoster[row];
        winAbout* about = winAbout::instance();

        const QList<QWidget*> children =
            about->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), int(std::size(aboutRoster)));
        QWidget* control = children[row];
        QCOMPARE(control->objectName(), QLatin1String(expected.name));
        // Every control keeps its box; a caption shows in full, at its own
        // size or at a smaller one no smaller than it needs.
        QCOMPARE(control->geometry(), expected.box);
        QVERIFY(control->isVisibleTo(about));
        QVERIFY(control->isEnabled());
        QVERIFY(control->toolTip().isEmpty());

        const qreal own = expected.pointSize ? expected.pointSize : QApplication::font().pointSizeF();
        if (expected.kind != Kind::Picture) {
            VERIFY_CAPTION_SIZE(control, own, expected.name, true);
            QCOMPARE(control->font().bold(), expected.bold);
            QVERIFY(!control->font().italic());
            QCOMPARE(control->font().underline(), expected.name == QLatin1String("lblLink"));
        }
        switch (expected.kind) {
        case Kind::Label: {
            auto* label = qobject_cast<QLabel*>(control);
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(label->wordWrap(), expected.name == QLatin1String("lblCopywrite"));
            // Black, the link blue, in the light appearance.
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     expected.name == QLatin1String("lblLink") ? QColor(0, 0, 255) : QColor(0, 0, 0));
            break;
        }
        case Kind::Button: {
            auto* button = qobject_cast<QPushButton*>(control);
            QVERIFY(button);
            QVERIFY(button->isDefault());
            break;
        }
        case Kind::Picture:
            QVERIFY(qobject_cast<QLabel*>(control));
            break;
        }
    }

    // Whatever font the system gives the program, every control of the about
    // window and the licence window's OK keep their boxes, and every caption
    // shows in full.
    void captionsShowInFullInAnyFont_data()
    {
        AddApplicationFontRows();
    }

    void captionsShowInFullInAnyFont()
    {
        QFETCH(QFont, font);
        const ApplicationFontScope inFont(font, [] {
            closeAll<winAbout>();
            closeAll<winLicense>();
        });

        winAbout* about = winAbout::instance();
        for (const AboutControl& expected : aboutRoster) {
            QWidget* control = about->findChild<QWidget*>(QLatin1String(expected.name));
            QCOMPARE(control->geometry(), expected.box);
            QVERIFY2(ShowsWhole(control), expected.name);
        }
        QPushButton* ok = winLicense::instance()->btnOK();
        QCOMPARE(ok->geometry(), QRect(505, 543, 84, 24));
        QVERIFY(ShowsWhole(ok));
        SaveScreenshot(about, QStringLiteral("about-window-%1")
                                  .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    // Every action that brings up the about or the licence window brings it
    // back to the user whatever its state: hidden, minimised, or behind
    // another window (the window the action is chosen in, active in front).
    void actionsBringTheWindowBack_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("state");
        const std::pair<Action, const char*> actions[] = {
            {Action::HelpAbout, "Help > About"},
            {Action::HelpLicense, "Help > License Agreement"},
            {Action::LicenseButton, "about window's License Agreement"}};
        const std::pair<State, const char*> states[] = {
            {State::Hidden, "hidden"}, {State::Minimized, "minimised"}, {State::Behind, "behind"}};
        for (const auto& [action, actionName] : actions) {
            for (const auto& [state, stateName] : states)
                QTest::addRow("%s, %s", actionName, stateName) << int(action) << int(state);
        }
    }

    void actionsBringTheWindowBack()
    {
        QFETCH(int, action);
        QFETCH(int, state);
        winMain* main = winMain::instance();
        winAbout* about = winAbout::instance();
        QWidget* target = Action(action) == Action::HelpAbout ? static_cast<QWidget*>(about)
                                                               : winLicense::instance();
        // The action is chosen in the main window, or in the about window.
        QWidget* from = Action(action) == Action::LicenseButton ? static_cast<QWidget*>(about) : main;
        target->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(target));
        if (State(state) == State::Hidden)
            target->hide();
        if (State(state) == State::Minimized)
            target->showMinimized();
        from->show();
        from->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(from));
        QVERIFY(!target->isActiveWindow());
        QCOMPARE(target->isMinimized(), State(state) == State::Minimized);

        switch (Action(action)) {
        case Action::HelpAbout:
            MainMenuBar::instance()->entryNamed(QStringLiteral("HelpAbout"))->trigger();
            break;
        case Action::HelpLicense:
            MainMenuBar::instance()->entryNamed(QStringLiteral("HelpLicenseAgreement"))->trigger();
            break;
        case Action::LicenseButton:
            QTest::mouseClick(about->btnLicense(), Qt::LeftButton);
            break;
        }

        // The same window, shown, not minimised, and the active one.
        if (Action(action) == Action::HelpAbout) {
            QCOMPARE(openWindows<winAbout>().size(), 1);
            QCOMPARE(winAbout::instance(), target);
        } else {
            QCOMPARE(openWindows<winLicense>().size(), 1);
            QCOMPARE(winLicense::instance(), target);
        }
        QVERIFY(target->isVisible());
        QVERIFY(!target->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(target));
    }

    void aboutTabOrder()
    {
        winAbout* about = winAbout::instance();
        about->show();
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        about->Button1()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), about->Button1());
        QTest::keyClick(about->Button1(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), about->btnLicense());
        QTest::keyClick(about->btnLicense(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), about->Button1());
    }

    void okHidesAndTheSameWindowComesBack()
    {
        winMain* main = winMain::instance();
        QVERIFY(main->HelpAbout_Action());
        winAbout* about = winAbout::instance();
        QVERIFY(about->isVisible());
        // Something the opening would put back, were it to run again.
        about->lblVersionNumber()->setText(QStringLiteral("kept"));

        QTest::mouseClick(about->Button1(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        QCOMPARE(winAbout::instance(), about);

        QVERIFY(main->HelpAbout_Action());
        QCOMPARE(winAbout::instance(), about);
        QVERIFY(about->isVisible());
        QCOMPARE(openWindows<winAbout>().size(), 1);
        QCOMPARE(about->lblVersionNumber()->text(), QStringLiteral("kept"));
        about->lblVersionNumber()->setText(QStringLiteral("1.0.0"));
    }

    void aClosedAboutWindowIsNeverHandedOut()
    {
        QPointer<winAbout> about = winAbout::instance();
        about->close();
        QVERIFY(winAbout::instance() != about.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
        QCOMPARE(openWindows<winAbout>().size(), 1);
        QCOMPARE(winAbout::instance()->lblVersionNumber()->text(), QStringLiteral("1.0.0"));
    }

    void licenseButtonShowsOneLicenseWindow()
    {
        closeAll<winLicense>();
        winAbout* about = winAbout::instance();
        about->show();

        QTest::mouseClick(about->btnLicense(), Qt::LeftButton);
        QCOMPARE(openWindows<winLicense>().size(), 1);
        QPointer<winLicense> license = winLicense::instance();
        QVERIFY(license->isVisible());
        QVERIFY(!license->parentWidget());
        QCOMPARE(license->windowModality(), Qt::NonModal);
        QVERIFY(about->isVisible());
        QCOMPARE(license->txtLicense()->toPlainText(), shownLicenseText());

        // Pressed again: the same window, with what the user typed in it.
        license->txtLicense()->setPlainText(QStringLiteral("edited"));
        QTest::mouseClick(about->btnLicense(), Qt::LeftButton);
        QTest::mouseClick(about->btnLicense(), Qt::LeftButton);
        QCOMPARE(openWindows<winLicense>().size(), 1);
        QCOMPARE(winLicense::instance(), license.data());
        QCOMPARE(license->txtLicense()->toPlainText(), QStringLiteral("edited"));

        // The about window's OK leaves the licence window open.
        QTest::mouseClick(about->Button1(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        QVERIFY(license->isVisible());

        // The licence window's OK ends it; the next press builds a new one.
        QTest::mouseClick(license->btnOK(), Qt::LeftButton);
        QVERIFY(!license->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(license.isNull());
        QCOMPARE(openWindows<winLicense>().size(), 0);

        QTest::mouseClick(about->btnLicense(), Qt::LeftButton);
        QCOMPARE(openWindows<winLicense>().size(), 1);
        QVERIFY(winLicense::instance()->isVisible());
        QCOMPARE(winLicense::instance()->txtLicense()->toPlainText(), shownLicenseText());
        closeAll<winLicense>();
    }

    void licenseWindow()
    {
        closeAll<winLicense>();
        winLicense* license = winLicense::instance();
        QVERIFY(license->isVisible());
        QCOMPARE(license->windowTitle(), QStringLiteral("License Agreement"));
        QCOMPARE(license->size(), QSize(600, 576));
        QCOMPARE(license->minimumSize(), QSize(64, 64));
        QCOMPARE(license->maximumSize(), QSize(32000, 32000));
        const Qt::WindowFlags flags = license->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        const QList<QWidget*> children =
            license->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[0], license->txtLicense());
        QCOMPARE(children[1], license->btnOK());

        QTextEdit* text = license->txtLicense();
        QCOMPARE(text->toPlainText(), shownLicenseText());
        QCOMPARE(text->font().pointSize(), 14);
        QVERIFY(!text->font().bold());
        QVERIFY(!text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(text->palette().color(QPalette::Text), QColor(Qt::black));

        QPushButton* ok = license->btnOK();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->font().families().value(0), QStringLiteral("Consolas"));
        // 15 points, or a smaller size no smaller than "OK" needs.
        VERIFY_CAPTION_SIZE(ok, 15, "btnOK", true);
        QVERIFY(ok->font().bold());
        // Consolas, or a monospace font where it is absent: narrow and wide
        // letters take the same room.
        const QFontMetricsF metrics(ok->font());
        const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
        for (const QChar letter : QStringLiteral("iWlOK.0"))
            QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(letter), advance),
                     qPrintable(QStringLiteral("%1 takes %2, M %3")
                                    .arg(letter)
                                    .arg(metrics.horizontalAdvance(letter))
                                    .arg(advance)));
        QVERIFY(!ok->isDefault());
        // Its light green is painted (inside the border, beside the caption).
        const QImage painted = ok->grab().toImage();
        COMPARE_COLOUR(painted.pixelColor(6, painted.height() / 2), winLicense::OkBackground);
    }

    void licenseControlsFollowTheWindowsSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("ok");
        QTest::newRow("as designed") << QSize(600, 576) << QRect(0, 0, 600, 537) << QRect(505, 543, 84, 24);
        QTest::newRow("enlarged") << QSize(800, 700) << QRect(0, 0, 800, 661) << QRect(705, 667, 84, 24);
        QTest::newRow("smallest") << QSize(64, 64) << QRect(0, 0, 64, 25) << QRect(-31, 31, 84, 24);
    }

    void licenseControlsFollowTheWindowsSize()
    {
        QFETCH(QSize, window);
        QFETCH(QRect, text);
        QFETCH(QRect, ok);
        winLicense* license = winLicense::instance();
        license->resize(window);
        QCOMPARE(license->size(), window);
        QCOMPARE(license->txtLicense()->geometry(), text);
        QCOMPARE(license->btnOK()->geometry(), ok);
        license->resize(600, 576);
    }

    void licenseControlsAreNotTabStops()
    {
        winLicense* license = winLicense::instance();
        license->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(license));
        QTextEdit* text = license->txtLicense();
        QVERIFY(!(text->focusPolicy() & Qt::TabFocus));
        QVERIFY(!(license->btnOK()->focusPolicy() & Qt::TabFocus));
        QVERIFY(text->focusPolicy() & Qt::ClickFocus);
        QVERIFY(license->btnOK()->focusPolicy() & Qt::ClickFocus);

        // Tab inside the text area types no tab character.
        text->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(text, Qt::Key_Tab);
        QVERIFY(!text->toPlainText().contains(QLatin1Char('\t')));
        closeAll<winLicense>();
    }

    // Before the picture file is there. Any mouse button opens the address,
    // on the way down.
    void mouseDownOpensTheAddressOncePerPress_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("address");
        QTest::addColumn<Qt::MouseButton>("button");
        const std::pair<const char*, Qt::MouseButton> buttons[] = {
            {"left", Qt::LeftButton}, {"right", Qt::RightButton},
            {"middle", Qt::MiddleButton}, {"back", Qt::BackButton}};
        for (const auto& [name, button] : buttons) {
            QTest::addRow("link, %s", name) << "lblLink" << MakerWebSiteAddress() << button;
            QTest::addRow("empty picture, %s", name) << "imgDonate" << DonationPageAddress() << button;
        }
    }

    void mouseDownOpensTheAddressOncePerPress()
    {
        QFETCH(QString, control);
        QFETCH(QString, address);
        QFETCH(Qt::MouseButton, button);
        QVERIFY(DonatePayPal().isNull());
        winAbout* about = winAbout::instance();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(about->imgDonate()->pixmap().isNull());
        auto* target = about->findChild<QWidget*>(control);
        QVERIFY(target);

        // On the way down, before the button is released.
        QTest::mousePress(target, button, {}, QPoint(3, 3));
        QCOMPARE(seams.opened, QList<QUrl>{QUrl(address)});
        QTest::mouseRelease(target, button, {}, QPoint(3, 3));
        QCOMPARE(seams.opened.size(), 1);

        // Anywhere on the control, with or without a modifier key.
        QTest::mouseClick(target, button, Qt::ControlModifier,
                          QPoint(target->width() - 2, target->height() - 2));
        QCOMPARE(seams.opened.size(), 2);

        // A double-click is two presses, as the window system delivers them.
        QWindow* window = about->windowHandle();
        QTest::mouseDClick(window, button, {}, target->mapTo(about, QPoint(4, 4)));
        QCOMPARE(seams.opened.size(), 4);
        for (const QUrl& url : seams.opened)
            QCOMPARE(url.toString(), address);

        // The link keeps working after the window was hidden and shown again.
        about->hide();
        about->show();
        QTest::mouseClick(target, button);
        QCOMPARE(seams.opened.size(), 5);
    }

    // The file comes: the next about window shows it; after that it is kept.
    void donationPictureShownOnceTheFileIsThere()
    {
        closeAll<winAbout>();
        QVERIFY(winAbout::instance()->imgDonate()->pixmap().isNull());
        closeAll<winAbout>();

        QVERIFY(QFile::copy(QStringLiteral(VELK_SHIPPED_PICTURE), pictureBesideTheTests()));
        winAbout* about = winAbout::instance();
        const QPixmap shown = about->imgDonate()->pixmap();
        QVERIFY(!shown.isNull());
        // 190 by 105 points, in as many pixels as the screen has there (more
        // than one a point on a scaled screen).
        const qreal ratio = about->imgDonate()->devicePixelRatioF();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), (QSizeF(190, 105) * ratio).toSize());
        // The view holds its own copy; the kept picture keeps its size.
        QCOMPARE(DonatePayPal().size(), QSize(380, 210));
        QVERIFY(shown.cacheKey() != DonatePayPal().cacheKey());

        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTest::mousePress(about->imgDonate(), Qt::LeftButton);
        QTest::mouseRelease(about->imgDonate(), Qt::LeftButton);
        QCOMPARE(seams.opened, QList<QUrl>{QUrl(DonationPageAddress())});

        // Kept for the run: a later window shows it without the file.
        QVERIFY(QFile::remove(pictureBesideTheTests()));
        closeAll<winAbout>();
        QCOMPARE(winAbout::instance()->imgDonate()->pixmap().size(), shown.size());
    }

    void helpMenuOpensBothWindows()
    {
        closeAll<winAbout>();
        closeAll<winLicense>();
        winMain::instance();
        MainMenuBar* bar = MainMenuBar::instance();

        bar->entryNamed(QStringLiteral("HelpAbout"))->trigger();
        QCOMPARE(openWindows<winAbout>().size(), 1);
        QVERIFY(winAbout::instance()->isVisible());
        QVERIFY(!winAbout::instance()->parentWidget());
        bar->entryNamed(QStringLiteral("HelpAbout"))->trigger();
        QCOMPARE(openWindows<winAbout>().size(), 1);

        bar->entryNamed(QStringLiteral("HelpLicenseAgreement"))->trigger();
        QCOMPARE(openWindows<winLicense>().size(), 1);
        QVERIFY(winLicense::instance()->isVisible());
        bar->entryNamed(QStringLiteral("HelpLicenseAgreement"))->trigger();
        QCOMPARE(openWindows<winLicense>().size(), 1);

        // Both stay open beside the main window, which stays usable.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(winMain::instance()->isEnabled());

        // After OK, the menu item builds a new licence window.
        QPointer<winLicense> first = winLicense::instance();
        first->txtLicense()->clear();
        QTest::mouseClick(first->btnOK(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        bar->entryNamed(QStringLiteral("HelpLicenseAgreement"))->trigger();
        QCOMPARE(winLicense::instance()->txtLicense()->toPlainText(), shownLicenseText());
    }

    void helpMenuFollowsANewMainWindow()
    {
        closeAll<winLicense>();
        QPointer<winMain> first = winMain::instance();
        first->close();
        // A new main window while the old one still waits to be deleted.
        winMain* second = winMain::instance();
        QVERIFY(second != first.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());

        MainMenuBar::instance()->entryNamed(QStringLiteral("HelpLicenseAgreement"))->trigger();
        QCOMPARE(openWindows<winLicense>().size(), 1);
        QVERIFY(winLicense::instance()->isVisible());
    }

    void readableInTheDarkAppearance()
    {
        winAbout* about = winAbout::instance();
        winLicense* license = winLicense::instance();
        about->show();
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        QApplication::processEvents();

        const QColor background = about->palette().color(QPalette::Window);
        for (const char* name : {"lblProgramName", "lblVersionNumber", "lblCopywrite", "lblLink"}) {
            const QColor text = about->findChild<QLabel*>(QLatin1String(name))->palette().color(QPalette::WindowText);
            QVERIFY2(Appearance::ContrastRatio(text, background) >= Appearance::MinimumContrast, name);
        }
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblLink"))->palette().color(QPalette::WindowText),
                 DarkPalette().color(QPalette::Link));
        // The licence window keeps its fixed colours.
        QCOMPARE(license->txtLicense()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(license->txtLicense()->palette().color(QPalette::Text), QColor(Qt::black));
        const QImage painted = license->btnOK()->grab().toImage();
        COMPARE_COLOUR(painted.pixelColor(6, painted.height() / 2), winLicense::OkBackground);

        SaveScreenshot(about, QStringLiteral("about-window-dark"));
        SaveScreenshot(license, QStringLiteral("license-window-dark"));

        QApplication::setPalette(light);
        QApplication::processEvents();
        QCOMPARE(about->lblProgramName()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblLink"))->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    // The link keeps a link's colour that reads on the window's background:
    // blue where blue reads, the palette's link colour where that reads,
    // else a blue made lighter (on a dark background) or darker (on a light
    // one) just as far as it takes, never the plain text's colour.
    void linkColorReadsAsALink_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("expected");   // invalid: a shade of blue
        QPalette darkLink = DarkPalette();
        darkLink.setColor(QPalette::Link, QColor(0x1a, 0x4a, 0x9a));
        QPalette defaultLink = DarkPalette();
        defaultLink.setColor(QPalette::Link, QColor(0x00, 0x00, 0xFF));
        QPalette grey = DarkPalette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        grey.setColor(QPalette::Link, QColor(0x00, 0x00, 0xFF));
        QTest::newRow("light") << QApplication::palette() << QColor(0x00, 0x00, 0xFF);
        QTest::newRow("dark, readable link colour") << DarkPalette() << DarkPalette().color(QPalette::Link);
        QTest::newRow("dark, dark link colour") << darkLink << QColor();
        QTest::newRow("dark, blue link colour") << defaultLink << QColor();
        QTest::newRow("mid-grey window") << grey << QColor();
    }

    void linkColorReadsAsALink()
    {
        QFETCH(QPalette, palette);
        QFETCH(QColor, expected);
        winAbout* about = winAbout::instance();
        const QPalette before = QApplication::palette();
        auto restore = qScopeGuard([&] {
            QApplication::setPalette(before);
            QApplication::processEvents();
        });
        QApplication::setPalette(palette);
        QApplication::processEvents();

        const QColor background = about->palette().color(QPalette::Window);
        const QColor link = about->findChild<QLabel*>(QStringLiteral("lblLink"))->palette().color(QPalette::WindowText);
        QVERIFY(Appearance::ContrastRatio(link, background) >= Appearance::MinimumContrast);
        if (expected.isValid()) {
            QCOMPARE(link, expected);
        } else {
            // Blue, and plainly coloured: neither white, black nor grey.
            const QColor hsl = link.toHsl();
            QVERIFY2(hsl.hslHue() >= 200 && hsl.hslHue() <= 260, qPrintable(link.name()));
            QVERIFY2(hsl.hslSaturationF() >= 0.5, qPrintable(link.name()));
            QVERIFY2(hsl.lightnessF() > 0.02 && hsl.lightnessF() < 0.95, qPrintable(link.name()));
            QVERIFY(link != palette.color(QPalette::WindowText));
            qInfo("link %s on %s", qPrintable(link.name()), qPrintable(background.name()));
        }
        if (QByteArray(QTest::currentDataTag()) == "dark, blue link colour")
            SaveScreenshot(about, QStringLiteral("about-window-dark-blue-link"));
    }

    void screenshots()
    {
        SaveScreenshot(winAbout::instance(), QStringLiteral("about-window"));
        SaveScreenshot(winLicense::instance(), QStringLiteral("license-window"));
    }

private:
    RecordingSeams seams;
};

VELK_TEST_MAIN(AboutWindowsTest)
#include "tst_about_windows.moc"
