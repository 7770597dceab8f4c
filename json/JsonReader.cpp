#include "json/JsonReader.h"

#include "json/LargePages.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The JSON library (nlohmann/json) reads the text as a stream of events:
// a value, a member name, the start or end of an array or object. Those
// events build the document here. The library says nothing of where in the
// text an event stands, so the reader follows along in the text itself: the
// library has already checked each token, and between two tokens there is
// only white space and at most one ',' or ':'. That gives each number its
// text as written, each fault its offset.

using Kind = JsonValue::Kind;

// Offsets and sizes are kept in 28 bits.
constexpr qsizetype JsonSizeLimit = qsizetype(1) << 28;

struct JsonStorage
{
    // Eight bytes for each value: a document holds as many values as half
    // the bytes of its text, and what a reader waits for is mostly memory.
    class Node
    {
    public:
        // Numbers and strings without escapes are their bytes in the text
        // read; strings with escapes are their characters in `decoded`.
        static Node inText(Kind kind, qsizetype start, qsizetype length) { return Node(kind, false, start, length); }
        static Node decoded(qsizetype start, qsizetype length) { return Node(Kind::String, true, start, length); }
        static Node scalar(Kind kind) { return Node(kind, false, 0, 0); }
        static Node container(Kind kind, std::size_t firstChild, std::size_t children)
        {
            return Node(kind, false, qsizetype(firstChild), qsizetype(children));
        }

        Kind kind() const { return Kind(m_sizeAndKind >> 29); }
        bool isDecoded() const { return (m_sizeAndKind >> 28) & 1; }
        quint32 first() const { return m_first; }  // arrays, objects: first child node
        quint32 size() const { return m_sizeAndKind & (JsonSizeLimit - 1); }  // bytes; child nodes

    private:
        Node(Kind kind, bool decoded, qsizetype first, qsizetype size)
            : m_first(quint32(first))
            , m_sizeAndKind(quint32(kind) << 29 | quint32(decoded) << 28 | quint32(size))
        {}
        quint32 m_first;
        quint32 m_sizeAndKind;
    };
    static_assert(sizeof(Node) == 8);

    // The children of an array or object lie side by side (an object's as
    // name, value, name, value ...), so an element is found by its index.
    using Nodes = std::vector<Node, LargePageAllocator<Node>>;
    using Characters = std::basic_string<char, std::char_traits<char>, LargePageAllocator<char>>;

    Nodes nodes;
    QByteArray bytes;     // the text read
    // The characters of strings with escapes, in UTF-8; an unpaired
    // surrogate escape in its generalized form (see JsonValue::utf8()).
    Characters decoded;
    bool unpairedSurrogates = false;  // some string of `decoded` holds one
    quint32 root = 0;

    std::string_view textOf(const Node& node) const
    {
        const char* data = node.isDecoded() ? decoded.data() : bytes.constData();
        return {data + node.first(), node.size()};
    }
};

namespace {

using Node = JsonStorage::Node;

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the \uXXXX escape at `at`, or -1 when none stands there.
int unicodeEscape(QByteArrayView bytes, qsizetype at)
{
    if (at < 0 || at + 6 > bytes.size() || bytes[at] != '\\' || bytes[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(bytes[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The offsets, in the order of the text, of the escapes of unpaired
// surrogates: "\ud800" not followed by the escape of a low surrogate,
// "\udc00" not preceded by that of a high one. Every backslash is taken to
// begin an escape, which up to the first fault of the text is what each one
// does.
std::vector<qsizetype> unpairedSurrogateEscapes(QByteArrayView bytes)
{
    std::vector<qsizetype> found;
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at < n;) {
        const void* backslash = std::memchr(data + at, '\\', std::size_t(n - at));
        if (!backslash)
            break;
        at = static_cast<const char*>(backslash) - data;
        const int unit = unicodeEscape(bytes, at);
        if (unit < 0) {
            at += 2;
            continue;
        }
        if (isHighSurrogate(unit) && isLowSurrogate(unicodeEscape(bytes, at + 6))) {
            at += 12;
            continue;
        }
        if (isHighSurrogate(unit) || isLowSurrogate(unit))
            found.push_back(at);
        at += 6;
    }
    return found;
}

// A code point in UTF-8; a surrogate in three bytes like any other point
// below U+10000 (the generalized UTF-8 of JsonValue::utf8()).
template <typename Out>
void appendUtf8(Out& out, char32_t point)
{
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | point >> 6);
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | point >> 12);
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | point >> 18);
        out += char(0x80 | (point >> 12 & 0x3F));
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

// The characters of a string token that the library has checked, given its
// bytes between the quotation marks.
void decodeString(QByteArrayView token, JsonStorage::Characters& out)
{
    for (qsizetype at = 0; at < token.size();) {
        const char c = token[at];
        if (c != '\\') {
            out += c;
            ++at;
            continue;
        }
        const char escaped = token[at + 1];
        switch (escaped) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            const int unit = unicodeEscape(token, at);
            const int next = isHighSurrogate(unit) ? unicodeEscape(token, at + 6) : -1;
            if (isLowSurrogate(next)) {
                appendUtf8(out, 0x10000 + (char32_t(unit - 0xD800) << 10) + char32_t(next - 0xDC00));
                at += 12;
            } else {
                appendUtf8(out, char32_t(unit));
                at += 6;
            }
            continue;
        }
        default:  // '"', '\\' and '/' stand for themselves
            out += escaped;
            break;
        }
        at += 2;
    }
}

// Text in generalized UTF-8 as UTF-16: a surrogate coded alone comes back as
// that code unit alone.
QString fromGeneralizedUtf8(std::string_view text)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = quint8(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            point = point << 6 | (quint8(text[i + std::size_t(k)]) & 0x3F);
        out += QStringView(QChar::fromUcs4(point));
        i += std::size_t(length);
    }
    return out;
}

// The reverse: UTF-16 in generalized UTF-8, a surrogate without its other
// half coded alone.
QByteArray toGeneralizedUtf8(QStringView text)
{
    std::string out;
    out.reserve(std::size_t(text.size()) * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            appendUtf8(out, unit);
        }
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

// UTF-16 or UTF-32 text, where its bytes show it: by its byte-order mark, or
// by the zero bytes that its first characters, ASCII in a JSON text, have in
// that form. UTF-32 gives the first character three. UTF-16 gives each
// character one, at the same side: looked for in the first four characters,
// and two at the least, as a single NUL byte (or a file of them) is no sign
// of UTF-16.
JsonError::Kind wideEncoding(QByteArrayView bytes)
{
    const auto byte = [&bytes](qsizetype i) { return i < bytes.size() ? int(quint8(bytes[i])) : -1; };
    if ((byte(0) == 0x00 && byte(1) == 0x00 && byte(2) == 0xFE && byte(3) == 0xFF)
        || (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0x00 && byte(3) == 0x00))
        return JsonError::Kind::Utf32;
    if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE))
        return JsonError::Kind::Utf16;
    if (bytes.size() >= 4
        && ((byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) != 0)
            || (byte(0) != 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == 0)))
        return JsonError::Kind::Utf32;
    const qsizetype characters = std::min<qsizetype>(bytes.size() / 2, 4);
    bool littleEndian = characters >= 2, bigEndian = characters >= 2;
    for (qsizetype i = 0; i < characters; ++i) {
        const bool first = byte(2 * i) == 0, second = byte(2 * i + 1) == 0;
        littleEndian = littleEndian && !first && second;
        bigEndian = bigEndian && first && !second;
    }
    return littleEndian || bigEndian ? JsonError::Kind::Utf16 : JsonError::Kind::None;
}

// The offset of the first byte of the first ill-formed UTF-8 sequence
// (Unicode's table of well-formed byte sequences: no overlong forms, no
// surrogates, nothing past U+10FFFF), or -1 when there is none.
qsizetype firstInvalidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (n - i >= 8) {
            quint64 eight;
            std::memcpy(&eight, p + i, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            low = 0xA0;
        } else if (lead == 0xED) {
            length = 3;
            high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            length = 3;
        } else if (lead == 0xF0) {
            length = 4;
            low = 0x90;
        } else if (lead == 0xF4) {
            length = 4;
            high = 0x8F;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else {
            return i;
        }
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return -1;
}

// Hands the text to the library byte by byte. The library takes a NUL byte
// for the end of the text (a convenience for C strings); it gets U+0001 in
// its place, which it refuses wherever a NUL must be refused.
class ByteIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    explicit ByteIterator(const char* at) : m_at(at) {}
    char operator*() const { return *m_at == '\0' ? '\x01' : *m_at; }
    ByteIterator& operator++()
    {
        ++m_at;
        return *this;
    }
    ByteIterator operator++(int)
    {
        ByteIterator before = *this;
        ++m_at;
        return before;
    }
    bool operator==(const ByteIterator&) const = default;

private:
    const char* m_at;
};

// The names of one object so far, for finding a repeated one. A few are
// compared one by one; past that they go into this hash table, of each
// name's hash and place among the pending nodes: flat, as an object may have
// millions of members. The hash is keyed (JsonNameHash): with a hash that
// anyone can compute, such as the standard library's, names can be made
// that all land in one place, and each name is then compared with all
// before it (the square of their number: a file of 16 MiB took half a
// minute).
class NameSet
{
public:
    NameSet(const JsonStorage& storage, const JsonStorage::Nodes& pending)
        : m_storage(storage)
        , m_pending(pending)
        , m_slots(64, Slot{0, Empty})
    {}

    // Adds the name that stands, or is to stand, at `index` of the pending
    // nodes; false when a name of that text is there already.
    bool insert(std::string_view text, std::size_t index)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        const std::size_t full = JsonNameHash(QByteArrayView(text.data(), qsizetype(text.size())));
        const quint32 hash = quint32(full ^ (full >> 32));
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.index == Empty) {
                slot = Slot{hash, quint32(index)};
                ++m_count;
                return true;
            }
            if (slot.hash == hash && m_storage.textOf(m_pending[slot.index]) == text)
                return false;
        }
    }

private:
    struct Slot
    {
        quint32 hash;
        quint32 index;
    };
    static constexpr quint32 Empty = ~quint32(0);

    void grow()
    {
        Slots grown(m_slots.size() * 2, Slot{0, Empty});
        const std::size_t mask = grown.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.index == Empty)
                continue;
            std::size_t i = slot.hash & mask;
            while (grown[i].index != Empty)
                i = (i + 1) & mask;
            grown[i] = slot;
        }
        m_slots.swap(grown);
    }

    using Slots = std::vector<Slot, LargePageAllocator<Slot>>;
    const JsonStorage& m_storage;
    const JsonStorage::Nodes& m_pending;
    Slots m_slots;
    std::size_t m_count = 0;
};

constexpr qsizetype NamesComparedOneByOne = 16;

} // namespace

// Builds the document from the library's events (its SAX interface).
struct JsonDocumentBuilder
{
    JsonDocumentBuilder(const QByteArray& bytes, qsizetype start, std::vector<qsizetype> unpaired)
        : m_bytes(bytes)
        , m_lastEnd(start)
        , m_unpaired(std::move(unpaired))
        , m_storage(std::make_shared<JsonStorage>())
    {
        m_storage->bytes = bytes;
        // Every value but the last takes two bytes at least ("0,"), and no
        // string is longer decoded. Reserved, not touched: the vectors never
        // move, and only the memory used is paged in.
        const std::size_t values = std::size_t(bytes.size()) / 2 + 1;
        m_storage->nodes.reserve(values);
        m_pending.reserve(values);
        m_storage->decoded.reserve(std::size_t(bytes.size()));
    }

    // --- the library's events
    bool null() { return scalar(Kind::Null, 4); }
    bool boolean(bool value) { return value ? scalar(Kind::True, 4) : scalar(Kind::False, 5); }
    bool number_integer(std::int64_t) { return number(); }
    bool number_unsigned(std::uint64_t) { return number(); }
    bool number_float(double, const std::string&) { return number(); }
    bool binary(nlohmann::json::binary_t&) { return false; }  // never in JSON text

    bool string(std::string& value)
    {
        place(stringNode(tokenStart(), value));
        return true;
    }

    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name)
    {
        const qsizetype start = tokenStart();
        const Node node = stringNode(start, name);
        if (!isNewName(node)) {
            m_error = {JsonError::Kind::RepeatedName, start, QStringLiteral("repeated member name")};
            return false;
        }
        m_pending.push_back(node);
        m_after = After::Name;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error)
    {
        m_error = errorAt(qsizetype(position), error);
        return false;
    }

    // --- the result
    JsonReading result(bool accepted)
    {
        if (!accepted || !m_rootDone) {
            if (m_error.kind == JsonError::Kind::None)  // the library gave up without saying why
                m_error = {JsonError::Kind::Syntax, m_bytes.size(), QStringLiteral("invalid JSON")};
            return JsonReading{std::nullopt, m_error};
        }
        return JsonReading{JsonDocument(std::move(m_storage)), JsonError()};
    }

private:
    enum class After { Start, OpenArray, OpenObject, Name, Value };

    struct Open
    {
        Kind kind;
        std::size_t firstChild;  // in m_pending
        std::unique_ptr<NameSet> names;
    };

    qsizetype skipWhiteSpace(qsizetype at) const
    {
        while (at < m_bytes.size() && isWhiteSpace(m_bytes[at]))
            ++at;
        return at;
    }

    // Where the token of the event at hand starts: past white space and the
    // separator that the library took before it.
    qsizetype tokenStart() const
    {
        qsizetype at = skipWhiteSpace(m_lastEnd);
        if (at < m_bytes.size() && (m_bytes[at] == ',' || m_bytes[at] == ':'))
            at = skipWhiteSpace(at + 1);
        return at;
    }

    // The end of a checked string token that starts at `start`.
    qsizetype stringEnd(qsizetype start) const
    {
        qsizetype at = start + 1;
        while (m_bytes[at] != '"')
            at += m_bytes[at] == '\\' ? 2 : 1;
        return at + 1;
    }

    // The end of a checked number token that starts at `start`.
    qsizetype numberEnd(qsizetype start) const
    {
        const qsizetype n = m_bytes.size();
        qsizetype at = start;
        if (m_bytes[at] == '-')
            ++at;
        if (m_bytes[at] == '0') {
            ++at;
        } else {
            while (at < n && isDigit(m_bytes[at]))
                ++at;
        }
        if (at < n && m_bytes[at] == '.') {
            ++at;
            while (at < n && isDigit(m_bytes[at]))
                ++at;
        }
        if (at < n && (m_bytes[at] == 'e' || m_bytes[at] == 'E')) {
            ++at;
            if (m_bytes[at] == '+' || m_bytes[at] == '-')
                ++at;
            while (at < n && isDigit(m_bytes[at]))
                ++at;
        }
        return at;
    }

    // The string token of the event at hand, which starts at `start`, with
    // its characters. Those of a token with an unpaired surrogate escape are
    // decoded here: the library had a stand-in for the escape.
    Node stringNode(qsizetype start, const std::string& characters)
    {
        m_lastEnd = stringEnd(start);
        // Each escape is longer than what it stands for.
        const qsizetype length = m_lastEnd - start - 2;
        JsonStorage::Characters& decoded = m_storage->decoded;
        const qsizetype first = qsizetype(decoded.size());
        if (holdsUnpairedSurrogate(m_lastEnd)) {
            decodeString(QByteArrayView(m_bytes).sliced(start + 1, length), decoded);
            m_storage->unpairedSurrogates = true;
            return Node::decoded(first, qsizetype(decoded.size()) - first);
        }
        if (qsizetype(characters.size()) == length)
            return Node::inText(Kind::String, start + 1, length);
        decoded.append(characters.data(), characters.size());
        return Node::decoded(first, qsizetype(characters.size()));
    }

    // Whether an unpaired surrogate escape stands before `end` and after the
    // string tokens before.
    bool holdsUnpairedSurrogate(qsizetype end)
    {
        bool holds = false;
        for (; m_nextUnpaired < m_unpaired.size() && m_unpaired[m_nextUnpaired] < end; ++m_nextUnpaired)
            holds = true;
        return holds;
    }

    bool scalar(Kind kind, qsizetype length)
    {
        m_lastEnd = tokenStart() + length;
        place(Node::scalar(kind));
        return true;
    }

    bool number()
    {
        const qsizetype start = tokenStart();
        m_lastEnd = numberEnd(start);
        place(Node::inText(Kind::Number, start, m_lastEnd - start));
        m_numberEnd = m_lastEnd;
        return true;
    }

    bool open(Kind kind)
    {
        const qsizetype start = tokenStart();
        if (m_open.size() == std::size_t(JsonDepthLimit)) {
            m_error = {JsonError::Kind::Limit, start,
                       QStringLiteral("nested more than %1 levels deep").arg(JsonDepthLimit)};
            return false;
        }
        m_lastEnd = start + 1;
        m_open.push_back(Open{kind, m_pending.size(), nullptr});
        m_after = kind == Kind::Array ? After::OpenArray : After::OpenObject;
        return true;
    }

    // The children move from m_pending to the nodes of the document. When
    // they are the more, they stay where they are instead (copying millions
    // of them would fill memory that nothing has touched yet): the nodes of
    // the document move before them, that buffer becomes the document's, and
    // the few children still pending of the arrays and objects around move
    // to the other one.
    bool close()
    {
        m_lastEnd = tokenStart() + 1;
        const Open& open = m_open.back();
        JsonStorage::Nodes& nodes = m_storage->nodes;
        const std::size_t first = open.firstChild;
        const std::size_t children = m_pending.size() - first;
        const Node node = Node::container(open.kind, nodes.size(), children);
        if (children > nodes.size() + first) {
            const std::vector<Node> around(m_pending.begin(), m_pending.begin() + qsizetype(first));
            const auto begin = m_pending.begin();
            if (nodes.size() > first)
                m_pending.insert(begin + qsizetype(first), nodes.size() - first, Node::scalar(Kind::Null));
            else
                m_pending.erase(begin + qsizetype(nodes.size()), begin + qsizetype(first));
            std::copy(nodes.begin(), nodes.end(), m_pending.begin());
            nodes.swap(m_pending);
            m_pending.assign(around.begin(), around.end());
        } else {
            nodes.insert(nodes.end(), m_pending.end() - qsizetype(children), m_pending.end());
            m_pending.erase(m_pending.end() - qsizetype(children), m_pending.end());
        }
        m_open.pop_back();
        place(node);
        return true;
    }

    // A complete value: a child of the innermost open array or object, or
    // the document's one value.
    void place(const Node& node)
    {
        m_after = After::Value;
        if (!m_open.empty()) {
            m_pending.push_back(node);
            return;
        }
        m_storage->nodes.push_back(node);
        m_storage->root = quint32(m_storage->nodes.size() - 1);
        m_rootDone = true;
    }

    bool isNewName(const Node& name)
    {
        Open& object = m_open.back();
        const std::string_view text = m_storage->textOf(name);
        const std::size_t names = (m_pending.size() - object.firstChild) / 2;
        if (!object.names && names < NamesComparedOneByOne) {
            for (std::size_t i = object.firstChild; i < m_pending.size(); i += 2) {
                if (m_storage->textOf(m_pending[i]) == text)
                    return false;
            }
            return true;
        }
        if (!object.names) {
            object.names = std::make_unique<NameSet>(*m_storage, m_pending);
            for (std::size_t i = object.firstChild; i < m_pending.size(); i += 2)
                object.names->insert(m_storage->textOf(m_pending[i]), i);
        }
        return object.names->insert(text, m_pending.size());
    }

    // What may stand after the last event.
    enum class Expect { Value, ValueOrEnd, Name, NameOrEnd, Colon, CommaOrEnd, Nothing };

    Expect expected() const
    {
        switch (m_after) {
        case After::Start:
            return Expect::Value;
        case After::OpenArray:
            return Expect::ValueOrEnd;
        case After::OpenObject:
            return Expect::NameOrEnd;
        case After::Name:
            return Expect::Colon;
        case After::Value:
            break;
        }
        return m_open.empty() ? Expect::Nothing : Expect::CommaOrEnd;
    }

    bool mayStart(Expect expect, char c) const
    {
        const bool value = c == '[' || c == '{' || c == '"' || c == '-' || isDigit(c) || c == 't'
                           || c == 'f' || c == 'n';
        const char close = m_open.empty() || m_open.back().kind == Kind::Array ? ']' : '}';
        switch (expect) {
        case Expect::Value:
            return value;
        case Expect::ValueOrEnd:
            return value || c == ']';
        case Expect::Name:
            return c == '"';
        case Expect::NameOrEnd:
            return c == '"' || c == '}';
        case Expect::Colon:
            return c == ':';
        case Expect::CommaOrEnd:
            return c == ',' || c == close;
        case Expect::Nothing:
            break;
        }
        return false;
    }

    QString unexpected(Expect expect) const
    {
        switch (expect) {
        case Expect::Value:
        case Expect::ValueOrEnd:
            return QStringLiteral("expected a value");
        case Expect::Name:
        case Expect::NameOrEnd:
            return QStringLiteral("expected a member name");
        case Expect::Colon:
            return QStringLiteral("expected ':' after a member name");
        case Expect::CommaOrEnd:
            return m_open.back().kind == Kind::Array ? QStringLiteral("expected ',' or ']'")
                                                     : QStringLiteral("expected ',' or '}'");
        case Expect::Nothing:
            break;
        }
        return QStringLiteral("unexpected text after the document");
    }

    // The library stops at the first token it cannot take; `position` is
    // one past the last byte it read. Where and what the fault is follows
    // from what may stand after the last event: a token that cannot start
    // there is the fault; one that can start there broke inside, where the
    // library stopped.
    JsonError errorAt(qsizetype position, const nlohmann::detail::exception& error) const
    {
        const qsizetype n = m_bytes.size();
        Expect expect = expected();
        qsizetype at = skipWhiteSpace(m_lastEnd);
        if (at < n && expect == Expect::Colon && m_bytes[at] == ':') {
            at = skipWhiteSpace(at + 1);
            expect = Expect::Value;
        } else if (at < n && expect == Expect::CommaOrEnd && m_bytes[at] == ',') {
            at = skipWhiteSpace(at + 1);
            expect = m_open.back().kind == Kind::Array ? Expect::Value : Expect::Name;
        }

        if (at == n && !m_open.empty()) {
            return {JsonError::Kind::Syntax, n,
                    m_open.back().kind == Kind::Array ? QStringLiteral("unterminated array")
                                                      : QStringLiteral("unterminated object")};
        }
        if (at == n || !mayStart(expect, m_bytes[at])) {
            // Only "0" and "-0" end right before a digit.
            const bool leadingZero = at < n && at == m_numberEnd && isDigit(m_bytes[at]);
            return {JsonError::Kind::Syntax, at,
                    leadingZero ? QStringLiteral("leading zero in a number") : unexpected(expect)};
        }
        if (error.id == 406)  // the library's "number overflow"
            return {JsonError::Kind::Limit, at, QStringLiteral("number out of range")};

        // The library's own words are those of its lexer: "syntax error while
        // parsing value - <words>; last read: '<text>'".
        const std::string_view what = error.what();
        const std::size_t from = what.find(" - ");
        const std::size_t to = what.find("; last read: '", from);
        const std::string_view words =
            from == std::string_view::npos ? what : what.substr(from + 3, to - from - 3);
        const qsizetype stop = std::min(position - 1, n);
        const auto fault = [&](const char* reason, qsizetype offset) {
            return JsonError{JsonError::Kind::Syntax, offset, QString::fromLatin1(reason)};
        };
        if (words.starts_with("invalid string: forbidden character after backslash")
            || words.starts_with("invalid string: '\\u' must be followed by 4 hex digits"))
            return fault("invalid escape sequence", stop);
        if (words.starts_with("invalid string: control character"))
            return fault("unescaped control character", stop);
        if (words.starts_with("invalid string: missing closing quote"))
            return fault("unterminated string", stop);
        if (words.starts_with("invalid number"))
            return fault("invalid number", stop);
        if (words.starts_with("invalid literal"))
            return fault("invalid literal", stop);
        return {JsonError::Kind::Syntax, stop, QString::fromUtf8(words.data(), qsizetype(words.size()))};
    }

    const QByteArray& m_bytes;
    qsizetype m_lastEnd;  // one past the last token of an event
    std::vector<qsizetype> m_unpaired;  // offsets of unpaired surrogate escapes
    std::size_t m_nextUnpaired = 0;     // the first of them past the string tokens so far
    After m_after = After::Start;
    qsizetype m_numberEnd = -1;  // one past the last number token
    bool m_rootDone = false;
    std::vector<Open> m_open;
    JsonStorage::Nodes m_pending;  // children of the open arrays and objects, outermost first
    std::shared_ptr<JsonStorage> m_storage;
    JsonError m_error;
};

// SipHash-1-3: the keyed hash of Aumasson and Bernstein, made against
// tables flooded with chosen names, with one round for each block of 8 bytes
// and three at the end (as Rust's and Python's tables of names use it). The
// key is 128 bits drawn once for the process from the system's source of
// randomness. Qt's keyed qHash would do as well, but Qt 6.4's takes some
// 180 ns for a short name where this takes 25 (and the standard library's
// unkeyed hash 14), and a preset may hold a million names.
std::size_t JsonNameHash(QByteArrayView name)
{
    static const std::array<quint64, 2> key = {QRandomGenerator::system()->generate64(),
                                               QRandomGenerator::system()->generate64()};
    quint64 v0 = 0x736f6d6570736575ull ^ key[0];
    quint64 v1 = 0x646f72616e646f6dull ^ key[1];
    quint64 v2 = 0x6c7967656e657261ull ^ key[0];
    quint64 v3 = 0x7465646279746573ull ^ key[1];
    const auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    };
    const char* bytes = name.data();
    const std::size_t size = std::size_t(name.size());
    const std::size_t whole = size & ~std::size_t(7);
    for (std::size_t at = 0; at < whole; at += 8) {
        const quint64 block = qFromLittleEndian<quint64>(bytes + at);
        v3 ^= block;
        round();
        v0 ^= block;
    }
    quint64 last = quint64(size) << 56;
    for (std::size_t k = 0; k < size - whole; ++k)
        last |= quint64(quint8(bytes[whole + k])) << (8 * k);
    v3 ^= last;
    round();
    v0 ^= last;
    v2 ^= 0xff;
    round();
    round();
    round();
    return std::size_t(v0 ^ v1 ^ v2 ^ v3);
}

JsonReading ReadJson(const QByteArray& bytes)
{
    const auto refused = [](JsonError::Kind kind, qsizetype offset = 0, const QString& reason = {}) {
        return JsonReading{std::nullopt, JsonError{kind, offset, reason}};
    };
    if (bytes.size() >= JsonSizeLimit)
        return refused(JsonError::Kind::Limit, 0, QStringLiteral("the text is 256 MiB or larger"));
    if (const JsonError::Kind wide = wideEncoding(bytes); wide != JsonError::Kind::None)
        return refused(wide);
    if (const qsizetype invalid = firstInvalidUtf8(bytes); invalid >= 0)
        return refused(JsonError::Kind::NotUtf8, invalid);

    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (start == bytes.size())
        return refused(JsonError::Kind::Empty);
    if (std::all_of(bytes.begin() + start, bytes.end(), isWhiteSpace))
        return refused(JsonError::Kind::OnlyWhiteSpace);
    if (bytes[start] == '\0')
        return refused(JsonError::Kind::NotText, start);

    // The library refuses the escape of an unpaired surrogate, which JSON
    // allows ("\ud800"; Qt's writer writes one for a lone half of a pair in
    // a text). It reads a copy of the text in which each of them stands as
    // "\u0000", of the same length; the builder decodes those strings itself.
    std::vector<qsizetype> unpaired = unpairedSurrogateEscapes(bytes);
    QByteArray standIns = bytes;
    for (const qsizetype at : unpaired)
        standIns.replace(at + 2, 4, "0000", 4);

    // The library skips the byte-order mark itself and counts its bytes.
    JsonDocumentBuilder builder(bytes, start, std::move(unpaired));
    const bool accepted = nlohmann::json::sax_parse(ByteIterator(standIns.constData()),
                                                    ByteIterator(standIns.constData() + standIns.size()), &builder);
    return builder.result(accepted);
}

JsonDocument::JsonDocument(std::shared_ptr<const JsonStorage> storage) : m_storage(std::move(storage)) {}

JsonValue JsonDocument::root() const
{
    return JsonValue(m_storage.get(), m_storage->root);
}

JsonValue::Kind JsonValue::kind() const
{
    return m_storage->nodes[m_node].kind();
}

QUtf8StringView JsonValue::utf8() const
{
    const Node& node = m_storage->nodes[m_node];
    switch (node.kind()) {
    case Kind::Null:
        return "null";
    case Kind::False:
        return "false";
    case Kind::True:
        return "true";
    case Kind::Number:
    case Kind::String: {
        const std::string_view text = m_storage->textOf(node);
        return QUtf8StringView(text.data(), qsizetype(text.size()));
    }
    case Kind::Array:
    case Kind::Object:
        break;
    }
    return {};
}

QString JsonValue::text() const
{
    const Node& node = m_storage->nodes[m_node];
    if (m_storage->unpairedSurrogates && node.isDecoded())
        return fromGeneralizedUtf8(m_storage->textOf(node));
    // Not QString::fromUtf8(), which drops a U+FEFF at the start.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QUtf8StringView text = utf8();
    return decoder.decode(QByteArrayView(text.data(), text.size()));
}

qsizetype JsonValue::size() const
{
    const Node& node = m_storage->nodes[m_node];
    switch (node.kind()) {
    case Kind::Array:
        return node.size();
    case Kind::Object:
        return node.size() / 2;
    default:
        return 0;
    }
}

JsonValue JsonValue::at(qsizetype index) const
{
    Q_ASSERT(kind() == Kind::Array && index >= 0 && index < size());
    return JsonValue(m_storage, m_storage->nodes[m_node].first() + quint32(index));
}

QString JsonValue::nameAt(qsizetype index) const
{
    Q_ASSERT(kind() == Kind::Object && index >= 0 && index < size());
    return JsonValue(m_storage, m_storage->nodes[m_node].first() + 2 * quint32(index)).text();
}

QUtf8StringView JsonValue::nameUtf8At(qsizetype index) const
{
    Q_ASSERT(kind() == Kind::Object && index >= 0 && index < size());
    return JsonValue(m_storage, m_storage->nodes[m_node].first() + 2 * quint32(index)).utf8();
}

JsonValue JsonValue::valueAt(qsizetype index) const
{
    Q_ASSERT(kind() == Kind::Object && index >= 0 && index < size());
    return JsonValue(m_storage, m_storage->nodes[m_node].first() + 2 * quint32(index) + 1);
}

std::optional<JsonValue> JsonValue::member(QAnyStringView name) const
{
    const Node& object = m_storage->nodes[m_node];
    if (object.kind() != Kind::Object)
        return std::nullopt;
    // As the names are kept: in UTF-8, a U+FEFF at the start kept
    // (QAnyStringView::toString() drops it from UTF-8), a lone surrogate
    // coded alone.
    const QByteArray wanted = name.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            return QByteArray(reinterpret_cast<const char*>(view.data()), view.size());
        else if constexpr (std::is_same_v<decltype(view), QStringView>)
            return toGeneralizedUtf8(view);
        else
            return view.toString().toUtf8();
    });
    const std::string_view key(wanted.constData(), std::size_t(wanted.size()));
    for (quint32 i = 0; i < object.size(); i += 2) {
        if (m_storage->textOf(m_storage->nodes[object.first() + i]) == key)
            return JsonValue(m_storage, object.first() + i + 1);
    }
    return std::nullopt;
}
