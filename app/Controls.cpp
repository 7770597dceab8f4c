#include "app/Controls.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

QLabel* MakeCaption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* MakePlainButton(QWidget* parent, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

namespace {

// A caption's text and the room its control draws it in.
struct Caption
{
    QString text;
    QRectF room;
    int flags = 0;   // text flags, as the control lays the text out
};

Caption captionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        return {label->text(), label->contentsRect().adjusted(margin, margin, -margin, -margin),
                label->wordWrap() ? int(Qt::TextWordWrap) : 0};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button)) {
            room = QStyle::SE_CheckBoxContents;
        } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        }
        QRect contents = button->style()->subElementRect(room, &option, button);
        if (room == QStyle::SE_PushButtonContents) {
            // The style's own space between the caption and the bevel, so
            // that a caption that fits does not touch it.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
            contents.adjust(margin / 2, 0, -(margin - margin / 2), 0);
        }
        return {button->text(), contents, int(Qt::TextShowMnemonic)};
    }
    return {};
}

// The text a caption shows for its text with mnemonics: "&x" shows x, "&&"
// shows &.
QString shownText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QSizeF needed(const Caption& caption, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // One line: its advance and the font's line height, without laying the
    // text out (which costs several times as much).
    const bool oneLine = std::none_of(caption.text.begin(), caption.text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (!(caption.flags & Qt::TextWordWrap) && oneLine) {
        const QString shown = caption.flags & Qt::TextShowMnemonic ? shownText(caption.text)
                                                                   : caption.text;
        return {metrics.horizontalAdvance(shown), metrics.height()};
    }
    // Word-wrapped text breaks at the room's width; lines break where the
    // text does.
    const QRectF bounds(0, 0, caption.room.width(), 1e6);
    return metrics.boundingRect(bounds, caption.flags, caption.text).size();
}

bool within(const QSizeF& need, const Caption& caption)
{
    return need.width() <= caption.room.width() && need.height() <= caption.room.height();
}

bool fits(const Caption& caption, const QFont& font)
{
    return caption.text.isEmpty() || within(needed(caption, font), caption);
}

// A font's size in the unit it is given in: points, or pixels for a font
// sized in pixels.
qreal sizeOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
}

void setSize(QFont& font, qreal size)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(size);
    else
        font.setPixelSize(int(size));
}

} // namespace

qreal FitCaption(QWidget* control)
{
    QFont font = control->font();
    const Caption caption = captionOf(control);
    if (caption.text.isEmpty())
        return sizeOf(font);
    const QSizeF needOwn = needed(caption, font);
    if (within(needOwn, caption))
        return sizeOf(font);

    const bool points = font.pointSizeF() > 0;
    const qreal step = points ? 0.5 : 1.0;
    const qreal smallest = step;
    const qreal own = sizeOf(font);
    if (own - step < smallest)
        return own;
    auto fitsAt = [&](qreal size) {
        setSize(font, size);
        return fits(caption, font);
    };

    // A line of text grows about in proportion to its font's size: start at
    // the size at which it would just fit and step down from there. Every
    // size tried loads a font of its own, so the start is chosen to fit at
    // once: a line's width grows in proportion (rounded down to the step),
    // its height by whole pixels, which leaves room above the proportion
    // (rounded up). Word-wrapped text breaks into fewer lines as it shrinks,
    // so it steps down from its own size.
    qreal size = own - step;
    if (!(caption.flags & Qt::TextWordWrap)) {
        const qreal byWidth = own * caption.room.width() / needOwn.width();
        const qreal byHeight = own * caption.room.height() / needOwn.height();
        size = std::min(std::floor(byWidth / step), std::ceil(byHeight / step)) * step;
    }
    size = std::isnan(size) ? own - step : std::clamp(size, smallest, own - step);
    while (size > smallest && !fitsAt(size))
        size -= step;

    setSize(font, size);
    control->setFont(font);
    return size;
}

void ShareSmallestFont(const QList<QWidget*>& controls)
{
    if (controls.isEmpty())
        return;
    const auto smallest = std::min_element(controls.begin(), controls.end(), [](auto* a, auto* b) {
        return sizeOf(a->font()) < sizeOf(b->font());
    });
    const qreal size = sizeOf((*smallest)->font());
    for (QWidget* control : controls) {
        if (sizeOf(control->font()) != size) {
            QFont font = control->font();
            setSize(font, size);
            control->setFont(font);
        }
    }
}
