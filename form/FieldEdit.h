#pragma once

#include <QLineEdit>

class QComboBox;

// The one-line text field of the form: the custom-accessories field and the
// edit field of every combo box.
//
// QLineEdit lays out its whole text whenever the text changes and measures it
// again on every paint: for a value of a megabyte that is a second or more
// each time. So a field keeps a value longer than LongValue aside, whole,
// while it does not have the keyboard focus, and shows only the value's
// beginning, cut with an ellipsis to the field's width ("silver lantern
// armour…"). Taking the focus puts the whole value back for editing; when the
// focus moves on to another control the field shows the beginning again.
// Shorter values are shown and edited as by any QLineEdit.
//
// value() is the whole value in every state; text() is what the field shows.
// The form reads and writes its fields through FieldValue() and
// SetFieldValue() below, never through text(), setText() or
// QComboBox::currentText(). A text that Qt itself puts into the field (a row
// chosen from a combo box's list, say) replaces the value as it should.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Longer values show elided while the field is not being edited. Up to
    // this length a field lays out, paints and takes a keystroke in a few
    // milliseconds, and a form of eighteen such values loads in a tenth of a
    // second; nobody types a value this long into one line by hand.
    static constexpr qsizetype LongValue = 4096;

    explicit FieldEdit(QWidget* parent = nullptr);

    QString value() const;
    // The whole value, with the cursor after its end as QLineEdit::setText()
    // leaves it; a long value shows elided unless the field has the focus.
    void setValue(const QString& value);
    bool isElided() const { return m_elided; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void expand();
    void elide();
    void showBeginning();
    void showBeginningQuietly();

    QString m_value;        // the whole value while elided; empty otherwise
    bool m_elided = false;
    bool m_showing = false; // setValue() is showing a long value's beginning
};

// The whole value of a text field or of a combo box's edit field ("" for
// none), and setting it. A field that is no FieldEdit is read and written as
// Qt has it.
QString FieldValue(const QLineEdit* field);
QString FieldValue(const QComboBox* combo);
void SetFieldValue(QLineEdit* field, const QString& value);
void SetFieldValue(QComboBox* combo, const QString& value);
