#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A JSON value that writes its object members in the order in which they were
// set (QJsonObject sorts them by name). Strings are escaped as Qt's own JSON
// writer escapes them; in addition, \u escapes stand for the characters at
// which a text area breaks its text (the line and paragraph separators U+2028
// and U+2029, and U+FDD0 and U+FDD1, which Qt's text documents take as frame
// marks), so that JSON shown in a text area stays the same JSON, and for
// U+FEFF, which Qt's JSON reader drops from the start of a string: earlier
// versions of this program read presets with it, and other programs read
// the prompt JSON with it.
class OrderedJson
{
public:
    static OrderedJson String(const QString& text);
    static OrderedJson Object();
    static OrderedJson Array();

    // Appends a member to an object.
    OrderedJson& set(const QString& key, OrderedJson value);
    // Appends an element to an array.
    OrderedJson& append(OrderedJson value);

    // Compact JSON text: no line breaks, no spaces between tokens.
    QString toCompact() const;
    // The same text in UTF-8.
    QByteArray toCompactUtf8() const;

private:
    enum class Kind { String, Object, Array };

    explicit OrderedJson(Kind kind) : m_kind(kind) {}
    qsizetype sizeHint() const;
    void write(QByteArray& out) const;
    static void writeQuoted(QByteArray& out, const QString& text);

    Kind m_kind;
    QString m_text;
    std::vector<QString> m_keys;
    std::vector<OrderedJson> m_values;
};
