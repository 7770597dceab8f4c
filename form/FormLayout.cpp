#include "form/FormLayout.h"

#include "app/Appearance.h"
#include "app/Controls.h"
#include "catalog/Fields.h"
#include "form/FieldEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <utility>

namespace FormLayout {
namespace {

using K = Kind;
using F = Font;

// The caption above a field's combo box, from the field table.
const char* captionOf(const char* comboName)
{
    return Fields::Named(comboName).caption;
}

// The field labels take their captions from the field table.
const std::array<Row, ControlCount> rows{{
    // Style, identity and profession: the left column.
    {"lblSectionStyle", K::Heading, "Style", {20, 12, 200, 20}, F::Bold14},
    {"lblStyle", K::Label, captionOf("cmbStyle"), {20, 42, 280, 20}, F::Default},
    {"cmbStyle", K::ComboBox, "", {20, 62, 300, 26}, F::Default},
    {"lblSectionIdentity", K::Heading, "Identity", {20, 98, 200, 20}, F::Bold14},
    {"lblRace", K::Label, captionOf("cmbRace"), {20, 128, 120, 20}, F::Default},
    {"cmbRace", K::ComboBox, "", {20, 148, 300, 26}, F::Default},
    {"lblGender", K::Label, captionOf("cmbGender"), {20, 186, 120, 20}, F::Default},
    {"cmbGender", K::ComboBox, "", {20, 206, 300, 26}, F::Default},
    {"lblAge", K::Label, captionOf("cmbAge"), {20, 244, 120, 20}, F::Default},
    {"cmbAge", K::ComboBox, "", {20, 264, 300, 26}, F::Default},
    {"lblSectionProfession", K::Heading, "Profession / Class", {20, 302, 220, 20}, F::Bold14},
    {"lblProfession", K::Label, captionOf("cmbProfession"), {20, 332, 300, 20}, F::Default},
    {"cmbProfession", K::ComboBox, "", {20, 352, 300, 26}, F::Default},
    // Accessories and the grid of three columns.
    {"lblSectionAccessories", K::Heading, "Accessories", {20, 390, 200, 20}, F::Bold14},
    {"lblAccessoryPreset", K::Label, "Select up to three preset accessories", {20, 420, 340, 20},
     F::Default},
    {"chkSpectacles", K::CheckBox, "Spectacles", {20, 446, 120, 20}, F::Default},
    {"chkSunglasses", K::CheckBox, "Sunglasses", {160, 446, 140, 20}, F::Default},
    {"chkEarrings", K::CheckBox, "Earrings", {300, 446, 120, 20}, F::Default},
    {"chkNecklace", K::CheckBox, "Necklace", {20, 470, 120, 20}, F::Default},
    {"chkBracelet", K::CheckBox, "Bracelet", {160, 470, 120, 20}, F::Default},
    {"chkRing", K::CheckBox, "Ring", {300, 470, 120, 20}, F::Default},
    {"chkWatch", K::CheckBox, "Watch", {20, 494, 120, 20}, F::Default},
    {"chkBackpack", K::CheckBox, "Backpack", {160, 494, 120, 20}, F::Default},
    {"chkBelt", K::CheckBox, "Belt", {300, 494, 120, 20}, F::Default},
    {"chkGloves", K::CheckBox, "Gloves", {20, 518, 120, 20}, F::Default},
    {"chkScarf", K::CheckBox, "Scarf", {160, 518, 120, 20}, F::Default},
    {"chkPiercings", K::CheckBox, "Piercings", {300, 518, 120, 20}, F::Default},
    {"chkHeadphones", K::CheckBox, "Headphones", {20, 542, 120, 20}, F::Default},
    {"chkMask", K::CheckBox, "Mask", {160, 542, 120, 20}, F::Default},
    {"lblAccessoriesCustom", K::Label, "Custom accessories", {20, 632, 200, 20}, F::Default},
    // The custom field and its note close the left column.
    {"txtAccessoriesCustom", K::TextField, "", {20, 654, 320, 26}, F::Default},
    {"lblAccessoriesNote", K::Label,
     "Enter comma-separated items. Only the first three selections are used.",
     {20, 684, 420, 30}, F::Default},
    // Face and hair, body and hands, attire: the right column.
    {"lblSectionFace", K::Heading, "Face & Hair", {640, 12, 200, 20}, F::Bold14},
    {"lblFace", K::Label, captionOf("cmbFace"), {640, 42, 200, 20}, F::Default},
    {"cmbFace", K::ComboBox, "", {640, 62, 300, 26}, F::Default},
    {"lblHairStyle", K::Label, captionOf("cmbHairStyle"), {640, 100, 200, 20}, F::Default},
    {"cmbHairStyle", K::ComboBox, "", {640, 120, 300, 26}, F::Default},
    {"lblHairColor", K::Label, captionOf("cmbHairColor"), {640, 158, 200, 20}, F::Default},
    {"cmbHairColor", K::ComboBox, "", {640, 178, 300, 26}, F::Default},
    {"lblEyeColor", K::Label, captionOf("cmbEyeColor"), {640, 216, 200, 20}, F::Default},
    {"cmbEyeColor", K::ComboBox, "", {640, 236, 300, 26}, F::Default},
    {"lblSectionBody", K::Heading, "Body & Hands", {640, 272, 200, 20}, F::Bold14},
    {"lblBodyPose", K::Label, captionOf("cmbBodyPose"), {640, 302, 200, 20}, F::Default},
    {"cmbBodyPose", K::ComboBox, "", {640, 322, 300, 26}, F::Default},
    {"lblHandPose", K::Label, captionOf("cmbHandPose"), {640, 360, 200, 20}, F::Default},
    {"cmbHandPose", K::ComboBox, "", {640, 380, 300, 26}, F::Default},
    {"lblSectionAttire", K::Heading, "Attire", {640, 416, 200, 20}, F::Bold14},
    {"lblAttireGeneral", K::Label, captionOf("cmbAttireGeneral"), {640, 446, 200, 20}, F::Default},
    {"cmbAttireGeneral", K::ComboBox, "", {640, 466, 300, 26}, F::Default},
    {"lblAttireHead", K::Label, captionOf("cmbAttireHead"), {640, 504, 200, 20}, F::Default},
    {"cmbAttireHead", K::ComboBox, "", {640, 524, 300, 26}, F::Default},
    {"lblFootwear", K::Label, captionOf("cmbFootwear"), {640, 562, 200, 20}, F::Default},
    {"cmbFootwear", K::ComboBox, "", {640, 582, 300, 26}, F::Default},
    // Environment and rendering under the accessory grid.
    {"lblEnvironment", K::Label, captionOf("cmbEnvironment"), {20, 582, 200, 20}, F::Default},
    {"cmbEnvironment", K::ComboBox, "", {20, 602, 300, 26}, F::Default},
    {"lblRendering", K::Label, captionOf("cmbRendering"), {360, 582, 200, 20}, F::Default},
    {"cmbRendering", K::ComboBox, "", {360, 602, 250, 26}, F::Default},
    // Negative prompt at the foot of the right column, then the actions.
    {"lblNegative", K::Label, captionOf("cmbNegative"), {640, 620, 200, 20}, F::Default},
    {"cmbNegative", K::ComboBox, "", {640, 640, 300, 26}, F::Default},
    {"btnGenerate", K::PushButton, "Generate", {556, 710, 120, 30}, F::Bold14},
    {"btnSavePreset", K::PushButton, "Save Preset", {688, 710, 120, 30}, F::Bold14},
    {"btnLoadPreset", K::PushButton, "Load Preset", {820, 710, 120, 30}, F::Bold14},
}};

// The first rows of the lower form and of the preset buttons.
constexpr const char* LowerFormBegins = "txtAccessoriesCustom";
constexpr const char* PresetButtonsBegin = "btnSavePreset";

int rowNamed(const char* name)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [name](const Row& row) {
        return std::strcmp(row.name, name) == 0;
    });
    Q_ASSERT(found != rows.end());
    return int(found - rows.begin());
}

// The rows of a part: [first, last).
std::pair<int, int> rowsOf(Part part)
{
    switch (part) {
    case Part::Upper:
        return {0, rowNamed(LowerFormBegins)};
    case Part::Lower:
        return {rowNamed(LowerFormBegins), rowNamed(PresetButtonsBegin)};
    case Part::PresetButtons:
        return {rowNamed(PresetButtonsBegin), ControlCount};
    }
    return {0, 0};
}

// A completer that completes nothing: one for the whole form, made with
// its first combo box.
QCompleter* idleCompleter(QWidget* form)
{
    auto* completer = form->findChild<QCompleter*>(QString(), Qt::FindDirectChildrenOnly);
    return completer ? completer : new QCompleter(form);
}

QWidget* makeControl(const Row& row, QWidget* form, const char* fieldLabel)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Heading:
    case Kind::Label: {
        return MakeCaption(form, text);
    }
    case Kind::ComboBox: {
        // Editable through setLineEdit() rather than setEditable(true), which
        // builds the drop-down list's window as well: QComboBox builds it
        // when the list first opens. setLineEdit() would give an edit field
        // without a completer one of its own, only for the next line to drop
        // it (the boxes do not complete): an edit field that has one keeps
        // it, so each holds the form's one idle completer until then.
        auto* combo = new QComboBox(form);
        auto* edit = new FieldEdit(combo);
        edit->setPalette(combo->palette());  // as setEditable(true) does
        edit->setCompleter(idleCompleter(form));
        combo->setLineEdit(edit);
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setAccessibleName(QString::fromUtf8(fieldLabel));
        return combo;
    }
    case Kind::CheckBox: {
        auto* check = new QCheckBox(text, form);
        return check;
    }
    case Kind::TextField: {
        auto* field = new FieldEdit(form);
        field->setAccessibleName(QString::fromUtf8(fieldLabel));
        return field;
    }
    case Kind::PushButton: {
        return MakePlainButton(form, text);
    }
    }
    return nullptr;
}

void applyColor(const Row& row, QWidget* control)
{
    if (row.kind == Kind::Heading || row.kind == Kind::Label)
        Appearance::SetCaptionColor(control, Qt::black);
    else if (row.kind == Kind::TextField)
        Appearance::SetWhiteField(control);
}

bool hasCaption(Kind kind)
{
    return kind != Kind::ComboBox && kind != Kind::TextField;
}

// Sets of like captions shown together, each kept at one size: the section
// headings, the grid of accessory check boxes and the row of action buttons.
constexpr Kind SharedKinds[] = {Kind::Heading, Kind::CheckBox, Kind::PushButton};

constexpr int lastRowOf(Kind kind)
{
    int last = -1;
    for (int i = 0; i < ControlCount; ++i) {
        if (rows[i].kind == kind)
            last = i;
    }
    return last;
}

} // namespace

const std::array<Row, ControlCount>& Rows()
{
    return rows;
}

void Build(QWidget* form, Part part)
{
    const auto [first, last] = rowsOf(part);
    QWidget* previousFocusable = nullptr;
    for (int i = first - 1; i >= 0 && !previousFocusable; --i) {
        auto* earlier = form->findChild<QWidget*>(QLatin1String(rows[i].name),
                                                  Qt::FindDirectChildrenOnly);
        if (earlier && earlier->focusPolicy() & Qt::TabFocus)
            previousFocusable = earlier;
    }

    for (int i = first; i < last; ++i) {
        const Row& row = rows[i];
        const char* fieldLabel = i > 0 ? rows[i - 1].text : "";
        QWidget* control = makeControl(row, form, fieldLabel);
        control->setObjectName(QLatin1String(row.name));
        applyColor(row, control);

        if (row.font == Font::Bold14) {
            QFont font = control->font();
            font.setBold(true);
            font.setPointSize(14);
            control->setFont(font);
        }
        // Every control keeps its box; a caption fits its font to it.
        control->setGeometry(row.box);
        if (hasCaption(row.kind))
            FitCaption(control);
        control->show();

        if (control->focusPolicy() & Qt::TabFocus) {
            if (previousFocusable)
                QWidget::setTabOrder(previousFocusable, control);
            previousFocusable = control;
        }
    }

    // Once the last of a set stands, the set takes one size.
    for (const Kind kind : SharedKinds) {
        const int lastOfKind = lastRowOf(kind);
        if (lastOfKind < first || lastOfKind >= last)
            continue;
        QList<QWidget*> set;
        for (const Row& row : rows) {
            if (row.kind == kind)
                set << form->findChild<QWidget*>(QLatin1String(row.name), Qt::FindDirectChildrenOnly);
        }
        set.removeAll(nullptr);
        ShareSmallestFont(set);
    }
}

void ApplyColors(QWidget* form)
{
    for (const Row& row : rows) {
        if (auto* control = form->findChild<QWidget*>(QLatin1String(row.name),
                                                      Qt::FindDirectChildrenOnly))
            applyColor(row, control);
    }
}

} // namespace FormLayout
