// "Generate": reads the form, composes the prompt text and the indented
// prompt JSON, and shows both in the output window.

#include "app/LineEnding.h"
#include "form/winMain.h"
#include "prompt/PrettyJSON.h"
#include "prompt/PromptComposition.h"
#include "prompt/winPrompt.h"

void winMain::GeneratePrompt()
{
    const QString Default = QStringLiteral("DEFAULT");
    const QString Unspecified = QStringLiteral("unspecified");

    Prompt::FormValues values;
    values.rawStyle = ComboText(cmbStyle());
    values.style = ComboOrDefault(cmbStyle(), Default);
    values.race = ComboOrDefault(cmbRace(), Unspecified);
    values.gender = ComboText(cmbGender());
    values.age = ComboText(cmbAge());
    values.profession = ComboText(cmbProfession());
    values.accessories = AccessoriesValue();
    values.face = ComboOrDefault(cmbFace(), Unspecified);
    values.hairStyle = ComboOrDefault(cmbHairStyle(), Unspecified);
    values.hairColor = ComboOrDefault(cmbHairColor(), Unspecified);
    values.eyeColor = ComboOrDefault(cmbEyeColor(), Unspecified);
    values.bodyPose = ComboOrDefault(cmbBodyPose(), Unspecified);
    values.handPose = ComboOrDefault(cmbHandPose(), Unspecified);
    values.attireGeneral = ComboOrDefault(cmbAttireGeneral(), Unspecified);
    values.attireHead = ComboOrDefault(cmbAttireHead(), Unspecified);
    values.footwear = ComboOrDefault(cmbFootwear(), Unspecified);
    values.environment = ComboOrDefault(cmbEnvironment(), Unspecified);
    values.rendering = ComboOrDefault(cmbRendering(), Default);
    values.negative = ComboOrDefault(cmbNegative(), Default);

    const QString prompt = Prompt::Text(values, LineEnding);
    const QString json = Prompt::PrettyJSON(Prompt::Document(values).toCompact());
    winPrompt::instance()->DisplayPrompt(prompt, json);
}

void winMain::btnGenerate_Pressed()
{
    GeneratePrompt();
}

QString winMain::PrettyJSON(const QString& json)
{
    return Prompt::PrettyJSON(json);
}

QString winMain::RepeatSpace(qint64 count)
{
    return Prompt::RepeatSpace(count);
}
