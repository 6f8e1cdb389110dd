#pragma once
// The server's side of the WebSocket protocol (RFC 6455), free of sockets: reading the opening
// handshake and the headers of the frames that clients send, and writing the server's frames.
//
//   - The handshake is an HTTP/1.1 GET with "Upgrade: websocket", "Connection: Upgrade",
//     "Sec-WebSocket-Version: 13" and a Sec-WebSocket-Key of 16 bytes in base64; anything else is
//     refused with a plain 400. No extension or subprotocol is taken.
//   - Client frames are masked; reserved bits and unknown opcodes are faults; control frames are
//     whole and at most 125 bytes. A frame's header is read before its payload arrives, so a frame
//     over its limit is refused without keeping its payload.
//   - Server frames are whole and unmasked.

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <string_view>

namespace Velkaro::Relay::WebSocket
{

enum class Opcode : std::uint8_t
{
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

inline bool IsControl(Opcode opcode)
{
    return (std::uint8_t(opcode) & 0x8) != 0;
}

// ---- The opening handshake
struct Handshake
{
    enum class Status
    {
        Incomplete, // the header has not ended yet
        TooLarge,   // the header is over its limit
        Refused,    // not a WebSocket upgrade
        Accepted,
    };
    Status status = Status::Incomplete;
    qsizetype headerBytes = 0; // the request's length, its blank line included (Accepted)
    QByteArray target;         // the request line's path, as sent (Accepted)
    QByteArray accept;         // the Sec-WebSocket-Accept of the answer (Accepted)
};

// Reads the request from the bytes received so far.
Handshake ReadHandshake(QByteArrayView received, qsizetype maxHeaderBytes);
// Sec-WebSocket-Accept: base64 of the SHA-1 of the key and the protocol's fixed GUID.
QByteArray AcceptKey(QByteArrayView key);
QByteArray SwitchingProtocols(QByteArrayView accept);
QByteArray BadRequest();

// ---- Frames from clients
struct FrameHeader
{
    bool fin = true;
    Opcode opcode = Opcode::Binary;
    std::uint64_t length = 0;
    std::array<std::uint8_t, 4> mask{};
    int headerBytes = 0;
};

enum class HeaderStatus
{
    Incomplete,
    Malformed,
    Complete,
};

HeaderStatus ReadClientFrameHeader(QByteArrayView bytes, FrameHeader& header);
void Unmask(char* payload, qsizetype size, const std::array<std::uint8_t, 4>& mask);

// ---- Frames from the server
inline constexpr int MaxServerHeaderBytes = 10;
// Writes a final, unmasked frame header into out; gives its length.
int WriteServerFrameHeader(char* out, Opcode opcode, qsizetype payloadBytes);
// A close frame's payload: the code, then the reason (within the 125 bytes of a control frame).
QByteArray ClosePayload(int code, std::string_view reason);
// The code of a close frame's payload; 1005 (none given) when it holds none.
int CloseCodeOf(QByteArrayView payload);

} // namespace Velkaro::Relay::WebSocket
