#include "launch/server/TablePerson.h"

#include "engine/core/Runtime.h"
#include "rules/TrixRules.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Velkaro::Testing
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;
using OstrelTable::TableAuthorityState;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;

namespace
{

std::uint64_t MaskOf(const std::vector<OstrelTable::TarneebCard>& hand)
{
    std::uint64_t mask = 0;
    for (const OstrelTable::TarneebCard& card : hand)
        mask |= std::uint64_t(1) << card.Id();
    return mask;
}

bool BidsBeforePlay(TarneebGameMode mode)
{
    return mode == TarneebGameMode::FortyOne || mode == TarneebGameMode::Classic;
}

} // namespace

TablePerson& TablePerson::SitDown(Engine::Runtime& runtime, std::uint64_t seed)
{
    TablePerson& person = runtime.CreatePersistentObject(QStringLiteral("TablePerson")).AddComponent<TablePerson>();
    person._random = Engine::Random(seed);
    return person;
}

void TablePerson::Start()
{
    StartRoutine(Play(this));
}

Engine::Routine TablePerson::Play(TablePerson* self)
{
    for (;;)
    {
        self->Look(self->GetRuntime().GetClock().Time());
        co_await Engine::WaitSeconds(LookSeconds);
    }
}

void TablePerson::Look(double now)
{
    const Moment moment = playing ? WhatIsAsked() : Moment{};
    if (moment != _moment)
    {
        // The table has moved on: what was asked before is answered, or its time ran out.
        if (playing && _letRunOut && _answerAt >= 0)
        {
            ++timeouts;
            timedOutAfter.push_back(now - _askedAt);
        }
        _moment = moment;
        _askedAt = now;
        _answerAt = -1;
        _letRunOut = false;
        if (moment.ask == Ask::Nothing)
            return;
        const bool mayForget = moment.ask != Ask::ShowHand && moment.ask != Ask::TakeSeatBack;
        _letRunOut = mayForget && _random.Next(OneTimeoutIn) == 0;
        const double thought = 0.4 + _random.Value() * (LongestThought - 0.4);
        _answerAt = now + (_letRunOut ? ForgetfulSeconds : thought);
    }
    if (_answerAt < 0 || now < _answerAt)
        return;
    _answerAt = -1;
    Answer(_moment.ask);
}

TablePerson::Moment TablePerson::WhatIsAsked() const
{
    const OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session || !session->State() || !session->GameState() || !session->GameState()->isDealt)
        return {};
    const TarneebGameState& game = *session->GameState();
    const int seat = session->State()->localSeatIndex;
    const auto hand = session->GetLocalHandCards();
    if (!OstrelTable::IsValidSeat(seat) || hand.empty())
        return {};
    // Each step of the deal that asks something else of the person changes one of these: the phase,
    // the turn, its own bid, the contract, the cards in the trick or in its hand.
    QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(int(game.gamePhase))
                      .arg(game.currentTurnSeat)
                      .arg(game.GetBid(seat))
                      .arg(int(game.trixCurrentContract))
                      .arg(game.PlayedTrickCardCount())
                      .arg(QString::number(MaskOf(hand), 16));
    const bool myTurn = game.currentTurnSeat == seat;
    Ask ask = Ask::Nothing;
    if (session->IsLocalPlayerAutoControlled())
        ask = Ask::TakeSeatBack;
    else if (BidsBeforePlay(game.gameMode) && int(hand.size()) == OstrelTable::HandSize &&
             (game.IsPhase(GamePhase::Bidding) || game.IsPhase(GamePhase::ClassicBidding)) &&
             MaskOf(hand) != _shownHand)
        ask = Ask::ShowHand;
    else if ((game.IsPhase(GamePhase::Bidding) && game.GetBid(seat) < 0) ||
             (game.IsPhase(GamePhase::ClassicBidding) && myTurn && !game.HasClassicPassed(seat)))
        ask = Ask::Bid;
    else if (game.IsWaitingForClassicTrumpSuit() && myTurn)
        ask = Ask::Trump;
    else if (game.IsWaitingForTrixContract() && myTurn)
        ask = Ask::Contract;
    else if (session->IsLocalPlayersTurn() && !game.isCollectingTrick)
        ask = Ask::Card;
    return {ask, ask == Ask::Nothing ? QString() : key};
}

void TablePerson::Answer(Ask ask)
{
    switch (ask)
    {
    case Ask::Nothing: return;
    case Ask::ShowHand: ShowHand(); break;
    case Ask::Bid: Bid(); break;
    case Ask::Trump: NameTrump(); break;
    case Ask::Contract: ChooseContract(); break;
    case Ask::Card: PlayCard(); break;
    case Ask::TakeSeatBack:
        OstrelTableSession::Instance(GetRuntime())->RequestReturnToTable();
        ++takenBack;
        break;
    }
    ++answers;
}

// The table screen reports the hand once it shows it, so that the bid timer starts from there.
void TablePerson::ShowHand()
{
    OstrelTableSession& session = *OstrelTableSession::Instance(GetRuntime());
    _shownHand = MaskOf(session.GetLocalHandCards());
    if (TableAuthorityState* referee = TableAuthorityState::Instance(GetRuntime()))
        referee->ReportBidHandReady(session.GameState()->dealSeed, _shownHand);
}

// A person's bid, from the tricks its hand looks worth: its aces, half its kings, and the cards of its
// longest suit beyond three (of Hearts in Tarneeb 41, where they are trump). In Tarneeb 41 it bids
// that, 2 at least; in Classic it opens at 7 or outbids by one when the hand is worth five, else passes.
void TablePerson::Bid()
{
    OstrelTableSession& session = *OstrelTableSession::Instance(GetRuntime());
    const TarneebGameState& game = *session.GameState();
    std::array<int, 4> suitLengths{};
    double worth = 0;
    for (const OstrelTable::TarneebCard& card : session.GetLocalHandCards())
    {
        ++suitLengths[std::size_t(card.Suit)];
        worth += card.Rank == 1 ? 1 : card.Rank == 13 ? 0.5 : 0;
    }
    if (game.IsPhase(GamePhase::ClassicBidding))
    {
        worth += std::max(0, std::ranges::max(suitLengths) - 3);
        const int highest = game.classicHighestBid;
        const int raise = std::max(highest + 1, int(TarneebGameState::ClassicMinBid));
        const bool bids = worth >= 5 && raise <= 8;
        session.RequestBid(bids ? raise : TarneebGameState::ClassicPassBid);
        return;
    }
    worth += std::max(0, suitLengths[std::size_t(TarneebGameState::FixedTrumpSuit)] - 3);
    session.RequestBid(std::clamp(int(std::lround(worth)), int(TarneebGameState::MinBid), 7));
}

// The suit it holds most of.
void TablePerson::NameTrump()
{
    OstrelTableSession& session = *OstrelTableSession::Instance(GetRuntime());
    std::array<int, 4> counts{};
    for (const OstrelTable::TarneebCard& card : session.GetLocalHandCards())
        ++counts[std::size_t(card.Suit)];
    session.RequestTarneebSuit(OstrelTable::TarneebSuit(std::ranges::max_element(counts) - counts.begin()));
}

// Any contract of the mode that it has not yet played as king.
void TablePerson::ChooseContract()
{
    OstrelTableSession& session = *OstrelTableSession::Instance(GetRuntime());
    const TarneebGameState& game = *session.GameState();
    const int seat = session.State()->localSeatIndex;
    std::vector<OstrelTable::TrixContract> open;
    for (const auto contract :
         {OstrelTable::TrixContract::Lootosh, OstrelTable::TrixContract::Dinari, OstrelTable::TrixContract::Banat,
          OstrelTable::TrixContract::SheikhKoba, OstrelTable::TrixContract::Trix, OstrelTable::TrixContract::Complex})
        if (OstrelTable::TrixRules::IsContractAvailable(game.gameMode, game.GetTrixCompletedMask(seat), contract))
            open.push_back(contract);
    if (!open.empty())
        session.RequestTrixContract(open[std::size_t(_random.Next(int(open.size())))]);
}

// Any card of its hand that the rules allow now. At Tarneeb, the card a plain player would pick: while
// it still needs tricks, its highest when it leads and else the lowest that takes the trick so far;
// otherwise its lowest.
void TablePerson::PlayCard()
{
    OstrelTableSession& session = *OstrelTableSession::Instance(GetRuntime());
    const TarneebGameState& game = *session.GameState();
    const int seat = session.State()->localSeatIndex;
    std::vector<int> legal;
    for (const OstrelTable::TarneebCard& card : session.GetLocalHandCards())
        if (session.CanLocalPlayCard(card.Id()))
            legal.push_back(card.Id());
    if (legal.empty())
        return;
    if (game.IsTrixMode())
    {
        session.RequestPlayCard(legal[std::size_t(_random.Next(int(legal.size())))]);
        return;
    }
    const OstrelTable::TarneebSuit trump = game.ResolveTrumpSuit();
    const auto worth = [trump](int id) {
        const OstrelTable::TarneebCard card = OstrelTable::TarneebCard::FromId(id);
        return card.NormalizedRank() + (card.Suit == trump ? 100 : 0);
    };
    std::ranges::sort(legal, {}, worth);
    const bool isBidder = game.gameMode == TarneebGameMode::FortyOne || game.classicBidderSeat == seat;
    const int needed = game.gameMode == TarneebGameMode::FortyOne ? game.GetBid(seat) : game.classicHighestBid;
    const bool needsTricks = !isBidder || game.GetTricksWon(seat) < needed;
    int card = legal.front();
    if (needsTricks && game.PlayedTrickCardCount() == 0)
        card = legal.back();
    else if (needsTricks)
        for (const int candidate : legal)
        {
            TarneebGameState trick = game.Clone();
            if (trick.TryAddTrickCard(seat, candidate) && trick.ResolveHighestTrickSeat() == seat)
            {
                card = candidate;
                break;
            }
        }
    session.RequestPlayCard(card);
}

} // namespace Velkaro::Testing
