#pragma once

// A second JSON reader, written from RFC 8259 alone as plain recursive
// descent, for the fuzz targets to hold the JSON reader and the preset
// reader against: the same verdict, the same kind of fault at the same
// offset, the same values in the same order.

#include "json/JsonReader.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace StrictJson {

using ErrorKind = JsonError::Kind;
using Kind = JsonValue::Kind;

// One value or member name, in the order of the text.
struct Item
{
    int kind;          // a JsonValue::Kind, or NameItem
    std::string text;  // a string's characters, a number's text, "true" ...; empty for arrays and objects
    qsizetype size;    // elements or members

    bool operator==(const Item&) const = default;
};
constexpr int NameItem = 100;
using Items = std::vector<Item>;

struct Verdict
{
    ErrorKind kind = ErrorKind::None;
    qsizetype offset = 0;
    Items items;
};

inline QString describe(const Items& items)
{
    QString text;
    for (const Item& item : items) {
        text += QStringLiteral("%1 <%2> %3\n")
                    .arg(item.kind)
                    .arg(QString::fromUtf8(item.text.data(), qsizetype(item.text.size())))
                    .arg(item.size);
    }
    return text;
}

class StrictReader
{
public:
    explicit StrictReader(std::string_view text) : m_s(text) {}

    Verdict read()
    {
        Verdict verdict;
        if (const ErrorKind wide = encoding(); wide != ErrorKind::None) {
            verdict.kind = wide;
            return verdict;
        }
        if (const qsizetype bad = badUtf8(); bad >= 0) {
            verdict.kind = ErrorKind::NotUtf8;
            verdict.offset = bad;
            return verdict;
        }
        m_i = m_s.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        if (m_i == m_s.size()) {
            verdict.kind = ErrorKind::Empty;
            return verdict;
        }
        if (m_s.find_first_not_of(" \t\n\r", m_i) == std::string_view::npos) {
            verdict.kind = ErrorKind::OnlyWhiteSpace;
            return verdict;
        }
        if (m_s[m_i] == '\0') {
            verdict.kind = ErrorKind::NotText;
            verdict.offset = qsizetype(m_i);
            return verdict;
        }
        try {
            blanks();
            value(0);
            blanks();
            if (m_i != m_s.size())
                fail(m_i);
        } catch (const Fault& fault) {
            verdict.kind = fault.kind;
            verdict.offset = qsizetype(fault.offset);
            return verdict;
        }
        verdict.items = std::move(m_items);
        return verdict;
    }

private:
    struct Fault
    {
        ErrorKind kind;
        std::size_t offset;
    };

    [[noreturn]] static void fail(std::size_t at, ErrorKind kind = ErrorKind::Syntax) { throw Fault{kind, at}; }

    ErrorKind encoding() const
    {
        using namespace std::string_view_literals;
        if (m_s.starts_with("\0\0\xFE\xFF"sv) || m_s.starts_with("\xFF\xFE\0\0"sv))
            return ErrorKind::Utf32;
        if (m_s.starts_with("\xFE\xFF"sv) || m_s.starts_with("\xFF\xFE"sv))
            return ErrorKind::Utf16;
        // Which of the first bytes are zero: the first characters are ASCII.
        std::string zeros;
        for (std::size_t i = 0; i < 8 && i < m_s.size(); ++i)
            zeros += m_s[i] == '\0' ? '0' : 'x';
        if (zeros.starts_with("000x") || zeros.starts_with("x000"))
            return ErrorKind::Utf32;
        // UTF-16: a zero beside each of the first characters (two to four of
        // them), always at the same side.
        const std::size_t characters = zeros.size() / 2;
        std::string little, big;
        for (std::size_t i = 0; i < characters; ++i) {
            little += "x0";
            big += "0x";
        }
        const std::string shown = zeros.substr(0, 2 * characters);
        if (characters >= 2 && (shown == little || shown == big))
            return ErrorKind::Utf16;
        return ErrorKind::None;
    }

    // Decodes each sequence and checks the code point it gives.
    qsizetype badUtf8() const
    {
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        for (std::size_t i = 0; i < m_s.size();) {
            const unsigned char lead = m_s[i];
            std::size_t length;
            char32_t point;
            if (lead < 0x80) {
                ++i;
                continue;
            } else if ((lead & 0xE0) == 0xC0) {
                length = 2;
                point = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                point = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                point = lead & 0x07;
            } else {
                return qsizetype(i);
            }
            if (i + length > m_s.size())
                return qsizetype(i);
            for (std::size_t k = 1; k < length; ++k) {
                const unsigned char next = m_s[i + k];
                if ((next & 0xC0) != 0x80)
                    return qsizetype(i);
                point = point << 6 | (next & 0x3F);
            }
            if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                return qsizetype(i);
            i += length;
        }
        return -1;
    }

    bool atEnd() const { return m_i >= m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s[m_i]; }

    // The next byte must be `c`; the fault is there otherwise.
    void expect(char c)
    {
        if (atEnd() || m_s[m_i] != c)
            fail(m_i);
        ++m_i;
    }

    void blanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_i;
    }

    void value(int depth)
    {
        if (atEnd())
            fail(m_i);
        switch (peek()) {
        case '{':
            object(depth + 1);
            return;
        case '[':
            array(depth + 1);
            return;
        case '"':
            m_items.push_back({int(Kind::String), string(), 0});
            return;
        case 't':
            literal("true", Kind::True);
            return;
        case 'f':
            literal("false", Kind::False);
            return;
        case 'n':
            literal("null", Kind::Null);
            return;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                number();
                return;
            }
        }
        fail(m_i);
    }

    void literal(std::string_view word, Kind kind)
    {
        for (const char c : word)
            expect(c);
        m_items.push_back({int(kind), std::string(word), 0});
    }

    bool digitNext() const { return !atEnd() && peek() >= '0' && peek() <= '9'; }

    void digits()
    {
        if (!digitNext())
            fail(m_i);
        while (digitNext())
            ++m_i;
    }

    void number()
    {
        const std::size_t start = m_i;
        if (peek() == '-')
            ++m_i;
        if (peek() == '0' && !atEnd())
            ++m_i;
        else
            digits();
        if (peek() == '.' && !atEnd()) {
            ++m_i;
            digits();
        }
        if ((peek() == 'e' || peek() == 'E') && !atEnd()) {
            ++m_i;
            if (peek() == '+' || peek() == '-')
                ++m_i;
            digits();
        }
        const std::string text(m_s.substr(start, m_i - start));
        if (std::isinf(std::strtod(text.c_str(), nullptr)))
            fail(start, ErrorKind::Limit);
        m_items.push_back({int(Kind::Number), text, 0});
    }

    int hex4()
    {
        int unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = peek();
            int digit;
            if (atEnd())
                fail(m_i);
            else if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                fail(m_i);
            unit = unit * 16 + digit;
            ++m_i;
        }
        return unit;
    }

    // The low half of a surrogate pair escaped next, or -1.
    int lowHalfEscape() const
    {
        if (m_s.substr(m_i, 2) != "\\u" || m_i + 6 > m_s.size())
            return -1;
        const std::string digits(m_s.substr(m_i + 2, 4));
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return -1;
        const int unit = int(std::strtol(digits.c_str(), nullptr, 16));
        return unit >= 0xDC00 && unit <= 0xDFFF ? unit : -1;
    }

public:
    static void appendUtf8(std::string& out, char32_t point)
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

private:
    // A string token; gives its characters in UTF-8 (generalized: a lone
    // half of a surrogate pair in three bytes).
    std::string string()
    {
        expect('"');
        std::string out;
        while (true) {
            if (atEnd())
                fail(m_i);
            const unsigned char c = m_s[m_i];
            if (c < 0x20)
                fail(m_i);
            if (c == '"') {
                ++m_i;
                return out;
            }
            if (c != '\\') {
                out += char(c);
                ++m_i;
                continue;
            }
            ++m_i;
            if (atEnd())
                fail(m_i);
            const char kind = m_s[m_i++];
            switch (kind) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // A half of a surrogate pair without its other half is a
                // code unit of its own, kept in three bytes.
                const int unit = hex4();
                const int low = unit >= 0xD800 && unit <= 0xDBFF ? lowHalfEscape() : -1;
                if (low < 0) {
                    appendUtf8(out, char32_t(unit));
                    break;
                }
                m_i += 6;
                appendUtf8(out, 0x10000 + (char32_t(unit - 0xD800) << 10) + char32_t(low - 0xDC00));
                break;
            }
            default:
                fail(m_i - 1);
            }
        }
    }

    // Opens an array or an object at `depth`: its item, with no members yet.
    std::size_t open(char bracket, Kind kind, int depth)
    {
        if (depth > JsonDepthLimit)
            fail(m_i, ErrorKind::Limit);
        expect(bracket);
        m_items.push_back({int(kind), {}, 0});
        blanks();
        return m_items.size() - 1;
    }

    // Past the next byte if it is `c`.
    bool skip(char c)
    {
        if (peek() != c || atEnd())
            return false;
        ++m_i;
        return true;
    }

    // After a member: true past a comma and the blanks after it, false past
    // the closing `bracket`.
    bool another(char bracket)
    {
        blanks();
        if (skip(',')) {
            blanks();
            return true;
        }
        expect(bracket);
        return false;
    }

    void array(int depth)
    {
        const std::size_t item = open('[', Kind::Array, depth);
        if (skip(']'))
            return;
        do {
            value(depth);
            ++m_items[item].size;
        } while (another(']'));
    }

    void object(int depth)
    {
        const std::size_t item = open('{', Kind::Object, depth);
        if (skip('}'))
            return;
        std::set<std::string> names;
        do {
            const std::size_t nameStart = m_i;
            if (peek() != '"' || atEnd())
                fail(m_i);
            std::string name = string();
            if (!names.insert(name).second)
                fail(nameStart, ErrorKind::RepeatedName);
            m_items.push_back({NameItem, std::move(name), 0});
            blanks();
            expect(':');
            blanks();
            value(depth);
            ++m_items[item].size;
        } while (another('}'));
    }

    std::string_view m_s;
    std::size_t m_i = 0;
    Items m_items;
};

// A text in UTF-8 as the readers keep it: a lone half of a surrogate pair in
// three bytes.
inline std::string generalizedUtf8(const QString& text)
{
    std::string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            StrictReader::appendUtf8(out, QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            StrictReader::appendUtf8(out, text[i].unicode());
        }
    }
    return out;
}

// The reverse: a text kept in UTF-8 that way as UTF-16.
inline QString fromGeneralizedUtf8(const std::string& text)
{
    QString out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (point >= 0x10000) {
            out += QChar(QChar::highSurrogate(point));
            out += QChar(QChar::lowSurrogate(point));
        } else {
            out += QChar(char16_t(point));
        }
        i += length;
    }
    return out;
}

// The position of the item after the value at `at`, with all it holds.
inline std::size_t after(const Items& items, std::size_t at)
{
    const Item& item = items[at++];
    for (qsizetype i = 0; i < item.size; ++i) {
        if (item.kind == int(Kind::Object))
            ++at;  // the name
        at = after(items, at);
    }
    return at;
}

} // namespace StrictJson
