/*
 * Ties four named lobby buttons to game choices through one selector component. A handler on every
 * scene load creates the selector, and its Start looks the buttons up by name and adds their click
 * actions. A playable game goes into the session and the lobby loads again, while Concan ends in a
 * notice. A table server process gets no selector.
 */
#include "screens/lobby/GameModeSelector.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "launch/server/DedicatedServerOptions.h"
#include "screens/lobby/ConcanComingSoonUI.h"
#include "ui/Button.h"

namespace Velkaro::UI
{

using OstrelTable::TarneebGameMode;

namespace
{
// Holds no data: the address of the runtime's instance is the id under which the scene-load
// handler is registered.
struct Installed
{
};

bool IsTableServer(Engine::Runtime& runtime)
{
    return OstrelTable::DedicatedServerOptions::IsDedicatedServerProcess(runtime.GetEnvironment());
}
} // namespace

void GameModeSelector::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void GameModeSelector::EnsureForScene(Engine::Scene& scene)
{
    // Two selectors would both bind the same buttons, and one click would then choose and load
    // twice.
    if (IsTableServer(scene.GetRuntime()) || scene.Name() != QString::fromLatin1(TableMenuSceneName) ||
        scene.GetRuntime().FindComponent<GameModeSelector>(true))
        return;
    scene.CreateObject(QStringLiteral("GameModeSelector")).AddComponent<GameModeSelector>();
}

void GameModeSelector::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    if (IsTableServer(runtime))
    {
        SetEnabled(false);
        return;
    }
    if (runtime.ActiveScene().Name() != QString::fromLatin1(TableMenuSceneName))
        return;
    // The click actions hold a handle and resolve it on each click, so a click after the selector
    // is gone does nothing.
    const Engine::Handle<GameModeSelector> self(this);
    const auto select = [self](TarneebGameMode mode) {
        return [self, mode] {
            if (GameModeSelector* selector = self.Get())
                selector->SelectMode(mode);
        };
    };
    _trixButton = FindButton(QString::fromLatin1(TrixButtonName));
    Bind(_trixButton.Get(), TrixButtonName, "Trix", select(TarneebGameMode::Trix));
    _tarneeb41Button = FindButton(QString::fromLatin1(Tarneeb41ButtonName));
    Bind(_tarneeb41Button.Get(), Tarneeb41ButtonName, "FortyOne", select(TarneebGameMode::FortyOne));
    _concanButton = FindButton(QString::fromLatin1(ConcanButtonName));
    Bind(_concanButton.Get(), ConcanButtonName, "Concan", select(TarneebGameMode::Concan));
    _changeGameModeButton = FindButton(QString::fromLatin1(ChangeGameModeButtonName));
    Bind(_changeGameModeButton.Get(), ChangeGameModeButtonName, TableMenuSceneName, [self] {
        if (GameModeSelector* selector = self.Get())
            selector->ReturnToTableMenuScene();
    });
}

Button* GameModeSelector::FindButton(QStringView name) const
{
    Button* found = nullptr;
    GetRuntime().ActiveScene().ForEach([&](Engine::Object& object) {
        // True goes on to the next object, false ends the walk. The first match ends it even
        // without a Button on it, and the result is then null.
        if (object.Name().trimmed() != name)
            return true;
        found = object.GetComponent<Button>();
        return false;
    });
    return found;
}

void GameModeSelector::Bind(Button* button, const char* name, const char* target, std::function<void()> action)
{
    if (!button)
        return;
    // All four handlers share this owner, so the hash of the button's name tells their ids apart.
    button->onClick.Add(Engine::HandlerId(this, int(qHash(QString::fromLatin1(name)))), std::move(action));
    GetRuntime().GetLog().Info("[GameModeSelector] Bound {0} -> {1}", QString::fromLatin1(name),
                               QString::fromLatin1(target));
}

void GameModeSelector::SelectMode(TarneebGameMode gameMode)
{
    // Returns before the session is touched, so the mode chosen earlier stays and no scene is
    // loaded.
    if (gameMode == TarneebGameMode::Concan)
    {
        ConcanComingSoonUI::Show(*this);
        return;
    }
    App::GameSession::EnsureExists(GetRuntime()).SetSelectedGameMode(gameMode);
    GetRuntime().LoadScene(QString::fromLatin1(TableMenuSceneName));
}

void GameModeSelector::ReturnToTableMenuScene()
{
    GetRuntime().LoadScene(QString::fromLatin1(TableMenuSceneName));
}

} // namespace Velkaro::UI
