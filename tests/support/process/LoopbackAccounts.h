#pragma once
// What tests of real processes need around the local backend: free loopback ports, and accounts
// registered over HTTP.

#include <QString>

namespace Velkaro::Testing
{

// A loopback port that nothing listens on now, whose next port is free too (quenzal-local puts its
// relay there); 0 when none is found.
quint16 FreePortPair();

struct RegisteredAccount
{
    QString accessToken; // empty when the backend refused
    QString userId;
};

// Registers a new account (user name, display name and device from the name) with the backend at
// baseUrl ("http://127.0.0.1:PORT"), waiting for the answer.
RegisteredAccount RegisterAccount(const QString& baseUrl, const QString& name);

} // namespace Velkaro::Testing
