// The session's life on the device: the one instance, the table chosen for the next start, the reset
// between tables and the work of every frame.
#include "table/session/OstrelTableSession.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/SessionStatics.h"
#include "table/session/SessionText.h"

namespace Velkaro::OstrelTable
{

OstrelTableSession::Statics& OstrelTableSession::StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<Statics>();
}

OstrelTableSession& OstrelTableSession::Ensure(Engine::Runtime& runtime)
{
    if (OstrelTableSession* live = Instance(runtime))
        return *live;
    return runtime.CreatePersistentObject(QString::fromLatin1(ObjectName)).AddComponent<OstrelTableSession>();
}

OstrelTableSession* OstrelTableSession::Instance(Engine::Runtime& runtime)
{
    OstrelTableSession* live = StaticsOf(runtime).instance.Get();
    return live && !live->IsDestroyed() ? live : nullptr;
}

void OstrelTableSession::OnAttached()
{
    Engine::Runtime& runtime = GetRuntime();
    Statics& statics = StaticsOf(runtime);
    if (Instance(runtime) && statics.instance.Get() != this)
    {
        // A second copy: the device has one session.
        runtime.Destroy(GetObject());
        return;
    }
    statics.instance = Engine::Handle<OstrelTableSession>(this);
    _paidTableStartCharged = statics.selectedEntryFee == 0;
    if (!GetObject().GetScene() || GetObject().GetScene() != &runtime.PersistentScene())
        runtime.KeepAcrossLoads(GetObject());
    Backend::ClientDebugLogger::SetTablePlaceSource(
        runtime,
        [self = Engine::Handle<OstrelTableSession>(this)]() -> std::optional<Backend::ClientDebugLogger::TablePlace> {
            const OstrelTableSession* session = self.Get();
            if (!session || !session->_state)
                return std::nullopt;
            return Backend::ClientDebugLogger::TablePlace{session->_state->tableId, session->_state->localSeatIndex};
        });
}

void OstrelTableSession::Awake()
{
    RefreshFrameWork();
}

void OstrelTableSession::OnDestroy()
{
    StopListeningToAuthority();
    Statics& statics = StaticsOf(GetRuntime());
    if (statics.instance.Get() == this)
    {
        statics.instance = nullptr;
        Backend::ClientDebugLogger::SetTablePlaceSource(GetRuntime(), {});
    }
}

void OstrelTableSession::Update()
{
    ConvertLongDisconnectedSeats();
    RetryLocalReconnectIfDue();
    SendNextCardPlayBatchIfDue();
    RefreshFrameWork();
}

void OstrelTableSession::RefreshFrameWork()
{
    // Each poll of Update does nothing without its condition here, and every place that makes one of
    // them true refreshes, so a session that waits for nothing costs its device no frames.
    const bool batchWaiting = !_cardPlayBatchQueue.empty() && !_cardPlayBatchInFlight;
    WantUpdates(!_disconnectedSeatSince.empty() || _localReconnectPending || batchWaiting);
}

// ---- The table chosen for the next or current start

void OstrelTableSession::SelectGameMode(Engine::Runtime& runtime, TarneebGameMode gameMode)
{
    StaticsOf(runtime).selectedGameMode = gameMode;
    runtime.GetLog().Info("[OstrelTableSession] Selected game mode: {0}", SessionText::Mode(gameMode));
}

TarneebGameMode OstrelTableSession::SelectedGameMode(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).selectedGameMode;
}

void OstrelTableSession::SetSelectedEntryFee(Engine::Runtime& runtime, int entryFee)
{
    const int fee = NormalizeSelectedEntryFee(entryFee);
    StaticsOf(runtime).selectedEntryFee = fee;
    runtime.GetLog().Info("[OstrelTableSession] Selected entry fee: {0}", fee);
    if (OstrelTableSession* session = Instance(runtime))
    {
        session->_paidTableStartCharged = fee == 0;
        session->_paidTableStartChargeInProgress = false;
    }
}

int OstrelTableSession::SelectedEntryFee(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).selectedEntryFee;
}

int OstrelTableSession::NormalizeSelectedEntryFee(int entryFee)
{
    // A fee of 3 was never a paid-table fee on its own; the table of 2 takes it.
    return entryFee == 3 ? 2 : std::max(0, entryFee);
}

// ---- Between tables

void OstrelTableSession::ResetForFreshTable()
{
    // Fees this device took for a table that never dealt go back to the players.
    if (!_paidTableChargedUserIds.empty())
        CancelChargeOf(_paidTableChargedTableId, QStringLiteral("charged_table_gone"));
    StopListeningToAuthority();
    _runner = nullptr;
    _authorityState = nullptr;
    _state.reset();
    _gameState.reset();
    _lastSnapshot.reset();
    _migrationBackupSnapshot.reset();
    _migrationBackupGameState.reset();

    _playerNames.clear();
    _playerUserIds.clear();
    _playerAvatarKeys.clear();
    _playerSeats.clear();
    _userSeats.clear();
    _disconnectedSeatSince.clear();
    _botSeats.clear();
    _monitorOriginalUserIdsBySeat.clear();
    _monitorOriginalNamesBySeat.clear();
    _cardPlayBatchQueue.clear();
    _cardPlayBatchInFlight = false;
    _nextCardPlayBatchRetryAt = 0;
    ++_cardPlayBatchGeneration;

    _localHandIds.clear();
    _localHandSeatIndex = -1;
    _pendingLocalHandIds.clear();
    _pendingLocalHandSeatIndex = -1;

    _lastMonitorSignature.reset();
    _paidTableStartChargeInProgress = false;
    _paidTableStartCharged = SelectedEntryFee(GetRuntime()) == 0;
    _paidTableChargedUserIds.clear();
    _paidTableChargedTableId.clear();
    RefreshFrameWork();
}

// ---- Shared by the session's parts

double OstrelTableSession::Now() const
{
    return GetRuntime().GetClock().RealTime();
}

void OstrelTableSession::EmitEvent(const QString& text) const
{
    Backend::ClientDebugLogger::Log(GetRuntime(), text);
}

bool OstrelTableSession::EventsOn() const
{
    return Backend::ClientDebugLogger::IsEnabled(GetRuntime());
}

QString OstrelTableSession::LocalUserId() const
{
    const App::GameSession* account = App::GameSession::Instance(GetRuntime());
    return account ? account->UserId() : QString();
}

} // namespace Velkaro::OstrelTable
