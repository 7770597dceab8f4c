#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Checks `condition` every few milliseconds until it holds or `timeoutMs`
// have passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

// A private X display (Xvfb with a window manager) on which the built program
// runs as a person would use it, driven from outside with xdotool and xclip.
// Every process it starts dies with it, however the test ends.
class XSession
{
public:
    XSession();
    ~XSession();

    // Starts Xvfb on a display it chooses itself and the window manager;
    // false with a reason when it cannot.
    bool start(QString* reason);
    QString display() const { return m_display; }

    // Runs a command on the display and gives its standard output, trimmed.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    QString xdotool(const QStringList& arguments) { return run(QStringLiteral("xdotool"), arguments); }

    // Visible top-level windows whose title is exactly `title`.
    QStringList windows(const QString& title);
    // Waits until `count` visible windows carry `title`; their ids, or empty.
    QStringList waitForWindows(const QString& title, int count = 1, int timeoutMs = 20000);
    // Waits until no visible window carries `title`.
    bool waitForNoWindow(const QString& title, int timeoutMs = 20000);
    // Waits until the window manager has made `window` the active window,
    // the one that gets the keyboard.
    bool waitForActive(const QString& window, int timeoutMs = 20000);
    // Asks the window manager to make `window` active and waits until it is.
    bool activate(const QString& window);
    // Position and size of a window's client area on the screen.
    QRect geometry(const QString& window);

    // Mouse and keyboard, at a point of a window's client area.
    void click(const QString& window, int x, int y);
    void type(const QString& text);
    void key(const QString& keys);

    QString clipboard();
    // Waits until the clipboard holds `expected`; what it held last.
    QString waitForClipboard(const QString& expected, int timeoutMs = 20000);
    void setClipboard(const QString& text);

    // The windows the window manager manages, bottom to top.
    QStringList clientWindows();
    // The whole screen.
    QImage screenshot();

    // Starts the program; its home folder is a fresh temporary folder, where
    // its output goes to program.log. Qt's scale and style variables of the
    // test's environment do not reach it.
    bool startProgram(const QString& executable);
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int waitForExit(int timeoutMs = 20000);
    QString home() const { return m_home.path(); }

private:
    bool startDisplay(QString* reason);
    QProcessEnvironment environment() const;
    // One window's content; the whole screen for an empty id.
    QImage captureWindow(const QString& window);
    std::unique_ptr<QProcess> startChild(const QString& program, const QStringList& arguments,
                                         const QString& log = QString());

    QString m_display;
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_program;
};
