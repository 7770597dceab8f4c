#pragma once

#include <QStringList>

#include <array>

// The fixed choice lists that the seventeen combo boxes suggest, in form order.
namespace ChoiceLists {

struct ChoiceList
{
    const char* comboName;
    QStringList entries;
};

inline constexpr int ListCount = 17;
const std::array<ChoiceList, ListCount>& All();

} // namespace ChoiceLists
