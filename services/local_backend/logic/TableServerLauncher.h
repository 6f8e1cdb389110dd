#pragma once
// How the backend has a table played: it asks for the table's server, and says when the table no longer
// needs it. In a real run the server is a child process; in a test, a recording fake or a table in the
// test world's Runtime. A free table's server is asked for when the table is opened, so that it serves
// the table while it waits; a paid table's once its four seats are taken. The backend asks once per
// table for each, after the request's transaction is committed.
//
// A server that ends when it was not told to reports it with Backend::TableServerEnded.

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

struct TableRosterSeat
{
    int seatIndex = 0;
    QString userId; // a house seat's is "house-" and its seat index
    QString displayName;
    bool isHouse = false;
};

class TableServerLauncher
{
public:
    virtual ~TableServerLauncher() = default;
    // gameMode is the mode's name ("FortyOne"); entryFee is 0 for a free table. The roster holds the
    // seats taken so far: all four for a paid table, the first player's for a free one.
    virtual void Start(const QString& tableKey, const QString& gameMode, int entryFee,
                       const std::vector<TableRosterSeat>& roster) = 0;
    // The table is over, or a free table has no real player left: its server is no longer wanted.
    virtual void Stop(const QString& tableKey) = 0;
};

} // namespace Velkaro::LocalBackend
