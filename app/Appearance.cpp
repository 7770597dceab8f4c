#include "app/Appearance.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Appearance {
namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& wanted, const QColor& fallback)
{
    if (ContrastRatio(wanted, background) >= MinimumContrast)
        return wanted;
    if (ContrastRatio(fallback, background) >= MinimumContrast)
        return fallback;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void SetCaptionColor(QWidget* widget, const QColor& wanted, QPalette::ColorRole fallbackRole)
{
    // Judge against the palette of the window the widget stands in, which
    // carries no colours of the widget's own, so that a change of appearance
    // is followed both ways. (The window hears of a change before its
    // children do.)
    const QPalette base = widget->isWindow() ? QApplication::palette(widget)
                                             : widget->window()->palette();
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText,
                         ReadableOn(base.color(group, QPalette::Window), wanted,
                                    base.color(group, fallbackRole)));
    }
    widget->setPalette(palette);
}

void SetWhiteField(QWidget* widget)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    widget->setPalette(palette);
}

} // namespace Appearance
