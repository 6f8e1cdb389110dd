#pragma once
// The tour's look at every panel of the lobby before it takes a table, by pointer alone: the elite
// options and the fee cards, slid by an arrow and by a swipe, then closed; a deposit by USDT with a
// fresh reference, its credited popup and the balance it changes; the withdrawal panel; the
// explanations of both chests; the tournament's question, dismissed; and the families turned by a
// swipe and by a tap on Concan, which is not playable yet. Each stop makes one move, waits until the
// screen has answered and settled, and notes the state it shows; a move the screen does not answer in
// time is a fault.

#include "tour/ScreenView.h"

#include <QString>

#include <functional>
#include <vector>

namespace Velkaro::Testing
{

class ScreenDriver;
class TourLog;

class LobbyVisit
{
public:
    // Real seconds of the device that a move may take to show its answer.
    static constexpr double AnswerSeconds = 120;
    // A move still unanswered after this long is made again, when it may be.
    static constexpr double RetrySeconds = 40;
    // How long an answer must stay before its screenshot: past a panel's fade, within a notice's time.
    static constexpr double SettleSeconds = 0.8;

    // The reference is typed into the deposit: one the backend has not seen credits at once.
    LobbyVisit(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log, QString depositReference);

    // Looks once and makes at most one move.
    void Step(const ScreenView& view);
    bool IsDone() const { return _next >= _stops.size(); }

    // The family in the centre of the lobby's carousel, and the side picture that shows a family.
    static QString CentreFamily(const ScreenView& view);
    static QStringView SideShowing(const ScreenView& view, const QString& family);

private:
    struct Stop
    {
        QString state; // noted with its screenshot once answered; a stop without one only logs a line
        std::function<void(const ScreenView&)> move;
        std::function<bool(const ScreenView&)> answered;
        std::function<QString(const ScreenView&)> detail;
        // A notice that goes by itself in a few seconds is noted the moment it shows.
        double settleSeconds = SettleSeconds;
        // Whether the move is made again when an in-app notice may have swallowed it: not for a move
        // whose second time would do more than the first (typing, sending a request).
        bool again = true;
    };

    void Tap(QStringView name);
    void TypeInto(QStringView field, const QString& text);
    double Now() const;

    Engine::Runtime& _runtime;
    ScreenDriver& _screen;
    TourLog& _log;
    std::vector<Stop> _stops;
    size_t _next = 0;
    bool _moved = false;
    double _movedAt = 0;
    double _firstMovedAt = -1; // the first move of the stop now waited for
    double _answeredAt = -1;
    // What a stop compares its answer with: the text shown before its move.
    QString _before;
    QString _balanceBefore;
};

} // namespace Velkaro::Testing
