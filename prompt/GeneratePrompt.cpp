// "Generate": reads the form, composes the prompt text and the indented
// prompt JSON, and shows both in the output window.

#include "form/winMain.h"
#include "prompt/PrettyJSON.h"
#include "prompt/PromptComposition.h"
#include "prompt/winPrompt.h"

void winMain::GeneratePrompt()
{
    const Prompt::Output output = Prompt::Compose({ComboValues(), AccessoriesValue()});
    winPrompt::instance()->DisplayPrompt(output.prompt, output.json);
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
