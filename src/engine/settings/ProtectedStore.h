#pragma once
// A small store of secrets (the signed-in player's access token) that only this app can read. Each
// change is kept at once. A phone's own key store can take the place of the file-based one.

#include <QString>

#include <optional>

namespace Velkaro::Engine
{

class ProtectedStore
{
public:
    virtual ~ProtectedStore() = default;

    virtual std::optional<QString> Get(const QString& key) const = 0;
    // False when the value could not be kept; the store then holds what it held before.
    virtual bool Set(const QString& key, const QString& value) = 0;
    // True when the key is absent afterwards.
    virtual bool Remove(const QString& key) = 0;
};

} // namespace Velkaro::Engine
