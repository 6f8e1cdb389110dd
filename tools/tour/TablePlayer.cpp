/*
 * Plays the player's seat at the table from what the screen shows, with at most one move per Step.
 * Each Step first settles what became of the card sent and the dimmed card tapped earlier, then
 * takes the seat back, bids, names trump, chooses a contract or plays a card, whichever comes
 * first in that order. Choices are remembered by a signature of the live buttons, so that a panel
 * slow to close is not answered twice. Oddities go to the log, and _counts keeps the tally.
 */
#include "tour/TablePlayer.h"

#include "rules/Card.h"
#include "screens/table/TableHandUI.h"
#include "support/ui/ScreenDriver.h"
#include "tour/TourLog.h"

#include <QRegularExpression>

#include <array>

namespace Velkaro::Testing
{

namespace
{

using OstrelTable::TarneebCard;
using OstrelTable::TarneebSuit;

// How many tricks the hand may take: its aces and kings, and the trump cards beyond three.
int TricksInHand(const std::vector<ShownHandCard>& hand, TarneebSuit trump)
{
    int high = 0;
    int trumps = 0;
    for (const ShownHandCard& shown : hand)
    {
        const TarneebCard card = TarneebCard::FromId(shown.cardId);
        // An ace or king of trump counts here and among the trumps below.
        high += card.NormalizedRank() >= 13 ? 1 : 0;
        trumps += card.Suit == trump ? 1 : 0;
    }
    // Two high cards and five trumps give 2 + 2 = 4. With three trumps or fewer the second part is
    // 0, never negative.
    return high + std::max(0, trumps - 3);
}

TarneebSuit LongestSuit(const std::vector<ShownHandCard>& hand)
{
    // Indexed by the suit's enum value. On a tie max_element keeps the first, so the suit with the
    // lowest value wins.
    std::array<int, 4> count{};
    for (const ShownHandCard& shown : hand)
        ++count[std::size_t(TarneebCard::FromId(shown.cardId).Suit)];
    return TarneebSuit(std::ranges::max_element(count) - count.begin());
}

// The number a bid button carries in its name; none for the pass.
std::optional<int> BidOf(const Engine::Object& button)
{
    // Two digits, an underscore and then the bid: BTN_TarneebBid07_9 gives 9. The expression is
    // static so that it is built only once.
    static const QRegularExpression number(QStringLiteral(R"(^BTN_TarneebBid\d\d_(\d+)$)"));
    const auto match = number.match(button.Name());
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

// Changes as soon as a button goes live or stops being so, which makes the same panel with other
// bids on offer a new choice.
QString Signature(QStringView panel, const std::vector<Engine::Object*>& live)
{
    QString signature = panel.toString();
    for (const Engine::Object* button : live)
        signature += u'|' + button->Name();
    return signature;
}

bool Holds(const std::vector<ShownHandCard>& hand, int cardId)
{
    return std::ranges::any_of(hand, [&](const ShownHandCard& card) { return card.cardId == cardId; });
}

QString CardName(int cardId)
{
    return QString::fromStdString(TarneebCard::FromId(cardId).ShortName());
}

} // namespace

TablePlayer::TablePlayer(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log)
    : _runtime(runtime), _screen(screen), _log(log)
{
}

double TablePlayer::Now() const
{
    return _runtime.GetClock().RealTime();
}

// True when a move was made. False means that the table is gone, the game is over or there is
// nothing to do now.
bool TablePlayer::Step()
{
    const ScreenView view(_runtime);
    if (view.Scene() != u"GameTableScene" || view.IsShown(u"UI_GameOverPanel"))
        return false;
    // Both checks come before any new move, because PlayCard overwrites the records they read.
    WatchSentCard(view);
    CheckDimmedTap(view);
    if (TakeSeatBack(view))
        return true;
    // A choice is made on the whole hand, once all thirteen cards have landed.
    if (view.Hand().size() == std::size_t(UI::TableHandUI::HandSize) &&
        (Bid(view) || ChooseTrump(view) || ChooseContract(view)))
        return true;
    // Not held to a full hand, since the hand shrinks with each trick.
    return PlayCard(view);
}

// Press and release fall on the same point, so the pointer makes a tap and not a drag.
void TablePlayer::TapObject(Engine::Object& object)
{
    const QPointF point = ScreenView::CentreOf(object);
    _screen.Press(point);
    _screen.Release(point);
}

bool TablePlayer::JustChose(const QString& signature) const
{
    // The same choice is held back for 4 s while the screen reacts; if it is still offered after
    // that, it is made again.
    return signature == _lastChoice && Now() - _lastChoiceAt < 4;
}

void TablePlayer::Chose(const QString& signature)
{
    _lastChoice = signature;
    _lastChoiceAt = Now();
}

bool TablePlayer::TakeSeatBack(const ScreenView& view)
{
    Engine::Object* button = view.Shown(u"UI_ReturnToTableButton");
    // The fixed word stands in for a button signature, as there is just the one button.
    if (!button || JustChose(QStringLiteral("return")))
        return false;
    Chose(QStringLiteral("return"));
    TapObject(*button);
    ++_counts.seatsTakenBack;
    _log.Line(QStringLiteral("the table played for the player; its seat is taken back"));
    return true;
}

bool TablePlayer::Bid(const ScreenView& view)
{
    for (const QString& panel : {QStringLiteral("Tarnib N"), QStringLiteral("Tarnib N 61")})
    {
        const auto live = view.LiveButtonsUnder(panel);
        if (live.empty())
            continue;
        const QString signature = Signature(panel, live);
        // Returns instead of trying the other panel: this one has been answered and is still
        // closing.
        if (JustChose(signature))
            return false;
        const auto hand = view.Hand();
        Engine::Object* choice = nullptr;
        if (panel == u"Tarnib N")
        {
            // Hearts are trump: the bid the hand can make, or the nearest one still live above it.
            const int wanted = std::clamp(TricksInHand(hand, TarneebSuit::Hearts), 2, 13);
            // A button without a number counts as 0 and wanted is at least 2, so choice always has
            // a bid to compare. With wanted 4 and 3, 5 and 6 live, 5 is taken.
            for (Engine::Object* button : live)
                if (BidOf(*button).value_or(0) >= wanted && (!choice || *BidOf(*button) < *BidOf(*choice)))
                    choice = button;
        }
        else
        {
            // Above the table's highest bid only with a hand for it; else pass.
            const int wanted = std::max(7, TricksInHand(hand, LongestSuit(hand)) + 3);
            // Five tricks in hand give max(7, 8) = 8: a live 8 is bid, but if the lowest live bid
            // is 9 none fits and the pass is looked for.
            for (Engine::Object* button : live)
                if (const auto bid = BidOf(*button); bid && *bid <= wanted && (!choice || *bid < *BidOf(*choice)))
                    choice = button;
            if (!choice)
                if (auto pass = std::ranges::find_if(live, [](auto* b) { return !BidOf(*b); }); pass != live.end())
                    choice = *pass;
        }
        // With no fitting button the first live one is taken, so choice is never null past here;
        // live was found not empty above.
        if (!choice)
            choice = live.front();
        Chose(signature);
        TapObject(*choice);
        ++_counts.bids;
        _log.Line(
            QStringLiteral("bid %1").arg(BidOf(*choice) ? QString::number(*BidOf(*choice)) : QStringLiteral("pass")));
        return true;
    }
    return false;
}

bool TablePlayer::ChooseTrump(const ScreenView& view)
{
    const auto live = view.LiveButtonsUnder(u"PNL_TarneebSuitSelect");
    // An empty list means that the suit panel is not up for this player, and the next kind of
    // choice is tried.
    if (live.empty() || JustChose(Signature(u"trump", live)))
        return false;
    const QString suit = QString::fromLatin1(OstrelTable::SuitName(LongestSuit(view.Hand())).data());
    auto named =
        std::ranges::find_if(live, [&](auto* b) { return b->Name() == QStringLiteral("BTN_TarneebSuit_") + suit; });
    // The longest suit's button may not be among the live ones; then the first live button is
    // used.
    Engine::Object* choice = named != live.end() ? *named : live.front();
    Chose(Signature(u"trump", live));
    TapObject(*choice);
    ++_counts.trumps;
    // The part after the last underscore of the button's name is the suit.
    _log.Line(QStringLiteral("trump named: ") + choice->Name().section(u'_', -1));
    return true;
}

bool TablePlayer::ChooseContract(const ScreenView& view)
{
    // Any contract will do, so the first live button of whichever panel has one is pressed.
    for (const QString& panel : {QStringLiteral("banaltrix"), QStringLiteral("banaltrix comblix")})
    {
        const auto live = view.LiveButtonsUnder(panel);
        if (live.empty())
            continue;
        if (JustChose(Signature(panel, live)))
            return false;
        Chose(Signature(panel, live));
        TapObject(*live.front());
        ++_counts.contracts;
        _log.Line(QStringLiteral("contract chosen: ") + live.front()->Name());
        return true;
    }
    return false;
}

bool TablePlayer::PlayCard(const ScreenView& view)
{
    const auto hand = view.Hand();
    // The leftmost card that takes taps and is not dimmed, as Hand is sorted from left to right.
    const auto bright =
        std::ranges::find_if(hand, [](const ShownHandCard& card) { return card.takesTaps && !card.dimmed; });
    if (bright == hand.end() || _dimmedTap)
        return false;

    // Once in the game: a dimmed card is tapped, and nothing may come of it.
    const auto dimmed = std::ranges::find_if(hand, [](const ShownHandCard& card) { return card.dimmed; });
    // Reached only while a bright card is there as well, so this is tried when the hand takes
    // cards and not between turns.
    if (!_dimmedTried && dimmed != hand.end())
    {
        _dimmedTried = true;
        // The hand's size is kept along with the card, so that the next Step can tell an ignored
        // tap from a hand that changed for another reason.
        _dimmedTap = SentCard{.cardId = dimmed->cardId, .at = Now(), .handSize = int(hand.size())};
        const QPointF at = ScreenView::VisiblePartOf(*dimmed);
        _screen.Press(at);
        _screen.Release(at);
        return true;
    }

    const ShownHandCard& card = *bright;
    // Noted before the pointer goes down, with the size of the hand that still includes the card.
    _sent = SentCard{.cardId = card.cardId, .at = Now(), .handSize = int(hand.size())};
    const QPointF from = ScreenView::VisiblePartOf(card);
    if (_dragNext)
    {
        // The drag goes 320 units up in six equal moves of about 53 units, so the screen sees the
        // pointer travel and not jump.
        const QPointF by = ScreenView::UpFrom(card, 320);
        constexpr int Steps = 6;
        _screen.Press(from);
        for (int step = 1; step <= Steps; ++step)
            _screen.MoveTo(from + by * (double(step) / Steps));
        _screen.Release(from + by);
        ++_counts.cardsDragged;
    }
    else
    {
        _screen.Press(from);
        _screen.Release(from);
        ++_counts.cardsTapped;
    }
    // Taps and drags take turns, so both ways of playing a card are used in one game.
    _dragNext = !_dragNext;
    return true;
}

void TablePlayer::CheckDimmedTap(const ScreenView& view)
{
    if (!_dimmedTap)
        return;
    const auto hand = view.Hand();
    // If the card is still held but the hand's size has changed, nothing is counted or logged, as
    // the tap cannot be judged from that.
    if (!Holds(hand, _dimmedTap->cardId))
        _log.Fault(QStringLiteral("the dimmed %1 took a tap and left the hand").arg(CardName(_dimmedTap->cardId)));
    else if (int(hand.size()) == _dimmedTap->handSize)
    {
        ++_counts.dimmedTapsIgnored;
        _log.Line(QStringLiteral("a tap on the dimmed %1 did nothing").arg(CardName(_dimmedTap->cardId)));
    }
    // Cleared whatever the outcome, so a tap is judged once, by the first Step after it.
    _dimmedTap.reset();
}

void TablePlayer::WatchSentCard(const ScreenView& view)
{
    if (!_sent)
        return;
    // Seconds since the card was sent; the log gives them as the time the card took to return.
    const double since = Now() - _sent->at;
    // Past the hand's own restore, or once a new deal has filled the hand again, the card is no longer
    // watched: the same card may well be dealt again.
    if (since > 2 * ReturnAfterSeconds || int(view.Hand().size()) > _sent->handSize)
    {
        _sent.reset();
        return;
    }
    // The record is dropped as soon as the card is seen in the hand, so one sent card adds at most
    // 1 to the count.
    if (Holds(view.Hand(), _sent->cardId))
    {
        ++_counts.cardsCameBack;
        _log.Line(QStringLiteral("the played %1 came back to the hand after %2 s")
                      .arg(CardName(_sent->cardId))
                      .arg(since, 0, 'f', 2));
        _sent.reset();
    }
}

} // namespace Velkaro::Testing
