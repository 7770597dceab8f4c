#include "presets/PresetDocument.h"

#include "json/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <optional>

namespace {

const QString CustomMember = QStringLiteral("accessoriesCustom");
const QString AccessoriesMember = QStringLiteral("accessories");
const QByteArray Utf8Mark("\xEF\xBB\xBF");

// How a message names a value of the wrong kind.
QString kindOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

bool isBlank(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// Qt's parser takes only an object or an array at the top. When the text is
// one JSON value of another kind, says which.
std::optional<QString> lonelyValueKind(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return kindOf(wrapped.array().first());
}

} // namespace

PresetResult<QString> PresetValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool: {
        // The value's own JSON text: 42, 1.5, true.
        const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(json.mid(1, json.size() - 2));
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

PresetResult<PresetForm> ReadPresetDocument(const QByteArray& bytes)
{
    const QByteArray body = bytes.startsWith(Utf8Mark) ? bytes.mid(Utf8Mark.size()) : bytes;
    if (body.isEmpty())
        return PresetFailure{QStringLiteral("the file is empty")};
    if (isBlank(body))
        return PresetFailure{QStringLiteral("the file holds only white space")};

    // The bytes go to the parser as they are: it accepts a byte-order mark
    // and refuses invalid UTF-8 rather than replacing it.
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::IllegalUTF8String) {
        return PresetFailure{
            QStringLiteral("the file is not valid UTF-8 text (at offset %1)").arg(error.offset)};
    }
    if (error.error != QJsonParseError::NoError) {
        if (const std::optional<QString> kind = lonelyValueKind(body))
            return PresetFailure{QStringLiteral("the preset is not a JSON object (it is %1)").arg(*kind)};
        return PresetFailure{QStringLiteral("the file is not valid JSON: %1 at offset %2")
                                 .arg(error.errorString())
                                 .arg(error.offset)};
    }
    if (!parsed.isObject())
        return PresetFailure{QStringLiteral("the preset is not a JSON object (it is an array)")};

    const QJsonObject document = parsed.object();
    PresetForm form;
    // A member that holds text: missing or null is "".
    const auto readText = [&document](const QString& member, QString& into) -> PresetResult<void> {
        const QJsonValue value = document.value(member);
        const PresetResult<QString> text = PresetValueText(value);
        if (!text) {
            return PresetFailure{
                QStringLiteral("the member \"%1\" is %2; it must be text").arg(member, kindOf(value))};
        }
        into = *text;
        return {};
    };
    for (const Fields::Field& field : Fields::All()) {
        const PresetResult<void> read =
            readText(QLatin1String(field.presetMember), form.combos[field.index()]);
        if (!read)
            return read.failure();
    }
    if (const PresetResult<void> read = readText(CustomMember, form.accessoriesCustom); !read)
        return read.failure();

    const QJsonValue accessories = document.value(AccessoriesMember);
    if (accessories.isArray()) {
        const QJsonArray entries = accessories.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QJsonValue entry = entries.at(i);
            if (entry.isNull())
                continue;
            const PresetResult<QString> name = PresetValueText(entry);
            if (!name) {
                return PresetFailure{QStringLiteral("entry %1 of the member \"%2\" is %3; "
                                                    "each entry must be an accessory name")
                                         .arg(i + 1)
                                         .arg(AccessoriesMember, kindOf(entry))};
            }
            form.accessories.append(*name);
        }
    } else if (accessories.isObject() && accessories.toObject().isEmpty()) {
        // An empty object stands for an empty list.
    } else if (!accessories.isUndefined() && !accessories.isNull()) {
        return PresetFailure{
            QStringLiteral("the member \"%1\" is %2; it must be a list of accessory names")
                .arg(AccessoriesMember, kindOf(accessories))};
    }
    return form;
}
