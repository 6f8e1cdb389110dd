#pragma once
// A build that the backend no longer accepts stops at once: once per process the guard asks the
// backend for its verdict on this version, and when the answer forces an update it freezes the game
// clock and covers every screen, in every later scene too, with a panel whose one action opens the
// update link. Any other outcome, failures included, lets the client go on. There is no guard in a
// headless run or in a table server.

#include "backend/BackendClient.h"
#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{

class Button;
class Text;

class ForcedUpdateGuard final : public Engine::Component
{
public:
    static constexpr const char* GuardObjectName = "ForcedUpdateGuard";
    static constexpr const char* DedicatedServerArg = "-vkrDedicatedServer";
    // The panel, ":/scenes/ForcedUpdatePanel.qml", a canvas over every screen.
    static constexpr const char* PanelFile = "ForcedUpdatePanel";
    static constexpr int FallbackClientVersionCode = 1;

    // Installer before the first scene.
    static void Install(Engine::Runtime& runtime);
    static bool IsBlockedByUpdate(Engine::Runtime& runtime);
    // The version code of a version name: a.b.c as a × 10000 + b × 100 + c, each part 0 to 99; 1 when
    // that gives nothing above 0.
    static int VersionCodeFromName(const QString& versionName);

    Engine::Handle<Backend::BackendClient> backendClient;

    void OpenUpdateUrl();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine CheckVersionRoutine(Engine::Handle<ForcedUpdateGuard> self);
    void OnSceneLoaded(Engine::Scene& scene);
    void ShowForcedUpdate(const Backend::AppVersionResponseDto& response);
    bool EnsurePanel();
    void ShowPanel();
    int ClientVersionCode() const;
    QString VersionName() const;

    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _titleText, _messageText, _versionText;
    Engine::Handle<Button> _updateButton;
    QString _updateUrl;
    double _previousTimeScale = 1;
    bool _blocking = false;
};

} // namespace Velkaro::UI
