// The main window's Help menu actions: the about window and the licence
// agreement, each shown on its own, without blocking the main window, and
// brought back to the user whether it was hidden, minimised or behind another
// window.

#include "about/winAbout.h"
#include "about/winLicense.h"
#include "app/WindowPlacement.h"
#include "form/winMain.h"

bool winMain::HelpAbout_Action()
{
    BringBack(winAbout::instance());
    return true;
}

bool winMain::HelpLicenseAgreement_Action()
{
    BringBack(winLicense::instance());
    return true;
}
