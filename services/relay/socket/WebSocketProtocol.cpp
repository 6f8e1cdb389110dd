#include "relay/socket/WebSocketProtocol.h"

#include <QCryptographicHash>

#include <algorithm>

namespace Velkaro::Relay::WebSocket
{
namespace
{

constexpr QByteArrayView HeaderEnd = "\r\n\r\n";

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Whether a comma-separated header value holds the token, ignoring case.
bool HoldsToken(QByteArrayView value, QByteArrayView token)
{
    while (!value.isEmpty())
    {
        const qsizetype comma = value.indexOf(',');
        const QByteArrayView item = Trimmed(comma < 0 ? value : value.first(comma));
        if (item.compare(token, Qt::CaseInsensitive) == 0)
            return true;
        value = comma < 0 ? QByteArrayView() : value.sliced(comma + 1);
    }
    return false;
}

struct UpgradeHeaders
{
    bool host = false;
    bool upgrade = false;
    bool connection = false;
    bool version = false;
    QByteArray key;
};

UpgradeHeaders ReadHeaders(QByteArrayView lines)
{
    UpgradeHeaders found;
    while (!lines.isEmpty())
    {
        const qsizetype end = lines.indexOf("\r\n");
        const QByteArrayView line = end < 0 ? lines : lines.first(end);
        lines = end < 0 ? QByteArrayView() : lines.sliced(end + 2);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = Trimmed(line.sliced(colon + 1));
        if (name.compare("Host", Qt::CaseInsensitive) == 0)
            found.host = !value.isEmpty();
        else if (name.compare("Upgrade", Qt::CaseInsensitive) == 0)
            found.upgrade = found.upgrade || HoldsToken(value, "websocket");
        else if (name.compare("Connection", Qt::CaseInsensitive) == 0)
            found.connection = found.connection || HoldsToken(value, "upgrade");
        else if (name.compare("Sec-WebSocket-Version", Qt::CaseInsensitive) == 0)
            found.version = value == "13";
        else if (name.compare("Sec-WebSocket-Key", Qt::CaseInsensitive) == 0)
            found.key = value.toByteArray();
    }
    return found;
}

bool IsKey(const QByteArray& key)
{
    const auto decoded = QByteArray::fromBase64Encoding(key, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 16;
}

} // namespace

Handshake ReadHandshake(QByteArrayView received, qsizetype maxHeaderBytes)
{
    Handshake result;
    const qsizetype end = received.indexOf(HeaderEnd);
    if (end < 0 || end + HeaderEnd.size() > maxHeaderBytes)
    {
        const bool over = end >= 0 || received.size() >= maxHeaderBytes;
        result.status = over ? Handshake::Status::TooLarge : Handshake::Status::Incomplete;
        return result;
    }
    result.status = Handshake::Status::Refused;
    const QByteArrayView header = received.first(end + 2); // each line ends with CRLF
    const qsizetype lineEnd = header.indexOf("\r\n");
    const QByteArrayView requestLine = header.first(lineEnd);

    // "GET /path HTTP/1.1": one space on each side of the target.
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace <= firstSpace + 1)
        return result;
    const QByteArrayView method = requestLine.first(firstSpace);
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(lastSpace + 1);
    if (method != "GET" || version != "HTTP/1.1" || !target.startsWith('/') || target.contains(' '))
        return result;

    const UpgradeHeaders headers = ReadHeaders(header.sliced(lineEnd + 2));
    if (!headers.host || !headers.upgrade || !headers.connection || !headers.version || !IsKey(headers.key))
        return result;

    result.status = Handshake::Status::Accepted;
    result.headerBytes = end + HeaderEnd.size();
    result.target = target.toByteArray();
    result.accept = AcceptKey(headers.key);
    return result;
}

QByteArray AcceptKey(QByteArrayView key)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key);
    hash.addData(QByteArrayView("258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
    return hash.result().toBase64();
}

QByteArray SwitchingProtocols(QByteArrayView accept)
{
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           accept.toByteArray() + "\r\n\r\n";
}

QByteArray BadRequest()
{
    return "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Type: text/plain\r\nContent-Length: 27\r\n\r\n"
           "Expected a WebSocket GET.\r\n";
}

HeaderStatus ReadClientFrameHeader(QByteArrayView bytes, FrameHeader& header)
{
    if (bytes.size() < 2)
        return HeaderStatus::Incomplete;
    const auto first = std::uint8_t(bytes[0]);
    const auto second = std::uint8_t(bytes[1]);
    header.fin = (first & 0x80) != 0;
    const std::uint8_t opcode = first & 0x0F;
    if ((first & 0x70) != 0 || (opcode > 0x2 && opcode < 0x8) || opcode > 0xA || (second & 0x80) == 0)
        return HeaderStatus::Malformed; // reserved bits, an unknown opcode, or an unmasked frame
    header.opcode = Opcode(opcode);

    const std::uint8_t shortLength = second & 0x7F;
    const int lengthBytes = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
    header.headerBytes = 2 + lengthBytes + 4;
    if (bytes.size() < header.headerBytes)
        return HeaderStatus::Incomplete;
    header.length = shortLength;
    if (lengthBytes > 0)
    {
        header.length = 0;
        for (int i = 0; i < lengthBytes; ++i)
            header.length = (header.length << 8) | std::uint8_t(bytes[2 + i]);
        if ((header.length >> 63) != 0)
            return HeaderStatus::Malformed;
    }
    if (IsControl(header.opcode) && (!header.fin || header.length > 125))
        return HeaderStatus::Malformed;
    for (int i = 0; i < 4; ++i)
        header.mask[std::size_t(i)] = std::uint8_t(bytes[2 + lengthBytes + i]);
    return HeaderStatus::Complete;
}

void Unmask(char* payload, qsizetype size, const std::array<std::uint8_t, 4>& mask)
{
    for (qsizetype i = 0; i < size; ++i)
        payload[i] = char(std::uint8_t(payload[i]) ^ mask[std::size_t(i & 3)]);
}

int WriteServerFrameHeader(char* out, Opcode opcode, qsizetype payloadBytes)
{
    out[0] = char(0x80 | std::uint8_t(opcode));
    if (payloadBytes < 126)
    {
        out[1] = char(payloadBytes);
        return 2;
    }
    if (payloadBytes <= 0xFFFF)
    {
        out[1] = char(126);
        out[2] = char((payloadBytes >> 8) & 0xFF);
        out[3] = char(payloadBytes & 0xFF);
        return 4;
    }
    out[1] = char(127);
    for (int i = 0; i < 8; ++i)
        out[2 + i] = char((std::uint64_t(payloadBytes) >> (8 * (7 - i))) & 0xFF);
    return 10;
}

QByteArray ClosePayload(int code, std::string_view reason)
{
    QByteArray payload;
    payload.append(char((code >> 8) & 0xFF));
    payload.append(char(code & 0xFF));
    payload.append(reason.data(), qsizetype(std::min<std::size_t>(reason.size(), 123)));
    return payload;
}

int CloseCodeOf(QByteArrayView payload)
{
    if (payload.size() < 2)
        return 1005;
    return (std::uint8_t(payload[0]) << 8) | std::uint8_t(payload[1]);
}

} // namespace Velkaro::Relay::WebSocket
