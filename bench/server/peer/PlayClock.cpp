/*
 * Keeps the cards on their way in one list that the players' threads share. Sent adds a card;
 * Received tests each snapshot against the whole list, marks who has seen which card, and drops a
 * card once it is complete or too old. Take hands over the results and leaves the list in place.
 */
#include "peer/PlayClock.h"

#include <algorithm>
#include <utility>

namespace Velkaro::Bench
{

using OstrelTable::TarneebTableSnapshot;

bool PlayClock::Shows(const TarneebTableSnapshot& snapshot, int seat, int cardId, int handCountBefore)
{
    for (const OstrelTable::TrickSlot& slot : snapshot.trick)
        if (slot.HoldsCard() && slot.card == cardId)
            return true;
    if (std::ranges::find(snapshot.lastTrickCard, cardId) != snapshot.lastTrickCard.end())
        return true;
    // Catches a card that has already left both tricks: with 13 cards before and 12 in this
    // snapshot, it counts as seen.
    if (OstrelTable::IsValidSeat(seat) && snapshot.handCount[std::size_t(seat)] < handCountBefore)
        return true;
    const OstrelTable::TarneebCard card = OstrelTable::TarneebCard::FromId(cardId);
    const int rankBit = OstrelTable::TarneebGameState::TrixRankBit(card.NormalizedRank());
    return rankBit != 0 && (snapshot.trixBoardMask[std::size_t(card.Suit)] & rankBit) != 0;
}

void PlayClock::SetMeasuring(bool measuring)
{
    const std::lock_guard hold(_lock);
    _measuring = measuring;
}

PlayClock::Times PlayClock::Take()
{
    const std::lock_guard hold(_lock);
    _measuring = false;
    // Cards in flight stay listed but lose their timing, so they add nothing to the next report.
    // With 10 sent and 2 still in flight, samples and losses here add up to 8.
    for (Play& play : _inFlight)
        play.timed = false;
    return std::exchange(_times, {});
}

void PlayClock::Sent(int seat, int cardId, int handCountBefore, Clock::time_point at)
{
    const std::lock_guard hold(_lock);
    _times.sent += _measuring;
    _inFlight.push_back(
        {.seat = seat, .cardId = cardId, .handCountBefore = handCountBefore, .sentAt = at, .timed = _measuring});
}

void PlayClock::Received(int player, const TarneebTableSnapshot& snapshot, Clock::time_point at)
{
    constexpr unsigned All = (1u << Players) - 1;
    const std::lock_guard hold(_lock);
    std::erase_if(_inFlight, [&](Play& play) {
        if (Shows(snapshot, play.seat, play.cardId, play.handCountBefore))
        {
            if (play.seenBy == 0)
                play.firstSeenAt = at;
            play.seenBy |= 1u << player;
        }
        // Bits 0 to 3 together make 15, which is All. This comes before the age test, so a card
        // completed by a late snapshot still gives a sample.
        if (play.seenBy == All)
        {
            if (play.timed)
            {
                _times.microseconds.push_back(std::chrono::duration<double, std::micro>(at - play.sentAt).count());
                _times.firstMicroseconds.push_back(
                    std::chrono::duration<double, std::micro>(play.firstSeenAt - play.sentAt).count());
            }
            return true;
        }
        if (at - play.sentAt > GiveUpAfter)
        {
            _times.lost += play.timed;
            return true;
        }
        return false;
    });
}

} // namespace Velkaro::Bench
