#pragma once
// What tests of real processes need around the local backend: free loopback ports, the program
// started on them, and accounts registered over HTTP.

#include "support/process/ChildProcess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Velkaro::Testing
{

// A loopback port that nothing listens on now, whose next port is free too (quenzal-local puts its
// relay there); 0 when none is found. It is drawn below the kernel's range for outgoing connections,
// so that no client socket of a test running beside takes it before the program binds it.
quint16 FreePortPair();

// Starts quenzal-local ("--port N" and then the arguments) and waits until its backend and its relay
// listen; the backend's port, or 0 when it did not start. A port that was taken between the choice
// and the bind costs one more try on another pair.
quint16 StartLocalBackend(ChildProcess& program, const QStringList& arguments, ChildOptions options = {});

struct RegisteredAccount
{
    QString accessToken; // empty when the backend refused
    QString userId;
};

// One request to the backend at baseUrl with the bearer token, waited for; the reply's JSON object
// (empty when it is not one).
QJsonObject CallBackend(const QString& baseUrl, const QByteArray& method, const QString& path, const QString& token,
                        const QByteArray& body = {});

// Registers a new account (user name, display name and device from the name) with the backend at
// baseUrl ("http://127.0.0.1:PORT"), waiting for the answer.
RegisteredAccount RegisterAccount(const QString& baseUrl, const QString& name);

} // namespace Velkaro::Testing
