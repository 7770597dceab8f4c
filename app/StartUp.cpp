#include "app/StartUp.h"

#include "app/App.h"
#include "app/MainMenuBar.h"

#include <QIcon>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Long values (a preset may hold 16 MiB of text) make Qt allocate and free
// blocks of many megabytes. By default glibc hands such blocks straight back
// to the system and maps fresh, zeroed pages for the next one, so that the
// time of a long operation grows faster than its size. Freed memory is kept
// for reuse instead, up to a bound.
void KeepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/AppIcon%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetUpApplication(App& app)
{
    KeepFreedMemoryForReuse();
    app.setMainMenuBar(MainMenuBar::instance());
    app.setWindowIcon(ApplicationIcon());
    // The installed desktop entry goes by this name; Wayland desktops take
    // the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velksoftware.velkmimora"));
}
