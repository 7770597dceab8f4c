/*
 * Builds a dark palette by setting seven colour roles; any role left unset keeps what a
 * default-constructed QPalette gives it.
 */
#pragma once

#include <QColor>
#include <QPalette>

// A dark appearance: light text on dark backgrounds.
inline QPalette DarkPalette()
{
    QPalette dark;
    // setColor without a group sets the role for active, inactive and disabled alike.
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    return dark;
}
