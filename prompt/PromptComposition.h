#pragma once

#include "catalog/Fields.h"
#include "json/OrderedJson.h"

#include <QString>
#include <QStringList>

// What one press of "Generate" makes of the form: the labelled prompt text and
// the prompt JSON document, composed as the field table says. Plain functions
// of the values read from the form.
namespace Prompt {

// The values of one press, as the form holds them: every combo value and the
// accessories value. Each is trimmed here again, and an empty one takes its
// field's fallback.
struct FormValues
{
    Fields::Texts combos;  // one per field
    QString accessories;
};

// Added after an empty line when the typed style mentions PVC.
inline const QString ClosingParagraph = QStringLiteral(
    "Reinforces the look of a hard, manufactured plastic toy with sharp edges and stylized details.");

// The items with the separator between each two: "" for no items, and empty
// items joined like any other.
QString JoinStrings(const QStringList& items, const QString& separator);

// The first line: the pieces of the fields on it, then the accessories, each
// left out when its value is empty.
QString FirstLine(const FormValues& values);

// The nineteen lines of the prompt text, empty lines included.
QStringList Lines(const FormValues& values);

// The prompt text: the lines joined by `lineEnding`, the closing paragraph
// after an empty line where it applies, trimmed.
QString Text(const FormValues& values, const QString& lineEnding);

// The prompt JSON document: its members in the order in which the prompt
// text names the values, the accessories after the first line's; "attire"
// nests its three; "unspecified" for every empty value without a fallback.
OrderedJson Document(const FormValues& values);

// The two texts the output window shows.
struct Output
{
    QString prompt;  // the prompt text
    QString json;    // the document, written compact and re-indented
};

// One press, with the program's line ending.
Output Compose(const FormValues& values);

} // namespace Prompt
