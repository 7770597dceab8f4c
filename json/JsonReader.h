#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QUtf8StringView>

#include <memory>
#include <optional>

// A strict reader of JSON text (RFC 8259) in UTF-8. It takes a text that is
// exactly JSON and nothing else, and keeps every value as it is written: a
// number as its text ("-0", "1E+2", all its digits), every character of a
// string (U+FEFF too), the members of an object in the order of the text.
// Anything else is refused with the byte offset of the fault, counted from
// the first byte given (a byte-order mark included).
//
// The escape of a surrogate without its other half ("\ud800", as Qt's
// writer writes a lone half of a pair in a text) is JSON too: the string
// holds that code unit alone, as a QString can.
//
// Beyond the grammar, three limits: arrays and objects nest at most
// JsonDepthLimit deep, a number must lie within the range of a double
// (RFC 8259 allows a reader such limits), and a name occurs at most once in
// an object: with two members of one name there is no value "as written".
// A text of 256 MiB or more is refused too.

inline constexpr int JsonDepthLimit = 1024;

struct JsonStorage;

// One value of a read document, by reference: valid while its JsonDocument
// (or a copy of it) lives.
class JsonValue
{
public:
    enum class Kind : quint8 { Null, False, True, Number, String, Array, Object };

    Kind kind() const;

    // A string's characters; a number's text as written; "true", "false" or
    // "null"; empty for an array or an object.
    QString text() const;
    // The same text in UTF-8, without a copy. A surrogate that a string
    // holds alone is in it as three bytes like any other code point below
    // U+10000 (ED A0 80 for U+D800): generalized UTF-8, as no well-formed
    // UTF-8 holds it, so that no two strings share their bytes.
    QUtf8StringView utf8() const;

    // Elements of an array, members of an object; 0 for any other value.
    qsizetype size() const;
    // Element `index` of an array, 0 <= index < size().
    JsonValue at(qsizetype index) const;
    // Name and value of member `index` of an object, in the order of the text.
    QString nameAt(qsizetype index) const;
    QUtf8StringView nameUtf8At(qsizetype index) const;  // as utf8(), without a copy
    JsonValue valueAt(qsizetype index) const;
    // The value of the member of this name; nothing when the object has no
    // such member or the value is not an object.
    std::optional<JsonValue> member(QAnyStringView name) const;

    // The same value of the same document.
    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    friend class JsonDocument;
    JsonValue(const JsonStorage* storage, quint32 node) : m_storage(storage), m_node(node) {}

    const JsonStorage* m_storage;
    quint32 m_node;
};

// A text read as JSON: its one top-level value, of any kind.
class JsonDocument
{
public:
    JsonValue root() const;

private:
    friend struct JsonDocumentBuilder;
    explicit JsonDocument(std::shared_ptr<const JsonStorage> storage);

    std::shared_ptr<const JsonStorage> m_storage;
};

// Why a text was refused.
struct JsonError
{
    enum class Kind : quint8 {
        None,
        Utf16,           // UTF-16 text, told by its byte-order mark or by a zero byte
                         // beside each of its first characters (two at the least)
        Utf32,           // UTF-32 text, told by its byte-order mark or by the three
                         // zero bytes beside its first character
        NotUtf8,         // offset: first byte of the first ill-formed sequence
        Empty,           // no bytes, or the UTF-8 byte-order mark alone
        OnlyWhiteSpace,  // spaces, tabs and line ends alone (after a byte-order mark)
        NotText,         // offset: a NUL byte first (after a byte-order mark), as in
                         // a file of zeros; no text begins with one
        Syntax,          // not JSON: offset and reason
        RepeatedName,    // offset: the opening quote of the second name
        Limit,           // JSON beyond a limit above
    };

    Kind kind = Kind::None;
    // Syntax: the offset of the first character that cannot continue a JSON
    // text (the length of the text when the text ends too early).
    // Limit: the opening bracket one level too deep, or the number's first
    // byte (0 for a text too large).
    qsizetype offset = 0;
    // Syntax, RepeatedName and Limit: what is wrong, short and in lower case,
    // such as "invalid escape sequence" or "unterminated string".
    QString reason;
};

struct JsonReading
{
    std::optional<JsonDocument> document;
    JsonError error;  // kind None when there is a document
};

// The hash by which the reader tells the member names of a large object
// apart: keyed with a random number drawn once for the process, which no
// file knows, so that no names can be chosen to meet in one place of the
// reader's table.
std::size_t JsonNameHash(QByteArrayView name);

// Reads the whole text. The document shares the bytes (QByteArray's
// implicit sharing) rather than copy its numbers and strings. Linear in the
// length of the text; runs out of memory only by throwing std::bad_alloc.
JsonReading ReadJson(const QByteArray& bytes);
