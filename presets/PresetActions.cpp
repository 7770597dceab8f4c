// "Save Preset" and "Load Preset": the file dialogs, the preset document and
// the message shown when either fails.

#include "form/winMain.h"

#include "app/DesktopSeams.h"
#include "app/FileTypeGroup1.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "prompt/winPrompt.h"

#include <QJsonValue>

#include <exception>
#include <optional>

namespace {

// A failure of a preset action, with the reason the message box shows.
class PresetFailure
{
public:
    explicit PresetFailure(QString reason) : m_reason(std::move(reason)) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// The dialog request for preset files: the Settings type, in Documents.
Desktop::FileRequest presetFileRequest(const QString& title)
{
    Desktop::FileRequest request;
    request.folder = Desktop::documentsFolder();
    request.title = title;
    if (const FileType* type = FileTypeGroup1::Settings())
        request.nameFilter = type->nameFilter();
    return request;
}

// Runs one preset action. Whatever fails inside ends the action and comes
// back as the message's reason; an error without a text gives "".
template <typename Action>
std::optional<QString> guarded(Action action)
{
    try {
        action();
    } catch (const PresetFailure& failure) {
        return failure.reason();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QString();
    }
    return std::nullopt;
}

PresetForm presetFormOf(const winMain& window)
{
    PresetForm form;
    form.combos = window.ComboValues();
    if (const QLineEdit* custom = window.txtAccessoriesCustom())
        form.accessoriesCustom = custom->text();
    form.accessories = window.AccessoryNamesSelected();
    return form;
}

void applyPresetForm(winMain& window, const PresetForm& form)
{
    for (const Fields::Field& field : Fields::All())
        window.SetComboValue(window.FieldCombo(field), QJsonValue(form.combos[field.index()]));
    if (QLineEdit* custom = window.txtAccessoriesCustom())
        custom->setText(form.accessoriesCustom);
    window.ApplyAccessoriesFrom(&form.accessories);
}

} // namespace

void winMain::SavePreset()
{
    Desktop::FileRequest request = presetFileRequest(QStringLiteral("Save Preset"));
    request.suggestedName = QStringLiteral("preset.vlm");
    // A name typed without an extension gets the type's own (".vlm").
    if (const FileType* type = FileTypeGroup1::Settings())
        request.defaultSuffix = type->extensions.section(QLatin1Char(';'), 0, 0).trimmed().mid(1);
    const QString path = Desktop::seams().saveFileName(this, request);
    if (path.isEmpty())
        return;

    const std::optional<QString> failure = guarded([&] {
        // The document is complete before the file is touched.
        const QByteArray document = PresetDocument(presetFormOf(*this));
        if (const std::optional<QString> problem = WritePresetFile(path, document))
            throw PresetFailure(*problem);
    });
    if (failure)
        Desktop::seams().showMessage(this, QStringLiteral("Unable to save preset: ") + *failure);
}

void winMain::LoadPreset()
{
    const QString path =
        Desktop::seams().openFileName(this, presetFileRequest(QStringLiteral("Load Preset")));
    if (path.isEmpty())
        return;

    const std::optional<QString> failure = guarded([&] {
        // Everything is read and checked before the form changes, so a bad
        // file leaves the form as it was.
        const PresetFileContent file = ReadPresetFile(path);
        if (!file.bytes)
            throw PresetFailure(file.error);
        const PresetReading reading = ReadPresetDocument(*file.bytes);
        if (!reading.form)
            throw PresetFailure(reading.error);
        // The output window is fetched (or made, hidden) before the form
        // changes, so that a failure there leaves the form as it was; its
        // texts go, as they no longer match the form.
        winPrompt* output = winPrompt::instance();
        applyPresetForm(*this, *reading.form);
        output->ClearOutputs();
    });
    if (failure)
        Desktop::seams().showMessage(this, QStringLiteral("Unable to load preset: ") + *failure);
}

void winMain::btnSavePreset_Pressed()
{
    SavePreset();
}

void winMain::btnLoadPreset_Pressed()
{
    LoadPreset();
}
