#include "about/winLicense.h"

#include "about/AboutTexts.h"
#include "app/AnchorLayout.h"
#include "app/Appearance.h"
#include "app/Controls.h"
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>

namespace {

// Consolas where it is installed, else the system's monospace font.
QFont okFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Consolas"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(15);
    font.setBold(true);
    return font;
}

} // namespace

// A title bar without buttons, as the about window asks for it (see there):
// the window manager may offer its buttons all the same.
winLicense::winLicense()
    : SharedWindow("winLicense", Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Create();
    show();
}

void winLicense::Layout()
{
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("License Agreement"));
    resize(600, 576);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CenterOnMainScreen(this);
}

void winLicense::CreateControls()
{
    CreateControls0();
}

// The text area fills the window above a strip of 39 points; OK keeps its
// distances to the right and bottom edges, at the strip's right end.
void winLicense::CreateControls0()
{
    auto* layout = new AnchorLayout(this, QSize(600, 576));
    using enum AnchorLayout::Edge;

    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("txtLicense"));
    Appearance::SetWhiteField(text);
    QFont textFont = QApplication::font();
    textFont.setPointSize(14);
    text->setFont(textFont);
    text->setAcceptRichText(true);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of typing a tab; neither control is
    // reached with Tab, both take the focus when clicked.
    text->setTabChangesFocus(true);
    text->setFocusPolicy(Qt::ClickFocus);
    text->installEventFilter(this);
    layout->addControl(text, QRect(0, 0, 600, 537), Left | Top | Right | Bottom);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setFont(okFont());
    ok->setFocusPolicy(Qt::ClickFocus);
    ok->setAutoDefault(false);
    // The one control that paints a background of its own: light green with
    // black text in every appearance.
    ok->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: %1; color: %2; border: 1px solid #3C9C3C;"
        " border-radius: 3px; padding: 0px; }"
        "QPushButton:pressed { background-color: #5FD85F; }"
        "QPushButton:focus { border: 2px solid #1F6B1F; }")
                          .arg(OkBackground.name(), OkText.name()));
    connect(ok, &QPushButton::clicked, this, &winLicense::btnOK_Pressed);
    layout->addControl(ok, QRect(505, 543, 84, 24), Right | Bottom);
    // Its size never changes: the caption fits its font to it once.
    FitCaption(ok);
}

// Composes the agreement text for this window.
void winLicense::Event_Opening()
{
    txtLicense()->setPlainText(LicenseText(RunningProgramName()));
}

void winLicense::btnOK_Pressed()
{
    winLicense::instance()->close();
}

bool winLicense::eventFilter(QObject* watched, QEvent* event)
{
    // With no tab stop in the window to move to, the text area would take Tab
    // as text after all.
    if (watched == txtLicense() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

