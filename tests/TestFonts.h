#pragma once

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <functional>
#include <utility>

// Application fonts a person's system may give the program, wider, taller or
// narrower than the one its windows were drawn for. A table column "font".
inline void AddApplicationFontRows()
{
    QTest::addColumn<QFont>("font");
    const QFont system = QApplication::font();
    QFont wide = system;
    wide.setLetterSpacing(QFont::PercentageSpacing, 150);
    QFont large = system;
    large.setPointSizeF(system.pointSizeF() * 1.5);
    QFont largeAndWide = large;
    largeAndWide.setLetterSpacing(QFont::PercentageSpacing, 150);
    QFont narrow = system;
    narrow.setLetterSpacing(QFont::PercentageSpacing, 80);
    QTest::newRow("system font") << system;
    QTest::newRow("wide letters") << wide;
    QTest::newRow("large") << large;
    QTest::newRow("large and wide") << largeAndWide;
    QTest::newRow("narrow letters") << narrow;
}

// The application font is `font` until the end of the scope, then what it
// was; `remake` runs after each change and makes the windows anew in the
// font at hand.
class ApplicationFontScope
{
public:
    ApplicationFontScope(const QFont& font, std::function<void()> remake)
        : m_before(QApplication::font()), m_remake(std::move(remake))
    {
        QApplication::setFont(font);
        m_remake();
    }
    ~ApplicationFontScope()
    {
        QApplication::setFont(m_before);
        m_remake();
    }
    ApplicationFontScope(const ApplicationFontScope&) = delete;
    ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

private:
    QFont m_before;
    std::function<void()> m_remake;
};

// Where and how Qt draws a control's caption: a label its text in its
// contents rectangle less its margin, aligned as the label says; a check box
// its caption left-aligned beside the indicator, a push button its caption
// centred inside the bevel, each in the style's room for it.
struct CaptionDrawing
{
    QString text;
    QRect rect;
    int flags = 0;
};

inline QStyleOptionButton ButtonOption(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const auto* push = qobject_cast<const QPushButton*>(button);
    if (push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (push && push->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return option;
}

inline CaptionDrawing CaptionDrawingOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        return {label->text(), label->contentsRect().adjusted(margin, margin, -margin, -margin),
                int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0)};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const QStyleOptionButton option = ButtonOption(button);
        if (qobject_cast<const QCheckBox*>(button)) {
            return {button->text(),
                    button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
        }
        return {button->text(),
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
                Qt::AlignCenter | Qt::TextShowMnemonic};
    }
    return {};
}

// The room a caption's letters must stay in: a label's box less its margin,
// the room beside a check box's indicator, the room inside a push button's
// bevel less the style's margin between caption and bevel.
inline QRect CaptionRoom(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        return label->rect().adjusted(margin, margin, -margin, -margin);
    }
    QRect room = CaptionDrawingOf(control).rect;
    if (const auto* push = qobject_cast<const QPushButton*>(control)) {
        const QStyleOptionButton option = ButtonOption(push);
        const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, push);
        room.adjust(margin / 2, 0, -(margin - margin / 2), 0);
    }
    return room;
}

// The box around the pixels a picture's text covers (a picture of text alone
// on a transparent ground).
inline QRect InkIn(const QImage& picture)
{
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The letters of a control's caption drawn in `font` where the control draws
// its caption, nothing cut off: the box around the pixels they cover, in the
// control's coordinates.
inline QRect WholeInk(const QWidget* control, const QFont& font)
{
    const CaptionDrawing drawing = CaptionDrawingOf(control);
    if (drawing.text.isEmpty())
        return QRect();
    const int around = 4 * QFontMetrics(font).height();   // room for letters beyond the control
    QImage picture(control->size() + QSize(2 * around, 2 * around), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDotsPerMeterX(qRound(control->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(control->logicalDpiY() / 0.0254));
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(drawing.rect.translated(around, around), drawing.flags | Qt::TextDontClip,
                     drawing.text);
    painter.end();
    return InkIn(picture).translated(-around, -around);
}

// What a label shows of its text: the box around the pixels its text covers
// in a picture of the label.
inline QRect ShownInk(QLabel* label)
{
    QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return InkIn(picture);
}

// Whether a caption's letters show whole: inside their room, where nothing
// cuts them (Qt cuts a caption at the rectangle it draws it in); a label
// shows all of them.
inline bool ShowsWhole(QWidget* control)
{
    const QRect whole = WholeInk(control, control->font());
    if (whole.isNull())
        return true;
    if (!CaptionRoom(control).contains(whole))
        return false;
    if (auto* label = qobject_cast<QLabel*>(control))
        return ShownInk(label) == whole;
    return true;
}

// Whether a label could show its letters whole in `font` in its box, `spare`
// pixels narrower: its text placed by any vertical alignment, with a margin
// of up to the box's height at the top or bottom and of a few pixels at the
// left (a label has no background: where its text stands is free).
inline bool LabelCouldShowWhole(const QLabel* label, const QFont& font, int spare)
{
    QLabel twin;
    twin.setTextFormat(Qt::PlainText);
    twin.setWordWrap(label->wordWrap());
    twin.setMargin(label->margin());
    twin.setFont(font);
    twin.setText(label->text());
    twin.resize(label->width() - spare, label->height());
    const Qt::Alignment across = label->alignment() & Qt::AlignHorizontal_Mask;
    for (int left = 0; left <= 3; ++left) {
        for (int margin = 0; margin < label->height(); ++margin) {
            for (const Qt::Alignment vertical : {Qt::AlignVCenter, Qt::AlignTop, Qt::AlignBottom}) {
                if (vertical == Qt::AlignVCenter && margin > 0)
                    continue;
                twin.setAlignment(across | vertical);
                twin.setContentsMargins(left, vertical == Qt::AlignTop ? margin : 0, 0,
                                        vertical == Qt::AlignBottom ? margin : 0);
                if (ShowsWhole(&twin))
                    return true;
            }
        }
    }
    return false;
}

// The program measures letters by the font's metrics, which count up to two
// pixels more at the ends of a line than is painted (the pen stands between
// pixels): a caption may give up a size at which its letters would fit with
// less than that to spare.
inline constexpr int MetricsSlack = 2;

// Whether the caption's letters would fit in `font`: a label's placed
// anywhere Qt lets a label place its text, a button's inside its room where
// the style puts them. `spare`: pixels the letters leave free at the ends of
// their lines besides.
inline bool FitsAt(const QWidget* control, const QFont& font, int spare = 0)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return LabelCouldShowWhole(label, font, spare);
    const QRect ink = WholeInk(control, font);
    if (ink.isNull())
        return true;
    const bool centred = CaptionDrawingOf(control).flags & Qt::AlignHCenter;
    return CaptionRoom(control).adjusted(centred ? spare : 0, 0, -spare, 0).contains(ink);
}

inline QFont AtSize(const QWidget* control, qreal pointSize)
{
    QFont font = control->font();
    font.setPointSizeF(pointSize);
    return font;
}

// A control's caption at its own size `own` or a smaller one shows whole;
// one that shrank would not fit at its own size and (unless `sizedAlone` is
// false: captions that share one size, which the widest of them sets) not
// half a point larger either, the step it shrinks in, each with the slack of
// the program's measure to spare. The size it shrank to is noted.
#define VERIFY_CAPTION_SIZE(control, own, name, sizedAlone)                               \
    do {                                                                                   \
        const qreal size_ = (control)->font().pointSizeF();                                \
        QVERIFY(size_ <= (own));                                                           \
        QVERIFY2(ShowsWhole(control), (name));                                             \
        if (size_ < (own)) {                                                               \
            if (sizedAlone) {                                                              \
                QVERIFY2(!FitsAt((control), AtSize((control), (own)), MetricsSlack),       \
                         (name));                                                          \
                QVERIFY2(!FitsAt((control), AtSize((control), size_ + 0.5), MetricsSlack), \
                         (name));                                                          \
            }                                                                              \
            qInfo("%s takes %g points", (name), size_);                                    \
        }                                                                                  \
    } while (false)
