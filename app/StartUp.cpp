#include "app/StartUp.h"

#include "app/App.h"
#include "app/IconPixels.h"
#include "app/MainMenuBar.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <csignal>

#ifdef VELK_HAS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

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
#ifdef SIGXFSZ
    // A write past the limit on the size of files this process may write
    // (RLIMIT_FSIZE, "ulimit -f") then fails with EFBIG, which saving a
    // preset reports, instead of ending the program with the form in it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    app.setMainMenuBar(MainMenuBar::instance());
    // The installed desktop entry goes by this name; Wayland desktops take
    // the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velksoftware.velkmimora"));
}

namespace {

#ifdef VELK_HAS_XCB
// Sets the X11 icon property of a window directly; false where the platform
// is not X11 or the server cannot take the property in one request.
bool SetX11Icon(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The request: 6 numbers of its own, then the property's.
    if (xcb_get_maximum_request_length(connection) < uint32_t(6 + AppIconX11PropertyLength))
        return false;
    static const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return false;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom,
                        XCB_ATOM_CARDINAL, 32, uint32_t(AppIconX11PropertyLength),
                        AppIconX11Property);
    return true;
}
#endif

} // namespace

void SetMainWindowIcon(QWidget* window)
{
    if (!QGuiApplication::windowIcon().isNull())
        return;   // the window shows the application's icon
#ifdef VELK_HAS_XCB
    if (SetX11Icon(window))
        return;
#endif
    window->setWindowIcon(ApplicationIcon());
}

void SetApplicationIcon(App& app)
{
    if (app.windowIcon().isNull())
        app.setWindowIcon(ApplicationIcon());
}
