#include "about/winAbout.h"

#include "about/AboutTexts.h"
#include "about/DonatePayPal.h"
#include "about/Maker.h"
#include "about/winLicense.h"
#include "app/App.h"
#include "app/Appearance.h"
#include "app/Controls.h"
#include "app/DesktopSeams.h"
#include "app/LineEnding.h"
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QUrl>

namespace {

// The link's colour where it reads well; elsewhere the palette's link colour
// or a lighter blue.
constexpr QColor LinkColor{0x00, 0x00, 0xFF};

QFont systemFont(int pointSize, bool bold = false)
{
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QLabel* addLabel(QWidget* window, const char* name, const QRect& box, int pointSize,
                 const QString& text)
{
    QLabel* label = MakeCaption(window, text);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(box);
    label->setFont(systemFont(pointSize));
    return label;
}

QPushButton* addButton(QWidget* window, const char* name, const QRect& box, const QString& caption)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(box);
    button->setFont(systemFont(12, true));
    button->setDefault(true);
    return button;
}

} // namespace

// A title bar without buttons: on X11 Qt tells the window manager so through
// _MOTIF_WM_HINTS (move and resize only), and the fixed size through the size
// hints. What it draws is its own affair: openbox, for one, offers minimise
// and close whatever a window asks, and no hint a window may set (another
// window type, Motif decorations) changes that; so every action that brings
// the window up also brings it back from minimised (BringBack). The window
// keeps no parent, which a dialog's or a tool window's type would give it
// in the window manager's eyes (Qt makes such windows transient).
winAbout::winAbout()
    : SharedWindow("winAbout", Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Create();
}

void winAbout::Layout()
{
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(234, 398);
    CenterOnMainScreen(this);
}

void winAbout::CreateControls()
{
    CreateControls0();
}

// The controls in tab order; on screen the licence button stands above the
// link and the picture, and OK at the bottom.
void winAbout::CreateControls0()
{
    addLabel(this, "lblProgramName", QRect(10, 7, 212, 35), 20, QStringLiteral("Program Name"));
    addLabel(this, "lblVersionNumber", QRect(10, 54, 212, 27), 16, QStringLiteral("Version Number"));
    addLabel(this, "lblCopywrite", QRect(10, 93, 212, 59), 12,
             QStringLiteral("Copywrite Information") + LineEnding)
        ->setWordWrap(true);

    QPushButton* ok = addButton(this, "Button1", QRect(81, 356, 80, 22), QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &winAbout::Button1_Pressed);

    QLabel* link = addLabel(this, "lblLink", QRect(20, 198, 200, 20), 0, Maker::WebDomain);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->installEventFilter(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgDonate"));
    picture->setPixmap(DonatePayPal());
    picture->setGeometry(24, 239, 190, 105);
    picture->setAccessibleName(QStringLiteral("Donate"));
    picture->installEventFilter(this);

    QPushButton* license = addButton(this, "btnLicense", QRect(52, 164, 130, 22),
                                     QStringLiteral("License Agreement"));
    connect(license, &QPushButton::clicked, this, &winAbout::btnLicense_Pressed);

    // Captions keep their boxes and fit their fonts to them, as in every
    // window of the program.
    FitCaption(ok);
    FitCaption(license);

    ApplyColors();
}

// Fills in what depends on the running program, once per window.
void winAbout::Event_Opening()
{
    lblProgramName()->setText(RunningProgramName());

    const App::VersionData& version = App::instance()->version();
    lblVersionNumber()->setText(
        VersionText(version.majorVersion, version.minorVersion, version.bugVersion));

    lblCopywrite()->setText(AuthorLines());

    for (QLabel* label : {lblProgramName(), lblVersionNumber(), lblCopywrite(), lblLink()})
        FitCaption(label);

    // The view gets its own copy of the shared picture, stretched to its size.
    QLabel* view = imgDonate();
    const QPixmap held = view->pixmap();
    if (!held.isNull())
        view->setPixmap(FitPicture(held, view->size(), view->devicePixelRatioF()));
}

void winAbout::ApplyColors()
{
    for (QLabel* label : {lblProgramName(), lblVersionNumber(), lblCopywrite()})
        Appearance::SetCaptionColor(label, Qt::black);
    Appearance::SetLinkColor(lblLink(), LinkColor);
}

void winAbout::Button1_Pressed()
{
    winAbout::instance()->setVisible(false);
}

bool winAbout::lblLink_MouseDown()
{
    Desktop::seams().openUrl(QUrl(MakerWebSiteAddress()));
    return false;
}

bool winAbout::imgDonate_MouseDown()
{
    Desktop::seams().openUrl(QUrl(DonationPageAddress()));
    return false;
}

void winAbout::btnLicense_Pressed()
{
    // A new licence window shows itself; one already open comes back to the
    // user, from behind another window or minimised.
    BringBack(winLicense::instance());
}

bool winAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Every press of any mouse button, the second of a double-click
    // included, is one mouse-down; which button it was plays no part.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (watched == lblLink())
            return lblLink_MouseDown();
        if (watched == imgDonate())
            return imgDonate_MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}

void winAbout::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && lblLink())
        ApplyColors();
    QWidget::changeEvent(event);
}
