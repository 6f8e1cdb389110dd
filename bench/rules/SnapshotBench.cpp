// Writing a table's public snapshot to its text and reading it back, as every publication and every
// peer does; four seated players with Arabic names.
#include "rules/TarneebGameState.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Velkaro::OstrelTable;
using Velkaro::Table::LocalTableState;
using Velkaro::Table::TableSeatOccupantType;

LocalTableState FourPlayers()
{
    LocalTableState table{.tableId = QStringLiteral("free-41-7f3a"), .localSeatIndex = 0};
    // The loop below indexes this array by seat, so it needs an entry for each of the SeatCount
    // seats.
    const QString names[] = {QStringLiteral("أبو خليل الحلبي"), QStringLiteral("سارة"), QStringLiteral("Bot North"),
                             QStringLiteral("محمد عبد الرحمن")};
    // Seats count from 0 but playerRefId from 1: seat 2 gets userId u-2 and playerRefId 3.
    for (int seat = 0; seat < SeatCount; ++seat)
        table.seats.push_back({.seatIndex = seat,
                               .displayName = names[seat],
                               .userId = QStringLiteral("u-%1").arg(seat),
                               .avatarKey = QStringLiteral("falcon"),
                               .playerRefId = seat + 1,
                               .occupantType = TableSeatOccupantType::Human});
    return table;
}

void SnapshotRoundTrip(benchmark::State& run)
{
    // The table, the state and the snapshot are built before the loop, so their cost stays out of
    // the timing.
    const LocalTableState table = FourPlayers();
    TarneebGameState state = TarneebGameState::Deal("free-41-7f3a", 5, DeckKey{1}, TarneebGameMode::FortyOne, nullptr);
    // Bids and scores are set after the deal and must be in place before From reads the state
    // below.
    state.bid = {3, 4, 2, 5};
    state.score = {12, -7, 30, 4};
    const TarneebTableSnapshot snapshot = TarneebTableSnapshot::From(&table, &state);
    for ([[maybe_unused]] auto _ : run)
    {
        // Each pass times both directions, including the conversions between snapshot and DTO.
        const QString text = TableAuthoritySnapshotDto::From(snapshot).ToPayload();
        const auto read = TableAuthoritySnapshotDto::FromPayload(text);
        TarneebTableSnapshot back = read->ToSnapshot();
        // Without this the compiler could drop work whose result nobody reads.
        benchmark::DoNotOptimize(back);
    }
}
// The library raises the iteration count until the timed loop lasts at least half a second.
BENCHMARK(SnapshotRoundTrip)->Name("rules.snapshot_round_trip_us")->MinTime(0.5);

} // namespace
