/*
 * Encodes and decodes what travels between peers and the relay: room paths, close reasons, binary
 * frames and message payloads. A message is built by MessageWriter, packed into a bundle by
 * AppendMessage and unpacked by ReadBundle; a delivery is built by BeginDelivery and
 * AppendDelivered and read by ReadDelivery, and MessageReader takes the payload apart. Each writer
 * and its reader must agree byte for byte, so a change to one needs the same change to the other.
 * The frame readers return views into the frame, which must outlive them.
 */
#include "realtime/wire/RelayWire.h"

#include "engine/json/Json.h"

#include <QUrl>

#include <array>
#include <limits>
#include <utility>

namespace Velkaro::Realtime
{
namespace
{

constexpr std::array ReasonNames{
    std::pair{ShutdownReason::Ok, std::string_view("Ok")},
    std::pair{ShutdownReason::Timeout, std::string_view("Timeout")},
    std::pair{ShutdownReason::ServerLogic, std::string_view("ServerLogic")},
    std::pair{ShutdownReason::Unauthorized, std::string_view("Unauthorized")},
    std::pair{ShutdownReason::RoomNotFound, std::string_view("RoomNotFound")},
    std::pair{ShutdownReason::RoomFull, std::string_view("RoomFull")},
    std::pair{ShutdownReason::RoomClosed, std::string_view("RoomClosed")},
    std::pair{ShutdownReason::Replaced, std::string_view("Replaced")},
    std::pair{ShutdownReason::Malformed, std::string_view("Malformed")},
    std::pair{ShutdownReason::TooLarge, std::string_view("TooLarge")},
    std::pair{ShutdownReason::Forbidden, std::string_view("Forbidden")},
    std::pair{ShutdownReason::Flood, std::string_view("Flood")},
    std::pair{ShutdownReason::HelloTimeout, std::string_view("HelloTimeout")},
    std::pair{ShutdownReason::SlowReader, std::string_view("SlowReader")},
    std::pair{ShutdownReason::BackendUnavailable, std::string_view("BackendUnavailable")},
    std::pair{ShutdownReason::Unreachable, std::string_view("Unreachable")},
    std::pair{ShutdownReason::AlreadyRunning, std::string_view("AlreadyRunning")},
    std::pair{ShutdownReason::InvalidArguments, std::string_view("InvalidArguments")},
};

constexpr std::array ModeNames{
    std::pair{PeerMode::Server, std::string_view("server")},
    std::pair{PeerMode::Client, std::string_view("client")},
    std::pair{PeerMode::Shared, std::string_view("shared")},
};

// Writes the highest byte first: 300 in two bytes becomes 01 2C. Bits above the given width are
// dropped, so callers keep the value in range.
void PutUInt(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// Does no bounds check; callers make sure that the bytes are there. The cast to an unsigned byte
// keeps values from 0x80 up from being sign-extended into the result.
std::uint64_t GetUInt(QByteArrayView in, qsizetype at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | std::uint8_t(in[at + i]);
    return value;
}

// Target, player and length take 7 bytes before each payload of a bundle. A delivery repeats only
// the length, as its sender stands once at the front.
constexpr qsizetype SentHeaderBytes = 1 + 4 + 2;
constexpr qsizetype DeliveredHeaderBytes = 2;
// Ids travel as 32 unsigned bits but are held as int, so the readers refuse a larger one before it
// could turn negative.
constexpr std::uint64_t MaxId = std::uint64_t(std::numeric_limits<int>::max());

} // namespace

std::string_view EnumName(ShutdownReason reason)
{
    for (const auto& [value, name] : ReasonNames)
        if (value == reason)
            return name;
    return "Malformed";
}

ShutdownReason ShutdownReasonFromName(QStringView name)
{
    for (const auto& [value, text] : ReasonNames)
        if (name == QLatin1StringView(text.data(), qsizetype(text.size())))
            return value;
    return ShutdownReason::Malformed;
}

int CloseCode(ShutdownReason reason)
{
    // The number is the enumerator's position, so RoomFull gives 4005. Reordering the enum or
    // inserting into it changes the codes on the wire.
    return reason == ShutdownReason::Ok ? 1000 : 4000 + int(reason);
}

std::string_view EnumName(PeerMode mode)
{
    for (const auto& [value, name] : ModeNames)
        if (value == mode)
            return name;
    return "client";
}

std::optional<PeerMode> PeerModeFromName(QStringView name)
{
    for (const auto& [value, text] : ModeNames)
        if (name == QLatin1StringView(text.data(), qsizetype(text.size())))
            return value;
    return std::nullopt;
}

// Server and client map to the same space, so that both reach the same room by the same path.
RoomSpace SpaceOf(PeerMode mode)
{
    return mode == PeerMode::Shared ? RoomSpace::Shared : RoomSpace::Server;
}

QString RelayPath(const RoomAddress& address)
{
    const QString space = address.space == RoomSpace::Server ? QStringLiteral("/server/") : QStringLiteral("/shared/");
    // Percent-encoding turns a slash inside the name into %2F, so the room stays one segment:
    // "Table 4" gives "/server/Table%204".
    return space + QString::fromLatin1(QUrl::toPercentEncoding(address.room));
}

std::optional<RoomAddress> ParseRelayPath(QStringView path)
{
    RoomAddress address;
    QStringView rest;
    if (path.startsWith(u"/server/"))
    {
        address.space = RoomSpace::Server;
        rest = path.mid(8);
    }
    else if (path.startsWith(u"/shared/"))
    {
        address.space = RoomSpace::Shared;
        rest = path.mid(8);
    }
    else
    {
        return std::nullopt;
    }
    // This looks at the text still encoded: a bare slash is refused, while %2F passes and becomes
    // part of the room name.
    if (rest.isEmpty() || rest.contains(u'/') || rest.contains(u'?') || rest.contains(u'#'))
        return std::nullopt;
    const QByteArray encoded = rest.toLatin1();
    // A byte takes at most three characters when encoded, so anything over 300 cannot hold a valid
    // name and is refused before decoding.
    if (encoded.size() > qsizetype{3} * MaxRoomNameBytes)
        return std::nullopt;
    const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
    if (decoded.size() > MaxRoomNameBytes)
        return std::nullopt;
    address.room = QString::fromUtf8(decoded);
    // Decoding replaces invalid sequences, so encoding the result again gives different bytes
    // exactly where the input was not clean UTF-8.
    if (address.room.toUtf8() != decoded) // not UTF-8
        return std::nullopt;
    if (address.room.trimmed().isEmpty())
        return std::nullopt;
    for (const QChar c : std::as_const(address.room))
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return address;
}

bool AppendMessage(QByteArray& bundle, SendTarget target, int player, QByteArrayView payload)
{
    if (payload.isEmpty() || payload.size() > MaxMessageBytes || player < 0)
        return false;
    // Both checks come before the first write, so a refused message leaves the bundle as it was. A
    // full-size message takes 519 bytes with its header, so 31 of them fit in one frame.
    if (bundle.size() + SentHeaderBytes + payload.size() > MaxFrameBytes)
        return false;
    bundle.append(char(target));
    PutUInt(bundle, std::uint32_t(player), 4);
    PutUInt(bundle, std::uint16_t(payload.size()), 2);
    bundle.append(payload.data(), payload.size());
    return true;
}

// All or nothing: one bad entry refuses the whole bundle, including the messages already read from
// it.
std::optional<std::vector<SentMessage>> ReadBundle(QByteArrayView frame, FrameFault* fault)
{
    auto fail = [fault](FrameFault why) -> std::optional<std::vector<SentMessage>> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (fault)
        *fault = FrameFault::None;
    if (frame.size() > MaxFrameBytes)
        return fail(FrameFault::TooLarge);
    if (frame.isEmpty())
        return fail(FrameFault::Malformed);
    std::vector<SentMessage> messages;
    qsizetype at = 0;
    while (at < frame.size())
    {
        if (frame.size() - at < SentHeaderBytes)
            return fail(FrameFault::Malformed);
        const auto target = std::uint8_t(frame[at]);
        const std::uint64_t player = GetUInt(frame, at + 1, 4);
        const auto length = qsizetype(GetUInt(frame, at + 5, 2));
        at += SentHeaderBytes;
        if (target > std::uint8_t(SendTarget::Player) || player > MaxId || length == 0)
            return fail(FrameFault::Malformed);
        // Tested before the bytes that remain, so an excessive length reports TooLarge even when
        // the frame is also cut short.
        if (length > MaxMessageBytes)
            return fail(FrameFault::TooLarge);
        // Subtracting from the frame's size compares what is left with the length before sliced is
        // called, which requires the range to lie within the frame.
        if (frame.size() - at < length)
            return fail(FrameFault::Malformed);
        messages.push_back({SendTarget(target), int(player), frame.sliced(at, length)});
        at += length;
    }
    return messages;
}

// A negative sender is written as 0, the id of the room's server.
QByteArray BeginDelivery(int sender)
{
    QByteArray delivery;
    delivery.reserve(4 + DeliveredHeaderBytes + MaxMessageBytes);
    PutUInt(delivery, std::uint32_t(sender < 0 ? 0 : sender), 4);
    return delivery;
}

// Checks nothing itself: the payload must hold 1 to MaxMessageBytes bytes, as those from
// ReadBundle do, or ReadDelivery refuses the frame.
void AppendDelivered(QByteArray& delivery, QByteArrayView payload)
{
    PutUInt(delivery, std::uint16_t(payload.size()), 2);
    delivery.append(payload.data(), payload.size());
}

std::optional<Delivery> ReadDelivery(QByteArrayView frame)
{
    // The shortest frame that gets past here has a sender and one length. As a zero length is
    // refused below, a delivery that parses has at least one payload.
    if (frame.size() < 4 + DeliveredHeaderBytes)
        return std::nullopt;
    const std::uint64_t sender = GetUInt(frame, 0, 4);
    if (sender > MaxId)
        return std::nullopt;
    Delivery delivery{int(sender), {}};
    qsizetype at = 4;
    while (at < frame.size())
    {
        if (frame.size() - at < DeliveredHeaderBytes)
            return std::nullopt;
        const auto length = qsizetype(GetUInt(frame, at, 2));
        at += DeliveredHeaderBytes;
        if (length == 0 || length > MaxMessageBytes || frame.size() - at < length)
            return std::nullopt;
        delivery.payloads.push_back(frame.sliced(at, length));
        at += length;
    }
    return delivery;
}

QString ControlType(QByteArrayView frame)
{
    // The size limit comes first, so an oversized frame is never given to the JSON parser.
    if (frame.size() > MaxControlBytes)
        return {};
    const auto record = Engine::ReadJson<TypeOnlyRecord>(frame);
    return record ? record->type : QString();
}

QByteArray Heartbeat()
{
    return Engine::WriteJson(TypeOnlyRecord{QStringLiteral("heartbeat")});
}

QByteArray Bye()
{
    return Engine::WriteJson(TypeOnlyRecord{QStringLiteral("bye")});
}

// ---- Message payloads

MessageWriter::MessageWriter(int object, int index)
{
    _bytes.reserve(64);
    PutUInt(_bytes, std::uint32_t(object < 0 ? 0 : object), 4);
    // The index has one byte, so it must lie within 0 to 255 to come back unchanged.
    _bytes.append(char(std::uint8_t(index)));
}

MessageWriter& MessageWriter::Int(int value)
{
    _bytes.append('i');
    // Negative values travel as their two's complement bits, -1 as FF FF FF FF, and the reader's
    // cast back to int restores them.
    PutUInt(_bytes, std::uint32_t(value), 4);
    return *this;
}

MessageWriter& MessageWriter::UInt64(std::uint64_t value)
{
    _bytes.append('q');
    PutUInt(_bytes, value, 8);
    return *this;
}

MessageWriter& MessageWriter::Bool(bool value)
{
    _bytes.append('b');
    _bytes.append(char(value ? 1 : 0));
    return *this;
}

MessageWriter& MessageWriter::Text(const QString& value)
{
    return Utf8Text(value.toUtf8());
}

MessageWriter& MessageWriter::Utf8Text(const QByteArray& utf8)
{
    _bytes.append('s');
    // A text too long for a message makes the whole message too long: it is then never sent.
    if (utf8.size() > MaxMessageBytes)
    {
        // The flag is needed because only the tag was added: the size alone could still look as if
        // the message fitted.
        _overflow = true;
        return *this;
    }
    // A text that gets here can still make the message too long, which Fits tells from the total.
    // With the 5-byte header, the tag and the length, a lone text argument has room for 504 bytes.
    PutUInt(_bytes, std::uint16_t(utf8.size()), 2);
    _bytes.append(utf8);
    return *this;
}

MessageReader::MessageReader(QByteArrayView payload) : _payload(payload)
{
    // Without the 5 header bytes every later read fails too, since Take tests _ok first.
    if (payload.size() < 5)
    {
        _ok = false;
        return;
    }
    const std::uint64_t object = GetUInt(payload, 0, 4);
    if (object > MaxId)
    {
        _ok = false;
        return;
    }
    _object = int(object);
    _index = std::uint8_t(payload[4]);
    _position = 5;
    _headerRead = true;
}

bool MessageReader::Take(char tag, qsizetype size)
{
    // The size test must precede the look at the tag, which would otherwise read past the end. On
    // success only the tag is consumed, and the caller may read size more bytes; an Int needs 5
    // bytes left in all.
    if (!_ok || _payload.size() - _position < 1 + size || _payload[_position] != tag)
    {
        _ok = false;
        return false;
    }
    ++_position;
    return true;
}

int MessageReader::Int()
{
    if (!Take('i', 4))
        return 0;
    const auto value = std::uint32_t(GetUInt(_payload, _position, 4));
    _position += 4;
    return int(value);
}

std::uint64_t MessageReader::UInt64()
{
    if (!Take('q', 8))
        return 0;
    const std::uint64_t value = GetUInt(_payload, _position, 8);
    _position += 8;
    return value;
}

bool MessageReader::Bool()
{
    if (!Take('b', 1))
        return false;
    const auto value = std::uint8_t(_payload[_position]);
    ++_position;
    // Only 0 and 1 are accepted. Any other byte returns false and fails the reader, so the result
    // counts only if Ok() holds.
    if (value > 1)
        _ok = false;
    return value == 1;
}

QString MessageReader::Text()
{
    if (!Take('s', 2))
        return {};
    const auto length = qsizetype(GetUInt(_payload, _position, 2));
    _position += 2;
    // Take vouched for the two length bytes only, so the text itself needs its own check. A length
    // of 0 is valid and gives an empty text.
    if (_payload.size() - _position < length)
    {
        _ok = false;
        return {};
    }
    const QByteArrayView bytes = _payload.sliced(_position, length);
    _position += length;
    QString text = QString::fromUtf8(bytes);
    // The position has already moved past the text here, so AtEnd() can be true after a failure;
    // Ok() has to be checked as well.
    if (text.toUtf8() != bytes)
    {
        _ok = false;
        return {};
    }
    return text;
}

} // namespace Velkaro::Realtime
