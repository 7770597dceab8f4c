#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"
#include "form/winMain.h"

int main(int argc, char** argv)
{
    // High-DPI support is always on in Qt 6, with scale factors unrounded.
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    winMain::instance();
    return app.exec();
}
