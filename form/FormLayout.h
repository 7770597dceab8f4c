#pragma once

#include <QRect>

#include <array>

class QWidget;

// The character form as data: one row per control, in creation order, which
// is also the form order and the tab order.
namespace FormLayout {

enum class Kind { Heading, Label, ComboBox, CheckBox, TextField, PushButton };
enum class Font { Default, Bold14 };

struct Row
{
    const char* name;
    Kind kind;
    const char* text;   // caption of a label (a field's from the field table),
                        // check box or button; "" otherwise
    QRect box;          // left, top, width, height in the content area
    Font font;
};

inline constexpr int ControlCount = 62;
const std::array<Row, ControlCount>& Rows();

// Size of the content area the form was laid out for.
inline constexpr int ContentWidth = 960;
inline constexpr int ContentHeight = 760;

// The main window builds the form in three parts, one after the other, each
// a run of the table's rows: the upper form, from the style section to the
// custom accessories' caption; the lower form, from the custom accessories'
// field to "Generate"; the two preset buttons. Where one part ends and the
// next begins is a row of the table, by name, so that rows added to a part
// move the parts after it.
enum class Part { Upper, Lower, PresetButtons };

// Creates the controls of a part's rows as children of `form`, each with its
// name, text, geometry, font and colours, and chains the tab order from the
// control created before them. Every control keeps its row's box; a caption
// whose letters would not fit it in this platform's font takes a smaller font
// (FitCaption); the section headings, the accessory check boxes and the
// action buttons each keep one size among them.
void Build(QWidget* form, Part part);

// Sets the fixed colours again (after a change of appearance).
void ApplyColors(QWidget* form);

} // namespace FormLayout
