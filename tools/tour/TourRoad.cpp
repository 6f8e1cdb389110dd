/*
 * Drives a whole tour one small step at a time, choosing each move from the scene on the screen.
 * Step reads the screen, notes its state and hands over to the handler for that scene; at the
 * table it counts deals and lets the table player move. Flags remember what the road has passed,
 * because the start screen and the lobby are each met twice and need a different move the second
 * time. Once holds back a repeated tap while the screen is still answering, so Step can be called
 * many times a second. After the lobby is reached again, Step does nothing.
 */
#include "tour/TourRoad.h"

#include "support/ui/ScreenDriver.h"

namespace Velkaro::Testing
{

namespace
{

using OstrelTable::TarneebGameMode;

// Every other mode is treated as Trix by ChooseFamily.
bool IsTarneeb(TarneebGameMode mode)
{
    return mode == TarneebGameMode::FortyOne || mode == TarneebGameMode::Classic;
}

// The free choice offers the selected family's two modes: Trix complex and Trix, or Tarneeb 61 and 41.
QStringView FreeButtonOf(TarneebGameMode mode)
{
    // The button names do not follow the mode names: Classic and TrixComplex are behind
    // BTN_Free_Fast, FortyOne and Trix behind BTN_Free_Classic.
    return mode == TarneebGameMode::TrixComplex || mode == TarneebGameMode::Classic ? u"BTN_Free_Fast"
                                                                                    : u"BTN_Free_Classic";
}

} // namespace

TourRoad::TourRoad(Engine::Runtime& runtime, ScreenDriver& screen, TourLog& log, TarneebGameMode mode,
                   std::optional<TourAccount> account)
    : _runtime(runtime), _screen(screen), _log(log), _mode(mode), _account(std::move(account)),
      _player(runtime, screen, log)
{
}

// Call it before the road reaches the lobby. Without it _lobbyVisit stays null and InLobby goes
// straight on to the table.
void TourRoad::VisitLobbyFirst(const QString& depositReference)
{
    _lobbyVisit = std::make_unique<LobbyVisit>(_runtime, _screen, _log, depositReference);
}

double TourRoad::Now() const
{
    return _runtime.GetClock().RealTime();
}

bool TourRoad::Once(const QString& move, double retryAfterSeconds)
{
    // Only the latest move is remembered. "open login" made at 10 s is refused until 15 s and then
    // tapped again, while a different move passes at once and takes its place.
    if (move == _lastMove && Now() - _lastMoveAt < retryAfterSeconds)
        return false;
    _lastMove = move;
    _lastMoveAt = Now();
    return true;
}

void TourRoad::Tap(QStringView name)
{
    // A missing object is a log line and not a fault, so the tour goes on; a move guarded by Once
    // is tried again after its wait.
    if (!_screen.Tap(name))
        _log.Line(QStringLiteral("%1 is not on the screen").arg(name));
}

void TourRoad::Step()
{
    if (_done)
        return;
    const ScreenView view(_runtime);
    const ScreenState state = ReadScreenState(view);
    // Noted before any move, so the screenshot shows the state that the move answers.
    _log.Note(state.name, state.detail);
    const QString scene = view.Scene();
    if (scene == u"GameScene")
        OnStartScreen(view);
    else if (scene == u"Login")
    {
        // Set on seeing the screen, not on leaving it, so that OnStartScreen goes on to the
        // registration next time.
        _lookedAtLogin = true;
        if (Once(QStringLiteral("leave login")))
            Tap(u"ext");
    }
    else if (scene == u"AuthRegisterScene")
        OnRegisterScreen(view);
    else if (scene == u"MainMenuScene")
        InLobby(view);
    else if (scene == u"GameTableScene")
    {
        _playedAtTable = true;
        if (state.name == u"game-over")
        {
            // The flag is already true inside this one NoteDeal call, which makes it write the
            // final scores. Later steps on the same panel only wait for the scene to change.
            if (!std::exchange(_gameOver, true))
                NoteDeal(view);
            return;
        }
        NoteDeal(view);
        _player.Step();
    }
}

void TourRoad::OnStartScreen(const ScreenView& view)
{
    if (!_lookedAtLogin)
    {
        if (Once(QStringLiteral("open login")))
            Tap(u"Login");
        return;
    }
    if (view.IsShown(u"BTN_Register") && Once(QStringLiteral("open register")))
        Tap(u"BTN_Register");
}

void TourRoad::OnRegisterScreen(const ScreenView& view)
{
    // The terms appear in the same scene as the form, so they are checked first.
    if (view.IsShown(u"PNL_FairPlayTermsAfterRegister"))
    {
        if (Once(QStringLiteral("accept terms")))
            Tap(u"FairPlayTermsOkButton");
        return;
    }
    // The flag is set before the typing, so the form is filled and sent a single time. Without an
    // account the form is left alone.
    if (!_account || std::exchange(_registered, true))
        return;
    const std::pair<QStringView, QString> fields[] = {{u"UsernameInput", _account->username},
                                                      {u"DisplayNameInput", _account->displayName},
                                                      {u"PasswordInput", _account->password},
                                                      {u"ConfirmPasswordInput", _account->password}};
    for (const auto& [field, text] : fields)
    {
        Tap(field);
        _screen.Type(text);
    }
    // Noted between the typing and the tap, since the filled form is gone from view once it is
    // accepted.
    _log.Note(QStringLiteral("register-filled"), _account->username);
    Tap(u"Button");
}

void TourRoad::InLobby(const ScreenView& view)
{
    // The first lobby seen after the table ends the road; before that both flags are false and the
    // steps below run.
    if (_gameOver || _playedAtTable)
    {
        _done = true;
        _log.Note(QStringLiteral("lobby-again"));
        return;
    }
    if (view.IsShown(u"SearchingTablePanelfree"))
        return;
    if (_lobbyVisit && !_lobbyVisit->IsDone())
    {
        _lobbyVisit->Step(view);
        return;
    }
    // This panel opens from the free-table button, after the family was settled, so it is answered
    // before the carousel is looked at again.
    if (view.IsShown(u"Panelfreebt"))
    {
        if (Once(QStringLiteral("choose mode")))
            Tap(FreeButtonOf(_mode));
        return;
    }
    if (!ChooseFamily(view))
        return;
    if (Once(QStringLiteral("open free tables")))
        Tap(u"FreeTable_Button ");
}

bool TourRoad::ChooseFamily(const ScreenView& view)
{
    const QString family = IsTarneeb(_mode) ? QStringLiteral("طرنيب") : QStringLiteral("تريكس");
    if (LobbyVisit::CentreFamily(view) == family)
        return true;
    // The carousel writes the family into the session at the end of its turn, when the captions change.
    const QStringView side = LobbyVisit::SideShowing(view, family);
    // With no side showing the family, nothing is tapped and a later step looks again. Even after
    // a tap the answer is false: the free tables open only once the centre caption has changed.
    if (!side.isEmpty() && Once(QStringLiteral("choose family")))
    {
        _log.Line(QStringLiteral("the family %1 chosen by a tap on its picture").arg(family));
        Tap(side);
    }
    return false;
}

void TourRoad::NoteDeal(const ScreenView& view)
{
    QStringList scores;
    // This order matches the words in the log lines below: the player, left, partner, right.
    for (QStringView side : {u"Bottom", u"Left", u"Top", u"Right"})
        scores << view.TextOf(QStringLiteral("TXT_Results_%1_Score").arg(side));
    const QString shown = scores.join(u" / ");
    // A deal begins when the hand, which play only thins, fills again: its cards land one by one (and
    // play may start before the last one lands), and a deal that ends early leaves cards in the hand.
    const int held = int(view.Hand().size());
    // Needs the values of the previous step, so it comes before both updates. Going from 0 to 1
    // card starts a deal; 1 to 2 does not, as the hand is already filling. An unchanged count
    // keeps the flag, and the first fall clears it for the next deal.
    const bool dealt = held > _handHeld && !_handFilling;
    if (held != _handHeld)
        _handFilling = held > _handHeld;
    _handHeld = held;
    if (!dealt && !_gameOver)
        return;
    // The scores after a deal that counted (a deal dealt again for its low bids scores nothing).
    if (std::ranges::any_of(scores, [](const QString& score) { return !score.isEmpty() && score != u"0"; }))
        _log.Note(QStringLiteral("results"), shown);
    // Returns before the count goes up, so the game's end is not taken for another deal.
    if (_gameOver)
    {
        _log.Line(QStringLiteral("the game is over after %1 deals; scores (the player, left, partner, right): %2")
                      .arg(_deals)
                      .arg(shown));
        return;
    }
    ++_deals;
    _log.Line(QStringLiteral("deal %1; scores so far (the player, left, partner, right): %2").arg(_deals).arg(shown));
}

} // namespace Velkaro::Testing
