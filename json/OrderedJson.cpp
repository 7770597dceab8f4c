#include "json/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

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

void OrderedJson::writeQuoted(QByteArray& out, const QString& text)
{
    // Qt's writer escapes one character at a time, so a long text goes
    // through it in slices (never between the halves of a surrogate pair):
    // the result is the same, and no temporary grows with the text.
    constexpr qsizetype Slice = 8192;
    out += '"';
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = std::min(Slice, text.size() - from);
        if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
            --length;
        // On a one-element array the writer gives ["..."]; the brackets and
        // quotes go.
        QByteArray json = QJsonDocument(QJsonArray{text.mid(from, length)})
                              .toJson(QJsonDocument::Compact);
        // Qt writes these characters as they are, but as they are they do not
        // come back: a text area breaks its text at the first four, so the
        // output window would show, and copy, a line break inside a string;
        // and Qt's reader, with which earlier versions of this program read
        // presets and other programs may read the prompt JSON, drops a U+FEFF
        // that begins a string, taking it for a byte-order mark. As escapes
        // they read back the same everywhere.
        static const struct
        {
            QByteArray raw;   // in UTF-8
            QByteArray escape;
        } unsafe[] = {
            {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"},
            {"\xEF\xB7\x90", "\\ufdd0"}, {"\xEF\xB7\x91", "\\ufdd1"},
            {"\xEF\xBB\xBF", "\\ufeff"},
        };
        // All five begin with the byte E2 or EF in UTF-8.
        if (std::any_of(json.cbegin(), json.cend(),
                        [](char c) { return uchar(c) == 0xE2 || uchar(c) == 0xEF; })) {
            for (const auto& character : unsafe)
                json.replace(character.raw, character.escape);
        }
        out.append(json.constData() + 2, json.size() - 4);
        from += length;
    }
    out += '"';
}

qsizetype OrderedJson::sizeHint() const
{
    qsizetype size = m_text.size() + 2;
    for (size_t i = 0; i < m_values.size(); ++i)
        size += (i < m_keys.size() ? m_keys[i].size() + 4 : 1) + m_values[i].sizeHint();
    return size;
}

QString OrderedJson::toCompact() const
{
    return QString::fromUtf8(toCompactUtf8());
}

QByteArray OrderedJson::toCompactUtf8() const
{
    QByteArray out;
    out.reserve(sizeHint());
    write(out);
    return out;
}

void OrderedJson::write(QByteArray& out) const
{
    switch (m_kind) {
    case Kind::String:
        writeQuoted(out, m_text);
        return;
    case Kind::Object:
    case Kind::Array: {
        const bool object = m_kind == Kind::Object;
        out += object ? '{' : '[';
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (i > 0)
                out += ',';
            if (object) {
                writeQuoted(out, m_keys[i]);
                out += ':';
            }
            m_values[i].write(out);
        }
        out += object ? '}' : ']';
        return;
    }
    }
}
