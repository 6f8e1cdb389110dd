#pragma once
// One HTTP exchange as the local backend sees it, free of any socket: the request that came in and the
// reply that goes out. The adapter copies both to and from the wire unchanged.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace Velkaro::LocalBackend
{

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

struct Request
{
    QByteArray method; // "GET", "POST", ...
    QString target;    // path and query, as sent: "/wallet?ts=1"
    Headers headers;
    QByteArray body;

    // The value of the first header of that name, ignoring case; empty when there is none.
    QByteArray Header(QByteArrayView name) const;
};

struct Reply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // Every reply carries "Date" and "Cache-Control"; the adapter adds "Content-Length".
    Headers headers;

    QByteArray Header(QByteArrayView name) const;
};

} // namespace Velkaro::LocalBackend
