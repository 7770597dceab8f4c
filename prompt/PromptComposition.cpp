#include "prompt/PromptComposition.h"

#include "app/LineEnding.h"
#include "prompt/PrettyJSON.h"

#include <utility>

namespace Prompt {
namespace {

using Fields::Field;
using Line = Fields::PromptPlace::Line;

const QString Default = QStringLiteral("DEFAULT");
const QString Unspecified = QStringLiteral("unspecified");

// The accessories value closes the first line as a piece of its own, and
// follows the first line's members in the JSON.
const Fields::PromptPlace AccessoriesPiece{Line::First, ", **", "**"};
const QString AccessoriesMember = QStringLiteral("accessories");

// A field's value as the prompt text has it: trimmed, or its fallback when
// that is empty ("" for a value that is left out).
QString valueOf(const Field& field, const FormValues& values)
{
    const QString value = values.combos[field.index()].trimmed();
    if (!value.isEmpty())
        return value;
    switch (field.fallback) {
    case Fields::Fallback::Default:
        return Default;
    case Fields::Fallback::Unspecified:
        return Unspecified;
    case Fields::Fallback::LeftOut:
        break;
    }
    return QString();
}

// A value as the JSON has it: never empty.
QString orUnspecified(const QString& value)
{
    return value.isEmpty() ? Unspecified : value;
}

QString placed(const Fields::PromptPlace& place, const QString& value)
{
    return QLatin1String(place.before) + value + QLatin1String(place.after);
}

// True when the style as typed, without its fallback, mentions PVC.
bool wantsClosingParagraph(const FormValues& values)
{
    static const qsizetype style = Fields::Named("cmbStyle").index();
    return values.combos[style].trimmed().toLower().contains(QLatin1String("pvc"));
}

} // namespace

QString JoinStrings(const QStringList& items, const QString& separator)
{
    return items.join(separator);
}

QString FirstLine(const FormValues& values)
{
    // Each piece keeps its own fixed texts, whatever was left out before it.
    QString line;
    for (const Field& field : Fields::All()) {
        if (field.prompt.line != Line::First)
            continue;
        const QString value = valueOf(field, values);
        if (!value.isEmpty())
            line += placed(field.prompt, value);
    }
    const QString accessories = values.accessories.trimmed();
    if (!accessories.isEmpty())
        line += placed(AccessoriesPiece, accessories);
    return line;
}

QStringList Lines(const FormValues& values)
{
    QStringList lines{FirstLine(values)};
    for (const Field& field : Fields::All()) {
        switch (field.prompt.line) {
        case Line::First:
            break;
        case Line::NewGroup:
            lines.append(QString());
            [[fallthrough]];
        case Line::Next:
            lines.append(placed(field.prompt, valueOf(field, values)));
            break;
        }
    }
    return lines;
}

QString Text(const FormValues& values, const QString& lineEnding)
{
    QString text = JoinStrings(Lines(values), lineEnding);
    if (wantsClosingParagraph(values))
        text += lineEnding + lineEnding + ClosingParagraph;
    return text.trimmed();
}

OrderedJson Document(const FormValues& values)
{
    OrderedJson document = OrderedJson::Object();
    // The nested object whose members are being set; it goes into the
    // document when the next member is not one of its own.
    QString nestedName;
    OrderedJson nested = OrderedJson::Object();
    const auto closeNested = [&] {
        if (!nestedName.isEmpty())
            document.set(nestedName, std::exchange(nested, OrderedJson::Object()));
        nestedName.clear();
    };
    const auto set = [&](const Field& field) {
        const QString object = QLatin1String(field.json.object);
        if (object != nestedName)
            closeNested();
        nestedName = object;
        OrderedJson& into = object.isEmpty() ? document : nested;
        into.set(QLatin1String(field.json.key),
                 OrderedJson::String(orUnspecified(valueOf(field, values))));
    };

    // In the order in which the prompt text names the values.
    for (const Field& field : Fields::All()) {
        if (field.prompt.line == Line::First)
            set(field);
    }
    closeNested();
    document.set(AccessoriesMember, OrderedJson::String(orUnspecified(values.accessories.trimmed())));
    for (const Field& field : Fields::All()) {
        if (field.prompt.line != Line::First)
            set(field);
    }
    closeNested();
    return document;
}

Output Compose(const FormValues& values)
{
    return {Text(values, LineEnding), PrettyJSON(Document(values).toCompact())};
}

} // namespace Prompt
