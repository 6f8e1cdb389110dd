// The wire between peers and the relay: room paths, bundles, deliveries and message payloads. Readers
// see frames from the network, so every malformed shape must be refused rather than misread.

#include "realtime/wire/RelayWire.h"

#include <gtest/gtest.h>

#include <limits>

namespace Velkaro::Testing
{
namespace
{

using namespace Realtime;

// Takes ints so that bytes such as 0x80 can be listed as they are; in a braced list of char they
// would be narrowing errors where char is signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

TEST(RelayPath, NamesTheRoomAsOneEscapedSegmentOfItsSpace)
{
    // The name holds a space and a slash on purpose. Left unescaped, the slash would split the
    // name into two segments, a shape that the parser refuses in the next test.
    const RoomAddress table{RoomSpace::Server, QStringLiteral("free-trix-complex-7 a/b")};
    EXPECT_EQ(RelayPath(table), QStringLiteral("/server/free-trix-complex-7%20a%2Fb"));
    EXPECT_EQ(ParseRelayPath(RelayPath(table)), table);

    const RoomAddress arabic{RoomSpace::Shared, QStringLiteral("طاولة-١")};
    EXPECT_EQ(ParseRelayPath(RelayPath(arabic)), arabic);
}

TEST(RelayPath, RefusesWhatNamesNoRoom)
{
    // The letter r takes one byte in UTF-8, so the number of characters is also the number of
    // bytes: this name is exactly one byte too long.
    const QString tooLong = QStringLiteral("/server/") + QString(MaxRoomNameBytes + 1, u'r');
    // Some of these look well formed until they are decoded: %20%20 is a name of blanks only, %0A
    // is a line break, and the bytes FF FE are not valid UTF-8.
    for (const QString& path :
         {QStringLiteral("/"), QStringLiteral("/server/"), QStringLiteral("/other/room"), QStringLiteral("/server/a/b"),
          QStringLiteral("/server/room?token=x"), QStringLiteral("/server/%20%20"), QStringLiteral("/server/a%0Ab"),
          QStringLiteral("/server/%FF%FE"), tooLong})
        EXPECT_FALSE(ParseRelayPath(path)) << path.toStdString();
    // The longest name allowed still parses, so the refusal of tooLong above comes from its one
    // extra byte.
    EXPECT_TRUE(ParseRelayPath(QStringLiteral("/server/") + QString(MaxRoomNameBytes, u'r')));
}

TEST(ShutdownReasons, TravelByNameWithTheirCodes)
{
    for (const ShutdownReason reason : {ShutdownReason::Ok, ShutdownReason::Timeout, ShutdownReason::ServerLogic,
                                        ShutdownReason::BackendUnavailable, ShutdownReason::InvalidArguments})
    {
        const std::string_view name = EnumName(reason);
        // The size is passed along because a string_view need not end in a null character.
        EXPECT_EQ(ShutdownReasonFromName(QString::fromLatin1(name.data(), qsizetype(name.size()))), reason);
    }
    // A name that is not known still gives a definite reason, Malformed.
    EXPECT_EQ(ShutdownReasonFromName(u"NoSuchReason"), ShutdownReason::Malformed);
    // The numbers are written out here, so changing a reason's code fails the test even if both
    // ends change together.
    EXPECT_EQ(CloseCode(ShutdownReason::Ok), 1000);
    EXPECT_EQ(CloseCode(ShutdownReason::Timeout), 4001);
    EXPECT_EQ(CloseCode(ShutdownReason::BackendUnavailable), 4014);
}

TEST(Bundle, CarriesEachMessageWithItsTarget)
{
    QByteArray bundle;
    ASSERT_TRUE(AppendMessage(bundle, SendTarget::StateAuthority, 0, "play"));
    ASSERT_TRUE(AppendMessage(bundle, SendTarget::Player, 3, QByteArray(MaxMessageBytes, 'h')));
    // Starts as a fault so that the check for None below proves that a good read resets it.
    FrameFault fault = FrameFault::Malformed;
    const auto messages = ReadBundle(bundle, &fault);
    ASSERT_TRUE(messages);
    EXPECT_EQ(fault, FrameFault::None);
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ((*messages)[0].target, SendTarget::StateAuthority);
    EXPECT_EQ((*messages)[0].payload, "play");
    EXPECT_EQ((*messages)[1].target, SendTarget::Player);
    EXPECT_EQ((*messages)[1].player, 3);
    EXPECT_EQ((*messages)[1].payload.size(), MaxMessageBytes);
}

TEST(Bundle, AppendingKeepsEveryLimit)
{
    QByteArray bundle;
    // An empty payload is refused on writing just as a zero length is refused on reading, so a
    // writer cannot build a bundle that its reader rejects.
    EXPECT_FALSE(AppendMessage(bundle, SendTarget::Others, 0, ""));
    EXPECT_FALSE(AppendMessage(bundle, SendTarget::Others, 0, QByteArray(MaxMessageBytes + 1, 'x')));
    const QByteArray message(MaxMessageBytes, 'x');
    // Appends until a message is refused; the checks below then show that the refusal came neither
    // too late nor too early.
    while (AppendMessage(bundle, SendTarget::Others, 0, message))
        ;
    EXPECT_LE(bundle.size(), MaxFrameBytes);
    // Each message costs 7 bytes besides its payload: one for the target, four for the player id
    // and two for the length. If one more largest message would still have fitted, the refusal
    // came too early.
    EXPECT_GT(bundle.size() + 7 + MaxMessageBytes, MaxFrameBytes);
}

TEST(Bundle, RefusesFramesThatDoNotParse)
{
    struct Case
    {
        const char* what;
        QByteArray frame;
        FrameFault fault;
    };
    // A message is a target byte, a player id in four bytes and a length in two, high byte first,
    // then the payload. So 0x02, 0x01 is 513, one over the limit, and 0x80 as the first byte of
    // the id sets its top bit. Most cases break one rule in an otherwise valid frame, so the fault
    // names that rule.
    const Case cases[] = {
        {"empty", {}, FrameFault::Malformed},
        {"cut header", Bytes({0, 0, 0}), FrameFault::Malformed},
        {"unknown target", Bytes({3, 0, 0, 0, 0, 0, 1, 'x'}), FrameFault::Malformed},
        {"zero length", Bytes({0, 0, 0, 0, 0, 0, 0}), FrameFault::Malformed},
        {"length past the end", Bytes({0, 0, 0, 0, 0, 0, 5, 'x'}), FrameFault::Malformed},
        {"player id over 31 bits", Bytes({2, 0x80, 0, 0, 0, 0, 1, 'x'}), FrameFault::Malformed},
        {"message over 512", Bytes({0, 0, 0, 0, 0, 0x02, 0x01}) + QByteArray(513, 'x'), FrameFault::TooLarge},
        {"frame over the limit", QByteArray(MaxFrameBytes + 1, '\0'), FrameFault::TooLarge},
    };
    for (const Case& c : cases)
    {
        // Starts as None, so the expected fault must have been set by this read and not left over
        // from the case before.
        FrameFault fault = FrameFault::None;
        EXPECT_FALSE(ReadBundle(c.frame, &fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
}

TEST(Delivery, KeepsTheSenderAndTheOrder)
{
    // A delivery names its sender once, in four bytes at the front, and then holds a two-byte
    // length and a payload for each message. All the messages in one delivery therefore share a
    // sender.
    QByteArray delivery = BeginDelivery(7);
    AppendDelivered(delivery, "snapshot");
    AppendDelivered(delivery, "hand");
    const auto read = ReadDelivery(delivery);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sender, 7);
    ASSERT_EQ(read->payloads.size(), 2u);
    EXPECT_EQ(read->payloads[0], "snapshot");
    EXPECT_EQ(read->payloads[1], "hand");

    EXPECT_FALSE(ReadDelivery(BeginDelivery(7)));                   // no message
    // Without its last byte, "hand" has only three of the four bytes that its length promises.
    EXPECT_FALSE(ReadDelivery(delivery.left(delivery.size() - 1))); // cut short
    EXPECT_FALSE(ReadDelivery(Bytes({0x80, 0, 0, 0, 0, 1, 'x'})));  // sender over 31 bits
}

TEST(Payload, ReadsBackWhatWasWritten)
{
    MessageWriter writer(12, 5);
    // The values sit at the awkward ends: a negative number, a number with all 64 bits set, and a
    // text whose characters take more than one byte.
    writer.Int(-13).UInt64(std::numeric_limits<std::uint64_t>::max()).Bool(true).Text(QStringLiteral("لاعب ١"));
    ASSERT_TRUE(writer.Fits());

    MessageReader reader(writer.Bytes());
    ASSERT_TRUE(reader.HasHeader());
    EXPECT_EQ(reader.Object(), 12);
    EXPECT_EQ(reader.Index(), 5);
    // Values must be read in the order and with the kinds in which they were written.
    EXPECT_EQ(reader.Int(), -13);
    EXPECT_EQ(reader.UInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(reader.Bool());
    EXPECT_EQ(reader.Text(), QStringLiteral("لاعب ١"));
    EXPECT_TRUE(reader.Ok());
    // Ok says that no read failed, AtEnd that no bytes were left over; a reader that stopped early
    // would pass the first check alone.
    EXPECT_TRUE(reader.AtEnd());
}

TEST(Payload, AReadOfTheWrongKindFailsEveryLaterRead)
{
    MessageWriter writer(1, 10);
    writer.Text(QStringLiteral("v2|...")).Int(4);
    MessageReader reader(writer.Bytes());
    EXPECT_EQ(reader.Int(), 0); // a text stands here
    // The failure sticks: this read gives 0 as well, never the 4 that was written after the text.
    EXPECT_EQ(reader.Int(), 0);
    EXPECT_FALSE(reader.Ok());

    // The number was written last, so losing two bytes damages it and leaves the text before it
    // whole. The values read are ignored because only Ok() tells a failed read from a real 0.
    const QByteArray shortened = writer.Bytes().left(writer.Bytes().size() - 2);
    MessageReader cut(shortened);
    cut.Text();
    cut.Int();
    EXPECT_FALSE(cut.Ok());

    EXPECT_FALSE(MessageReader(QByteArray("abc")).HasHeader());
}

TEST(Payload, ATextTooLongForAMessageMakesItUnsendable)
{
    MessageWriter writer(1, 10);
    // The text alone fills a whole message, which leaves no room for the header or for the text's
    // own tag and length.
    writer.Text(QString(MaxMessageBytes, u'x'));
    EXPECT_FALSE(writer.Fits());
    MessageWriter longest(1, 10);
    // The longest text that fits: the limit minus 8 for the text, plus 8 bytes of overhead, is
    // exactly the limit.
    longest.Text(QString(MaxMessageBytes - 8, u'x'));
    EXPECT_TRUE(longest.Fits());
}

TEST(Control, RecordsNameTheirType)
{
    EXPECT_EQ(ControlType(Heartbeat()), QStringLiteral("heartbeat"));
    EXPECT_EQ(ControlType(Bye()), QStringLiteral("bye"));
    // An empty type stands for every refusal: valid JSON that is no object, an object without the
    // expected key, text that is not JSON, and a record over the size limit.
    EXPECT_EQ(ControlType("[1, 2]"), QString());
    EXPECT_EQ(ControlType("{\"kind\": \"heartbeat\"}"), QString());
    EXPECT_EQ(ControlType("not json"), QString());
    EXPECT_EQ(ControlType(QByteArray(MaxControlBytes + 1, ' ')), QString());
}

} // namespace
} // namespace Velkaro::Testing
