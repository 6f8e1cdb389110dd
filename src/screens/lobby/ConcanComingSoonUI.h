#pragma once
// The lobby's "coming soon" notice for Concan, which is not playable yet: the designed picture "SOON",
// hidden as every lobby loads and shown on top of everything for 3 s of real time whenever the player
// picks Concan (a pause of the game clock does not hold it up). A second showing starts the 3 s again.

#include "engine/objects/Object.h"

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class ConcanComingSoonUI final : public Engine::Component
{
public:
    static constexpr const char* LobbySceneName = "MainMenuScene";
    static constexpr const char* NoticeObjectName = "SOON";
    static constexpr double DisplaySeconds = 3.0;

    // The installer after the first scene; nothing on a device without a screen.
    static void Install(Engine::Runtime& runtime);
    // Shows the notice of the scene that holds the owner.
    static void Show(const Engine::Component& owner);
    // The notice of a loaded lobby, made on its "SOON" object (nested at any depth, inactive included).
    static ConcanComingSoonUI* FindPanel(Engine::Scene& scene);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _visible = false;
    double _hideAt = 0;
};

} // namespace Velkaro::UI
