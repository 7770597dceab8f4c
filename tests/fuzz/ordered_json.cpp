// Any strings, as keys and values, nested, through the ordered JSON writer.
//
// The compact text parses with Qt's reader to the same values, the last of
// a repeated key counting as Qt counts it. Since Qt's objects sort their
// keys, the text is also read here token by token against what was built:
// every member and element in the order it was set, repeated keys included,
// each string token reading back as exactly the string given. No string
// holds a raw control character, nor one of those the writer escapes because
// a text area or Qt's reader would change it.
//
// The input, read from left to right, builds the document, an object:
//   0x01 opens an object and 0x02 an array, inside the innermost one open,
//        as the value of the key waiting there (or of the key "");
//   0x03 closes the innermost one (beyond the outer object: ignored);
//   0x1F ends a string, which may be empty; a structure byte ends a
//        non-empty one, as does the end of the input.
// In an object the strings are keys and values by turns; a key still waiting
// when its object closes gets "". A string whose first byte is 0x04 is the
// rest of its bytes as UTF-16 code units (so halves of surrogate pairs occur
// alone, and a U+FEFF may begin it); any other is UTF-8, with invalid
// sequences replaced (and a byte-order mark that begins it dropped, as Qt's
// decoder does).

#include "FuzzCheck.h"
#include "json/OrderedJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr int DepthLimit = 64;

struct Node
{
    enum class Kind { String, Object, Array } kind = Kind::String;
    QString text;
    std::vector<QString> keys;  // unused in an array
    std::vector<Node> values;
    std::optional<QString> waitingKey;               // while it is being read

    static Node of(Kind kind)
    {
        Node node;
        node.kind = kind;
        return node;
    }

    void add(const QString& key, Node value)
    {
        keys.push_back(key);
        values.push_back(std::move(value));
    }
};

QString decode(const QByteArray& token)
{
    if (!token.startsWith('\x04'))
        return QString::fromUtf8(token);
    const qsizetype units = (token.size() - 1) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(quint8(token[1 + 2 * i]) | quint8(token[2 + 2 * i]) << 8));
    return text;
}

void addString(std::vector<Node*>& open, const QString& text)
{
    Node& node = *open.back();
    if (node.kind == Node::Kind::Array) {
        Node value;
        value.text = text;
        node.add(QString(), std::move(value));
    } else if (!node.waitingKey) {
        node.waitingKey = text;
    } else {
        Node value;
        value.text = text;
        node.add(*node.waitingKey, std::move(value));
        node.waitingKey.reset();
    }
}

void close(Node& node)
{
    if (node.waitingKey)
        node.add(*node.waitingKey, Node());
    node.waitingKey.reset();
}

Node build(const QByteArray& input)
{
    Node root = Node::of(Node::Kind::Object);
    // Pointers into the tree: each node's members stay put while a deeper
    // one is open, since only the innermost one grows.
    std::vector<Node*> open{&root};
    QByteArray token;
    const auto endToken = [&](bool evenEmpty) {
        if (evenEmpty || !token.isEmpty())
            addString(open, decode(token));
        token.clear();
    };
    for (const char c : input) {
        switch (c) {
        case '\x01':
        case '\x02': {
            endToken(false);
            if (open.size() >= DepthLimit)
                break;
            Node& parent = *open.back();
            const QString key = parent.waitingKey.value_or(QString());
            parent.waitingKey.reset();
            parent.add(key, Node::of(c == '\x01' ? Node::Kind::Object : Node::Kind::Array));
            open.push_back(&parent.values.back());
            break;
        }
        case '\x03':
            endToken(false);
            if (open.size() > 1) {
                close(*open.back());
                open.pop_back();
            }
            break;
        case '\x1f':
            endToken(true);
            break;
        default:
            token += c;
            break;
        }
    }
    endToken(false);
    while (!open.empty()) {
        close(*open.back());
        open.pop_back();
    }
    return root;
}

OrderedJson written(const Node& node)
{
    switch (node.kind) {
    case Node::Kind::String:
        return OrderedJson::String(node.text);
    case Node::Kind::Object: {
        OrderedJson object = OrderedJson::Object();
        for (size_t i = 0; i < node.values.size(); ++i)
            object.set(node.keys[i], written(node.values[i]));
        return object;
    }
    case Node::Kind::Array:
        break;
    }
    OrderedJson array = OrderedJson::Array();
    for (const Node& value : node.values)
        array.append(written(value));
    return array;
}

// What Qt's reader makes of the node: a repeated key holds its last value.
QJsonValue expected(const Node& node)
{
    switch (node.kind) {
    case Node::Kind::String:
        return node.text;
    case Node::Kind::Object: {
        QJsonObject object;
        for (size_t i = 0; i < node.values.size(); ++i)
            object.insert(node.keys[i], expected(node.values[i]));
        return object;
    }
    case Node::Kind::Array:
        break;
    }
    QJsonArray array;
    for (const Node& value : node.values)
        array.append(expected(value));
    return array;
}

// Whether an object anywhere in the tree names one key twice. Qt's reader
// does not always keep the last of two members with a key beyond U+FFFF, so
// such a tree is checked token by token only (the program writes no
// repeated keys).
bool hasRepeatedKeys(const Node& node)
{
    QSet<QString> keys;
    for (const QString& key : node.keys) {
        if (keys.contains(key))
            return true;
        keys.insert(key);
    }
    for (const Node& value : node.values) {
        if (hasRepeatedKeys(value))
            return true;
    }
    return false;
}

// Equal values. Objects are compared member by member: Qt keeps an object's
// members sorted, but a parsed object sorts keys beyond U+FFFF apart from
// keys in U+E000..U+FFFF in another order than one built by insert(), and
// its == compares the members in the order kept.
bool same(const QJsonValue& a, const QJsonValue& b)
{
    if (a.type() != b.type())
        return false;
    if (a.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.size() != y.size())
            return false;
        QHash<QString, QJsonValue> members;
        for (auto it = y.begin(); it != y.end(); ++it)
            members.insert(it.key(), it.value());
        for (auto it = x.begin(); it != x.end(); ++it) {
            const auto found = members.constFind(it.key());
            if (found == members.constEnd() || !same(it.value(), *found))
                return false;
        }
        return true;
    }
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    return a == b;
}

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Reads the compact text from `pos` on as exactly `node`.
class Reader
{
public:
    explicit Reader(const QString& text) : m_text(text) {}

    void expectNode(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::String:
            expectString(node.text);
            return;
        case Node::Kind::Object:
        case Node::Kind::Array: {
            const bool object = node.kind == Node::Kind::Object;
            expectChar(object ? '{' : '[');
            for (size_t i = 0; i < node.values.size(); ++i) {
                if (i > 0)
                    expectChar(',');
                if (object) {
                    expectString(node.keys[i]);
                    expectChar(':');
                }
                expectNode(node.values[i]);
            }
            expectChar(object ? '}' : ']');
            return;
        }
        }
    }

    void expectEnd() const
    {
        FUZZ_CHECK(m_pos == m_text.size(), where());
    }

private:
    void expectChar(char c)
    {
        FUZZ_CHECK(m_pos < m_text.size() && m_text[m_pos] == QLatin1Char(c),
                   QStringLiteral("'%1' expected; ").arg(QLatin1Char(c)) + where());
        ++m_pos;
    }

    // A string token runs from its quotation mark to the next one that no
    // backslash escapes; Qt's reader, given it alone, reads the string.
    void expectString(const QString& value)
    {
        const qsizetype start = m_pos;
        expectChar('"');
        while (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char('"')) {
            const QChar c = m_text[m_pos];
            FUZZ_CHECK(c.unicode() >= 0x20 && c != QChar(0x2028) && c != QChar(0x2029)
                           && c != QChar(0xfdd0) && c != QChar(0xfdd1) && c != QChar(0xfeff),
                       QStringLiteral("a raw character that would not come back; ") + where());
            m_pos += c == QLatin1Char('\\') ? 2 : 1;
        }
        expectChar('"');
        const QString token = m_text.mid(start, m_pos - start);
        QJsonParseError error;
        const QJsonDocument alone =
            QJsonDocument::fromJson('[' + token.toUtf8() + ']', &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError,
                   error.errorString() + QStringLiteral(" in ") + escaped(token));
        const QString read = alone.array().at(0).toString();
        FUZZ_CHECK(read == value,
                   QStringLiteral("token %1 reads %2, not %3").arg(escaped(token), escaped(read), escaped(value)));
    }

    QString where() const
    {
        return QStringLiteral("at %1 of %2").arg(m_pos).arg(escaped(m_text));
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Node root = build(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString compact = written(root).toCompact();

    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(compact.toUtf8(), &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError,
               QStringLiteral("%1 at offset %2 of %3").arg(error.errorString()).arg(error.offset).arg(escaped(compact)));
    if (!hasRepeatedKeys(root))
        FUZZ_CHECK(same(parsed.object(), expected(root)), escaped(compact));

    Reader reader(compact);
    reader.expectNode(root);
    reader.expectEnd();
    return 0;
}
