#pragma once

class App;
class QIcon;

// The program's icon in 16, 32, 48 and 256 pixels, compiled into the program.
QIcon ApplicationIcon();

// Start-up once the application object exists, the same for the program and
// its tests: the application gets the shared menu bar and its name on the
// desktop.
void SetUpApplication(App& app);

// Every window made from now on shows the program's icon. The program sets it
// once its main window stands, which sets the icon on itself (winMain::Layout):
// a window made while the application has an icon hands it to the window
// system twice, each time a quarter of a megabyte converted and copied.
void SetApplicationIcon(App& app);
