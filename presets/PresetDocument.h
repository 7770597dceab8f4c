#pragma once

#include "catalog/Fields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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

// A preset read from a file's bytes, or the reason there is none.
struct PresetReading
{
    std::optional<PresetForm> form;
    QString error;  // set when form is empty, in words a person can act on
};

// Reads a document from the raw bytes of a file. The whole document is
// checked first: either every value is there or none is.
PresetReading ReadPresetDocument(const QByteArray& bytes);
