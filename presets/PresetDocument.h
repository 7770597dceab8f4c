#pragma once

#include "catalog/Fields.h"
#include "presets/PresetResult.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// The preset document: the whole character form as one compact JSON object,
// the content of a preset file. Plain logic, no window involved.

// What a preset holds of the form.
struct PresetForm
{
    Fields::Texts combos;       // one per field, under its preset member
    QString accessoriesCustom;  // exactly as typed
    QStringList accessories;    // names of the checked boxes

    friend bool operator==(const PresetForm&, const PresetForm&) = default;
};

// The document as compact JSON in UTF-8: the seventeen combo texts in table
// order, then "accessoriesCustom", then "accessories", with no line ending
// after it.
QByteArray PresetDocument(const PresetForm& form);

// Reads a document from the raw bytes of a file: the form it holds, or why it
// holds none. The whole document is checked first: either every value is
// there or none is.
PresetResult<PresetForm> ReadPresetDocument(const QByteArray& bytes);

// A value read from a preset as text: a string as it stands, null or missing
// as "", a number or true/false as its JSON text (42, 1.5, true). An object
// or an array has no text form.
PresetResult<QString> PresetValueText(const QJsonValue& value);
