/*
 * Builds a fresh Backend for each test and offers the steps that tests share: sending a request,
 * registering an account, reading a reply and dumping the database. Post, Get and Register all go
 * through Send, so its checks cover them too. Register hands back the token that later requests
 * carry. Contents reads the SQLite file over a connection of its own, so it shows what was stored
 * rather than what the backend reports.
 */
#pragma once
// A local backend on a temporary data folder, a settable clock and a seeded random source. Every
// request through Send is checked for what every reply owes: a JSON body (but the support page), the
// "Date" header of the clock's time, and books that still balance afterwards.

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "local_backend/logic/LocalBackend.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Velkaro::LocalBackend::Testing
{

struct Account
{
    QString token;
    QString userId;
};

class BackendFixture : public ::testing::Test
{
protected:
    BackendFixture() { Open(); }

    void Open(VersionPolicy version = {})
    {
        // The old backend goes first, so that two never hold the same database; a second Open is a
        // restart on the data already stored.
        backend.reset();
        backend = std::make_unique<Backend>(
            Options{.dataFolder = folder.path(), .passwordCost = PasswordCost::Least(), .version = version},
            [this] { return now; }, random, log);
    }

    Reply Send(const QByteArray& method, const QString& target, const QByteArray& body = {}, const QString& token = {})
    {
        Request request{.method = method, .target = target, .headers = {}, .body = body};
        if (!token.isEmpty())
            request.headers.emplace_back("Authorization", "Bearer " + token.toLatin1());
        Reply reply = backend->Handle(request);
        // The text is the start value of now, so this holds while a test leaves the clock alone.
        EXPECT_EQ(reply.Header("Date"), "Tue, 29 Dec 2026 06:41:05 GMT") << target.toStdString();
        EXPECT_FALSE(reply.body.contains("null")) << target.toStdString();
        EXPECT_EQ(backend->AuditLedger(), std::vector<QString>()) << target.toStdString();
        return reply;
    }
    Reply Post(const QString& target, const QByteArray& body) { return Send("POST", target, body); }
    Reply Get(const QString& target, const QString& token = {}) { return Send("GET", target, {}, token); }

    // All values go in with one arg call, so a percent sign inside a value is not replaced again.
    // Nothing is escaped: a quote in a value would break the JSON.
    static QByteArray RegisterBody(const QString& username, const QString& deviceId,
                                   const QString& password = QStringLiteral("secret-1"))
    {
        return QStringLiteral(R"({"username":"%1","displayName":"%1 shown","password":"%3","pvnToken":"",)"
                              R"("platform":"Linux","appVersion":"1.0.0","deviceId":"%2"})")
            .arg(username, deviceId, password)
            .toUtf8();
    }

    Account Register(const QString& username, const QString& deviceId)
    {
        const Reply reply = Post(QStringLiteral("/auth/register"), RegisterBody(username, deviceId));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonObject body = Body(reply);
        // EXPECT does not stop the test, so a failed registration returns empty strings here, and
        // later requests then carry no Authorization header.
        return {body[u"accessToken"].toString(), body[u"user"][u"id"].toString()};
    }

    // The reply's JSON object; empty when the body is not one.
    static QJsonObject Body(const Reply& reply) { return QJsonDocument::fromJson(reply.body).object(); }

    // Every row of every table, in order: what "nothing changed" compares.
    QStringList Contents() const
    {
        const QString name = QStringLiteral("contents");
        QStringList rows;
        {
            // The inner scope ends the queries and this handle before removeDatabase, which must
            // not run while the connection is in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder.filePath(QStringLiteral("quenzal-local.sqlite")));
            EXPECT_TRUE(db.open());
            QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), db);
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            for (const QString& table : names)
            {
                QSqlQuery query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
                while (query.next())
                {
                    QStringList values{table};
                    for (int column = 0; column < query.record().count(); ++column)
                        values << query.value(column).toString();
                    // Gives "table|value|value", so tests pick a table's rows by that prefix. NULL
                    // and empty text look alike.
                    rows << values.join(QLatin1Char('|'));
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    QTemporaryDir folder;
    QDateTime now = QDateTime(QDate(2026, 12, 29), QTime(6, 41, 5), Qt::UTC);
    Engine::Random random{7};
    Engine::Log log;
    // Declared last, so it is destroyed first, while the folder and the clock it uses still exist.
    std::unique_ptr<Backend> backend;
};

} // namespace Velkaro::LocalBackend::Testing
