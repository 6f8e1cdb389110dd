#pragma once
// A table in the middle of a Trix trick, with a different value in nearly every field, so that a field
// read into the wrong place shows.

#include "table/snapshot/LocalTableState.h"
#include "table/snapshot/TarneebTableSnapshot.h"

namespace Velkaro::OstrelTable::Fixtures
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

inline TarneebGameState MidTrickState()
{
    TarneebGameState state;
    state.tableId = "room-7";
    state.dealSeed = 99;
    state.gameMode = TarneebGameMode::Trix;
    state.isDealt = true;
    state.gamePhase = GamePhase::Playing;
    state.currentTurnSeat = 1;
    state.dealerSeat = 2;
    state.trickWinnerSeat = 3;
    state.isCollectingTrick = true;
    state.trick = {{{0, 12}, {3, 25}, {2, 38}, {1, 51}}};
    state.lastTrickCard = {4, 5, 6, 7};
    state.bid = {8, 9, 10, 11};
    state.classicBidderSeat = 0;
    state.classicHighestBid = 12;
    state.selectedTrumpSuit = 3;
    state.tricksWon = {1, 2, 3, 4};
    state.score = {-61, 70, 123, -1};
    state.roundScore = {-13, 14, 15, 16};
    state.winningSeat = 2;
    state.trixKingSeat = 3;
    state.trixCurrentContract = TrixContract::Complex;
    state.trixCompletedMask = {17, 18, 19, 20};
    state.trixContractProgress = 21;
    state.trixBoardMask = {22, 23, 24, 25};
    state.trixFinishMask = 26;
    state.trixFinishCount = 27;
    state.hands = {{{0, 1, 2}, {13}, {}, {50, 49}}};
    state.RefreshHandCounts();
    return state;
}

// The text of MidTrickState, written by position: m d p turn dealer win col, the trick, the last trick,
// bids, tricks won, totals, ws, hand counts, tk tcx, completed masks, tp, board, tfm tfc, cb ch st, deal
// scores.
inline constexpr char16_t MidTrickIntegers[] = u"2,1,2,1,2,3,1,"
                                               u"0,12,3,25,2,38,1,51,"
                                               u"4,5,6,7,"
                                               u"8,9,10,11,"
                                               u"1,2,3,4,"
                                               u"-61,70,123,-1,"
                                               u"2,"
                                               u"3,1,0,2,"
                                               u"3,6,"
                                               u"17,18,19,20,"
                                               u"21,"
                                               u"22,23,24,25,"
                                               u"26,27,"
                                               u"0,12,3,"
                                               u"-13,14,15,16";

inline Table::LocalTableState FourSeatTable()
{
    return {.tableId = QStringLiteral("room-7"),
            .localSeatIndex = 2,
            .seats = {
                {0, QStringLiteral("سامي"), QStringLiteral("u-100"), QStringLiteral("falcon_2"), 11,
                 TableSeatOccupantType::Human, false, false},
                {1, QStringLiteral("Bot West"), QString(), QStringLiteral("owl"), 0, TableSeatOccupantType::Bot, false,
                 false},
                {2, QStringLiteral(" |Lina|Bell, "), QStringLiteral("u-102"), QString(), 13,
                 TableSeatOccupantType::Disconnected, true, true},
                TableSeatState::Empty(3),
            }};
}

inline constexpr char16_t FourSeatRows[] =
    u"0,11,1,0,سامي,falcon_2;1,0,2,0,Bot West,owl;2,13,3,1,Lina Bell,;3,-1,0,0,Empty,";

} // namespace Velkaro::OstrelTable::Fixtures
