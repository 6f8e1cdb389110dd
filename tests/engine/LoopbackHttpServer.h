/*
 * Gathers the bytes of each loopback connection in a buffer of its own until a header block and
 * the body length it declares have arrived. The request is then recorded and handed to the test's
 * callback, which decides what to write to the socket and when. All of this runs from Qt signals,
 * so a test must turn the event loop before a request is seen or an answer leaves.
 */
#pragma once
// A small HTTP server on the loopback interface that answers as a test scripts it: at once, late, by
// the byte, or never.

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace Velkaro::Engine::Testing
{

struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // path and query
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Names match without regard to case. The first match wins when a name repeats, and a missing
    // header gives an empty array.
    QByteArray Header(QByteArrayView name) const
    {
        for (const auto& [key, value] : headers)
        {
            if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// The raw bytes of a whole response that closes the connection.
inline QByteArray Response(int status, QByteArrayView reason, QByteArrayView body, QByteArrayView extraHeaders = {})
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ';
    response += reason;
    response += "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    // Each extra header must bring its own \r\n, since the next line adds only the blank line that
    // ends the header block.
    response += extraHeaders;
    response += "\r\n";
    response += body;
    return response;
}

class LoopbackHttpServer
{
public:
    // Called once a request has fully arrived; writes the answer to the socket, or leaves it waiting.
    using Answer = std::function<void(QTcpSocket& socket, const ReceivedRequest& request)>;

    explicit LoopbackHttpServer(Answer answer) : _answer(std::move(answer))
    {
        // With no port given the system picks a free one, so several servers can run side by side;
        // Url() reads it back.
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = _server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(*socket); });
        });
    }

    QString Url(QStringView path = u"/") const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()) + path.toString();
    }

    const std::vector<ReceivedRequest>& Requests() const { return _requests; }

    // An answer that writes the response and closes.
    static Answer Replying(QByteArray response)
    {
        return [response](QTcpSocket& socket, const ReceivedRequest&) {
            socket.write(response);
            socket.disconnectFromHost();
        };
    }

private:
    void Read(QTcpSocket& socket)
    {
        QByteArray& pending = _pending[&socket];
        // A request may come in pieces; an incomplete one stays in the buffer until the next
        // readyRead.
        pending += socket.readAll();
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        ReceivedRequest request;
        // Splitting at \n leaves a \r on the lines, which trimmed() takes off below.
        const QList<QByteArray> lines = pending.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype index = 1; index < lines.size(); ++index)
        {
            const qsizetype colon = lines[index].indexOf(':');
            const QByteArray name = lines[index].left(colon).trimmed();
            const QByteArray value = lines[index].mid(colon + 1).trimmed();
            request.headers.emplace_back(name, value);
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the length of \r\n\r\n: with headerEnd at 100 and a length of 15, 119 bytes are
        // needed.
        if (pending.size() < headerEnd + 4 + length)
            return;
        request.body = pending.mid(headerEnd + 4, length);
        pending.remove(0, headerEnd + 4 + length);
        // Recorded before the answer runs, so a request that is left waiting still shows in
        // Requests().
        _requests.push_back(request);
        _answer(socket, request);
    }

    Answer _answer;
    QTcpServer _server;
    std::map<QTcpSocket*, QByteArray> _pending;
    std::vector<ReceivedRequest> _requests;
};

} // namespace Velkaro::Engine::Testing
