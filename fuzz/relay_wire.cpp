// The relay's wire format as a peer or the relay reads it: a bundle, a delivery, a message payload, a
// room path and the control records. What reads back whole is written again and must give the same
// bytes.

#include "Fuzz.h"

#include "engine/json/Json.h"
#include "realtime/wire/RelayWire.h"

using namespace Velkaro;
using namespace Velkaro::Realtime;
using Fuzz::Check;

namespace
{

// Holds the reader to one answer, messages or a fault, and the format to one encoding: a frame
// that reads must equal, byte for byte, what AppendMessage builds from its messages in order.
void Bundle(QByteArrayView frame)
{
    FrameFault fault = FrameFault::None;
    const auto messages = ReadBundle(frame, &fault);
    Check(messages.has_value() == (fault == FrameFault::None), "a bundle is read or has a fault, not both");
    if (!messages)
        return;
    QByteArray written;
    for (const SentMessage& message : *messages)
        Check(AppendMessage(written, message.target, message.player, message.payload), "a read message appends");
    Check(written == frame, "a bundle writes back as it was read");
}

// Rebuilds the frame from the sender and payloads alone, so anything else the reader accepted in
// it would show up as a difference.
void Delivered(QByteArrayView frame)
{
    const auto delivery = ReadDelivery(frame);
    if (!delivery)
        return;
    QByteArray written = BeginDelivery(delivery->sender);
    for (const QByteArrayView payload : delivery->payloads)
        AppendDelivered(written, payload);
    Check(written == frame, "a delivery writes back as it was read");
}

// Reads the arguments in the order their tags give, then writes them again.
void Payload(QByteArrayView payload)
{
    MessageReader reader(payload);
    if (!reader.HasHeader())
        return;
    MessageWriter writer(reader.Object(), reader.Index());
    // Shadows the reader's position, because the tag must be known before the matching read is
    // chosen. Arguments begin after the five header bytes, and each case must advance this exactly
    // as far as its read does: an int at 5 puts the next tag at 10. A failed read may leave it
    // past the end, so Ok() is tested before the next lookup.
    qsizetype at = 5;
    while (reader.Ok() && !reader.AtEnd())
    {
        switch (payload[at])
        {
        case 'i':
            writer.Int(reader.Int());
            at += 5;
            break;
        case 'q':
            writer.UInt64(reader.UInt64());
            at += 9;
            break;
        case 'b':
            writer.Bool(reader.Bool());
            at += 2;
            break;
        case 's': {
            const QString text = reader.Text();
            writer.Text(text);
            // Counts UTF-8 bytes, not characters: "é" advances by 3 + 2 = 5.
            at += 3 + text.toUtf8().size();
            break;
        }
        // Without a failing read here, neither position would move and the loop would not end.
        default: reader.Int(); break; // a tag of no kind: the read fails
        }
    }
    // After a failed read the writer holds values that were not in the payload, so only a full
    // read is compared.
    if (reader.Ok())
        Check(writer.Bytes() == payload, "a payload writes back as it was read");
}

void Path(QByteArrayView bytes)
{
    const QString path = QString::fromUtf8(bytes);
    const auto address = ParseRelayPath(path);
    if (!address)
        return;
    // Compares addresses, not texts, so the input may be spelled differently from what RelayPath
    // writes.
    const auto again = ParseRelayPath(RelayPath(*address));
    Check(again && *again == *address, "a room's path reads back as the room");
}

template <class Record>
void Control(QByteArrayView frame)
{
    const auto record = Engine::ReadJson<Record>(frame);
    if (!record)
        return;
    // JSON may arrive with other spacing or key order, so the first writing, not the frame, is the
    // reference.
    const QByteArray written = Engine::WriteJson(*record);
    const auto again = Engine::ReadJson<Record>(written);
    Check(again && Engine::WriteJson(*again) == written, "a control record reads back as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No byte picks a reader: each gets the whole input and must turn down what is not its own.
    const QByteArrayView bytes = Fuzz::Bytes(data, size);
    Bundle(bytes);
    Delivered(bytes);
    Payload(bytes);
    Path(bytes);
    ControlType(bytes);
    Control<HelloRecord>(bytes);
    Control<WelcomeRecord>(bytes);
    Control<PlayerEventRecord>(bytes);
    Control<ObjectEventRecord>(bytes);
    Control<RoomFlagsRecord>(bytes);
    // The results are dropped, since unknown names need only be survived.
    ShutdownReasonFromName(QString::fromUtf8(bytes));
    PeerModeFromName(QString::fromUtf8(bytes));
    return 0;
}
