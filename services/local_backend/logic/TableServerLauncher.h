#pragma once
// How the backend has a table played: once a table's four seats are taken, it asks for the table's
// server. In a real run that is a child process; in a test, a recording fake or a table in the test
// world's Runtime. The backend asks once per table, after the request that filled it is committed.

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

struct TableRosterSeat
{
    int seatIndex = 0;
    QString userId; // empty for a house seat
    QString displayName;
    bool isHouse = false;
};

class TableServerLauncher
{
public:
    virtual ~TableServerLauncher() = default;
    // gameMode is the mode's name ("FortyOne"); entryFee is 0 for a free table.
    virtual void Start(const QString& tableKey, const QString& gameMode, int entryFee,
                       const std::vector<TableRosterSeat>& roster) = 0;
};

} // namespace Velkaro::LocalBackend
