#include "app/StartUp.h"

#include "app/App.h"
#include "app/IconPixels.h"
#include "app/MainMenuBar.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int i = 0; i < AppIconPixelsCount; ++i) {
        const IconPixels& picture = AppIconPixels[i];
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.size, picture.size,
                   picture.size * 4, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

void SetUpApplication(App& app)
{
    app.setMainMenuBar(MainMenuBar::instance());
    // The installed desktop entry goes by this name; Wayland desktops take
    // the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velksoftware.velkmimora"));
}

void SetApplicationIcon(App& app)
{
    app.setWindowIcon(ApplicationIcon());
}
