#pragma once
// A player at the table who goes by the screen alone and acts by pointer: once its hand has landed,
// when a bid panel has live bids it bids for its hand, when asked for the trump it names its longest suit, as king it
// takes the first contract left, on its turn it plays a bright card (tapped and dragged by turns), and when the table
// has been playing for it, it takes its seat back. Once, a dimmed card is tapped to see that nothing happens; a played
// card that comes back to the hand is a fault.

#include "tour/ScreenView.h"

#include <QString>

#include <optional>

namespace Velkaro::Testing
{

class ScreenDriver;
class TourLog;

struct TablePlayerCounts
{
    int bids = 0;
    int trumps = 0;
    int contracts = 0;
    int cardsTapped = 0;
    int cardsDragged = 0;
    int dimmedTapsIgnored = 0;
    int seatsTakenBack = 0;
    int cardsCameBack = 0;
};

class TablePlayer
{
public:
    // A played card the table has not taken comes back after 1.5 s; one seen back sooner, or long
    // after its trick went on, never should.
    static constexpr double ReturnAfterSeconds = 1.5;

    TablePlayer(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log);

    // Looks at the table once and makes the move it asks for, if any; true when it moved.
    bool Step();
    const TablePlayerCounts& Counts() const { return _counts; }

private:
    struct SentCard
    {
        int cardId = -1;
        double at = 0;
        int handSize = 0;
    };

    bool TakeSeatBack(const ScreenView& view);
    bool Bid(const ScreenView& view);
    bool ChooseTrump(const ScreenView& view);
    bool ChooseContract(const ScreenView& view);
    bool PlayCard(const ScreenView& view);
    void CheckDimmedTap(const ScreenView& view);
    void WatchSentCard(const ScreenView& view);
    // A choice made on this panel a moment ago, not yet answered; taps it again only once it is stale.
    bool JustChose(const QString& signature) const;
    void Chose(const QString& signature);
    void TapObject(Engine::Object& object);
    double Now() const;

    Engine::Runtime& _runtime;
    ScreenDriver& _screen;
    TourLog& _log;
    TablePlayerCounts _counts;
    QString _lastChoice;
    double _lastChoiceAt = -1e9;
    std::optional<SentCard> _sent;
    std::optional<SentCard> _dimmedTap; // the dimmed card tapped, and the hand when it was
    bool _dimmedTried = false;
    bool _dragNext = false;
};

} // namespace Velkaro::Testing
