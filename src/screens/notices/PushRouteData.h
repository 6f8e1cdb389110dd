#pragma once
// The data of a push message or a tapped notification, by key.

#include "engine/system/PushPlatform.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Velkaro::UI
{

// Push data by key, keys compared ignoring case: the keys are stored in lower case.
class PushRouteData
{
public:
    PushRouteData() = default;
    explicit PushRouteData(const Engine::PushData& pairs);

    QString Value(QStringView key) const; // empty when missing
    bool Has(QStringView key) const;
    void Set(QStringView key, const QString& value);
    QStringList Keys() const; // in lower case, sorted
    bool IsEmpty() const { return _values.isEmpty(); }

private:
    QHash<QString, QString> _values;
};

} // namespace Velkaro::UI
