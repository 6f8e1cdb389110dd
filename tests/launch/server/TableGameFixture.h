#pragma once
// A table of four people: players who sign up, take their seats through the backend as the lobby does,
// join the table server of the backend's table as the launcher does, and play it through their table
// sessions (TablePerson.h). Free and paid tables of every mode that has rules.

#include "launch/server/DedicatedServerOptions.h"
#include "launch/server/TablePerson.h"
#include "launch/server/TableServerFixture.h"
#include "rules/Card.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace Velkaro::Testing
{

struct TableCase
{
    OstrelTable::TarneebGameMode mode = OstrelTable::TarneebGameMode::FortyOne;
    int entryFee = 0; // 0: a free table

    QString ModeName() const { return QString::fromLatin1(OstrelTable::ModeName(mode)); }
    std::string Name() const
    {
        return std::string(OstrelTable::ModeName(mode)) + (entryFee > 0 ? "Paid" + std::to_string(entryFee) : "Free");
    }
};

// Every mode that has rules, free and for a fee; each paid mode at another fee.
inline const std::vector<TableCase> EveryModeFreeAndPaid = {
    {OstrelTable::TarneebGameMode::FortyOne, 0}, {OstrelTable::TarneebGameMode::Classic, 0},
    {OstrelTable::TarneebGameMode::Trix, 0},     {OstrelTable::TarneebGameMode::TrixComplex, 0},
    {OstrelTable::TarneebGameMode::FortyOne, 2}, {OstrelTable::TarneebGameMode::Classic, 3},
    {OstrelTable::TarneebGameMode::Trix, 6},     {OstrelTable::TarneebGameMode::TrixComplex, 10},
};

class TableGameTest : public TableServerTest
{
protected:
    // A game takes at most this long on the virtual clock.
    static constexpr double LongestGameSeconds = 4 * 3600;

    // Four players seated by the backend at one table, its server started as the backend starts it,
    // and every player in the room with a person playing for it.
    void OpenTable(TableCase table)
    {
        ASSERT_NO_FATAL_FAILURE(SeatAtBackend(table));
        StartServer();
        ASSERT_NO_FATAL_FAILURE(JoinEveryone());
    }

    // Every player joins the room, and a person sits down to play for it. The relay keeps what it sends
    // the players named in recordFor from their first frame on.
    void JoinEveryone(const std::vector<int>& recordFor = {})
    {
        for (const int index : recordFor)
            world.Relay().Record(players[std::size_t(index)].Runtime());
        for (std::size_t i = 0; i < players.size(); ++i)
        {
            ASSERT_NO_FATAL_FAILURE(Join(players[i]));
            people.push_back(&TablePerson::SitDown(players[i].Runtime(), 100 + i));
        }
    }

    // Four players who sign up and take their seats at one table through the backend, as the lobby
    // does; the seats the backend gave them.
    void SeatAtBackend(TableCase table)
    {
        using namespace Qt::StringLiterals;
        this->table = table;
        for (int i = 0; i < 4; ++i)
        {
            players.push_back(SignUp(u"person%1"_s.arg(i)));
            const auto joined = TakeSeat(players.back());
            ASSERT_TRUE(joined.has_value());
            ASSERT_TRUE(tableKey.isEmpty() || joined->tableKey == tableKey) << "the backend opened a second table";
            tableKey = joined->tableKey;
            if (joined->table)
                backendSeats = joined->table->players;
        }
        for (const SignedInPlayer& player : players)
            balancesAtStart.push_back(Balance(player));
    }

    // The table's server, with the options the backend starts it with.
    void StartServer()
    {
        using namespace Qt::StringLiterals;
        QStringList options = {u"-vkrGameMode"_s, table.ModeName(), u"-vkrEntryFee"_s, QString::number(table.entryFee)};
        if (table.entryFee > 0)
        {
            QList<Table::TableSeatState> roster;
            for (const Backend::TableMonitorPlayerDto& seat : backendSeats)
                roster.append({.seatIndex = seat.seatIndex, .displayName = seat.displayName, .userId = seat.userId});
            options << u"-vkrPaidRoster"_s << OstrelTable::DedicatedServerOptions::FormatRosterText(roster);
        }
        server = &StartTableServer(tableKey, options);
    }

    // The player's device joins the table's room as the launcher does, and is let in.
    void Join(const SignedInPlayer& player)
    {
        const auto joined = World::JoinTable(*player.device, tableKey);
        ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
        ASSERT_TRUE((*joined)->ok) << EnumName((*joined)->shutdownReason);
    }

    // Plays until the referee calls the game over; the virtual and the real time it took.
    void PlayToGameOver()
    {
        QElapsedTimer real;
        real.start();
        const double startedAt = world.Time().Now();
        ASSERT_TRUE(world.RunUntil([&] { return IsGameOver(); }, LongestGameSeconds))
            << "no game over; phase " << (Game() ? OstrelTable::PhaseName(Game()->gamePhase) : "none") << ", scores "
            << (Game() ? ::testing::PrintToString(Game()->score) : "none");
        virtualSeconds = world.Time().Now() - startedAt;
        realMilliseconds = real.elapsed();
        std::printf("[   game   ] %s: %.1f min of play in %lld ms\n", table.Name().c_str(), virtualSeconds / 60,
                    static_cast<long long>(realMilliseconds));
    }

    OstrelTable::TableAuthorityState* Referee() const
    {
        return server ? OstrelTable::TableAuthorityState::Instance(server->Runtime()) : nullptr;
    }
    // The referee's own game, with all four hands.
    const OstrelTable::TarneebGameState* Game() const { return Referee() ? Referee()->PrivateGameState() : nullptr; }
    const OstrelTable::TarneebTableSnapshot* Snapshot() const { return Referee() ? Referee()->Snapshot() : nullptr; }
    bool IsGameOver() const { return Game() && Game()->IsPhase(OstrelTable::GamePhase::GameOver); }
    static const OstrelTable::OstrelTableSession& SessionOf(const SignedInPlayer& player)
    {
        return *OstrelTable::OstrelTableSession::Instance(player.Runtime());
    }

    // The player's wallet as the backend tells it.
    int Balance(const SignedInPlayer& player)
    {
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        std::optional<int> balance;
        client.StartRoutine(client.GetWallet(
            App::GameSession::Instance(player.Runtime())->AccessToken(),
            [&](Backend::WalletDto wallet) { balance = wallet.balance.value_or(-1); },
            [&](QString error) {
                ADD_FAILURE() << error.toStdString();
                balance = -1;
            }));
        EXPECT_TRUE(world.RunUntil([&] { return balance.has_value(); }, 10));
        return balance.value_or(-1);
    }

    void ExpectCleanLedger()
    {
        const std::vector<QString> faults = world.EnableBackend().Logic().AuditLedger();
        EXPECT_TRUE(faults.empty()) << QStringList(faults.begin(), faults.end()).join(u"; ").toStdString();
    }

    TableCase table;
    QString tableKey;
    TableServer* server = nullptr;
    std::vector<SignedInPlayer> players;
    std::vector<TablePerson*> people;
    std::vector<Backend::TableMonitorPlayerDto> backendSeats;
    std::vector<int> balancesAtStart; // after the paid join
    double virtualSeconds = 0;
    qint64 realMilliseconds = 0;

    // The player's seat through the backend, as the lobby takes it.
    std::optional<Backend::GameTableJoinResponseDto> TakeSeat(const SignedInPlayer& player)
    {
        auto& client = Backend::BackendClient::Ensure(player.Runtime());
        const QString token = App::GameSession::Instance(player.Runtime())->AccessToken();
        std::optional<Backend::GameTableJoinResponseDto> joined;
        const auto onJoined = [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); };
        const auto onError = [&](QString error) { ADD_FAILURE() << error.toStdString(); };
        if (table.entryFee > 0)
            client.StartRoutine(client.JoinPaidTable(token, table.ModeName(), table.entryFee, onJoined, onError));
        else if (table.mode == OstrelTable::TarneebGameMode::TrixComplex)
            client.StartRoutine(client.JoinFreeTrixComplexTable(token, onJoined, onError));
        else
            client.StartRoutine(client.JoinFreeTable(token, table.ModeName(), onJoined, onError));
        EXPECT_TRUE(world.RunUntil([&] { return joined.has_value(); }, 15));
        return joined;
    }
};

} // namespace Velkaro::Testing
