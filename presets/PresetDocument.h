#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The preset document: the whole character form as one compact JSON object,
// the content of a preset file. Plain logic, no window involved.

inline constexpr int PresetComboCount = 17;

// Member names of the seventeen combo texts, in form order (cmbStyle first,
// cmbNegative last).
const std::array<const char*, PresetComboCount>& PresetComboMembers();

// What a preset holds of the form.
struct PresetForm
{
    std::array<QString, PresetComboCount> combos;  // in form order
    QString accessoriesCustom;                      // exactly as typed
    QStringList accessories;                        // names of the checked boxes

    friend bool operator==(const PresetForm&, const PresetForm&) = default;
};

// The document as compact JSON in UTF-8: the seventeen combo texts, then
// "accessoriesCustom", then "accessories", with no line ending after it.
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
