#include "form/winMain.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/StartUp.h"
#include "app/WindowPlacement.h"
#include "form/FormLayout.h"
#include "prompt/PromptComposition.h"
#include "prompt/SpellCheck.h"
#include "prompt/winPrompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QTimer>

#include <chrono>

namespace {

// The Help items of the shared menu bar act on the newest main window only:
// its connections replace those of an earlier one, and go with the window.
void AddMenuHandlers(winMain* target)
{
    static QMetaObject::Connection about, license;
    QObject::disconnect(about);
    QObject::disconnect(license);
    const MainMenuBar* bar = MainMenuBar::instance();
    about = QObject::connect(bar->entryNamed(QStringLiteral("HelpAbout")), &QAction::triggered,
                             target, [target] { target->HelpAbout_Action(); });
    license = QObject::connect(bar->entryNamed(QStringLiteral("HelpLicenseAgreement")),
                               &QAction::triggered, target,
                               [target] { target->HelpLicenseAgreement_Action(); });
}

// A moment after the main window's first frame is painted, the application
// gets its icon for the windows to come, and the work that the first
// "Generate" would otherwise wait for begins: the dictionary is read on a
// worker thread, and the hidden output window is made ready to show. Not at
// once: the window system is still drawing that frame (some milliseconds
// after the program hands it over), and the work would compete with it;
// nobody presses "Generate" within a fraction of a second. A window opened
// before then gets the icon then.
class AfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(Delay, watched, [window = static_cast<winMain*>(watched)] {
                // The program's icon for the windows to come (the main
                // window has it already): before the output window is made.
                if (App* app = App::instance())
                    SetApplicationIcon(*app);
                SpellChecker::english().loadInBackground();
                const Prompt::Output sample =
                    Prompt::Compose({window->ComboValues(), window->AccessoriesValue()});
                winPrompt::instance()->Prepare(sample.prompt, sample.json);
            });
            deleteLater();
        }
        return false;
    }

private:
    static constexpr std::chrono::milliseconds Delay{200};
};

} // namespace

winMain::winMain()
    : SharedWindow("winMain")
{
    Create();
    installEventFilter(new AfterFirstFrame(this));
    SetMainWindowIcon(this);
    show();
}

winMain::~winMain()
{
    // The menu bar is shared and outlives the window.
    if (auto* bar = qobject_cast<MainMenuBar*>(menuWidget()))
        bar->setParent(nullptr);
}

void winMain::Layout()
{
    setAutoFillBackground(false);
    setMenuBar(MainMenuBar::instance());
    AddMenuHandlers(this);

    // The sizes are those of the content area; the menu bar comes on top, as
    // high as the window's layout makes it: the bar's height for the
    // window's width, which some styles make a pixel other than the height
    // of its size hint. The layout places the bar once to tell (setting the
    // bar does not ask it to).
    resize(FormLayout::ContentWidth, FormLayout::ContentHeight);
    layout()->invalidate();
    layout()->activate();
    const int bar = menuWidget()->height();
    resize(FormLayout::ContentWidth, FormLayout::ContentHeight + bar);
    setMinimumSize(1100, 640 + bar);
    setMaximumSize(32000, 800 + bar);
    setWindowTitle(QStringLiteral("Velk Mimora"));
    // The icon comes just before the window is shown (SetMainWindowIcon).
    CenterOnMainScreen(this);
}

void winMain::CreateControls()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    setCentralWidget(form);

    CreateControls0();
    CreateControls1();
    CreateControls2();
}

void winMain::CreateControls0()
{
    FormLayout::Build(centralWidget(), FormLayout::Part::Upper);
}

void winMain::CreateControls1()
{
    FormLayout::Build(centralWidget(), FormLayout::Part::Lower);
    connect(btnGenerate(), &QPushButton::clicked, this, &winMain::btnGenerate_Pressed);
}

void winMain::CreateControls2()
{
    FormLayout::Build(centralWidget(), FormLayout::Part::PresetButtons);
    connect(btnSavePreset(), &QPushButton::clicked, this, &winMain::btnSavePreset_Pressed);
    connect(btnLoadPreset(), &QPushButton::clicked, this, &winMain::btnLoadPreset_Pressed);
}

void winMain::Event_Opening()
{
    InitializeUI();
    PopulateComboOptions();
    // An output window made later starts empty; one that is open already
    // (from an earlier main window) is emptied. The program makes its own
    // after the first frame.
    if (winPrompt* output = winPrompt::ifOpen())
        output->ClearOutputs();
}

void winMain::closeEvent(QCloseEvent* event)
{
    SharedWindow::closeEvent(event);
    // The output and about windows have no parent and may still be visible:
    // closing the main window ends the program all the same.
    QCoreApplication::exit(0);
}

void winMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && centralWidget())
        FormLayout::ApplyColors(centralWidget());
    QMainWindow::changeEvent(event);
}

QAction* winMain::menuEntry(const char* name) const
{
    const auto* bar = qobject_cast<const MainMenuBar*>(menuWidget());
    return bar ? bar->entryNamed(QLatin1String(name)) : nullptr;
}
