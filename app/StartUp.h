#pragma once

class App;
class QIcon;

// The program's icon in 16, 32, 48 and 256 pixels, compiled into the program.
QIcon ApplicationIcon();

// Start-up once the application object exists, the same for the program and
// its tests: the application gets the shared menu bar, and every window the
// program's icon.
void SetUpApplication(App& app);
