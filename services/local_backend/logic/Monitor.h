#pragma once
// The table monitor and the admin commands. A table reports its state (upsert), each finished round
// and each batch of card plays; a batch sent again is stored once. An operator queues commands for a
// table, which its table server or its players' devices fetch and report done.
//
// Who may act: the monitor token (userId 0) on any table. A player may fetch and complete the
// commands of a table the player sits at, and report only a table hosted on a device (one the
// backend did not seat) at which the player sits. Each call runs inside the caller's transaction.

#include "local_backend/logic/Exchange.h"

#include <QString>

#include <optional>

namespace Velkaro::LocalBackend
{

class Store;

class Monitor
{
public:
    explicit Monitor(Store& store);

    Reply Upsert(qint64 userId, const QByteArray& body, const QString& now);
    Reply Round(qint64 userId, const QByteArray& body, const QString& now);
    Reply CardPlays(qint64 userId, const QByteArray& body, const QString& now);
    Reply PendingCommands(qint64 userId, const QString& tableKey);
    Reply CompleteCommand(qint64 userId, qint64 commandId, const QByteArray& body, const QString& now);
    // The operator's call: the monitor token only.
    Reply QueueCommand(const QByteArray& body, const QString& now);

private:
    // The refusal for a player who may not report on the table; none when the caller may.
    std::optional<Reply> RefuseReporter(qint64 userId, const QString& tableKey, const QByteArray& body);
    bool SitsAt(qint64 userId, const QString& tableKey);

    Store& _store;
};

} // namespace Velkaro::LocalBackend
