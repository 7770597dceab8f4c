#include "app/StartUp.h"

#include "app/App.h"
#include "app/MainMenuBar.h"

#include <QIcon>

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/AppIcon%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetUpApplication(App& app)
{
    app.setMainMenuBar(MainMenuBar::instance());
    app.setWindowIcon(ApplicationIcon());
    // The installed desktop entry goes by this name; Wayland desktops take
    // the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velksoftware.velkmimora"));
}
