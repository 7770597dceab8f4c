#include "catalog/ChoiceLists.h"
#include "form/winMain.h"

#include <QComboBox>

void winMain::PopulateComboOptions()
{
    for (const ChoiceLists::ChoiceList& list : ChoiceLists::All())
        AddComboOptions(findChild<QComboBox*>(QLatin1String(list.comboName)), &list.entries);
}
