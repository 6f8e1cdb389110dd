#pragma once
// Whether a text is empty or holds nothing but white space (Unicode white space, as QString::trimmed
// sees it), the one test of a blank text for every layer.

#include "rules/Text.h"

#include <QStringView>

#include <string_view>

namespace Velkaro::Engine
{

inline bool IsBlank(QStringView text)
{
    return OstrelTable::Text::IsBlank(std::u16string_view(text.utf16(), std::size_t(text.size())));
}

} // namespace Velkaro::Engine
