#pragma once

class App;
class QIcon;
class QWidget;

// The program's icon in 16, 32, 48 and 256 pixels, compiled into the program.
QIcon ApplicationIcon();

// Start-up once the application object exists, the same for the program and
// its tests: a write past a limit on file sizes fails rather than end the
// program (SIGXFSZ ignored), and the application gets the shared menu bar
// and its name on the desktop.
void SetUpApplication(App& app);

// Gives the main window the program's icon before it is first shown. On X11,
// while the application has no icon yet, the icon goes to the X server as it
// was written at build time (AppIconX11Property): Qt would convert the
// pictures and copy a quarter of a megabyte on the interface thread as the
// window is made, some 3 % of the wait for the first frame. The window system
// gets the same icon either way; Qt learns of it with SetApplicationIcon.
void SetMainWindowIcon(QWidget* window);

// Every window made from now on shows the program's icon, and Qt gives it to
// those that already stand. The main window calls it a moment after its first
// frame; it does nothing when the application has its icon already.
void SetApplicationIcon(App& app);
