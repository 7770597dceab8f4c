// The form helpers: how the rest of the program reads and writes the form.

#include "form/winMain.h"

#include "form/FieldEdit.h"
#include "presets/PresetDocument.h"
#include "prompt/PromptComposition.h"
#include "prompt/winPrompt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

// At most this many accessories go into the value: checked boxes first, in box order, then custom
// items. For example, two checked boxes and "hat, cane" typed give both boxes and "hat".
constexpr int AccessoriesLimit = 3;

} // namespace

void winMain::InitializeUI()
{
    // The order matters. AccessoriesValue takes checked boxes in this order, and
    // ApplyAccessoriesFrom indexes this list by the positions AccessoryBoxes gives its matcher.
    accessoryCheckboxes = {
        chkSpectacles(), chkSunglasses(), chkEarrings(), chkNecklace(), chkBracelet(),
        chkRing(), chkWatch(), chkBackpack(), chkBelt(), chkGloves(),
        chkScarf(), chkPiercings(), chkHeadphones(), chkMask(),
    };
}

void winMain::AddComboOptions(QComboBox* combo, const QStringList* entries)
{
    if (!combo)
        return;
    // clear() and addItems() would select the first row and overwrite the edit
    // text; the text the box shows stays as it was, with no row selected.
    const QString text = FieldValue(combo);
    combo->clear();
    // A null list leaves the box with no rows but keeps its text.
    if (entries)
        combo->addItems(*entries);
    SetComboText(combo, text);
}

QString winMain::ComboText(const QComboBox* combo) const
{
    // Surrounding spaces are dropped, so a value of only spaces reads as empty and ComboOrDefault
    // falls back.
    return FieldValue(combo).trimmed();
}

QString winMain::ComboOrDefault(const QComboBox* combo, const QString& fallback) const
{
    const QString text = ComboText(combo);
    return text.isEmpty() ? fallback : text;
}

QString winMain::AccessoriesValue() const
{
    QStringList items = AccessoryNamesSelected();
    if (const QLineEdit* custom = txtAccessoriesCustom()) {
        // Empty pieces from ",," or a trailing comma are skipped, so "hat, , cane," gives "hat"
        // and "cane".
        for (const QString& piece : FieldValue(custom).split(QLatin1Char(','))) {
            const QString item = piece.trimmed();
            if (!item.isEmpty())
                items.append(item);
        }
    }
    // mid() takes fewer than three items when fewer exist.
    return JoinStrings(items.mid(0, AccessoriesLimit), QStringLiteral(", "));
}

QStringList winMain::AccessoryNamesSelected() const
{
    QStringList names;
    for (const QCheckBox* box : accessoryCheckboxes) {
        if (box && box->isChecked())
            names.append(box->text().trimmed());
    }
    return names;
}

AccessoryMatcher winMain::AccessoryBoxes() const
{
    QStringList captions;
    // A null box still gets an empty caption, so that each matcher index stays the position of its
    // box in accessoryCheckboxes.
    for (const QCheckBox* box : accessoryCheckboxes)
        captions.append(box ? box->text() : QString());
    return AccessoryMatcher(captions);
}

void winMain::ApplyAccessoriesFrom(const QStringList* names)
{
    // Every box is unchecked first, so a null list clears the grid and a list is applied from
    // scratch.
    for (QCheckBox* box : accessoryCheckboxes) {
        if (box)
            box->setChecked(false);
    }
    if (!names)
        return;
    // The captions are trimmed and put in lower case once, not once for
    // each name: a preset may list millions of names.
    const AccessoryMatcher matcher = AccessoryBoxes();
    for (const QString& name : *names) {
        const qsizetype box = matcher.boxOf(name);
        // A negative index means no box matches the name; such names are ignored.
        if (box >= 0)
            accessoryCheckboxes[box]->setChecked(true);
    }
}

PresetResult<void> winMain::SetComboValue(QComboBox* combo, const QJsonValue& value)
{
    if (!combo)
        return {};
    const PresetResult<QString> text = PresetValueText(value);
    // On failure the combo keeps its text and the failure is passed on; a null combo succeeds
    // without reading the value.
    if (!text)
        return text.failure();
    SetComboText(combo, *text);
    return {};
}

void winMain::SetComboText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    // No row stays selected, even if the text equals one. The text then goes in whole through
    // SetFieldValue, so a FieldEdit can elide it.
    combo->setCurrentIndex(-1);
    SetFieldValue(combo, text);
}

QString winMain::JoinStrings(const QStringList& items, const QString& separator)
{
    return Prompt::JoinStrings(items, separator);
}

QList<QComboBox*> winMain::ComboControls() const
{
    QList<QComboBox*> combos;
    for (const Fields::Field& field : Fields::All())
        combos.append(FieldCombo(field));
    return combos;
}

QComboBox* winMain::FieldCombo(const Fields::Field& field) const
{
    return control<QComboBox>(field.comboName);
}

Fields::Texts winMain::ComboValues() const
{
    Fields::Texts values;
    // Each text lands at its field's index, not in the order of Fields::All().
    for (const Fields::Field& field : Fields::All())
        values[field.index()] = ComboText(FieldCombo(field));
    return values;
}

void winMain::ClearForm()
{
    for (QComboBox* combo : ComboControls())
        SetComboText(combo, QString());
    for (QCheckBox* box : accessoryCheckboxes) {
        if (box)
            box->setChecked(false);
    }
    SetFieldValue(txtAccessoriesCustom(), QString());
    winPrompt::instance()->ClearOutputs();
}

void winMain::CopyToClipboard(const QString& text)
{
    // Text of only whitespace leaves the clipboard as it was.
    if (text.trimmed().isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
}
