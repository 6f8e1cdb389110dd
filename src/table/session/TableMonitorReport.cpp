/*
 * Answers the monitor's questions from up to three borrowed pointers and changes nothing behind
 * them. Seat facts come from the table view alone; scores and winner come from the live game state
 * if there is one, else from the last snapshot, and the round number from the game state only.
 * Signature calls Scores and RoundNumber again and joins their results with the caller's texts
 * into one string, which can be compared between reports.
 */
#include "table/session/TableMonitorReport.h"

#include "table/session/SessionText.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

// The pointers lead into state->seats, so they are valid only while that vector is left unchanged.
// A null state gives an empty list.
std::vector<const TableSeatState*> SeatsInIndexOrder(const Table::LocalTableState* state)
{
    std::vector<const TableSeatState*> seats;
    if (state)
        for (const TableSeatState& seat : state->seats)
            seats.push_back(&seat);
    // Stable, so seats that share an index keep the view's order instead of an unspecified one.
    std::ranges::stable_sort(seats, {}, &TableSeatState::seatIndex);
    return seats;
}

} // namespace

const TableSeatState* TableMonitorView::Seat(int seatIndex) const
{
    // A negative index finds nothing, even if a seat carries that index. The search below goes by
    // the seatIndex field, not by position in the vector, and the first match wins.
    if (!state || seatIndex < 0)
        return nullptr;
    for (const TableSeatState& seat : state->seats)
        if (seat.seatIndex == seatIndex)
            return &seat;
    return nullptr;
}

QString TableMonitorView::Status() const
{
    // A live game state hides the snapshot's phase: if it is not at GameOver, a snapshot that is
    // does not make the table finished.
    const GamePhase phase =
        gameState ? gameState->gamePhase : (lastSnapshot ? lastSnapshot->gamePhase : GamePhase::Waiting);
    if (phase == GamePhase::GameOver)
        return QStringLiteral("finished");
    // Unlike the phase, the dealt flag counts from either source. GameOver was tested first, so a
    // finished table whose isDealt is still set does not read as playing.
    if ((gameState && gameState->isDealt) || (lastSnapshot && lastSnapshot->isDealt))
        return QStringLiteral("playing");
    return QStringLiteral("waiting");
}

int TableMonitorView::RoundNumber() const
{
    if (!gameState)
        return 1;
    if (gameState->IsTrixMode())
        return gameState->CountCompletedTrixContracts();
    // Before the first trick is won the total is 0 and the result 1; one trick also gives 1, and
    // five give 5.
    return std::max(1, gameState->TotalTricksWon());
}

std::vector<Backend::TableMonitorPlayerDto> TableMonitorView::Players() const
{
    std::vector<Backend::TableMonitorPlayerDto> players;
    // An Empty seat gets a row too, with isHuman, isBot and disconnected all false. Both name
    // fields carry the display name.
    for (const TableSeatState* seat : SeatsInIndexOrder(state))
        players.push_back({.userId = SessionText::OrEmpty(seat->userId),
                           .username = SessionText::OrEmpty(seat->displayName),
                           .displayName = SessionText::OrEmpty(seat->displayName),
                           .seatIndex = seat->seatIndex,
                           .isHuman = seat->occupantType == TableSeatOccupantType::Human,
                           .isBot = seat->occupantType == TableSeatOccupantType::Bot,
                           .disconnected = seat->occupantType == TableSeatOccupantType::Disconnected});
    return players;
}

std::vector<Backend::TableMonitorScoreDto> TableMonitorView::Scores() const
{
    std::vector<Backend::TableMonitorScoreDto> scores;
    // One row per seat index, whether or not the view has such a seat. With neither source the row
    // keeps bid -1 and its other values at their defaults.
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        Backend::TableMonitorScoreDto score{.seatIndex = seat, .bid = -1};
        if (gameState)
        {
            score.score = gameState->GetScore(seat);
            score.tricksWon = gameState->GetTricksWon(seat);
            score.bid = gameState->GetBid(seat);
            score.cardCount = gameState->GetCardCount(seat);
        }
        else if (lastSnapshot)
        {
            score.score = lastSnapshot->score[seat];
            score.tricksWon = lastSnapshot->tricksWon[seat];
            score.bid = lastSnapshot->bid[seat];
            score.cardCount = lastSnapshot->handCount[seat];
        }
        scores.push_back(score);
    }
    return scores;
}

int TableMonitorView::WinnerSeat() const
{
    // The live state's answer is final: the snapshot is not asked, even when the state names no
    // winner.
    if (gameState)
        return gameState->winningSeat;
    return lastSnapshot ? lastSnapshot->winningSeat : NoSeat;
}

QString TableMonitorView::UserIdOfSeat(int seatIndex) const
{
    const TableSeatState* seat = Seat(seatIndex);
    return seat ? SessionText::OrEmpty(seat->userId) : QStringLiteral("");
}

QString TableMonitorView::WinnerType() const
{
    // Looks at who holds the winning seat now, so the answer changes if the occupant does.
    const TableSeatState* seat = Seat(WinnerSeat());
    if (!seat)
        return QStringLiteral("");
    switch (seat->occupantType)
    {
    case TableSeatOccupantType::Human: return QStringLiteral("human");
    case TableSeatOccupantType::Bot: return QStringLiteral("fallback_human");
    case TableSeatOccupantType::Empty:
    case TableSeatOccupantType::Disconnected: break;
    }
    // Also reached by an occupant value outside the four enumerators, which the switch lets
    // through.
    return QStringLiteral("cancelled");
}

QString TableMonitorView::Signature(const QString& gameMode, int entryFee, const QString& status,
                                    const QString& lastError) const
{
    QStringList scores;
    // A seat with score 5, 3 tricks, bid 4 and 10 cards becomes "5-3-4-10".
    for (const Backend::TableMonitorScoreDto& score : Scores())
        scores
            << QStringLiteral("%1-%2-%3-%4").arg(score.score).arg(score.tricksWon).arg(score.bid).arg(score.cardCount);
    QStringList seats;
    // The four texts go in through one arg call, which replaces its markers in a single pass. With
    // chained calls, a display name containing "%4" would itself be filled in.
    for (const TableSeatState* seat : SeatsInIndexOrder(state))
        seats << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(seat->seatIndex)
                     .arg(seat->userId, seat->displayName, SessionText::Occupant(seat->occupantType),
                          seat->isAutoControlled ? QStringLiteral("True") : QStringLiteral("False"));
    return QStringList{state ? state->tableId : QString(),
                       gameMode,
                       QString::number(entryFee),
                       status,
                       QString::number(RoundNumber()),
                       scores.join(u'/'),
                       lastError,
                       seats.isEmpty() ? QStringLiteral("no-seats") : seats.join(u'|')}
        .join(u'|');
}

} // namespace Velkaro::OstrelTable
