#pragma once
// A world with the local backend, table servers that run the program's installers, players who sign
// in and take a backend seat as the lobby does, and the operator's command calls.

#include "account/GameSession.h"
#include "app/Installers.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/server/DedicatedServerOptions.h"
#include "realtime/NetworkSession.h"
#include "support/realtime/World.h"
#include "table/session/OstrelTableSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace Velkaro::Testing
{

struct SignedInPlayer
{
    TestDevice* device = nullptr;
    Backend::AuthUserDto user;

    Engine::Runtime& Runtime() const { return device->Runtime(); }
};

class TableServerTest : public ::testing::Test
{
protected:
    // A table server of the room with the program's installers; its other options after the room.
    TableServer& StartTableServer(const QString& room, QStringList options = {},
                                  std::span<const Engine::Installer> installers = App::ProgramInstallers())
    {
        options.prepend(room);
        options.prepend(QStringLiteral("-vkrRoom"));
        options.prepend(QStringLiteral("-vkrDedicatedServer"));
        return world.AddTableServer(options, installers);
    }

    // The program's installers but the one named.
    static std::vector<Engine::Installer> ProgramInstallersWithout(std::string_view name)
    {
        std::vector<Engine::Installer> installers;
        for (const Engine::Installer& installer : App::ProgramInstallers())
            if (installer.name != name)
                installers.push_back(installer);
        return installers;
    }

    // A player registered and signed in through the device's own client, kept in its session.
    SignedInPlayer SignUp(const QString& username)
    {
        SignedInPlayer player{.device = &world.AddBackendDevice()};
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        std::optional<Backend::LoginResponseDto> signedIn;
        std::optional<QString> error;
        client.StartRoutine(client.Register(
            username, username, QStringLiteral("secret-pass-1"), {}, "Android", "1.0", "device-" + username,
            [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [&](QString e) { error = e; }));
        EXPECT_TRUE(world.RunUntil([&] { return signedIn || error; }, 30));
        if (!signedIn || !signedIn->user)
        {
            ADD_FAILURE() << "no sign-in: " << error.value_or("no user").toStdString();
            return player;
        }
        player.user = *signedIn->user;
        App::GameSession::EnsureExists(player.Runtime()).SetLoginSession(player.user, signedIn->accessToken);
        return player;
    }

    // The player leaves as the leave button does: the seat goes to a bot, the backend hears of it, and
    // the device leaves the room.
    void LeaveAsTheButtonDoes(const SignedInPlayer& player, const QString& table)
    {
        Engine::Runtime& runtime = player.Runtime();
        OstrelTable::OstrelTableSession::Ensure(runtime).MarkLocalPlayerLeavingVoluntarily(true);
        auto& client = Backend::BackendClient::Ensure(runtime);
        bool answered = false;
        client.StartRoutine(client.LeaveGameTable(
            App::GameSession::Instance(runtime)->AccessToken(), table,
            [&](Backend::GameTableLeaveResponseDto) { answered = true; }, [&](QString) { answered = true; }));
        EXPECT_TRUE(world.RunUntil([&] { return answered; }, 10));
        for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(runtime))
            runtime.Routines().Start(ShutDown(session));
    }
    static Engine::Routine ShutDown(Realtime::NetworkSession* session) { co_await session->Shutdown(); }

    // Four new players whom the backend seated and charged at one paid Trix complex table, added to
    // players; the table's key and the roster text that its table server is started with.
    std::pair<QString, QString> SeatPaidPlayers(std::vector<SignedInPlayer>& players, int entryFee)
    {
        QString table;
        std::vector<Backend::TableMonitorPlayerDto> seats;
        for (int i = 0; i < 4; ++i)
        {
            players.push_back(SignUp(QStringLiteral("payer%1").arg(i)));
            Engine::Runtime& runtime = players.back().Runtime();
            auto& client = Backend::BackendClient::Ensure(runtime);
            std::optional<Backend::GameTableJoinResponseDto> joined;
            client.StartRoutine(client.JoinPaidTable(
                App::GameSession::Instance(runtime)->AccessToken(), QStringLiteral("TrixComplex"), entryFee,
                [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); },
                [&](QString error) { ADD_FAILURE() << error.toStdString(); }));
            EXPECT_TRUE(world.RunUntil([&] { return joined.has_value(); }, 15));
            if (!joined)
                return {};
            table = joined->tableKey;
            if (joined->table)
                seats = joined->table->players;
        }
        QList<Table::TableSeatState> roster;
        for (const Backend::TableMonitorPlayerDto& seat : seats)
            roster.append({.seatIndex = seat.seatIndex, .displayName = seat.displayName, .userId = seat.userId});
        return {table, OstrelTable::DedicatedServerOptions::FormatRosterText(roster)};
    }

    // The player's seat at a free Trix complex table, saved as the launcher saves it; the table's key.
    QString TakeFreeSeat(const SignedInPlayer& player)
    {
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        App::GameSession& session = App::GameSession::EnsureExists(player.Runtime());
        std::optional<Backend::GameTableJoinResponseDto> joined;
        std::optional<QString> error;
        client.StartRoutine(client.JoinFreeTrixComplexTable(
            session.AccessToken(), [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); },
            [&](QString e) { error = e; }));
        EXPECT_TRUE(world.RunUntil([&] { return joined || error; }, 30));
        if (!joined || joined->tableKey.isEmpty())
        {
            ADD_FAILURE() << "no seat: " << error.value_or("no table key").toStdString();
            return {};
        }
        session.SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, joined->tableKey);
        return joined->tableKey;
    }

    // An operator call of the backend, with the monitor token.
    QJsonObject Operator(const QByteArray& method, const QString& target, const QJsonObject& body = {})
    {
        LocalBackend::Request request{.method = method,
                                      .target = target,
                                      .headers = {},
                                      .body = method == "GET" ? QByteArray() : QJsonDocument(body).toJson()};
        request.headers.emplace_back("Authorization", "Bearer " + LocalRelay::MonitorToken.toLatin1());
        const LocalBackend::Reply reply = world.EnableBackend().Logic().Handle(request);
        EXPECT_EQ(reply.status, 200) << target.toStdString() << " " << reply.body.toStdString();
        return QJsonDocument::fromJson(reply.body).object();
    }

    // Queues an admin command; its id.
    int QueueCommand(const QString& tableKey, const QString& type, const QString& targetUserId = {},
                     int targetSeatIndex = -1)
    {
        const QJsonObject reply = Operator("POST", QStringLiteral("/local/tables/commands"),
                                           {{"tableKey", tableKey},
                                            {"commandType", type},
                                            {"targetUserId", targetUserId},
                                            {"targetSeatIndex", targetSeatIndex},
                                            {"reason", QStringLiteral("by the operator")}});
        return reply.value("command").toObject().value("id").toInt();
    }

    std::vector<int> PendingCommandIds(const QString& tableKey)
    {
        const QJsonObject reply =
            Operator("GET", QStringLiteral("/admin/tables/commands/pending?tableKey=") + tableKey);
        std::vector<int> ids;
        for (const QJsonValue command : reply.value("commands").toArray())
            ids.push_back(command.toObject().value("id").toInt());
        return ids;
    }

    World world;
};

} // namespace Velkaro::Testing
