/*
 * Fills each field's combo box with the choices of its field.
 */
#include "catalog/Fields.h"
#include "form/winMain.h"

void winMain::PopulateComboOptions()
{
    for (const Fields::Field& field : Fields::All())
        AddComboOptions(FieldCombo(field), &field.choices);
}
