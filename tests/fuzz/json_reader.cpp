// Any bytes as JSON text.
//
// A second reader, written from RFC 8259 alone as plain recursive descent
// (StrictJson.h), must agree with the JSON reader on every input: both take
// it or both refuse it, for the same kind of fault at the same offset; a text
// that both take holds the same values in the same order.
// Whatever the reader takes, written out again (once with as few escapes as
// JSON allows, once with every character past ASCII escaped), reads back as
// the same values.

#include "FuzzCheck.h"
#include "StrictJson.h"
#include "json/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace StrictJson;

// --- the JSON reader's values, and the same written out again

void flatten(const JsonValue& value, Items& items)
{
    const QUtf8StringView text = value.utf8();
    items.push_back({int(value.kind()), std::string(text.data(), std::size_t(text.size())), value.size()});
    if (value.kind() == Kind::Array) {
        for (qsizetype i = 0; i < value.size(); ++i)
            flatten(value.at(i), items);
    } else if (value.kind() == Kind::Object) {
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QString name = value.nameAt(i);
            items.push_back({NameItem, generalizedUtf8(name), 0});
            flatten(value.valueAt(i), items);
            // Every name is found, and gives its own value.
            if (i < 32) {
                const std::optional<JsonValue> found = value.member(name);
                FUZZ_CHECK(found && *found == value.valueAt(i), name);
            }
        }
    }
}

// A lone half of a surrogate pair, which UTF-8 cannot carry, is written as
// its escape.
void quote(const QString& text, bool ascii, QString& out)
{
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                            || (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20 || (ascii && c.unicode() >= 0x80) || (c.isSurrogate() && !paired)) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

void write(const JsonValue& value, bool ascii, QString& out)
{
    switch (value.kind()) {
    case Kind::String:
        quote(value.text(), ascii, out);
        return;
    case Kind::Array:
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            write(value.at(i), ascii, out);
        }
        out += QLatin1Char(']');
        return;
    case Kind::Object:
        out += QLatin1Char('{');
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            quote(value.nameAt(i), ascii, out);
            out += QLatin1Char(':');
            write(value.valueAt(i), ascii, out);
        }
        out += QLatin1Char('}');
        return;
    default:
        out += value.text();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const JsonReading reading = ReadJson(bytes);
    const Verdict strict = StrictReader(std::string_view(bytes.constData(), size)).read();

    FUZZ_CHECK(reading.document.has_value() == (reading.error.kind == ErrorKind::None),
               reading.error.reason);
    FUZZ_CHECK(reading.error.kind == strict.kind,
               QStringLiteral("reader: kind %1 at %2 (%3); second reader: kind %4 at %5")
                   .arg(int(reading.error.kind))
                   .arg(reading.error.offset)
                   .arg(reading.error.reason)
                   .arg(int(strict.kind))
                   .arg(strict.offset));
    FUZZ_CHECK(reading.error.offset == strict.offset,
               QStringLiteral("reader: %1 (%2); second reader: %3")
                   .arg(reading.error.offset)
                   .arg(reading.error.reason)
                   .arg(strict.offset));
    const bool located = strict.kind == ErrorKind::Syntax || strict.kind == ErrorKind::RepeatedName
                         || strict.kind == ErrorKind::Limit;
    FUZZ_CHECK(reading.error.reason.isEmpty() != located, reading.error.reason);
    if (!reading.document)
        return 0;

    Items items;
    flatten(reading.document->root(), items);
    FUZZ_CHECK(items == strict.items,
               QStringLiteral("reader:\n%1second reader:\n%2").arg(describe(items), describe(strict.items)));

    for (const bool ascii : {false, true}) {
        QString written;
        write(reading.document->root(), ascii, written);
        const JsonReading again = ReadJson(written.toUtf8());
        FUZZ_CHECK(again.document.has_value(), written + QLatin1Char('\n') + again.error.reason);
        Items itemsAgain;
        flatten(again.document->root(), itemsAgain);
        FUZZ_CHECK(itemsAgain == items, written);
    }
    return 0;
}
