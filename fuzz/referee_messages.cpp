// The table referee's messages, from a peer whose client is not ours. The first byte picks who lies:
// a player at a table server's dealt table (its requests reach the referee that holds the game), or
// the room's server itself (its snapshots, hands and backup chunks reach a player's copy of the
// referee). The rest is a script of messages: an index, an argument count, then each argument as a
// kind byte and its value (a text: two bytes of length, then UTF-8). Whatever arrives, nothing
// breaks, no card is in two hands, and the lying player is sent no hand but its own.

#include "Fuzz.h"

#include "realtime/SessionFixture.h"
#include "table/referee/TableAuthorityState.h"

#include <QCoreApplication>

#include <set>

using namespace Velkaro;
using namespace Velkaro::Testing;
using Fuzz::Check;
using OstrelTable::TableAuthorityState;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using OstrelTable::TarneebTableSnapshot;

namespace
{

const QString Room = QStringLiteral("t1");
const QString TemplateName = QString::fromLatin1(TableAuthorityState::TemplateName);

// Speaks the referee's messages as the script says and ignores every message it hears.
class Liar final : public Realtime::NetworkBehaviour
{
public:
    void Say(Target target, Realtime::MessageWriter& message) { Send(target, message); }
    Realtime::MessageWriter Message(int index) const { return NewMessage(index); }

protected:
    bool OnMessage(int, const Realtime::MessageInfo&, Realtime::MessageReader&) override { return true; }
};

class Script
{
public:
    Script(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool AtEnd() const { return _at >= _size; }
    std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    std::uint32_t Word(int bytes)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | Byte();
        return std::uint32_t(value);
    }
    // A message of the script, its arguments written as it says.
    Realtime::MessageWriter Next(const Liar& liar)
    {
        Realtime::MessageWriter message = liar.Message(Byte() % 16);
        const int count = Byte() % 8;
        for (int i = 0; i < count && !AtEnd(); ++i)
        {
            switch (Byte() % 5)
            {
            case 0: message.Int(int(Word(4))); break;
            case 1: message.Int(int(std::int8_t(Byte()))); break; // small numbers: seats, cards, bids
            case 2: message.UInt64((std::uint64_t(Word(4)) << 32) | Word(4)); break;
            case 3: message.Bool(Byte() & 1); break;
            case 4: {
                const std::size_t length = std::min<std::size_t>(Word(2), _size - _at);
                message.Text(QString::fromUtf8(Fuzz::Bytes(_data + _at, length)));
                _at += length;
                break;
            }
            }
        }
        return message;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

struct Stage
{
    std::vector<std::unique_ptr<Peer>> peers;
    World world;

    Peer& Add(const QString& userId, bool liar)
    {
        Peer& peer = *peers.emplace_back(std::make_unique<Peer>());
        peer.device = &world.AddDevice(userId);
        if (liar)
            Realtime::RegisterTemplate(peer.Runtime(), TemplateName,
                                       [](Engine::Object& object) { object.AddComponent<Liar>(); });
        else
            TableAuthorityState::RegisterTemplate(peer.Runtime());
        auto& session =
            peer.Runtime().CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<NetworkSession>();
        peer.session = Engine::Handle<NetworkSession>(&session);
        return peer;
    }
    bool Start(Peer& peer, PeerMode mode)
    {
        peer.Start(mode, Room);
        return world.RunUntil([&] { return peer.started->has_value(); }, 11) && (*peer.started)->ok;
    }
};

// What the relay passed the liar since the last look: no hand but that of the seat it holds, and no
// backup (a table server's table has none, and a backup holds every hand).
void CheckSecrets(const std::vector<QByteArray>& frames, std::size_t& seen, const TableAuthorityState& referee)
{
    for (; seen < frames.size(); ++seen)
    {
        const auto delivery = Realtime::ReadDelivery(frames[seen]);
        if (!delivery)
            continue;
        for (const QByteArrayView payload : delivery->payloads)
        {
            Realtime::MessageReader message(payload);
            Check(message.Index() != TableAuthorityState::RPC_PublishMigrationBackup,
                  "a table server's player is sent no backup");
            if (message.Index() != TableAuthorityState::RPC_SendLocalHand)
                continue;
            message.Int();
            const int seat = message.Int();
            Check(message.Ok() && OstrelTable::IsValidSeat(seat), "a hand names its seat");
            Check(referee.Snapshot()->seats[std::size_t(seat)].userId == u"ana", "a player is sent its own hand alone");
        }
    }
}

void CheckCards(const TarneebGameState& game)
{
    std::set<int> held;
    for (int seat = 0; seat < OstrelTable::SeatCount; ++seat)
        for (const int card : game.GetHandIds(seat))
            Check(held.insert(card).second, "no card is in two hands");
}

// A dealt table of a table server: the liar on seat 0, bots on the others.
void LyingPlayer(Script& script, TarneebGameMode mode)
{
    Stage table;
    Peer& server = table.Add({}, false);
    server.Runtime().SetEnvironment(Engine::Environment(
        {QStringLiteral("quenzal"), QStringLiteral("-vkrDedicatedServer"), QStringLiteral("-vkrRoom"), Room}, {},
        true));
    if (!table.Start(server, PeerMode::Server))
        return;
    Realtime::NetworkObject* object = server.Session().Spawn(TemplateName);
    Check(object != nullptr, "the referee spawns");
    Engine::Handle<TableAuthorityState> referee(object->GetObject().GetComponent<TableAuthorityState>());
    referee->ResetToWaitingTable(Room, mode);

    Peer& player = table.Add(QStringLiteral("ana"), true);
    if (!table.Start(player, PeerMode::Client) ||
        !table.world.RunUntil([&] { return player.Runtime().FindComponent<Liar>() != nullptr; }, 5))
        return;
    std::vector<Table::TableSeatState> seats;
    seats.reserve(OstrelTable::SeatCount);
    for (int seat = 0; seat < OstrelTable::SeatCount; ++seat)
        seats.push_back({.seatIndex = seat,
                         .displayName = TableAuthorityState::GetBotNameForSeat(seat),
                         .userId = QStringLiteral("bot-%1").arg(seat),
                         .playerRefId = -1,
                         .occupantType = Table::TableSeatOccupantType::Bot,
                         .isAutoControlled = true});
    seats[0] = {.seatIndex = 0,
                .displayName = QStringLiteral("Ana"),
                .userId = QStringLiteral("ana"),
                .playerRefId = player.Id(),
                .occupantType = Table::TableSeatOccupantType::Human};
    const Table::LocalTableState view{Room, -1, seats};
    const TarneebGameState state = TarneebGameState::Deal(Room.toStdString(), 5, referee->ShuffleKey(), mode, nullptr);

    table.world.Relay().Record(player.Runtime());
    std::size_t seen = 0;
    referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    table.world.RunFor(0.1);
    CheckSecrets(table.world.Relay().Recorded(player.Runtime()), seen, *referee);
    // Gone once the referee has sent the liar away.
    const Engine::Handle<Liar> liar(player.Runtime().FindComponent<Liar>());
    for (int sent = 0; sent < 48 && !script.AtEnd() && liar; ++sent)
    {
        Realtime::MessageWriter message = script.Next(*liar);
        liar->Say(Target::StateAuthority, message);
        table.world.RunFor(0.1);
        Check(bool(referee), "the referee stays");
        if (referee->PrivateGameState())
            CheckCards(*referee->PrivateGameState());
        CheckSecrets(table.world.Relay().Recorded(player.Runtime()), seen, *referee);
    }
    table.world.RunFor(2);
    CheckSecrets(table.world.Relay().Recorded(player.Runtime()), seen, *referee);
}

// A player's copy of the referee in a room whose server lies.
void LyingServer(Script& script)
{
    Stage table;
    Peer& server = table.Add({}, true);
    if (!table.Start(server, PeerMode::Server))
        return;
    Check(server.Session().Spawn(TemplateName) != nullptr, "the liar spawns");
    Peer& player = table.Add(QStringLiteral("bob"), false);
    if (!table.Start(player, PeerMode::Client) ||
        !table.world.RunUntil([&] { return player.Runtime().FindComponent<TableAuthorityState>() != nullptr; }, 5))
        return;
    const Engine::Handle<Liar> liar(server.Runtime().FindComponent<Liar>());
    for (int sent = 0; sent < 48 && !script.AtEnd() && liar; ++sent)
    {
        Realtime::MessageWriter message = script.Next(*liar);
        liar->Say(Target::All, message);
        table.world.RunFor(0.1);
        if (const TableAuthorityState* copy = player.Runtime().FindComponent<TableAuthorityState>())
        {
            if (const TarneebTableSnapshot* snapshot = copy->Snapshot())
                snapshot->ToGameState();
        }
    }
    table.world.RunFor(2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script script(data, size);
    const std::uint8_t who = script.Byte();
    if (who & 1)
        LyingServer(script);
    else
        LyingPlayer(script, (who & 2) ? TarneebGameMode::TrixComplex : TarneebGameMode::FortyOne);
    return 0;
}
