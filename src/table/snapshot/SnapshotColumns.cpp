/*
 * Ties each integer of the snapshot text to its place in a snapshot through one compile-time
 * table. The Access templates turn a member pointer, and an index where needed, into a get and a
 * set function, so both directions of a column are declared in one row. ColumnValuesOf and
 * SetColumnValues go through the table in order, so slot n of a value array belongs to row n.
 * Adding, moving or removing a row therefore changes the text format.
 */
#include "table/snapshot/SnapshotColumns.h"

#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <type_traits>
#include <utility>

namespace Velkaro::OstrelTable
{

namespace
{

using Snapshot = TarneebTableSnapshot;

// Plain function pointers, which lambdas without captures convert to. The field is fixed by the
// template argument, so there is no state to carry and the table can be constexpr.
struct Access
{
    int (*get)(const Snapshot&);
    void (*set)(Snapshot&, int);
};

// A field of its own: an integer, a flag (any value but 0 is true) or an enumeration (unchecked).
template <auto Field>
constexpr Access Of = {[](const Snapshot& s) { return int(s.*Field); },
                       [](Snapshot& s, int value) { s.*Field = std::remove_cvref_t<decltype(s.*Field)>(value); }};

// One element of an array field. The index is a template argument, so it is fixed when the table
// is built and not checked at run time.
template <auto Array, std::size_t Index>
constexpr Access At = {[](const Snapshot& s) { return int((s.*Array)[Index]); },
                       [](Snapshot& s, int value) { (s.*Array)[Index] = value; }};

// Each trick entry is spread over two columns, its seat here and its card in TrickCard; the rows
// alternate between them.
template <std::size_t Index>
constexpr Access TrickSeat = {[](const Snapshot& s) { return s.trick[Index].seat; },
                              [](Snapshot& s, int value) { s.trick[Index].seat = value; }};

template <std::size_t Index>
constexpr Access TrickCard = {[](const Snapshot& s) { return s.trick[Index].card; },
                              [](Snapshot& s, int value) { s.trick[Index].card = value; }};

// The phase goes through the code mapping of TableAuthoritySnapshotDto in both directions. A plain
// cast, as in Of, would tie the text to the enumerator values.
constexpr Access PhaseCode = {
    [](const Snapshot& s) { return TableAuthoritySnapshotDto::PhaseToCode(s.gamePhase); },
    [](Snapshot& s, int code) { s.gamePhase = TableAuthoritySnapshotDto::PhaseFromCode(code); }};

constexpr int None = SnapshotColumn::NotInShortForm;

// Unpacks the accessor pair, so that a table row names its field once instead of giving two
// functions.
constexpr SnapshotColumn Column(std::string_view key, int shortPosition, int missing, Access access)
{
    return {key, shortPosition, missing, access.get, access.set};
}

// The value when missing matters only from position 36 on, and for the last trick in the short form;
// the others are always present and carry the value of a table without a state.
constexpr std::array<SnapshotColumn, SnapshotColumnCount> Columns = {
    Column("m", 0, 0, Of<&Snapshot::gameMode>),
    Column("d", 1, 0, Of<&Snapshot::isDealt>),
    Column("p", 2, 0, PhaseCode),
    Column("turn", 3, -1, Of<&Snapshot::currentTurnSeat>),
    Column("dealer", 4, -1, Of<&Snapshot::dealerSeat>),
    Column("win", 5, -1, Of<&Snapshot::trickWinnerSeat>),
    Column("col", 6, 0, Of<&Snapshot::isCollectingTrick>),
    Column("ts0", 7, -1, TrickSeat<0>),
    Column("tc0", 8, -1, TrickCard<0>),
    Column("ts1", 9, -1, TrickSeat<1>),
    Column("tc1", 10, -1, TrickCard<1>),
    Column("ts2", 11, -1, TrickSeat<2>),
    Column("tc2", 12, -1, TrickCard<2>),
    Column("ts3", 13, -1, TrickSeat<3>),
    Column("tc3", 14, -1, TrickCard<3>),
    Column("lc0", None, -1, At<&Snapshot::lastTrickCard, 0>),
    Column("lc1", None, -1, At<&Snapshot::lastTrickCard, 1>),
    Column("lc2", None, -1, At<&Snapshot::lastTrickCard, 2>),
    Column("lc3", None, -1, At<&Snapshot::lastTrickCard, 3>),
    Column("b0", 15, -1, At<&Snapshot::bid, 0>),
    Column("b1", 16, -1, At<&Snapshot::bid, 1>),
    Column("b2", 17, -1, At<&Snapshot::bid, 2>),
    Column("b3", 18, -1, At<&Snapshot::bid, 3>),
    Column("w0", 19, 0, At<&Snapshot::tricksWon, 0>),
    Column("w1", 20, 0, At<&Snapshot::tricksWon, 1>),
    Column("w2", 21, 0, At<&Snapshot::tricksWon, 2>),
    Column("w3", 22, 0, At<&Snapshot::tricksWon, 3>),
    Column("sc0", 23, 0, At<&Snapshot::score, 0>),
    Column("sc1", 24, 0, At<&Snapshot::score, 1>),
    Column("sc2", 25, 0, At<&Snapshot::score, 2>),
    Column("sc3", 26, 0, At<&Snapshot::score, 3>),
    Column("ws", 27, -1, Of<&Snapshot::winningSeat>),
    Column("c0", 28, 0, At<&Snapshot::handCount, 0>),
    Column("c1", 29, 0, At<&Snapshot::handCount, 1>),
    Column("c2", 30, 0, At<&Snapshot::handCount, 2>),
    Column("c3", 31, 0, At<&Snapshot::handCount, 3>),
    Column("tk", 32, -1, Of<&Snapshot::trixKingSeat>),
    Column("tcx", 33, 0, Of<&Snapshot::trixCurrentContract>),
    Column("tm0", 34, 0, At<&Snapshot::trixCompletedMask, 0>),
    Column("tm1", 35, 0, At<&Snapshot::trixCompletedMask, 1>),
    Column("tm2", 36, 0, At<&Snapshot::trixCompletedMask, 2>),
    Column("tm3", 37, 0, At<&Snapshot::trixCompletedMask, 3>),
    Column("tp", 38, 0, Of<&Snapshot::trixContractProgress>),
    Column("tbc", 39, 0, At<&Snapshot::trixBoardMask, 0>),
    Column("tbd", 40, 0, At<&Snapshot::trixBoardMask, 1>),
    Column("tbh", 41, 0, At<&Snapshot::trixBoardMask, 2>),
    Column("tbs", 42, 0, At<&Snapshot::trixBoardMask, 3>),
    Column("tfm", 43, 0, Of<&Snapshot::trixFinishMask>),
    Column("tfc", 44, 0, Of<&Snapshot::trixFinishCount>),
    Column("cb", 45, -1, Of<&Snapshot::classicBidderSeat>),
    Column("ch", 46, 0, Of<&Snapshot::classicHighestBid>),
    Column("st", 47, 2, Of<&Snapshot::selectedTrumpSuit>),
    Column("rs0", 48, 0, At<&Snapshot::roundScore, 0>),
    Column("rs1", 49, 0, At<&Snapshot::roundScore, 1>),
    Column("rs2", 50, 0, At<&Snapshot::roundScore, 2>),
    Column("rs3", 51, 0, At<&Snapshot::roundScore, 3>),
};

// The short form is the full one less the last trick, so its positions rise by one, skipping only that.
constexpr bool ShortPositionsFollowTheFullForm()
{
    // A column's place in the full form is its row number. Up to "tc3" both forms agree at 14; the
    // four last-trick rows 15 to 18 have no short position, so "b0" is row 19 but short position
    // 15, and "rs3" is row 55 but 51.
    int expected = 0;
    for (const auto& column : Columns)
    {
        // Skipped without advancing expected, which is what closes the gap in the short form.
        if (column.shortPosition == None)
            continue;
        // Catches a gap, a repeated position and two swapped rows. A row missing from the
        // initializer would be zero-filled at the end of the array, and its position 0 fails here
        // too.
        if (column.shortPosition != expected++)
            return false;
    }
    // The count needs its own test: if "rs3" were also marked None, the remaining positions would
    // still rise by one but end at 51 instead of 52.
    return expected == int(SnapshotColumnCount) - 4;
}
// A wrong position stops the build here instead of putting values into the wrong fields at run
// time.
static_assert(ShortPositionsFollowTheFullForm());

} // namespace

const std::array<SnapshotColumn, SnapshotColumnCount>& SnapshotColumns()
{
    // The table has static storage, so the reference stays valid for the whole run.
    return Columns;
}

// Unrolled over the constant table, so that each get and set is a direct call and inlined: one call
// site for 56 targets is mispredicted on most machines, which made these loops the slowest step.
SnapshotColumnValues ColumnValuesOf(const TarneebTableSnapshot& snapshot)
{
    // The lambda exists only to give the index sequence a parameter pack to expand; it is called
    // at once.
    return [&]<std::size_t... Index>(std::index_sequence<Index...>)
    {
        // Expands to one get per row, in row order, which fills each slot of the array.
        return SnapshotColumnValues{Columns[Index].get(snapshot)...};
    }
    (std::make_index_sequence<SnapshotColumnCount>{});
}

// Overwrites every listed column, so the caller must have put a value in each slot, including
// those its text lacked. What the table does not list, such as the seats, stays as it was.
void SetColumnValues(TarneebTableSnapshot& snapshot, const SnapshotColumnValues& values)
{
    // The fold over the comma operator runs the sets one after another in row order.
    [&]<std::size_t... Index>(std::index_sequence<Index...>)
    {
        (Columns[Index].set(snapshot, values[Index]), ...);
    }
    (std::make_index_sequence<SnapshotColumnCount>{});
}

} // namespace Velkaro::OstrelTable
