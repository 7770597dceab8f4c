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
#include <QFontMetrics>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

namespace {

// The link's colour where it reads well; the palette's link colour elsewhere.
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

// The smallest size a caption shrinks to when it does not fit its box.
constexpr int SmallestPointSize = 7;
// The space kept between a widened button and the window's edges.
constexpr int ButtonMargin = 10;

// Whether the label's text shows in full within its box in `font`, measured as
// QLabel lays out plain text.
bool textFits(const QLabel* label, const QFont& font)
{
    const QRect box = label->contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 10000), flags, label->text());
    return needed.width() <= box.width() && needed.height() <= box.height();
}

// The window's sizes are fixed. Where the system font is wider than the one
// the window was drawn for, a label's text takes the largest size, from its
// own down, at which it shows in full.
void fitLabelText(QLabel* label, int pointSize)
{
    QFont font = label->font();
    for (int size = pointSize; size >= SmallestPointSize; --size) {
        font.setPointSize(size);
        if (textFits(label, font))
            break;
    }
    label->setFont(font);
}

// A button whose caption does not fit widens about its centre, within the
// window.
void fitButton(QPushButton* button)
{
    const QRect box = button->geometry();
    const int needed = button->sizeHint().width();
    if (needed <= box.width())
        return;
    // Twice the centre, to keep half points.
    const int center2 = 2 * box.left() + box.width();
    const int windowWidth = button->parentWidget()->width();
    const int room = std::min(center2 - 2 * ButtonMargin,
                              2 * windowWidth - 2 * ButtonMargin - center2);
    const int width = std::min(needed, room);
    if (width > box.width())
        button->setGeometry((center2 - width) / 2, box.y(), width, box.height());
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

    fitButton(ok);
    fitButton(license);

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

    fitLabelText(lblProgramName(), 20);
    fitLabelText(lblVersionNumber(), 16);
    fitLabelText(lblCopywrite(), 12);
    fitLabelText(lblLink(), QApplication::font().pointSize());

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
    Appearance::SetCaptionColor(lblLink(), LinkColor, QPalette::Link);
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
    // A new licence window shows itself; one already open comes to the front.
    winLicense* window = winLicense::instance();
    window->setVisible(true);
    window->raise();
    window->activateWindow();
}

bool winAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Every press of the left button, the second of a double-click included,
    // is one mouse-down.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == lblLink())
                return lblLink_MouseDown();
            if (watched == imgDonate())
                return imgDonate_MouseDown();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void winAbout::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && lblLink())
        ApplyColors();
    QWidget::changeEvent(event);
}
