#pragma once

#include "app/SharedWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The about window: program name, version, author lines, the licence button,
// the link to the maker's web site, the donation picture and OK. One window
// at a time, created hidden; OK hides it, so the same window comes back with
// what its opening put in it. instance() gives the open about window, shown
// or hidden, or creates one, hidden, when none is open.
class winAbout : public SharedWindow<winAbout, QWidget>
{
    Q_OBJECT

public:

    // Controls by name: each call looks the control up again.
    QLabel* lblProgramName() const { return control<QLabel>("lblProgramName"); }
    QLabel* lblVersionNumber() const { return control<QLabel>("lblVersionNumber"); }
    QLabel* lblCopywrite() const { return control<QLabel>("lblCopywrite"); }
    QPushButton* Button1() const { return control<QPushButton>("Button1"); }
    QLabel* imgDonate() const { return control<QLabel>("imgDonate"); }
    QPushButton* btnLicense() const { return control<QPushButton>("btnLicense"); }

    // Handlers. The mouse-down handlers run when any mouse button goes down
    // on their control and return whether they used up the press (never: the
    // control's own handling goes on).
    void Button1_Pressed();
    bool lblLink_MouseDown();
    bool imgDonate_MouseDown();
    void btnLicense_Pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SharedWindow<winAbout, QWidget>;
    winAbout();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Opening();
    void ApplyColors();

    QLabel* lblLink() const { return control<QLabel>("lblLink"); }
};
