#pragma once
// The tour's whole road, by pointer from whatever screen the device shows: from the start screen a
// look at the sign-in screen and back, the registration typed in and its terms accepted; in the lobby,
// when asked, a visit of its panels first, then the mode's family on the carousel, the free-table
// button and the mode; at the table a whole game by the table player; and the lobby again after the
// game over. Each step looks once, notes the state in the log and makes at most one move.

#include "rules/Card.h"
#include "tour/LobbyVisit.h"
#include "tour/TablePlayer.h"
#include "tour/TourLog.h"

#include <QString>

#include <memory>
#include <optional>

namespace Velkaro::Testing
{

struct TourAccount
{
    QString username;
    QString displayName;
    QString password;
};

class TourRoad
{
public:
    // The account is typed into the registration screen when the road starts on the start screen.
    TourRoad(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log, OstrelTable::TarneebGameMode mode,
             std::optional<TourAccount> account = {});

    // Before it takes its table the road visits every panel of the lobby (LobbyVisit), typing the
    // reference into its deposit.
    void VisitLobbyFirst(const QString& depositReference);

    void Step();
    // Back in the lobby after the game's end.
    bool IsDone() const { return _done; }
    // How many deals the table dealt.
    int Deals() const { return _deals; }
    const TablePlayer& Player() const { return _player; }

private:
    void OnStartScreen(const ScreenView& view);
    void OnRegisterScreen(const ScreenView& view);
    void InLobby(const ScreenView& view);
    // The mode's family in the centre of the carousel, turned there by a tap on its side picture.
    bool ChooseFamily(const ScreenView& view);
    void NoteDeal(const ScreenView& view);
    // Runs the move unless the same one was made a moment ago and the screen has not answered yet.
    bool Once(const QString& move, double retryAfterSeconds = 5);
    void Tap(QStringView name);
    double Now() const;

    Engine::Runtime& _runtime;
    ScreenDriver& _screen;
    TourLog& _log;
    OstrelTable::TarneebGameMode _mode;
    std::optional<TourAccount> _account;
    TablePlayer _player;
    std::unique_ptr<LobbyVisit> _lobbyVisit;
    QString _lastMove;
    double _lastMoveAt = -1e9;
    bool _lookedAtLogin = false;
    bool _registered = false;
    bool _playedAtTable = false;
    bool _gameOver = false;
    bool _done = false;
    int _handHeld = 0;
    bool _handFilling = false;
    int _deals = 0;
};

} // namespace Velkaro::Testing
