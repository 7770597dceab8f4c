// The main window's Help menu actions: the about window and the licence
// agreement, each shown on its own, without blocking the main window.

#include "about/winAbout.h"
#include "about/winLicense.h"
#include "form/winMain.h"

namespace {

// Shows the window, or brings it to the front when it is already showing.
void bringUp(QWidget* window)
{
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    } else {
        window->show();
    }
}

} // namespace

bool winMain::HelpAbout_Action()
{
    bringUp(winAbout::instance());
    return true;
}

bool winMain::HelpLicenseAgreement_Action()
{
    bringUp(winLicense::instance());
    return true;
}
