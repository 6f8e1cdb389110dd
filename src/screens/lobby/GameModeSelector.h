#pragma once
// The lobby's plain game-mode buttons, when a designed lobby has them: "BTN_Trix" and "BTN_Tarneeb41"
// choose that game and load the lobby again, "BTN_Concan" shows the coming-soon notice, and
// "BTN_ChangeGameMode" loads the lobby again. A lobby without them gets a selector that binds nothing.

#include "engine/objects/Object.h"
#include "rules/Card.h"

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class Button;

class GameModeSelector final : public Engine::Component
{
public:
    static constexpr const char* TableMenuSceneName = "MainMenuScene";
    static constexpr const char* TrixButtonName = "BTN_Trix";
    static constexpr const char* Tarneeb41ButtonName = "BTN_Tarneeb41";
    static constexpr const char* ConcanButtonName = "BTN_Concan";
    static constexpr const char* ChangeGameModeButtonName = "BTN_ChangeGameMode";

    // The installer after the first scene; never in the table server.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    void SelectMode(OstrelTable::TarneebGameMode gameMode);
    void ReturnToTableMenuScene();

protected:
    void Start() override;

private:
    // The button of the first object of the active scene, inactive ones included, whose name trimmed is
    // exactly the given one.
    Button* FindButton(QStringView name) const;
    void Bind(Button* button, const char* name, const char* target, std::function<void()> action);

    Engine::Handle<Button> _trixButton;
    Engine::Handle<Button> _tarneeb41Button;
    Engine::Handle<Button> _concanButton;
    Engine::Handle<Button> _changeGameModeButton;
};

} // namespace Velkaro::UI
