/*
 * Folds each key to lower case both when storing and when looking up, so of two pairs whose keys
 * differ only in case the one set last stays.
 */
#include "screens/notices/PushRouteData.h"

#include <algorithm>

namespace Velkaro::UI
{

PushRouteData::PushRouteData(const Engine::PushData& pairs)
{
    for (const auto& [key, value] : pairs)
        Set(key, value);
}

QString PushRouteData::Value(QStringView key) const
{
    return _values.value(key.toString().toLower());
}

bool PushRouteData::Has(QStringView key) const
{
    return _values.contains(key.toString().toLower());
}

void PushRouteData::Set(QStringView key, const QString& value)
{
    _values.insert(key.toString().toLower(), value);
}

QStringList PushRouteData::Keys() const
{
    QStringList keys = _values.keys();
    // QHash gives its keys in no fixed order.
    std::ranges::sort(keys);
    return keys;
}

} // namespace Velkaro::UI
