#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"
#include "form/winMain.h"

int main(int argc, char** argv)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    winMain::instance();
    return app.exec();
}
