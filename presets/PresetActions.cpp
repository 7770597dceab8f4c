// "Save Preset" and "Load Preset": the file dialogs, the preset document and
// the message shown when either fails.

#include "form/winMain.h"

#include "app/DesktopSeams.h"
#include "app/FileTypeGroup1.h"
#include "app/FreedMemory.h"
#include "form/FieldEdit.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "presets/PresetResult.h"
#include "prompt/winPrompt.h"

namespace {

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

// Runs one preset action. What the libraries throw inside it (running out of
// memory, say) ends it like a failure of its own, told in words of its own
// (CurrentExceptionFailure).
template <typename Action>
PresetResult<void> guarded(Action action)
{
    try {
        return action();
    } catch (...) {
        return CurrentExceptionFailure();
    }
}

PresetForm presetFormOf(const winMain& window)
{
    PresetForm form;
    form.combos = window.ComboValues();
    if (const QLineEdit* custom = window.txtAccessoriesCustom())
        form.accessoriesCustom = FieldValue(custom);
    form.accessories = window.AccessoryNamesSelected();
    return form;
}

void applyPresetForm(winMain& window, const PresetForm& form)
{
    // The reader has made each member text already (PresetValueText), so
    // each combo box takes its text as it is. Wrapped in a QJsonValue again
    // for SetComboValue, a text would be copied twice on the way (Qt keeps
    // JSON strings in CBOR form): with long values, most of the load.
    for (const Fields::Field& field : Fields::All())
        window.SetComboText(window.FieldCombo(field), form.combos[field.index()]);
    if (QLineEdit* custom = window.txtAccessoriesCustom())
        SetFieldValue(custom, form.accessoriesCustom);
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

    const PresetResult<void> saved = guarded([&] {
        // The document is complete before the file is touched.
        return WritePresetFile(path, PresetDocument(presetFormOf(*this)));
    });
    if (!saved)
        Desktop::seams().showMessage(this, QStringLiteral("Unable to save preset: ") + saved.message());
}

void winMain::LoadPreset()
{
    const QString path =
        Desktop::seams().openFileName(this, presetFileRequest(QStringLiteral("Load Preset")));
    if (path.isEmpty())
        return;

    const PresetResult<void> loaded = guarded([&]() -> PresetResult<void> {
        // Everything is read and checked before the form changes, so a bad
        // file leaves the form as it was.
        const PresetResult<QByteArray> file = ReadPresetFile(path);
        if (!file)
            return file.failure();
        const PresetResult<PresetForm> form = ReadPresetDocument(*file, AccessoryBoxes());
        if (!form)
            return form.failure();
        // The output window is fetched (or made, hidden) before the form
        // changes, so that a failure there leaves the form as it was; its
        // texts go, as they no longer match the form.
        winPrompt* output = winPrompt::instance();
        applyPresetForm(*this, *form);
        output->ClearOutputs();
        return {};
    });
    // The file, its document and the form's earlier values have gone.
    ReturnFreedMemory();
    if (!loaded)
        Desktop::seams().showMessage(this, QStringLiteral("Unable to load preset: ") + loaded.message());
}

void winMain::btnSavePreset_Pressed()
{
    SavePreset();
}

void winMain::btnLoadPreset_Pressed()
{
    LoadPreset();
}
