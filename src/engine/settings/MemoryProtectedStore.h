#pragma once
// A protected store that keeps nothing beyond the process: for a table server and for tests.

#include "engine/settings/ProtectedStore.h"

#include <QHash>

namespace Velkaro::Engine
{

class MemoryProtectedStore final : public ProtectedStore
{
public:
    std::optional<QString> Get(const QString& key) const override
    {
        const auto found = _values.constFind(key);
        return found == _values.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    bool Set(const QString& key, const QString& value) override
    {
        _values.insert(key, value);
        return true;
    }
    bool Remove(const QString& key) override
    {
        _values.remove(key);
        return true;
    }

private:
    QHash<QString, QString> _values;
};

} // namespace Velkaro::Engine
