#include "prompt/PromptComposition.h"

namespace Prompt {
namespace {

const QString Unspecified = QStringLiteral("unspecified");

QString bold(const QString& value)
{
    return QLatin1String("**") + value + QLatin1String("**");
}

QString orUnspecified(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? Unspecified : trimmed;
}

} // namespace

QString FirstLine(const FormValues& values)
{
    QString line = QLatin1String("Style & Subject Core: ") + bold(values.style)
        + QLatin1String(" style character portrait of a ") + bold(values.race);

    // Each piece keeps its own separator, whatever was left out before it.
    const struct
    {
        const char* separator;
        const QString& value;
    } pieces[] = {
        {" ", values.gender},
        {", ", values.age},
        {", ", values.profession},
        {", ", values.accessories},
    };
    for (const auto& piece : pieces) {
        const QString value = piece.value.trimmed();
        if (!value.isEmpty())
            line += QLatin1String(piece.separator) + bold(value);
    }
    return line;
}

QStringList Lines(const FormValues& values)
{
    return {
        FirstLine(values),
        QString(),
        QLatin1String("Face expression: ") + bold(values.face),
        QLatin1String("Hair style: ") + bold(values.hairStyle) + QLatin1String(" style"),
        QLatin1String("Hair color: highly detailed ") + bold(values.hairColor) + QLatin1String(" hair"),
        QLatin1String("Eye color: beautiful expressive ") + bold(values.eyeColor) + QLatin1String(" eyes."),
        QString(),
        QLatin1String("Body pose/activity: The character ") + bold(values.bodyPose),
        QLatin1String("Hand pose/activity: ") + bold(values.handPose),
        QString(),
        QLatin1String("Base Outfit: ") + bold(values.attireGeneral),
        QLatin1String("Head Outfit: ") + bold(values.attireHead),
        QLatin1String("Feet Outfit: Wearing ") + bold(values.footwear) + QLatin1String(" on the feet"),
        QString(),
        QLatin1String("Background/Scene/Environment: ") + bold(values.environment),
        QString(),
        QLatin1String("Color & Rendering: ") + values.rendering,
        QString(),
        QLatin1String("Negative Prompt: ") + values.negative,
    };
}

QString JoinStrings(const QStringList& items, const QString& separator)
{
    return items.join(separator);
}

bool WantsClosingParagraph(const QString& rawStyle)
{
    return rawStyle.trimmed().toLower().contains(QLatin1String("pvc"));
}

QString Text(const FormValues& values, const QString& lineEnding)
{
    QString text = JoinStrings(Lines(values), lineEnding);
    if (WantsClosingParagraph(values.rawStyle))
        text += lineEnding + lineEnding + ClosingParagraph;
    return text.trimmed();
}

OrderedJson Document(const FormValues& values)
{
    using J = OrderedJson;
    OrderedJson document = J::Object();
    document.set(QStringLiteral("style"), J::String(values.style))
        .set(QStringLiteral("race"), J::String(values.race))
        .set(QStringLiteral("gender"), J::String(orUnspecified(values.gender)))
        .set(QStringLiteral("age"), J::String(orUnspecified(values.age)))
        .set(QStringLiteral("profession"), J::String(orUnspecified(values.profession)))
        .set(QStringLiteral("accessories"), J::String(orUnspecified(values.accessories)))
        .set(QStringLiteral("face"), J::String(values.face))
        .set(QStringLiteral("hairStyle"), J::String(values.hairStyle))
        .set(QStringLiteral("hairColor"), J::String(values.hairColor))
        .set(QStringLiteral("eyeColor"), J::String(values.eyeColor))
        .set(QStringLiteral("bodyPose"), J::String(values.bodyPose))
        .set(QStringLiteral("handPose"), J::String(values.handPose));

    OrderedJson attire = J::Object();
    attire.set(QStringLiteral("general"), J::String(values.attireGeneral))
        .set(QStringLiteral("head"), J::String(values.attireHead))
        .set(QStringLiteral("footwear"), J::String(values.footwear));

    document.set(QStringLiteral("attire"), std::move(attire))
        .set(QStringLiteral("environment"), J::String(values.environment))
        .set(QStringLiteral("rendering"), J::String(values.rendering))
        .set(QStringLiteral("negative"), J::String(values.negative));
    return document;
}

} // namespace Prompt
