// How the launcher comes to be in the lobby and the table scene, what it does on each scene load, and
// the lobby's free entry that it drives through the screens: the free-table button, the mode choice and
// the searching panel.

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/OstrelTableLauncherStatics.h"
#include "launch/RoomNames.h"
#include "launch/server/DedicatedServerOptions.h"

namespace Velkaro::OstrelTable
{

namespace
{

// Names the device's one scene-loaded handler of the launcher.
struct SceneHook
{
};

// Takes the runtime rather than a launcher, because the static OnSceneLoaded must ask before any
// launcher exists.
bool IsDedicatedServer(Engine::Runtime& runtime)
{
    return DedicatedServerOptions::IsDedicatedServerProcess(runtime.GetEnvironment());
}

} // namespace

// The handler's id is the address of a SceneHook kept by the runtime, not of a launcher, since the
// handler itself brings the launcher into being. The lambda holds the runtime by reference, so the
// runtime must outlive the registration.
void OstrelTableLauncher::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<SceneHook>()),
                             [&runtime](Engine::Scene& scene) { OnSceneLoaded(runtime, scene); });
}

void OstrelTableLauncher::OnSceneLoaded(Engine::Runtime& runtime, Engine::Scene& scene)
{
    if (IsDedicatedServer(runtime))
        return;
    OstrelTableLauncher* launcher = Instance(runtime);
    // Only these two scenes bring a launcher into being. In another scene an existing launcher
    // still hears of the load, while a missing one stays missing.
    if (!launcher && (scene.Name() == u"MainMenuScene" || scene.Name() == u"GameTableScene"))
        launcher = &EnsureLauncher(runtime);
    if (launcher)
        launcher->HandleSceneLoaded(scene);
}

bool OstrelTableLauncher::IsDedicatedServerProcess() const
{
    return IsDedicatedServer(Runtime());
}

// Handles the scene that is already active, so a launcher made by OnSceneLoaded can see the same
// scene twice. The handling must therefore stand being repeated, as HookFreeTableButton does.
void OstrelTableLauncher::Start()
{
    if (IsDedicatedServerProcess())
    {
        SetEnabled(false);
        return;
    }
    HandleSceneLoaded(Runtime().ActiveScene());
}

void OstrelTableLauncher::HandleSceneLoaded(const Engine::Scene& scene)
{
    if (IsDedicatedServerProcess())
        return;
    if (scene.Name() == mainMenuSceneName)
    {
        // Both flags belong to one visit to the table scene; clearing them on each lobby load
        // keeps the last visit from colouring the next.
        _tableSceneReconnectStarted = false;
        StaticsOf(Runtime()).paidWaitingTableSceneMode = false;
        if (IsReconnectSuppressed())
            LauncherScreens::Of(Runtime()).HideLocalWaitingPanelsAfterLeave(Runtime());
        HookFreeTableButton();
    }
    else if (scene.Name() == tableSceneName)
    {
        TryAutoReconnectForTableScene();
    }
}

void OstrelTableLauncher::HookFreeTableButton()
{
    LauncherScreens& screens = LauncherScreens::Of(Runtime());
    // The lobby can load many times in one launcher's life. Dropping the earlier hook first keeps
    // a single hook per launcher.
    if (_buttonHooked)
        screens.UnhookFreeTableButton(*this);
    screens.HookFreeTableButton(*this);
    _buttonHooked = true;
}

// ---- The lobby's free entry

void OstrelTableLauncher::StartOstrelTable()
{
    // While a start is under way the button does nothing, so the mode choice cannot open over it.
    if (_isStarting)
        return;
    LauncherScreens::Of(Runtime()).ShowModeChoice(*this);
}

void OstrelTableLauncher::CloseFreeModeOptionsFromCarousel()
{
    LauncherScreens::Of(Runtime()).CloseFreeModeOptions(*this, true);
}

// The panel goes up before the road is chosen, so the player sees the search at once whether a
// fresh start or a return to the saved table follows.
void OstrelTableLauncher::StartDesignedFreeMode(TarneebGameMode gameMode)
{
    Engine::Runtime& runtime = Runtime();
    LauncherScreens::Of(runtime).CloseFreeModeOptions(*this, false);
    SetFreeSearchingPanelVisible(true);
    const App::GameSession* session = Session();
    Emit(Engine::FormatText("free_button_start_requested mode={0} savedMode={1} savedRoom={2}", gameMode,
                            session ? session->LastGameMode() : QString(),
                            session ? session->LastRoomName() : QString()));
    // A saved dedicated table wins over the mode just picked: gameMode is then dropped and the
    // player goes back to the saved room. Without a saved table, or with one that is not
    // dedicated, the fresh start goes ahead.
    const std::optional<TableRoomNames::SavedTable> saved = TableRoomNames::TryGetSavedTable(Session());
    if (saved && TableRoomNames::IsDedicatedTableRoom(saved->gameMode, saved->roomName))
    {
        runtime.GetLog().Info("[OstrelTable] Free table start redirected to saved dedicated table. Room={0}",
                              saved->roomName);
        Emit(QStringLiteral("free_button_redirect_to_saved room=") + saved->roomName);
        ReturnToSavedTableFromLobby();
        return;
    }
    StartOstrelTable(gameMode);
}

void OstrelTableLauncher::SetButtonInteractable(bool interactable)
{
    LauncherScreens::Of(Runtime()).SetButtonInteractable(*this, interactable);
}

void OstrelTableLauncher::HideModeChoice()
{
    LauncherScreens::Of(Runtime()).HideModeChoice(*this);
}

void OstrelTableLauncher::SetFreeSearchingPanelVisible(bool visible)
{
    Engine::Runtime& runtime = Runtime();
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    // The return prompt is held back before the panel appears, so that it does not cover the
    // search. Hiding the panel does not cut that period short.
    if (visible)
        screens.SuppressReturnPromptBriefly(runtime, 30);
    screens.SetFreeSearchingPanelVisible(*this, visible);
    if (visible)
        runtime.GetLog().Info("[FreeTable] Searching panel shown.");
}

bool OstrelTableLauncher::IsFreeSearchingPanelVisible() const
{
    return LauncherScreens::Of(Runtime()).IsFreeSearchingPanelVisible(*this);
}

} // namespace Velkaro::OstrelTable
