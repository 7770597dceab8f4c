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

// A shade of `color` that reads on `background`: `color` itself when it
// does, else the same hue made lighter (on a dark background) or darker (on a
// light one), just as far as it takes.
QColor ReadableShade(const QColor& background, const QColor& color);

// The colour of a link: `wanted` when it reads well on `background`, else the
// palette's `link` colour when that does, else a readable shade of `wanted`,
// so that a link stays a link's colour (a lighter blue on a dark background)
// rather than falling to the plain text's white.
QColor ReadableLink(const QColor& background, const QColor& wanted, const QColor& link);

// Gives a widget that draws on the window background the text colour
// `wanted`, or the palette's text colour where `wanted` would not be
// readable against the window background.
void SetCaptionColor(QWidget* widget, const QColor& wanted);

// Gives a link label that draws on the window background the text colour
// `wanted`, or ReadableLink's choice where `wanted` would not be readable.
void SetLinkColor(QWidget* widget, const QColor& wanted);

// White background and black text in every appearance (text fields).
void SetWhiteField(QWidget* widget);

} // namespace Appearance
