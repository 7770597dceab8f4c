#include "app/Controls.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// A caption's text and how its control lays it out: the room it draws the
// text in (in the control's coordinates) and its alignment there. A label's
// text may be moved up or down in its box (it has no background that would
// show where); a button's stands where the style puts it.
struct Caption
{
    QString text;          // as shown
    QRect room;
    Qt::Alignment align;
    bool wraps = false;
    bool placeable = false;
};

Caption captionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // The room of the label's box; the margins that place its text are
        // FitCaption's own.
        const int margin = label->margin();
        const Qt::Alignment across = label->alignment() & Qt::AlignHorizontal_Mask;
        return {label->text(), label->rect().adjusted(margin, margin, -margin, -margin),
                across | Qt::AlignVCenter, label->wordWrap(), true};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<const QCheckBox*>(button)) {
            room = QStyle::SE_CheckBoxContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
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
        return {shownText(button->text()), contents, align};
    }
    return {};
}

// A caption's lines in a font, laid out as QPainter::drawText lays out a
// text in a rectangle, which labels and the styles' buttons draw with: line
// boxes stacked from the top on whole pixels, each line aligned across the
// room. Their ink, the pixels the letters cover, is in whole pixels: across
// from the room's left edge, down from the first line's baseline.
struct Lines
{
    int count = 0;
    qreal width = 0;         // of the widest line box
    qreal height = 0;        // of all line boxes together
    qreal beforeLast = 0;    // of those before the last one
    qreal ascent = 0;        // of the first line
    int inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;   // right and bottom exclusive
};

qreal across(Qt::Alignment align, qreal roomWidth, qreal advance)
{
    if (align & Qt::AlignRight)
        return roomWidth - advance;
    if (align & Qt::AlignHCenter)
        return (roomWidth - advance) / 2;
    return 0;
}

Lines layOut(const Caption& caption, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal width = caption.room.width();
    Lines lines;
    bool first = true;
    auto addInk = [&](int left, int right, int top, int bottom) {
        if (first) {
            lines.inkLeft = left, lines.inkRight = right, lines.inkTop = top, lines.inkBottom = bottom;
            first = false;
        } else {
            lines.inkLeft = std::min(lines.inkLeft, left);
            lines.inkRight = std::max(lines.inkRight, right);
            lines.inkTop = std::min(lines.inkTop, top);
            lines.inkBottom = std::max(lines.inkBottom, bottom);
        }
    };
    // A line's letters at `x` across, its baseline `y` rows below the first;
    // an underline runs under the line's whole advance.
    auto addLine = [&](const QString& text, qreal x, int y, qreal advance) {
        const QRectF ink = metrics.tightBoundingRect(text);
        if (!ink.isEmpty()) {
            addInk(int(std::floor(x + ink.left())), int(std::ceil(x + ink.right())),
                   y + int(std::floor(ink.top())), y + int(std::ceil(ink.bottom())));
        }
        if (font.underline() && advance > 0) {
            const qreal below = metrics.underlinePos();
            addInk(int(std::floor(x)), int(std::ceil(x + advance)), y + int(std::floor(below)),
                   y + int(std::ceil(below + metrics.lineWidth())) + 1);
        }
    };

    const bool oneLine = std::none_of(caption.text.begin(), caption.text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (!caption.wraps && oneLine) {
        // One line needs no layout, which costs several times as much.
        const qreal advance = metrics.horizontalAdvance(caption.text);
        addLine(caption.text, across(caption.align, width, advance), 0, advance);
        lines.count = 1;
        lines.width = advance;
        lines.height = metrics.height();
        lines.ascent = metrics.ascent();
        return lines;
    }

    // Line breaks as drawText takes them; word-wrapped text breaks at the
    // room's width.
    QString text = caption.text;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r')
            c = QChar::LineSeparator;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(caption.wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = metrics.leading();
    qreal height = -leading;
    int firstLineTop = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(caption.wraps ? std::max<qreal>(0, width) : 1e7);
        lines.beforeLast = std::max<qreal>(0, height);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        if (lines.count++ == 0) {
            lines.ascent = line.ascent();
            firstLineTop = int(height);
        }
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())   // a line break, a space
            shown.chop(1);
        addLine(shown, across(caption.align, width, line.horizontalAdvance()),
                int(height) - firstLineTop, font.underline() ? metrics.horizontalAdvance(shown) : 0);
        height += line.height();
        lines.width = std::max(lines.width, line.naturalTextWidth());
    }
    layout.endLayout();
    lines.height = height;
    return lines;
}

// How a label places its text: its vertical alignment, and margins that keep
// the text from its top, bottom or left edge. Labels start centred.
struct Placing
{
    Qt::Alignment vertical = Qt::AlignVCenter;
    int top = 0;
    int bottom = 0;
    int left = 0;
};

// Where the line boxes' top stands, from the top of a room of `roomHeight`,
// the lines aligned so.
qreal down(const Lines& lines, int roomHeight, Qt::Alignment vertical)
{
    if (vertical & Qt::AlignBottom)
        return roomHeight - lines.height;
    if (vertical & Qt::AlignVCenter)
        return (roomHeight - lines.height) / 2;
    return 0;
}

// The pixel row of the first baseline, from the top of the room (drawText
// puts the baseline on the nearest row).
int firstBaseline(const Lines& lines, int roomHeight, Qt::Alignment vertical)
{
    return qRound(down(lines, roomHeight, vertical) + lines.ascent);
}

QRect roomFor(const Caption& caption, const Placing& placing)
{
    return caption.room.adjusted(placing.left, placing.top, 0, -placing.bottom);
}

// Whether every letter shows whole, the lines placed so. drawText lays out
// no further line once the lines fill the rectangle it is given, and cuts the
// text at that rectangle when the line boxes reach beyond it; else only the
// caption's room does (a label's box, a button's room inside the bevel).
bool showsWhole(const Caption& caption, const Lines& lines, const Placing& placing)
{
    const QRect drawn = roomFor(caption, placing);
    if (drawn.height() <= 0 || (lines.count > 1 && lines.beforeLast >= drawn.height()))
        return false;
    const qreal top = down(lines, drawn.height(), placing.vertical);
    const qreal left = across(caption.align, drawn.width(), lines.width);
    const bool cut = top < 0 || top + lines.height > drawn.height() || left < 0
                     || left + lines.width > drawn.width();
    const QRect bounds = cut ? drawn : caption.room;
    // The ink in the control's coordinates; a margin moves only the text
    // of a line that starts at the room's left edge.
    const int x = caption.room.left() + placing.left;
    const int y = drawn.top() + firstBaseline(lines, drawn.height(), placing.vertical);
    return x + lines.inkLeft >= bounds.left() && x + lines.inkRight <= bounds.left() + bounds.width()
           && y + lines.inkTop >= bounds.top() && y + lines.inkBottom <= bounds.top() + bounds.height();
}

// A letter that reaches left of the pen (a J, say) moves a line that starts
// at the label's left edge to the right.
int leftMargin(const Caption& caption, const Lines& lines)
{
    const bool fromTheLeft = !caption.wraps && !(caption.align & (Qt::AlignRight | Qt::AlignHCenter));
    return fromTheLeft ? std::max(0, -lines.inkLeft) : 0;
}

// Where the caption's letters show whole: where the control puts them, else,
// for a label, the place nearest to that which alignment and margins give.
// None where they do not fit.
std::optional<Placing> placingFor(const Caption& caption, const Lines& lines)
{
    Placing natural{caption.align & Qt::AlignVertical_Mask};
    if (showsWhole(caption, lines, natural))
        return natural;
    if (!caption.placeable)
        return std::nullopt;
    natural.left = leftMargin(caption, lines);
    if (natural.left > 0 && showsWhole(caption, lines, natural))
        return natural;
    const int wanted = firstBaseline(lines, caption.room.height(), natural.vertical);
    std::optional<Placing> best;
    int bestDistance = 0;
    for (int margin = 0; margin < caption.room.height(); ++margin) {
        for (const Placing& placing : {Placing{Qt::AlignTop, margin, 0, natural.left},
                                       Placing{Qt::AlignBottom, 0, margin, natural.left}}) {
            if (!showsWhole(caption, lines, placing))
                continue;
            const QRect room = roomFor(caption, placing);
            const int baseline = room.top() - caption.room.top()
                                 + firstBaseline(lines, room.height(), placing.vertical);
            const int distance = std::abs(baseline - wanted);
            if (!best || distance < bestDistance) {
                best = placing;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void place(QWidget* control, const Placing& placing)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | placing.vertical);
        label->setContentsMargins(placing.left, placing.top, 0, placing.bottom);
    }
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
    const qreal own = sizeOf(font);
    const Caption caption = captionOf(control);
    const Placing natural{caption.align & Qt::AlignVertical_Mask};
    if (caption.text.isEmpty()) {
        place(control, natural);
        return own;
    }
    const Lines atOwn = layOut(caption, font);
    if (const std::optional<Placing> placing = placingFor(caption, atOwn)) {
        place(control, *placing);
        return own;
    }

    const bool points = font.pointSizeF() > 0;
    const qreal step = points ? 0.5 : 1.0;
    const qreal smallest = step;
    if (own - step < smallest) {
        place(control, natural);
        return own;
    }
    auto placingAt = [&](qreal size) {
        setSize(font, size);
        return placingFor(caption, layOut(caption, font));
    };

    // Ink grows about in proportion to its font's size: start at the size at
    // which the letters would just fit and step from there, down while they
    // do not fit, up while the next size fits too. Every size tried loads a
    // font of its own, so the start is chosen to be the answer mostly: the
    // ink's width grows in proportion (rounded down to the step), its height
    // by whole pixels, which leaves room above the proportion (rounded up).
    // Word-wrapped text breaks into fewer lines as it shrinks, so it steps
    // down from its own size.
    qreal size = own - step;
    if (!caption.wraps) {
        const qreal byWidth = own * caption.room.width() / (atOwn.inkRight - atOwn.inkLeft);
        const qreal byHeight = own * caption.room.height() / (atOwn.inkBottom - atOwn.inkTop);
        size = std::min(std::floor(byWidth / step), std::ceil(byHeight / step)) * step;
    }
    size = std::isnan(size) ? own - step : std::clamp(size, smallest, own - step);
    std::optional<Placing> placing = placingAt(size);
    if (placing) {
        while (size + step < own) {
            const std::optional<Placing> larger = placingAt(size + step);
            if (!larger)
                break;
            size += step;
            placing = larger;
        }
    } else {
        while (!placing && size > smallest) {
            size -= step;
            placing = placingAt(size);
        }
    }

    setSize(font, size);
    control->setFont(font);
    place(control, placing.value_or(natural));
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
    struct Measured
    {
        QLabel* label;
        Caption caption;
        Lines lines;
    };
    QList<Measured> labels;
    for (QWidget* control : controls) {
        if (sizeOf(control->font()) != size) {
            QFont font = control->font();
            setSize(font, size);
            control->setFont(font);
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            const Caption caption = captionOf(label);
            labels.append({label, caption, layOut(caption, label->font())});
        }
    }
    if (labels.isEmpty())
        return;

    // The labels of a set (of one height) stand on one baseline, where each
    // shows whole: the first place that one of them needs (or the centre)
    // that serves all.
    const Caption& first = labels.first().caption;
    QList<Placing> candidates;
    for (const Measured& one : labels) {
        if (const std::optional<Placing> placing = placingFor(one.caption, one.lines))
            candidates.append(*placing);
    }
    candidates.append(Placing{first.align & Qt::AlignVertical_Mask});
    for (const Placing& candidate : candidates) {
        auto forOne = [&](const Measured& one) {
            Placing placing = candidate;
            placing.left = leftMargin(one.caption, one.lines);
            return showsWhole(one.caption, one.lines, placing) ? std::optional(placing) : std::nullopt;
        };
        const bool servesAll = std::all_of(labels.begin(), labels.end(),
                                           [&](const Measured& one) { return forOne(one).has_value(); });
        if (servesAll) {
            for (const Measured& one : labels)
                place(one.label, *forOne(one));
            return;
        }
    }
    // No one place serves them all: each stands where it shows whole.
    for (const Measured& one : labels)
        place(one.label, placingFor(one.caption, one.lines).value_or(Placing{first.align & Qt::AlignVertical_Mask}));
}
