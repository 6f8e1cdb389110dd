#pragma once
// How a table reads in the backend's table monitor: its status word, round number, players, scores
// and winner, from the session's view of the table. Each part may be missing: the table view, the
// public game state of the deal, and the last snapshot, which stands in for a missing game state.

#include "backend/records/MonitorRecords.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"
#include "table/snapshot/TarneebTableSnapshot.h"

#include <QString>

#include <vector>

namespace Velkaro::OstrelTable
{

struct TableMonitorView
{
    const Table::LocalTableState* state = nullptr;
    const TarneebGameState* gameState = nullptr;
    const TarneebTableSnapshot* lastSnapshot = nullptr;

    // "finished" after GameOver, "playing" once dealt, else "waiting".
    QString Status() const;
    // Trix: the contracts completed so far; other modes: the tricks of this deal, at least 1; 1 undealt.
    int RoundNumber() const;
    std::vector<Backend::TableMonitorPlayerDto> Players() const;
    std::vector<Backend::TableMonitorScoreDto> Scores() const;
    int WinnerSeat() const;
    QString UserIdOfSeat(int seatIndex) const;
    // "human", "fallback_human" for a bot, "cancelled" for an empty or dropped seat; empty for no seat.
    QString WinnerType() const;
    // Describes every reported value, so that an unchanged table is not reported again.
    QString Signature(const QString& gameMode, int entryFee, const QString& status, const QString& lastError) const;

private:
    const Table::TableSeatState* Seat(int seatIndex) const;
};

} // namespace Velkaro::OstrelTable
