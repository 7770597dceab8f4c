#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Fixed colours that stay readable: the program's colours hold in a light
// appearance; where one would be hard to read against its background (a dark
// appearance), the palette's own colour takes its place.
namespace Appearance {

// WCAG contrast ratio of two opaque colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a caption must have against its background.
constexpr double MinimumContrast = 4.5;

// `wanted` when it reads well on `background`, else `fallback` when that
// does, else black or white, whichever reads better.
QColor ReadableOn(const QColor& background, const QColor& wanted, const QColor& fallback);

// Gives a widget that draws on the window background the text colour
// `wanted`, or the palette's `fallbackRole` colour where `wanted` would not be
// readable against the window background.
void SetCaptionColor(QWidget* widget, const QColor& wanted,
                      QPalette::ColorRole fallbackRole = QPalette::WindowText);

// White background and black text in every appearance (text fields).
void SetWhiteField(QWidget* widget);

} // namespace Appearance
