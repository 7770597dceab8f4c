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

QColor ReadableShade(const QColor& background, const QColor& color)
{
    if (ContrastRatio(color, background) >= MinimumContrast)
        return color;
    // Lightness moves the text's luminance one way only: away from the
    // background's side, the first lightness that reads is the nearest shade.
    const bool lighter = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float near = hsl.lightnessF();
    float far = lighter ? 1.0f : 0.0f;
    for (int i = 0; i < 24; ++i) {
        const float middle = (near + far) / 2;
        if (ContrastRatio(QColor::fromHslF(hue, saturation, middle), background) >= MinimumContrast)
            far = middle;
        else
            near = middle;
    }
    return QColor::fromHslF(hue, saturation, far).toRgb();
}

QColor ReadableLink(const QColor& background, const QColor& wanted, const QColor& link)
{
    if (ContrastRatio(wanted, background) >= MinimumContrast)
        return wanted;
    if (ContrastRatio(link, background) >= MinimumContrast)
        return link;
    return ReadableShade(background, wanted);
}

namespace {

// Sets a widget's text colour for the active and inactive window, chosen by
// `choose` from the background it draws on and the palette it is judged by.
template <typename Choose>
void setTextColor(QWidget* widget, Choose choose)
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
                         choose(base.color(group, QPalette::Window), base, group));
    }
    widget->setPalette(palette);
}

} // namespace

void SetCaptionColor(QWidget* widget, const QColor& wanted)
{
    setTextColor(widget, [&](const QColor& background, const QPalette& base, QPalette::ColorGroup group) {
        return ReadableOn(background, wanted, base.color(group, QPalette::WindowText));
    });
}

void SetLinkColor(QWidget* widget, const QColor& wanted)
{
    setTextColor(widget, [&](const QColor& background, const QPalette& base, QPalette::ColorGroup group) {
        return ReadableLink(background, wanted, base.color(group, QPalette::Link));
    });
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
