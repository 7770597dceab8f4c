#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The seventeen fields of the character form, one row each, in form order.
// A row says everything the program knows of its field: the combo box that
// holds the value, the caption above it, its member in a preset file, where
// the value stands in the prompt JSON and the prompt text, what an empty
// value reads as there, and the choice list the combo box suggests. The form
// helpers, the presets, the choice lists and the prompt composition walk this
// table and list no field of their own; the form layout places each field's
// label and combo box by the combo box's name and takes the caption from here.
namespace Fields {

// What an empty value reads as when a prompt is composed.
enum class Fallback {
    Default,      // "DEFAULT" in the prompt text and the JSON
    Unspecified,  // "unspecified" in the prompt text and the JSON
    LeftOut,      // left out of the prompt text with its fixed texts (a
                  // piece of the first line); "unspecified" in the JSON
};

// Where the value stands in the prompt JSON document: a member of the
// document itself, or of the object of that name within it. An object's
// members follow one another in the table, and the object stands in the
// document where its first member would.
struct JsonPlace
{
    const char* object;  // "" for the document itself
    const char* key;
};

// Where the value stands in the prompt text, between two fixed texts.
struct PromptPlace
{
    enum class Line {
        First,     // a piece of the first line, after the one before it
        Next,      // a line of its own
        NewGroup,  // a line of its own, after an empty line
    };
    Line line;
    const char* before;
    const char* after;
};

struct Field
{
    const char* comboName;     // the combo box, e.g. "cmbStyle"
    const char* caption;       // the label above the combo box
    const char* presetMember;  // its member in a preset file
    JsonPlace json;
    PromptPlace prompt;
    Fallback fallback;
    QStringList choices;       // what the combo box suggests, row 0 first

    // The row's position in the table, from 0: its place in Texts.
    qsizetype index() const;
};

inline constexpr qsizetype Count = 17;

// The table, in form order.
const std::array<Field, Count>& All();

// The row of a combo box; the name must be one of the table's.
const Field& Named(const char* comboName);

// One text per field, in table order.
using Texts = std::array<QString, Count>;

} // namespace Fields
