#pragma once
// The local backend on a socket: Qt's HTTP server, bound to the loopback address only, handing each
// request to the logic and writing its reply at once. Qt's server cannot answer later, and writes no
// "Date" header of its own; the logic's reply carries one, and the adapter writes the clock's own into a
// reply that lacks it.

#include <QAbstractHttpServer>

namespace Velkaro::LocalBackend
{

class Backend;

class HttpAdapter final : public QAbstractHttpServer
{
public:
    explicit HttpAdapter(Backend& backend) : _backend(backend) {}

    // Listens on 127.0.0.1; port 0 takes a free one. Returns the port, or 0 when it cannot listen.
    quint16 Listen(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Backend& _backend;
};

} // namespace Velkaro::LocalBackend
