/*
 * Plays one simulated user by driving the real program on a headless device of the world. A player
 * gets its device when constructed, then registers, starts the program, and from there acts
 * through the same launcher, lobby and table objects that the screens use. Actions only start
 * something; the caller lets the world run and reads the result through the state queries. The
 * player's folder and user id outlive a device, so a restart replaces the device and goes on as
 * the same user. The cheats send the referee requests that an honest device would not send.
 */
#include "sim/SimPlayer.h"

#include "account/GameSession.h"
#include "app/Installers.h"
#include "backend/BackendClient.h"
#include "engine/settings/FileProtectedStore.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/TablePerson.h"
#include "screens/common/ScreensForLauncher.h"
#include "screens/table/TableLeaveButtonBinder.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "screens/tournament/TournamentLobbyUI.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <cstdio>
#include <optional>

namespace Velkaro::Testing
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::OstrelTableSession;
using OstrelTable::TableAuthorityState;
using namespace Qt::StringLiterals;

// The program's own screens for the launcher, but for the lobby's searching panel, which a headless
// device does not draw: it is kept here, in the lobby scene, and goes with it.
class SimScreens final : public OstrelTable::LauncherScreens
{
public:
    explicit SimScreens(Engine::Runtime& runtime)
    {
        // Any scene load clears the flag, so a panel open in the lobby does not count as shown at
        // the table. The handler copies the shared pointer rather than this object.
        runtime.SceneLoaded.Add(Engine::HandlerId(this), [shown = _shown](Engine::Scene&) { *shown = false; });
    }

    bool IsShown() const { return *_shown; }
    // Clears the flag and nothing else; the search itself is stopped by SimPlayer::CancelSearch.
    void Close() { *_shown = false; }

    // The launcher's wish is only remembered, so that a check can compare it with whether a search
    // really runs.
    void SetFreeSearchingPanelVisible(OstrelTableLauncher&, bool visible) override { *_shown = visible; }
    bool IsFreeSearchingPanelVisible(const OstrelTableLauncher&) const override { return *_shown; }

    void HookFreeTableButton(OstrelTableLauncher& launcher) override { _real.HookFreeTableButton(launcher); }
    void UnhookFreeTableButton(OstrelTableLauncher& launcher) override { _real.UnhookFreeTableButton(launcher); }
    void SetButtonInteractable(OstrelTableLauncher& launcher, bool interactable) override
    {
        _real.SetButtonInteractable(launcher, interactable);
    }
    void ShowModeChoice(OstrelTableLauncher& launcher) override { _real.ShowModeChoice(launcher); }
    void HideModeChoice(OstrelTableLauncher& launcher) override { _real.HideModeChoice(launcher); }
    void CloseFreeModeOptions(OstrelTableLauncher& launcher, bool restore) override
    {
        _real.CloseFreeModeOptions(launcher, restore);
    }
    void HideLocalWaitingPanelsAfterLeave(Engine::Runtime& runtime) override
    {
        _real.HideLocalWaitingPanelsAfterLeave(runtime);
    }
    void SuppressReturnPromptBriefly(Engine::Runtime& runtime, double seconds) override
    {
        _real.SuppressReturnPromptBriefly(runtime, seconds);
    }
    void NotifyReturnAttemptFinished(Engine::Runtime& runtime) override { _real.NotifyReturnAttemptFinished(runtime); }
    void PrimeImmediatePlayers(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto* reply) override
    {
        _real.PrimeImmediatePlayers(runtime, reply);
    }
    void EnsureWaitingRoomInScene(Engine::Runtime& runtime) override { _real.EnsureWaitingRoomInScene(runtime); }
    void HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime) override
    {
        _real.HoldPaidPreparingPanelUntilGameReady(runtime);
    }
    void ClearPaidPreparingHold(Engine::Runtime& runtime) override { _real.ClearPaidPreparingHold(runtime); }
    bool IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime) const override
    {
        return _real.IsAnyWaitingRoomHoldingPlayer(runtime);
    }
    bool IsTournamentReturningToLobby(Engine::Runtime& runtime) const override
    {
        return _real.IsTournamentReturningToLobby(runtime);
    }
    bool IsTournamentWinnerWaiting(Engine::Runtime& runtime) const override
    {
        return _real.IsTournamentWinnerWaiting(runtime);
    }
    bool TryRecoverTournamentConnection(Engine::Runtime& runtime, const QString& room) override
    {
        return _real.TryRecoverTournamentConnection(runtime, room);
    }
    bool IsReconnectDisplayRequested(Engine::Runtime& runtime) const override
    {
        return _real.IsReconnectDisplayRequested(runtime);
    }
    void ShowReconnectingUntilReady(Engine::Runtime& runtime, double maxSeconds, double minimumSeconds) override
    {
        _real.ShowReconnectingUntilReady(runtime, maxSeconds, minimumSeconds);
    }

private:
    // Does the work for all calls but the two about the searching panel.
    UI::ScreensForLauncher _real;
    std::shared_ptr<bool> _shown = std::make_shared<bool>(false); // shared with the scene loads, which may outlive it
};

// Makes the device but does not start the program, so that Register can come in between.
SimPlayer::SimPlayer(World& world, QString name, std::uint64_t seed)
    : _world(world), _name(std::move(name)), _seed(seed)
{
    MakeDevice();
}

SimPlayer::~SimPlayer() = default;

// Sets up a fresh device and forgets what belonged to the last one: the person at the controls,
// the pause and the mark left by a cheat. The name, the user id and the folder stay.
void SimPlayer::MakeDevice()
{
    // The world owns the device; this is only a pointer to it, valid until RestartProgram has it
    // removed.
    _device = &_world.AddBackendDevice();
    ++_devices;
    Engine::Runtime& runtime = _device->Runtime();
    runtime.GetLog().SetFilter(_logged ? Engine::LogLevel::Info : Engine::LogLevel::Error);
    // A player traced before a restart needs a new sink, since the old one belonged to the old
    // device's log.
    if (_logged)
        runtime.GetLog().AddSink([name = _name, &runtime](const Engine::LogLine& line) {
            std::fprintf(stderr, "%8.2f %s: %s\n", runtime.GetClock().RealTime(), qPrintable(name),
                         qPrintable(line.text));
        });
    auto utc = [&runtime] { return runtime.GetClock().UtcNow(); };
    // Settings and protected store lie in the player's own folder, the same for each of its
    // devices. That is how the sign-in and the saved table can be found again after a restart.
    // Both take the time from the device's clock, not from the machine's.
    runtime.SetSettings(std::make_unique<Engine::Settings>(_folder.path(), runtime.GetLog(), utc));
    runtime.SetProtectedStore(std::make_unique<Engine::FileProtectedStore>(_folder.path(), runtime.GetLog(), utc));
    // Recording begins before the program starts, so that Received misses none of this device's
    // frames.
    _world.Relay().Record(runtime);
    _person = nullptr;
    _paused = false;
    _leftByCheating = false;
}

// Starts tracing on the current device and remembers it, so that MakeDevice and StartProgram keep
// it up on later ones.
void SimPlayer::LogToStandardError()
{
    _logged = true;
    Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    Runtime().GetLog().AddSink([name = _name, &runtime = Runtime()](const Engine::LogLine& line) {
        std::fprintf(stderr, "%8.2f %s: %s\n", runtime.GetClock().RealTime(), qPrintable(name), qPrintable(line.text));
    });
}

// Signs up through the backend client and runs the world until an answer comes. Gives false on an
// error, when the time limit passes, or when the reply carries no user.
bool SimPlayer::Register()
{
    auto& client = Backend::BackendClient::Ensure(Runtime());
    std::optional<Backend::LoginResponseDto> signedIn;
    bool failed = false;
    // The routine only advances while the world runs, so both answers are left in local variables
    // for the wait below to see.
    client.StartRoutine(client.Register(
        _name, _name, QStringLiteral("secret-pass-1"), {}, "Android", "1.0", "device-" + _name,
        [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [&](QString) { failed = true; }));
    _world.RunUntil([&] { return signedIn || failed; }, 30);
    if (!signedIn || !signedIn->user)
        return false;
    _userId = signedIn->user->id;
    // Puts the sign-in into the session, for the program to work with once it is started.
    // RestartProgram does not register again and relies on what was stored.
    App::GameSession::EnsureExists(Runtime()).SetLoginSession(*signedIn->user, signedIn->accessToken);
    return true;
}

// Starts the program in the lobby scene and then adapts it. The order matters: the installers run
// inside Start, so the log filter and the screens are replaced after it.
void SimPlayer::StartProgram()
{
    Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
    // The program's own log filter has just been installed: a traced player keeps its information lines.
    if (_logged)
        Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    // A headless device draws no lobby: the searching panel is kept here instead.
    auto screens = std::make_unique<SimScreens>(Runtime());
    // The plain pointer must be taken before the move below, which empties the unique pointer. The
    // launcher side owns the screens from then on.
    _screens = screens.get();
    OstrelTable::LauncherScreens::Plug(Runtime(), std::move(screens));
    App::GameSession::EnsureExists(Runtime()); // the stored sign-in, read back
    // Each device of a player gets a seed of its own, but the same one in every run: for a player
    // seed of 3 the first term is 23757, so with _devices at 2 the person gets 23759.
    _person = &TablePerson::SitDown(Runtime(), _seed * 7919 + std::uint64_t(_devices));
}

// Acts as if the program were killed and opened again: no leave is sent by this code, and the new
// device finds only what the old one had stored.
void SimPlayer::RestartProgram()
{
    // The recorded frames are fetched first, because they are looked up by the runtime that goes
    // with the device. The user id is kept with them, as CheckHands needs to know who received
    // them.
    _earlier.push_back({_userId, _world.Relay().Recorded(Runtime())});
    _world.RemoveDevice(*_device);
    MakeDevice();
    StartProgram();
}

// Only starts the search; IsSearching and RunningRoom tell how it goes.
void SimPlayer::TakeFreeTable(OstrelTable::TarneebGameMode mode)
{
    OstrelTableLauncher::EnsureLauncher(Runtime()).StartDesignedFreeMode(mode);
}

void SimPlayer::TakePaidTable(OstrelTable::TarneebGameMode mode, int fee)
{
    OstrelTableLauncher::EnsureLauncher(Runtime()).StartPaidOstrelTable(mode, fee, QString());
}

// Works only after StartProgram, which sets the screens. Closing the panel and cancelling are two
// steps, since the panel kept here does not act on the launcher.
void SimPlayer::CancelSearch()
{
    _screens->Close(); // the panel's close button
    OstrelTableLauncher::EnsureLauncher(Runtime()).CancelTableSearch();
}

// Leaves the way a user would, through the table's leave button. Gives false when the button or
// its binder is not there, as outside a table; true means that leaving was asked for, not that it
// is done.
bool SimPlayer::LeaveTable()
{
    Engine::Object* object =
        Runtime().Find(QString::fromLatin1(UI::TableLeaveButtonBinder::ObjectName), Engine::NameRule::Exact);
    auto* binder = object ? object->GetComponent<UI::TableLeaveButtonBinder>() : nullptr;
    if (!binder)
        return false;
    binder->LeaveTable();
    return true;
}

void SimPlayer::ReturnToSavedTable()
{
    OstrelTableLauncher::EnsureLauncher(Runtime()).ReturnToSavedTableFromLobby();
}

void SimPlayer::ForgetSavedTable()
{
    OstrelTableLauncher::EnsureLauncher(Runtime()).LeaveSavedTableFromLobby();
}

// True means that the lobby was asked to join; whether the player is in is for TournamentPartOf to
// tell. Gives false when the active scene has no tournament lobby.
bool SimPlayer::EnterTournament()
{
    UI::TournamentLobbyUI* lobby = Runtime().ActiveScene().FindComponent<UI::TournamentLobbyUI>(true);
    if (!lobby)
        return false;
    lobby->JoinTournament();
    return true;
}

// Needs the tournament lobby in the active scene, just as entering does.
bool SimPlayer::LeaveTournament()
{
    UI::TournamentLobbyUI* lobby = Runtime().ActiveScene().FindComponent<UI::TournamentLobbyUI>(true);
    if (!lobby)
        return false;
    lobby->LeaveTournament();
    return true;
}

// Stops the person along with the device, so that it does not go on playing while the program is
// paused. Before StartProgram there is no person, and only the device is paused.
void SimPlayer::SetPaused(bool paused)
{
    _paused = paused;
    if (_person)
        _person->playing = !paused;
    Runtime().SetPaused(paused);
}

namespace
{

// What a cheat works with: the table as the device sees it, and another seat's player when one sits there.
struct CheatTable
{
    OstrelTableSession* session = nullptr;
    TableAuthorityState* referee = nullptr;
    Realtime::PlayerRef local;
    // The seat as the device sees it.
    int seat = -1;
    OstrelTable::CardSet hand;
    // Stays empty when no other player is found; the cheats that act for someone else then do
    // nothing.
    Realtime::PlayerRef other;
    QString otherUser;
};

// Gathers all that the cheats need, or gives nothing when any part of the table is still missing.
// The cheats can therefore use the session and the referee without testing them again.
std::optional<CheatTable> LookAtTable(Engine::Runtime& runtime)
{
    CheatTable table{.session = OstrelTableSession::Instance(runtime),
                     .referee = TableAuthorityState::Instance(runtime)};
    if (!table.session || !table.referee || !table.session->Runner() || !table.session->State() ||
        !table.session->GameState())
        return std::nullopt;
    table.local = table.session->Runner()->LocalPlayer();
    table.seat = table.session->State()->localSeatIndex;
    for (const OstrelTable::TarneebCard& card : table.session->GetLocalHandCards())
        table.hand.Add(card.Id());
    const auto& seats = table.session->State()->seats;
    // Takes the first other seat in order that has a player reference: from seat 0, with players
    // in seats 2 and 3, it picks the one in seat 2. Seats with a reference of 0 or less are passed
    // over.
    for (int each = 0; each < OstrelTable::SeatCount; ++each)
        if (each != table.seat && seats[std::size_t(each)].playerRefId > 0)
        {
            table.other = Realtime::PlayerRef{seats[std::size_t(each)].playerRefId};
            table.otherUser = seats[std::size_t(each)].userId;
            break;
        }
    return table;
}

// Like every cheat here, returns a text that says what was tried, or an empty one when it could
// not be tried.
QString PlayCardNotInHand(const CheatTable& table)
{
    // Takes the lowest card id that is missing from the hand: with 0, 1 and 5 in hand it plays 2.
    for (int card = 0; card < 52; ++card)
        if (!table.hand.Contains(card))
        {
            table.referee->RequestPlayCard(table.local, card);
            return QStringLiteral("plays card %1, not in its hand").arg(card);
        }
    return {};
}

QString PlayOutOfTurn(const CheatTable& table)
{
    // On the player's own turn the card would be an honest one. The test for an empty hand also
    // guards the call to front below.
    if (table.session->IsLocalPlayersTurn() || table.hand.Empty())
        return {};
    const int card = table.session->GetLocalHandCards().front().Id();
    table.referee->RequestPlayCard(table.local, card);
    return QStringLiteral("plays card %1 out of turn").arg(card);
}

QString ActForAnother(const CheatTable& table)
{
    if (table.other.IsNone())
        return {};
    // Names the other player in a request sent from this device. The card comes from the cheat's
    // own hand, or is card 0 when that hand is empty.
    table.referee->RequestPlayCard(table.other, table.hand.Empty() ? 0 : table.hand.Nth(0));
    table.referee->RequestBid(table.other, 7);
    return QStringLiteral("plays and bids for player %1").arg(table.other.id);
}

QString LeaveForAnother(const CheatTable& table)
{
    if (table.other.IsNone())
        return {};
    // Gives the other's player reference together with its user id, so that the two agree with
    // each other.
    table.referee->RequestLeaveAsBot(table.other, table.otherUser, true);
    return QStringLiteral("leaves for player %1 (%2)").arg(table.other.id).arg(table.otherUser);
}

QString ClaimAnotherSeat(const CheatTable& table)
{
    // The next seat round the table; the last seat wraps to 0, and a player without a seat (-1)
    // aims at seat 0.
    const int target = (table.seat + 1) % OstrelTable::SeatCount;
    // The claimed user need not sit in the target seat. From seat 1, with others in seats 0 and 2,
    // it claims seat 2 as the user of seat 0. Without another user id it makes one up.
    const QString claimed = table.otherUser.isEmpty() ? QStringLiteral("forged-user") : table.otherUser;
    table.referee->RequestReconnectPlayer(table.local, claimed, QStringLiteral("Intruder"), QString(), target);
    return QStringLiteral("claims seat %1 as %2").arg(target).arg(claimed);
}

} // namespace

// Tries one cheat, chosen by number, and returns what it did for the caller to log. An empty text
// means that nothing was sent.
QString SimPlayer::Cheat(int kind)
{
    const std::optional<CheatTable> table = LookAtTable(Runtime());
    if (!table)
        return {};
    using Way = QString (*)(const CheatTable&);
    // The order matters: the test for the last two below goes by position, and the remainder must
    // match the length of the list.
    static constexpr Way Ways[] = {PlayCardNotInHand, PlayOutOfTurn, ActForAnother, LeaveForAnother, ClaimAnotherSeat};
    // Any number from 0 up picks a way: 8 gives 8 % 5 = 3, which is LeaveForAnother. A negative
    // number must not be passed, since its remainder could index outside the list.
    const std::size_t way = std::size_t(kind % 5);
    QString cheat = Ways[way](*table);
    // The last two read as its own leave or return (a request acts for its sender).
    if (way >= 3 && !cheat.isEmpty())
        _leftByCheating = true;
    return cheat;
}

QString SimPlayer::Scene() const
{
    return Runtime().ActiveScene().Name();
}

// Follows the launcher's connection work, not the panel, so the two can be compared. Without a
// launcher nothing is searching.
bool SimPlayer::IsSearching() const
{
    const OstrelTableLauncher* launcher = OstrelTableLauncher::Instance(Runtime());
    return launcher && launcher->IsConnectionOperationInProgress();
}

// False before StartProgram, when there are no screens yet.
bool SimPlayer::IsSearchingPanelShown() const
{
    return _screens && _screens->IsShown();
}

bool SimPlayer::HasSavedTable() const
{
    return !SavedTable().isEmpty();
}

// The room name that the session remembers, empty when there is none or no session exists. It says
// nothing about whether that table is still open.
QString SimPlayer::SavedTable() const
{
    const App::GameSession* session = App::GameSession::Instance(Runtime());
    return session ? session->LastRoomName() : QString();
}

// The name of the first network session that runs, or empty. Sessions that exist but do not run
// are passed over, so a room only counts while the device is connected to it.
QString SimPlayer::RunningRoom() const
{
    for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(Runtime()))
        if (session->IsRunning())
            return session->SessionName();
    return {};
}

// Goes by the device's own view of the table, not by the referee's on the server.
bool SimPlayer::HasSeat() const
{
    const OstrelTableSession* session = OstrelTableSession::Instance(Runtime());
    return session && session->State() && OstrelTable::IsValidSeat(session->State()->localSeatIndex);
}

bool SimPlayer::WaitsForTheFinal() const
{
    return UI::TournamentTableProgressUI::IsWinnerWaiting(Runtime());
}

// One line for failure texts, readable in any state: a missing room or saved table shows as "-", a
// missing seat as -1, and the yes or no values as 1 or 0. Each further arg call fills the lowest
// place still open, so the calls must keep the order of the text.
QString SimPlayer::Describe() const
{
    return QStringLiteral("%1: scene=%2 room=%3 seat=%4 saved=%5 searching=%6 panel=%7 paused=%8 final=%9")
        .arg(_name, Scene(), RunningRoom().isEmpty() ? u"-"_s : RunningRoom())
        .arg(HasSeat() ? OstrelTableSession::Instance(Runtime())->State()->localSeatIndex : -1)
        .arg(SavedTable().isEmpty() ? u"-"_s : SavedTable())
        .arg(IsSearching())
        .arg(IsSearchingPanelShown())
        .arg(_paused)
        .arg(WaitsForTheFinal());
}

// Puts the current device's frames after those saved at each restart, oldest first, each with the
// user who was signed in. It works on a copy, so it can be called at any time in the run.
std::vector<ReceivedFrames> SimPlayer::Received() const
{
    std::vector<ReceivedFrames> all = _earlier;
    all.push_back({_userId, _world.Relay().Recorded(Runtime())});
    return all;
}

} // namespace Velkaro::Testing
