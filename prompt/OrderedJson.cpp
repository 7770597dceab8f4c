#include "prompt/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

OrderedJson OrderedJson::String(const QString& text)
{
    OrderedJson value(Kind::String);
    value.m_text = text;
    return value;
}

OrderedJson OrderedJson::Object()
{
    return OrderedJson(Kind::Object);
}

OrderedJson OrderedJson::Array()
{
    return OrderedJson(Kind::Array);
}

OrderedJson& OrderedJson::set(const QString& key, OrderedJson value)
{
    Q_ASSERT(m_kind == Kind::Object);
    m_keys.push_back(key);
    m_values.push_back(std::move(value));
    return *this;
}

OrderedJson& OrderedJson::append(OrderedJson value)
{
    Q_ASSERT(m_kind == Kind::Array);
    m_values.push_back(std::move(value));
    return *this;
}

QString OrderedJson::Quoted(const QString& text)
{
    // Qt's writer on a one-element array gives ["..."]; the brackets go.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString quoted = QString::fromUtf8(json.constData() + 1, json.size() - 2);
    // Qt writes these characters as they are, but as they are they do not
    // come back: a text area breaks its text at the first four, so the output
    // window would show, and copy, a line break inside a string; and Qt's
    // reader drops a U+FEFF that begins a string, taking it for a byte-order
    // mark. As escapes they read back the same.
    for (const char16_t c : {u'\u2028', u'\u2029', u'\ufdd0', u'\ufdd1', u'\ufeff'})
        quoted.replace(QChar(c), QStringLiteral("\\u%1").arg(uint(c), 4, 16));
    return quoted;
}

QString OrderedJson::toCompact() const
{
    QString out;
    write(out);
    return out;
}

void OrderedJson::write(QString& out) const
{
    switch (m_kind) {
    case Kind::String:
        out += Quoted(m_text);
        return;
    case Kind::Object:
        out += QLatin1Char('{');
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            out += Quoted(m_keys[i]);
            out += QLatin1Char(':');
            m_values[i].write(out);
        }
        out += QLatin1Char('}');
        return;
    case Kind::Array:
        out += QLatin1Char('[');
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            m_values[i].write(out);
        }
        out += QLatin1Char(']');
        return;
    }
}
