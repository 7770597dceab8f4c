#pragma once

#include <QCloseEvent>
#include <QLatin1String>
#include <QPointer>
#include <QWidget>

// The base of a window class of which at most one window is open at a time:
// `Window` derives from SharedWindow<Window, Base>, where Base is QWidget or
// QMainWindow, befriends it, and has its constructor call Create().
//
// instance() hands out the open window, shown or hidden, or constructs a new
// one when none is open; ifOpen() hands out the open window only, or nullptr.
// The window is the open one from the start of its constructor (so that what
// the construction runs may ask for it) until a close of it is accepted: with
// Qt::WA_DeleteOnClose it lives on until the event loop deletes it, and a
// closed window is never handed out again.
template <typename Window, typename Base>
class SharedWindow : public Base
{
public:
    static Window* instance()
    {
        if (!openWindow)
            new Window;
        return ifOpen();
    }

    // For work that concerns only a window that exists, such as emptying it.
    static Window* ifOpen() { return static_cast<Window*>(openWindow.data()); }

protected:
    explicit SharedWindow(const char* objectName, Qt::WindowFlags flags = {})
        : Base(nullptr, flags)
    {
        openWindow = this;
        this->setAttribute(Qt::WA_DeleteOnClose);
        this->setObjectName(QLatin1String(objectName));
    }

    // Builds the window, from its constructor, as every window of the
    // program is built: its settings (Layout), its controls
    // (CreateControls), then its opening (Event_Opening).
    void Create()
    {
        auto* window = static_cast<Window*>(this);
        window->Layout();
        window->CreateControls();
        window->Event_Opening();
    }

    void closeEvent(QCloseEvent* event) override
    {
        Base::closeEvent(event);
        if (event->isAccepted() && openWindow == this)
            openWindow = nullptr;
    }

    // The window's control of that name, or nullptr: each call looks it up
    // again.
    template <typename T>
    T* control(const char* name) const
    {
        return this->template findChild<T*>(QLatin1String(name));
    }

private:
    static inline QPointer<Base> openWindow;
};
