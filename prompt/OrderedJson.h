#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A JSON value that writes its object members in the order in which they were
// set (QJsonObject sorts them by name). Strings are escaped as Qt's own JSON
// writer escapes them.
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
