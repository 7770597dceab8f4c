#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

// Where the program's windows open: centred on the main screen.
inline void CenterOnMainScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}

// Whether a window brought back takes the keyboard focus or leaves it where
// the user has it.
enum class Focus { Take, Leave };

// Brings a window of the program back to the user whatever its state: shown
// when hidden, restored when minimised (a maximised window stays maximised),
// raised above the program's other windows and, with Focus::Take, made the
// active window. A window manager may offer to minimise any window, so every
// action that brings a window up goes through here.
inline void BringBack(QWidget* window, Focus focus = Focus::Take)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (focus == Focus::Take)
        window->activateWindow();
}
