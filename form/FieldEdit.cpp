#include "form/FieldEdit.h"

#include "app/FreedMemory.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>

namespace {

// Whether the focus leaves the field for good: not while a menu or the combo
// box's own list is open over it, nor while another window is active, since
// the focus comes back to it as it was.
bool leavesForGood(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

FieldEdit::FieldEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // QLineEdit would cut every text at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    // A text that anything but the field itself puts in (a combo box does
    // when a row is chosen) is the whole value from then on. The field's own
    // changes of what it shows block the signal, but for setValue()'s, which
    // tells them.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_showing && m_elided) {
            m_elided = false;
            m_value.clear();
        }
    });
}

QString FieldEdit::value() const
{
    return m_elided ? m_value : text();
}

void FieldEdit::setValue(const QString& value)
{
    if (value.size() <= LongValue || hasFocus()) {
        m_elided = false;
        m_value.clear();
        setText(value);
        return;
    }
    m_value = value;
    m_elided = true;
    // The change is told as setText() tells it, once, with the text shown.
    m_showing = true;
    showBeginning();
    m_showing = false;
}

// The whole value back in the field, the cursor at its start: where the
// person who clicked into the beginning saw it.
void FieldEdit::expand()
{
    if (!m_elided)
        return;
    const QString whole = m_value;
    m_elided = false;
    m_value.clear();
    const QSignalBlocker quiet(this);
    setText(whole);
    setCursorPosition(0);
}

void FieldEdit::elide()
{
    if (m_elided || text().size() <= LongValue)
        return;
    m_value = text();
    m_elided = true;
    showBeginningQuietly();
    // The layout of the whole text has just gone.
    ReturnFreedMemory();
}

// As much of the value's beginning as the field has room for, cut with an
// ellipsis, and the cursor at the start so that the beginning is what shows.
// Only that much is laid out.
void FieldEdit::showBeginning()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // QLineEdit keeps two pixels free at either side, and one for the cursor.
    const int room = std::max(1, contents.width() - 5);
    // Every character that shows is a pixel wide at least: this much of the
    // value fills the room.
    qsizetype length = std::min<qsizetype>(m_value.size(), std::max(room, 64) + 1);
    if (length > 0 && m_value.at(length - 1).isHighSurrogate())
        --length;
    const QString beginning = m_value.left(length);
    QString shown = fontMetrics().elidedText(beginning, Qt::ElideRight, room);
    if (shown == beginning)
        shown += QChar(0x2026);
    setText(shown);
    setCursorPosition(0);
}

// The same, when only the room for it changed: the value did not.
void FieldEdit::showBeginningQuietly()
{
    const QSignalBlocker quiet(this);
    showBeginning();
}

void FieldEdit::focusInEvent(QFocusEvent* event)
{
    expand();
    QLineEdit::focusInEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (leavesForGood(event->reason()))
        elide();
}

// Text dragged over the field is dropped into the whole value; without the
// focus the field shows the beginning again afterwards.
void FieldEdit::dragEnterEvent(QDragEnterEvent* event)
{
    expand();
    QLineEdit::dragEnterEvent(event);
}

void FieldEdit::dragLeaveEvent(QDragLeaveEvent* event)
{
    QLineEdit::dragLeaveEvent(event);
    if (!hasFocus())
        elide();
}

void FieldEdit::dropEvent(QDropEvent* event)
{
    QLineEdit::dropEvent(event);
    if (!hasFocus())
        elide();
}

void FieldEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (m_elided)
        showBeginningQuietly();
}

void FieldEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (m_elided && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        showBeginningQuietly();
}

QString FieldValue(const QLineEdit* field)
{
    if (const auto* edit = qobject_cast<const FieldEdit*>(field))
        return edit->value();
    return field ? field->text() : QString();
}

QString FieldValue(const QComboBox* combo)
{
    if (!combo)
        return QString();
    return combo->lineEdit() ? FieldValue(combo->lineEdit()) : combo->currentText();
}

void SetFieldValue(QLineEdit* field, const QString& value)
{
    if (auto* edit = qobject_cast<FieldEdit*>(field))
        edit->setValue(value);
    else if (field)
        field->setText(value);
}

void SetFieldValue(QComboBox* combo, const QString& value)
{
    if (!combo)
        return;
    if (combo->lineEdit())
        SetFieldValue(combo->lineEdit(), value);
    else
        combo->setEditText(value);
}
