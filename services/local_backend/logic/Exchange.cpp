/*
 * Both Header methods share one linear search, so requests and replies follow the same rule; an
 * absent header and one with an empty value look alike to callers.
 */
#include "local_backend/logic/Exchange.h"

namespace Velkaro::LocalBackend
{

namespace
{

QByteArray Find(const Headers& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

QByteArray Request::Header(QByteArrayView name) const
{
    return Find(headers, name);
}

QByteArray Reply::Header(QByteArrayView name) const
{
    return Find(headers, name);
}

} // namespace Velkaro::LocalBackend
