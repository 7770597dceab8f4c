#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/FontConfigWarmUp.h"
#include "app/StartUp.h"
#include "form/winMain.h"

int main(int argc, char** argv)
{
    // High-DPI support is always on in Qt 6, with scale factors unrounded.
    FontConfigWarmUp fonts;
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    // The main window measures text from its first line on.
    fonts.wait();
    // The main window gives the application its icon a moment after its
    // first frame.
    winMain::instance();
    return app.exec();
}
