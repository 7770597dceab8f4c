#pragma once

#include "catalog/Fields.h"
#include "presets/PresetResult.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUtf8StringView>

class JsonValue;

// The preset document: the whole character form as one compact JSON object,
// the content of a preset file. Plain logic, no window involved.

// What a preset holds of the form.
struct PresetForm
{
    Fields::Texts combos;       // one per field, under its preset member
    QString accessoriesCustom;  // exactly as typed
    // Names of accessories to check. As read from a document: of the names
    // that it lists, those that check a box, the first for each box.
    QStringList accessories;

    friend bool operator==(const PresetForm&, const PresetForm&) = default;
};

// Matches accessory names against the captions of the accessory boxes, as
// loading a preset does: a name checks the first box whose caption, trimmed,
// equals the trimmed name ignoring case; a blank name, or one that no
// caption equals, checks none. The captions are made ready once; a name is
// then matched without a copy of it.
class AccessoryMatcher
{
public:
    // The captions of the boxes in form order; a null QString for a box
    // that is absent.
    explicit AccessoryMatcher(const QStringList& captions);

    qsizetype boxCount() const { return m_keys.size(); }

    // The position of the box the name checks, or -1.
    qsizetype boxOf(QStringView name) const;
    // The same for a name in UTF-8 (a lone half of a surrogate pair in
    // three bytes, as JsonValue::utf8() gives it).
    qsizetype boxOf(QUtf8StringView name) const;

private:
    template <typename CodePoints>
    qsizetype boxOfPoints(CodePoints points) const;

    QStringList m_keys;          // the captions trimmed and in lower case
    qsizetype m_longest = 0;     // the longest key
    qsizetype m_shortest = 0;    // the shortest key but an empty one
    bool m_asciiKeys = true;     // every key is ASCII
};

// The document as compact JSON in UTF-8: the seventeen combo texts in table
// order, then "accessoriesCustom", then "accessories", with no line ending
// after it.
QByteArray PresetDocument(const PresetForm& form);

// Reads a document from the raw bytes of a file: the form it holds, or why it
// holds none. The bytes must be exactly JSON (RFC 8259) in UTF-8, a
// byte-order mark allowed; a fault of the JSON is told with its byte offset.
// The whole document is checked first: either every value is there or none
// is. Of the accessory names, only those that check one of the boxes are
// kept, the first for each box: the others change nothing when the form is
// loaded, and a preset may list millions of them.
PresetResult<PresetForm> ReadPresetDocument(const QByteArray& bytes, const AccessoryMatcher& boxes);

// A value read from a preset as text: a string as it stands, null as "", a
// number as it is written in the file (all its digits, "-0" as "-0"), true
// and false as "true" and "false". An object or an array has no text form.
PresetResult<QString> PresetValueText(const JsonValue& value);
// The same for a value of Qt's JSON classes; missing is "", and a number is
// written as Qt's JSON writer writes it (42, 1.5, 1e+20).
PresetResult<QString> PresetValueText(const QJsonValue& value);

// The failure of a step of saving or loading that threw: running out of
// memory in words a person can act on (never the name of the exception),
// anything else with the error's own text. Call it in a catch block.
PresetFailure CurrentExceptionFailure();
