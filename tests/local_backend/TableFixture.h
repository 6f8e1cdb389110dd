/*
 * Replaces the base fixture's backend with one that has tables, and lets a test act as a player or
 * as the table server. The table requests go through Call, which signs them and then checks the
 * reply and the ledger, so a test that uses the helpers gets these checks for free. The backend
 * reads its time from the fixture's clock, which Wait moves without sleeping. Table servers are
 * not run: the launcher notes what would be started and stopped, and tests read its two lists.
 */
#pragma once
// A backend with tables: a recording table-server launcher, a known monitor token, and Call, which
// checks what every reply owes (JSON without null, books that balance) at whatever time the clock shows.

#include "BackendFixture.h"
#include "local_backend/logic/TableServerLauncher.h"

#include <QJsonArray>

namespace Velkaro::LocalBackend::Testing
{

// The arguments of one Start call. The roster is a copy, so it shows the seats as they were at the
// start, not as they are later.
struct StartedTable
{
    QString tableKey;
    QString gameMode;
    int entryFee = 0;
    std::vector<TableRosterSeat> roster;
};

class RecordingLauncher : public TableServerLauncher
{
public:
    void Start(const QString& tableKey, const QString& gameMode, int entryFee,
               const std::vector<TableRosterSeat>& roster) override
    {
        started.push_back({tableKey, gameMode, entryFee, roster});
    }
    void Stop(const QString& tableKey) override { stopped.push_back(tableKey); }
    std::vector<StartedTable> started;
    std::vector<QString> stopped;
};

class TableFixture : public BackendFixture
{
protected:
    static inline const QString MonitorToken = QStringLiteral("table-server-token");

    TableFixture() { OpenTables(100); }

    void OpenTables(qint64 startingCoins, int capacityLimit = 200)
    {
        // The old backend must be gone before the new one opens the same data folder; assigning
        // the new one alone would build it while the old still lives.
        backend.reset();
        backend = std::make_unique<Backend>(
            Options{.dataFolder = folder.path(),
                    .startingCoins = startingCoins,
                    .passwordCost = PasswordCost::Least(),
                    .version = {},
                    .monitorToken = MonitorToken,
                    .tables = {.fillAfterSeconds = 5,
                               .capacityLimit = capacityLimit,
                               .retryAfterSeconds = 5,
                               .launcher = &launcher}},
            [this] { return now; }, random, log);
    }

    // A GET is sent with an empty body whatever the caller passes; other methods send {} by
    // default. The checks use expect, so the reply is returned even when one fails.
    Reply Call(const QByteArray& method, const QString& target, const QString& token, const QByteArray& body = "{}")
    {
        Request request{.method = method, .target = target, .headers = {}, .body = method == "GET" ? "" : body};
        request.headers.emplace_back("Authorization", "Bearer " + token.toLatin1());
        Reply reply = backend->Handle(request);
        // Searches the raw text, so a name or message containing these four letters would fail as
        // well.
        EXPECT_FALSE(reply.body.contains("null")) << target.toStdString() << " " << reply.body.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(reply.body).isObject()) << target.toStdString();
        EXPECT_EQ(backend->AuditLedger(), std::vector<QString>()) << target.toStdString();
        return reply;
    }

    Reply JoinFree(const Account& player, const QString& mode = QStringLiteral("FortyOne"))
    {
        return Call("POST", "/api/tables/free/join", player.token,
                    QStringLiteral(R"({"avatarKey":"a1","gameMode":"%1","entryFee":0,"preferredTableKey":""})")
                        .arg(mode)
                        .toUtf8());
    }

    Reply JoinPaid(const Account& player, int fee, const QString& mode = QStringLiteral("FortyOne"))
    {
        return Call("POST", "/api/tables/paid/join", player.token,
                    QStringLiteral(R"({"avatarKey":"a1","gameMode":"%1","entryFee":%2,"preferredTableKey":""})")
                        .arg(mode)
                        .arg(fee)
                        .toUtf8());
    }

    Reply Leave(const Account& player, const QString& key)
    {
        return Call("POST", "/api/tables/" + key + "/leave", player.token, R"({"source":"table_leave_button"})");
    }

    qint64 Balance(const Account& player) { return Body(Call("GET", "/wallet", player.token))[u"balance"].toInteger(); }

    // n players, registered while the clock still shows the fixture's first time.
    std::vector<Account> Players(int n)
    {
        std::vector<Account> players;
        players.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            players.push_back(Register(QStringLiteral("player%1").arg(i), QStringLiteral("device-%1").arg(i)));
        return players;
    }

    // Moves the clock only. Wait(5) reaches fillAfterSeconds, and the tests then see the filled
    // table through their next request.
    void Wait(int seconds) { now = now.addSecs(seconds); }

    RecordingLauncher launcher;
};

} // namespace Velkaro::LocalBackend::Testing
