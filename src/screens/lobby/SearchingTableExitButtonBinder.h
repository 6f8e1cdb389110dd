#pragma once
// The exit button "ButtonexstSearching" of the searching panels: it abandons the search. The launcher's
// running search is cancelled, the waiting table is left on the backend (source
// "searching_exit_button"), the local wait is cancelled, the saved table forgotten, every network
// session shut down, and the player is back in the lobby. A hidden persistent bootstrapper binds the
// button at each scene load and every 0.5 s, so a button that appears later is bound too.
//
// The exit hides the panel that holds the button, which would end a routine owned by the button; so
// the exit runs on the device's own routines and holds the binder by a weak handle.

#include "engine/objects/Object.h"

#include <array>

namespace Velkaro::UI
{

class Button;

class SearchingTableExitButtonBinder final : public Engine::Component
{
public:
    static constexpr const char* ButtonName = "ButtonexstSearching";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr std::array<const char*, 3> SearchingPanelNames{"SearchingTablePanel", "SearchingTablePanelfree",
                                                                    "UI_FreeTableWaitingPanel"};
    static constexpr const char* LeaveSource = "searching_exit_button";

    // The installer after the first scene load.
    static void InstallBootstrapper(Engine::Runtime& runtime);

    void Bind(Button& button);
    bool IsBusy() const { return _busy; }

protected:
    void OnDestroy() override;

private:
    static constexpr const char* BootstrapperName = "SearchingTableExitButtonBootstrapper";
    // Binds the button of the active scene, when there is one.
    static void AttachToButton(Engine::Runtime& runtime);
    void OnClickExitSearching();
    static Engine::Routine ExitSearching(Engine::Runtime* runtime, Engine::Handle<SearchingTableExitButtonBinder> self);
    void SetButtonInteractable(bool interactable);

    Engine::Handle<Button> _button;
    bool _busy = false;
};

} // namespace Velkaro::UI
