#pragma once

#include "json/OrderedJson.h"

#include <QString>
#include <QStringList>

// What one press of "Generate" makes of the form: the labelled prompt text and
// the prompt JSON document. Plain functions of the values read from the form.
namespace Prompt {

// The values of one press, read from the form and trimmed. The fallbacks
// ("DEFAULT", "unspecified") are already in place where the form gives them;
// gender, age, profession and accessories may be empty, and rawStyle is the
// style as typed, without fallback.
struct FormValues
{
    QString rawStyle;
    QString style;
    QString race;
    QString gender;
    QString age;
    QString profession;
    QString accessories;
    QString face;
    QString hairStyle;
    QString hairColor;
    QString eyeColor;
    QString bodyPose;
    QString handPose;
    QString attireGeneral;
    QString attireHead;
    QString footwear;
    QString environment;
    QString rendering;
    QString negative;
};

// Added after an empty line when the typed style mentions PVC.
inline const QString ClosingParagraph = QStringLiteral(
    "Reinforces the look of a hard, manufactured plastic toy with sharp edges and stylized details.");

// The items with the separator between each two: "" for no items, and empty
// items joined like any other.
QString JoinStrings(const QStringList& items, const QString& separator);

// The first line: style and race, then each of gender, age, profession and
// accessories that is not empty.
QString FirstLine(const FormValues& values);

// The nineteen lines of the prompt text, empty lines included.
QStringList Lines(const FormValues& values);

// True when the typed style, trimmed and lower-cased, contains "pvc".
bool WantsClosingParagraph(const QString& rawStyle);

// The prompt text: the lines joined by `lineEnding`, the closing paragraph
// after an empty line where it applies, trimmed.
QString Text(const FormValues& values, const QString& lineEnding);

// The prompt JSON document: sixteen members in a fixed order, the three
// outfit values nested in "attire", "unspecified" for an empty gender, age,
// profession or accessories value.
OrderedJson Document(const FormValues& values);

} // namespace Prompt
