#pragma once

#include "app/SharedWindow.h"

#include <QColor>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

// The licence-agreement window: the terms of use in an editable text area and
// an OK button that closes the window. One window at a time, created visible;
// each new window composes the text afresh. instance() gives the open
// licence-agreement window, or creates and shows one when none is open.
class winLicense : public SharedWindow<winLicense, QWidget>
{
    Q_OBJECT

public:

    // The colours of the OK button, in every appearance.
    static constexpr QColor OkBackground{0x80, 0xFF, 0x80};
    static constexpr QColor OkText{0x00, 0x00, 0x00};

    // Controls by name: each call looks the control up again.
    QTextEdit* txtLicense() const { return control<QTextEdit>("txtLicense"); }
    QPushButton* btnOK() const { return control<QPushButton>("btnOK"); }

    void btnOK_Pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SharedWindow<winLicense, QWidget>;
    winLicense();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Opening();
};
