#include "screens/table/TournamentTableProgressUI.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "realtime/NetworkSession.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableSceneObjects.h"
#include "table/session/OstrelTableSession.h"

namespace Velkaro::UI
{

namespace
{
struct Installed
{
    bool handler = false;
};
} // namespace

void TournamentTableProgressUI::Install(Engine::Runtime& runtime)
{
    auto& installed = runtime.Statics<Installed>();
    if (!installed.handler)
    {
        installed.handler = true;
        runtime.SceneLoaded.Add(Engine::HandlerId(&installed), [&runtime](Engine::Scene&) { OnSceneLoaded(runtime); });
    }
}

void TournamentTableProgressUI::OnSceneLoaded(Engine::Runtime& runtime)
{
    FlagsOf(runtime) = {};
}

QString TournamentTableProgressUI::CurrentRoomName(Engine::Runtime& runtime)
{
    const auto* table = OstrelTable::OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = table ? table->Runner() : nullptr;
    if (runner && !runner->SessionName().trimmed().isEmpty())
        return runner->SessionName();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session ? session->LastRoomName() : QString();
}

bool TournamentTableProgressUI::HasTournamentContext(Engine::Runtime& runtime)
{
    const Flags& flags = FlagsOf(runtime);
    return flags.isWinnerWaiting || flags.isRecovering ||
           CurrentRoomName(runtime).startsWith(u"tournament-", Qt::CaseInsensitive);
}

bool TournamentTableProgressUI::TryRecoverConnection(Engine::Runtime& runtime, const QString& roomName)
{
    const App::GameSession* session = App::GameSession::Instance(runtime);
    if (!TableSceneObjects::IsInTableScene(runtime) || !roomName.startsWith(u"tournament-", Qt::CaseInsensitive) ||
        !session || !session->IsLoggedIn())
        return false;
    Engine::Object* object = FindInSceneOrder(runtime, QString::fromLatin1(ObjectName));
    if (!object)
        object = &runtime.CreateObject(QString::fromLatin1(ObjectName));
    auto& view = object->EnsureComponent<TournamentTableProgressUI>();
    Flags& flags = FlagsOf(runtime);
    if (flags.isReturningToLobby)
        return true;
    if (!flags.isRecovering && !flags.isWinnerWaiting)
        TableReconnectingPanelSpinner::ShowUntilReady(runtime, 20, 1);
    view.BeginRecovery();
    return true;
}

void TournamentTableProgressUI::BeginRecovery()
{
    FlagsOf(GetRuntime()).isRecovering = true;
    WantUpdates(true);
}

// The recovery ends once the table is back: the session runs again and the local player is seated.
void TournamentTableProgressUI::Update()
{
    Flags& flags = FlagsOf(GetRuntime());
    const auto* session = OstrelTable::OstrelTableSession::Instance(GetRuntime());
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    const bool back = runner && runner->IsRunning() && session->State() && session->State()->localSeatIndex >= 0;
    if (!flags.isRecovering || back)
    {
        flags.isRecovering = false;
        WantUpdates(false);
    }
}

} // namespace Velkaro::UI
