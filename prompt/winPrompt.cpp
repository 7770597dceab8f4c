#include "prompt/winPrompt.h"

#include "app/AnchorLayout.h"
#include "app/Appearance.h"
#include "app/Controls.h"
#include "app/WindowPlacement.h"
#include "prompt/SpellCheck.h"

#include <QBackingStore>
#include <QClipboard>
#include <QGuiApplication>

#include <array>

namespace {

enum class Kind { Label, TextArea, PushButton };

using enum AnchorLayout::Edge;

struct Row
{
    const char* name;
    Kind kind;
    QRect box;      // in the content area as created (900 by 622)
    int anchors;    // the window edges whose distance the control keeps
    const char* text;
};

// The seven controls in creation order, which is also the tab order.
const std::array<Row, 7> rows{{
    {"lblPromptOutput", Kind::Label, {20, 20, 400, 20}, Left | Top, "Prompt"},
    {"txtPromptOutput", Kind::TextArea, {20, 42, 860, 250}, Left | Top | Right, ""},
    {"lblJsonOutput", Kind::Label, {20, 308, 400, 20}, Left | Top, "JSON"},
    {"txtJsonOutput", Kind::TextArea, {20, 330, 860, 230}, Left | Top | Right, ""},
    {"btnPromptCopy", Kind::PushButton, {20, 572, 120, 30}, Left | Bottom, "Copy Prompt"},
    {"btnJsonCopy", Kind::PushButton, {152, 572, 120, 30}, Left | Bottom, "Copy JSON"},
    {"btnExit", Kind::PushButton, {760, 572, 120, 30}, Right | Bottom, "Exit Prompts"},
}};

QWidget* makeControl(const Row& row, QWidget* window, const QString& accessibleName)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Label: {
        return MakeCaption(window, text);
    }
    case Kind::TextArea: {
        auto* area = new OutputArea(window, SpellChecker::english());
        area->setTabChangesFocus(true);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setFrameShape(QFrame::StyledPanel);
        area->setAccessibleName(accessibleName);
        return area;
    }
    case Kind::PushButton: {
        return MakePlainButton(window, text);
    }
    }
    return nullptr;
}

// White field, black text; a selection shows only while the area has the
// focus (an area without it paints with the inactive colours).
void applyAreaColors(QPlainTextEdit* area)
{
    Appearance::SetWhiteField(area);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    area->setPalette(palette);
}

} // namespace

winPrompt::winPrompt()
    : SharedWindow("winPrompt")
{
    Create();
}

void winPrompt::Layout()
{
    // An ordinary top-level window: title bar, close, minimise and maximise
    // buttons, no full-screen button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    resize(CreatedWidth, CreatedHeight);
    setMinimumSize(CreatedWidth, 600);
    setMaximumSize(32000, 32000);
    setWindowTitle(QStringLiteral("Velk Prompt - Prompts"));
    CenterOnMainScreen(this);
    setAutoFillBackground(false);
}

void winPrompt::CreateControls()
{
    CreateControls0();
}

void winPrompt::CreateControls0()
{
    auto* layout = new AnchorLayout(this, QSize(CreatedWidth, CreatedHeight));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // A text area is named by the caption above it.
        const QString caption = i > 0 ? QString::fromUtf8(rows[i - 1].text) : QString();
        QWidget* control = makeControl(row, this, caption);
        control->setObjectName(QLatin1String(row.name));
        layout->addControl(control, row.box, row.anchors);
        // Captions keep their boxes and fit their fonts to them, as in every
        // window of the program.
        if (row.kind != Kind::TextArea)
            FitCaption(control);
    }
    ApplyColors();

    connect(btnPromptCopy(), &QPushButton::clicked, this, &winPrompt::btnPromptCopy_Pressed);
    connect(btnJsonCopy(), &QPushButton::clicked, this, &winPrompt::btnJsonCopy_Pressed);
    connect(btnExit(), &QPushButton::clicked, this, &winPrompt::btnExit_Pressed);
}

void winPrompt::Event_Opening()
{
    ClearOutputs();
}

void winPrompt::SetAreaTexts(const QString& prompt, const QString& json)
{
    if (OutputArea* area = txtPromptOutput())
        area->setWholeText(prompt);
    if (OutputArea* area = txtJsonOutput())
        area->setWholeText(json);
}

void winPrompt::DisplayPrompt(const QString& prompt, const QString& json)
{
    SetAreaTexts(prompt, json);
    // A window already shown, perhaps minimised or behind the main window,
    // comes to the front so that the new texts are seen; the focus stays
    // where the user left it.
    BringBack(this, Focus::Leave);
    // The marks of the words on screen are in the first frame.
    for (OutputArea* area : {txtPromptOutput(), txtJsonOutput()}) {
        if (area)
            area->refreshSpelling();
    }
}

void winPrompt::ClearOutputs()
{
    SetAreaTexts(QString(), QString());
}

void winPrompt::Prepare(const QString& prompt, const QString& json)
{
    // The native window; then the window painted once, off screen, into its
    // own backing store with these texts in its areas, which are emptied
    // again. That sets the controls' sizes and styles and brings in the
    // memory, fonts and painting code that the first show would otherwise
    // wait for.
    if (!isHidden())
        return;
    winId();
    SetAreaTexts(prompt, json);
    QBackingStore* store = backingStore();
    const QRect all(QPoint(), size());
    store->resize(all.size());
    store->beginPaint(all);
    render(store->paintDevice());
    store->endPaint();
    ClearOutputs();
}

QString winPrompt::AreaText(const OutputArea* area)
{
    return area->wholeText();
}

void winPrompt::CopyTextArea(const OutputArea* area)
{
    if (!area)
        return;
    const QString text = AreaText(area).trimmed();
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
}

void winPrompt::btnPromptCopy_Pressed()
{
    CopyTextArea(txtPromptOutput());
}

void winPrompt::btnJsonCopy_Pressed()
{
    CopyTextArea(txtJsonOutput());
}

void winPrompt::btnExit_Pressed()
{
    close();
}

void winPrompt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        ApplyColors();
    QWidget::changeEvent(event);
}

void winPrompt::ApplyColors()
{
    for (QLabel* label : {lblPromptOutput(), lblJsonOutput()}) {
        if (label)
            Appearance::SetCaptionColor(label, Qt::black);
    }
    for (OutputArea* area : {txtPromptOutput(), txtJsonOutput()}) {
        if (area)
            applyAreaColors(area);
    }
}
