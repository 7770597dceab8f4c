#include "presets/PresetDocument.h"

#include "json/JsonReader.h"
#include "json/OrderedJson.h"

#include <QByteArrayView>
#include <QLocale>
#include <QVariant>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Kind = JsonValue::Kind;

const QString CustomMember = QStringLiteral("accessoriesCustom");
const QString AccessoriesMember = QStringLiteral("accessories");

// Where each member that the form reads goes: the fields in table order,
// then these two.
constexpr std::size_t CustomSlot = Fields::Count;
constexpr std::size_t AccessoriesSlot = Fields::Count + 1;
constexpr std::size_t SlotCount = Fields::Count + 2;

std::size_t slotOf(std::string_view name)
{
    static const std::unordered_map<std::string_view, std::size_t> places = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        for (const Fields::Field& field : Fields::All())
            map.emplace(field.presetMember, std::size_t(field.index()));
        map.emplace("accessoriesCustom", CustomSlot);
        map.emplace("accessories", AccessoriesSlot);
        return map;
    }();
    const auto found = places.find(name);
    return found == places.end() ? SlotCount : found->second;
}

// How a message names a value of the wrong kind.
QString kindOf(Kind kind)
{
    switch (kind) {
    case Kind::Object:
        return QStringLiteral("an object");
    case Kind::Array:
        return QStringLiteral("an array");
    case Kind::String:
        return QStringLiteral("text");
    case Kind::Number:
        return QStringLiteral("a number");
    case Kind::True:
        return QStringLiteral("true");
    case Kind::False:
        return QStringLiteral("false");
    case Kind::Null:
        break;
    }
    return QStringLiteral("null");
}

// The name of the member at `offset`, the opening quotation mark of a name
// that the reader has checked; a long one cut short.
QString nameAt(const QByteArray& bytes, qsizetype offset)
{
    qsizetype end = offset + 1;
    while (end < bytes.size() && bytes[end] != '"')
        end += bytes[end] == '\\' ? 2 : 1;
    const JsonReading name = ReadJson(bytes.mid(offset, end + 1 - offset));
    if (!name.document)
        return QString();
    constexpr qsizetype Longest = 60;
    const QString text = name.document->root().text();
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("…");
}

// Why the bytes are no JSON, in words a person can act on.
QString readingFailure(const JsonError& error, const QByteArray& bytes)
{
    switch (error.kind) {
    case JsonError::Kind::Utf16:
    case JsonError::Kind::Utf32:
        return QStringLiteral("the file is %1 text; a preset must be UTF-8 text (save it again as UTF-8)")
            .arg(error.kind == JsonError::Kind::Utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-32"));
    case JsonError::Kind::NotUtf8:
        return QStringLiteral("the file is not valid UTF-8 text (at offset %1)").arg(error.offset);
    case JsonError::Kind::Empty:
        return QStringLiteral("the file is empty");
    case JsonError::Kind::OnlyWhiteSpace:
        return QStringLiteral("the file holds only white space");
    case JsonError::Kind::NotText:
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }))
            return QStringLiteral("the file is not JSON text: it holds only NUL bytes (zeros)");
        return QStringLiteral("the file is not JSON text: it begins with a NUL byte");
    case JsonError::Kind::RepeatedName:
        return QStringLiteral("the file gives the member \"%1\" twice in one object (the second time at offset %2)")
            .arg(nameAt(bytes, error.offset))
            .arg(error.offset);
    case JsonError::Kind::Limit:
        return QStringLiteral("the file holds JSON beyond what a preset may hold: %1 at offset %2")
            .arg(error.reason)
            .arg(error.offset);
    case JsonError::Kind::Syntax:
    case JsonError::Kind::None:
        break;
    }
    return QStringLiteral("the file is not valid JSON: %1 at offset %2").arg(error.reason).arg(error.offset);
}

// The text of a value that must be text (or convert to it): missing is "".
PresetResult<void> readText(const std::optional<JsonValue>& value, const QString& member, QString& into)
{
    if (!value) {
        into.clear();
        return {};
    }
    PresetResult<QString> text = PresetValueText(*value);
    if (!text)
        return PresetFailure{QStringLiteral("the member \"%1\" is %2; it must be text").arg(member, kindOf(value->kind()))};
    into = *std::move(text);
    return {};
}

// The entries of "accessories" that check a box, the first for each box, in
// order. Missing, null and an empty object are no entries; every entry must
// be a text or convert to one (null is none).
PresetResult<void> readAccessories(const std::optional<JsonValue>& value, const AccessoryMatcher& boxes,
                                   QStringList& into)
{
    if (!value || value->kind() == Kind::Null || (value->kind() == Kind::Object && value->size() == 0))
        return {};
    if (value->kind() != Kind::Array) {
        return PresetFailure{QStringLiteral("the member \"%1\" is %2; it must be a list of accessory names")
                                 .arg(AccessoriesMember, kindOf(value->kind()))};
    }
    // Matched as written, without a text made of each: a list of millions
    // of names costs little more than reading it.
    std::vector<bool> taken(std::size_t(boxes.boxCount()), false);
    const qsizetype count = value->size();
    for (qsizetype i = 0; i < count; ++i) {
        const JsonValue entry = value->at(i);
        switch (entry.kind()) {
        case Kind::Null:
            continue;
        case Kind::Array:
        case Kind::Object:
            return PresetFailure{QStringLiteral("entry %1 of the member \"%2\" is %3; "
                                                "each entry must be an accessory name")
                                     .arg(i + 1)
                                     .arg(AccessoriesMember, kindOf(entry.kind()))};
        default:
            break;
        }
        const qsizetype box = boxes.boxOf(entry.utf8());
        if (box >= 0 && !taken[std::size_t(box)]) {
            taken[std::size_t(box)] = true;
            into.append(entry.text());
        }
    }
    return {};
}

// Code points of UTF-16 text, read forward from a position or found back
// from the end of one; a lone half of a surrogate pair is a point of its own.
struct Utf16Points
{
    QStringView text;

    qsizetype size() const { return text.size(); }
    char32_t read(qsizetype at, qsizetype& next) const
    {
        const char16_t unit = text[at].unicode();
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            next = at + 2;
            return QChar::surrogateToUcs4(unit, text[at + 1].unicode());
        }
        next = at + 1;
        return unit;
    }
    qsizetype startBefore(qsizetype end) const
    {
        return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
    }
};

// The same for UTF-8 (generalized: a lone half in three bytes).
struct Utf8Points
{
    QUtf8StringView text;

    qsizetype size() const { return text.size(); }
    quint8 byte(qsizetype at) const { return quint8(text.data()[at]); }
    char32_t read(qsizetype at, qsizetype& next) const
    {
        const unsigned lead = byte(at);
        const qsizetype length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + length > text.size()) {
            next = text.size();
            return QChar::ReplacementCharacter;
        }
        char32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (qsizetype k = 1; k < length; ++k)
            point = point << 6 | (byte(at + k) & 0x3F);
        next = at + length;
        return point;
    }
    qsizetype startBefore(qsizetype end) const
    {
        qsizetype start = end - 1;
        while (start > 0 && end - start < 4 && (byte(start) & 0xC0) == 0x80)
            --start;
        return start;
    }
};

} // namespace

PresetResult<QString> PresetValueText(const JsonValue& value)
{
    switch (value.kind()) {
    case Kind::String:
    case Kind::Number:
    case Kind::True:
    case Kind::False:
        return value.text();
    case Kind::Null:
        return QString();
    case Kind::Object:
    case Kind::Array:
        break;
    }
    return PresetFailure{QStringLiteral("an object or array has no text form")};
}

PresetResult<QString> PresetValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Qt keeps whole numbers apart from floating-point ones; its writer
        // writes the first with all their digits, the second as short as
        // they read back, and "null" for one without a value (infinity).
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return QString::number(number.toLongLong());
        const double d = value.toDouble();
        if (!qIsFinite(d))
            return QStringLiteral("null");
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    }
    return PresetFailure{QStringLiteral("an object or array has no text form")};
}

QByteArray PresetDocument(const PresetForm& form)
{
    OrderedJson document = OrderedJson::Object();
    for (const Fields::Field& field : Fields::All())
        document.set(QLatin1String(field.presetMember), OrderedJson::String(form.combos[field.index()]));
    document.set(CustomMember, OrderedJson::String(form.accessoriesCustom));
    OrderedJson names = OrderedJson::Array();
    for (const QString& name : form.accessories)
        names.append(OrderedJson::String(name));
    document.set(AccessoriesMember, std::move(names));
    return document.toCompactUtf8();
}

PresetResult<PresetForm> ReadPresetDocument(const QByteArray& bytes, const AccessoryMatcher& boxes)
{
    const JsonReading reading = ReadJson(bytes);
    if (!reading.document)
        return PresetFailure{readingFailure(reading.error, bytes)};
    const JsonValue document = reading.document->root();
    if (document.kind() != Kind::Object)
        return PresetFailure{QStringLiteral("the preset is not a JSON object (it is %1)").arg(kindOf(document.kind()))};

    // The members the form reads, in one pass over the object (the reader
    // has made sure that no name occurs twice); the others are left alone.
    std::array<std::optional<JsonValue>, SlotCount> members;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const QUtf8StringView name = document.nameUtf8At(i);
        const std::size_t slot = slotOf(std::string_view(name.data(), std::size_t(name.size())));
        if (slot < SlotCount)
            members[slot] = document.valueAt(i);
    }

    PresetForm form;
    for (const Fields::Field& field : Fields::All()) {
        const std::size_t slot = std::size_t(field.index());
        const PresetResult<void> read =
            readText(members[slot], QLatin1String(field.presetMember), form.combos[field.index()]);
        if (!read)
            return read.failure();
    }
    if (const PresetResult<void> read = readText(members[CustomSlot], CustomMember, form.accessoriesCustom); !read)
        return read.failure();
    if (const PresetResult<void> read = readAccessories(members[AccessoriesSlot], boxes, form.accessories); !read)
        return read.failure();
    return form;
}

AccessoryMatcher::AccessoryMatcher(const QStringList& captions)
{
    for (const QString& caption : captions) {
        const QString key = caption.trimmed().toLower();
        m_keys.append(key);
        m_longest = std::max(m_longest, key.size());
        if (!key.isEmpty())
            m_shortest = m_shortest == 0 ? key.size() : std::min(m_shortest, key.size());
        m_asciiKeys = m_asciiKeys && std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
    }
}

qsizetype AccessoryMatcher::boxOf(QStringView name) const
{
    return boxOfPoints(Utf16Points{name});
}

qsizetype AccessoryMatcher::boxOf(QUtf8StringView name) const
{
    return boxOfPoints(Utf8Points{name});
}

template <typename CodePoints>
qsizetype AccessoryMatcher::boxOfPoints(CodePoints points) const
{
    // Trimmed as QString::trimmed() trims.
    qsizetype begin = 0, end = points.size(), next = 0;
    while (begin < end && QChar::isSpace(points.read(begin, next)))
        begin = next;
    while (end > begin && QChar::isSpace(points.read(points.startBefore(end), next)))
        end = points.startBefore(end);
    if (begin == end)
        return -1;
    // With captions of ASCII, a name shorter than every one matches none: it
    // has at least as many code units (of UTF-8 or UTF-16) as its lower case
    // would have.
    if (m_asciiKeys && end - begin < m_shortest)
        return -1;

    const auto find = [this](QStringView key) -> qsizetype {
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] == key)
                return i;
        }
        return -1;
    };
    if (!m_asciiKeys) {
        QString name;
        for (qsizetype at = begin; at < end; at = next)
            name += QStringView(QChar::fromUcs4(points.read(at, next)));
        return find(name.toLower());
    }
    // Only ASCII and the Kelvin sign lower to ASCII (U+0130 lowers to "i"
    // and a combining dot), so with captions of ASCII a name of anything
    // else matches none; a name longer than every caption neither, as
    // lower case keeps the length of ASCII.
    QVarLengthArray<char16_t, 32> lowered;
    for (qsizetype at = begin; at < end; at = next) {
        if (lowered.size() == m_longest)
            return -1;
        char32_t point = points.read(at, next);
        if (point == 0x212A)
            point = u'k';
        else if (point >= 0x80)
            return -1;
        else if (point >= u'A' && point <= u'Z')
            point += u'a' - u'A';
        lowered.append(char16_t(point));
    }
    return find(QStringView(lowered.constData(), lowered.size()));
}

PresetFailure CurrentExceptionFailure()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const std::exception& error) {
        return {QString::fromLocal8Bit(error.what())};
    } catch (...) {
        return {QString()};
    }
    return {QStringLiteral("there is not enough memory; close other programs and try again")};
}
