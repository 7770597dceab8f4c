#pragma once

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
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

// Whether a caption (a label's text, a check box's or a push button's
// caption) shows in full in `font`: its lines, as the control lays them out,
// within the room it draws them in (inside a push button's bevel, with the
// style's margin to it; beside a check box's indicator).
inline bool ShowsInFull(const QWidget* control, const QFont& font)
{
    QRect room;
    QString text;
    int flags = 0;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        room = label->contentsRect();
        text = label->text();
        flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const auto* push = qobject_cast<const QPushButton*>(button);
        if (push && push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        room = button->style()->subElementRect(push ? QStyle::SE_PushButtonContents
                                                    : QStyle::SE_CheckBoxContents,
                                               &option, button);
        // A push button keeps the style's margin between caption and bevel.
        if (push)
            room.setWidth(room.width()
                          - button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button));
        text = button->text();
        flags = Qt::TextShowMnemonic;
    } else {
        return true;
    }
    const QSize need =
        QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size();
    return need.width() <= room.width() && need.height() <= room.height();
}

// The control's font a point larger: a caption that shrank did not shrink
// by more than it needed (its font shrinks in half points from where the
// text would just fit, so a point of leeway).
inline QFont PointLarger(const QWidget* control)
{
    QFont font = control->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    return font;
}

// A control's caption at its own size `own` or a smaller one shows in full;
// one that shrank does not show in full a point larger, so it shrank no
// more than it needed (unless `sizedAlone` is false: captions that share one
// size, which the widest of them sets). The size it shrank to is noted.
#define VERIFY_CAPTION_SIZE(control, own, name, sizedAlone)                      \
    do {                                                                          \
        QVERIFY((control)->font().pointSizeF() <= (own));                         \
        QVERIFY2(ShowsInFull((control), (control)->font()), (name));              \
        if ((control)->font().pointSizeF() < (own)) {                             \
            if (sizedAlone)                                                       \
                QVERIFY2(!ShowsInFull((control), PointLarger(control)), (name));  \
            qInfo("%s takes %g points", (name), (control)->font().pointSizeF());  \
        }                                                                         \
    } while (false)
