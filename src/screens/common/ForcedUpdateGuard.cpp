/*
 * Blocks the client when the backend's answer forces an update. Install creates one persistent
 * object, Awake settles which guard is the registered one, and Start runs CheckVersionRoutine for
 * that one alone. A forcing answer goes to ShowForcedUpdate, which raises the flag behind
 * IsBlockedByUpdate, stops the clock and fills the panel; while _blocking holds, OnSceneLoaded
 * brings the panel to the front again after a load. OnDestroy gives the clock its old scale back
 * and lowers the flag.
 */
#include "screens/common/ForcedUpdateGuard.h"

#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <algorithm>

namespace Velkaro::UI
{

namespace
{

using namespace Qt::Literals::StringLiterals;

// Lives in the runtime's Statics, so the guard and the flag belong to one Runtime and not to the
// whole process.
struct GuardState
{
    Engine::Handle<ForcedUpdateGuard> instance;
    bool blockedByUpdate = false;
};

GuardState& StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<GuardState>();
}

// Depth first. A named object without a T gives an empty handle and its children are not searched,
// but the walk goes on with the objects after it.
template <class T>
Engine::Handle<T> NamedUnder(Engine::Object& root, QStringView name)
{
    if (root.Name() == name)
        return root.GetComponent<T>();
    for (const auto& child : root.Children())
        if (auto found = NamedUnder<T>(*child, name))
            return found;
    return {};
}

} // namespace

void ForcedUpdateGuard::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless() || StateOf(runtime).instance)
        return;
    for (const QString& argument : runtime.GetEnvironment().Arguments())
        if (argument.compare(QString::fromLatin1(DedicatedServerArg), Qt::CaseInsensitive) == 0)
            return;
    runtime.CreatePersistentObject(QString::fromLatin1(GuardObjectName)).AddComponent<ForcedUpdateGuard>();
}

bool ForcedUpdateGuard::IsBlockedByUpdate(Engine::Runtime& runtime)
{
    return StateOf(runtime).blockedByUpdate;
}

// Each step shifts the code by two decimal digits: "1.4.12" runs 1, 104, 10412. A part above 99 is
// cut to 99 and a missing one counts 0, so "2.150" gives 29900. An unreadable part counts 0 too:
// "1.2b.3" gives 10003. Parts after the third are ignored, and an empty name ends at 0 and so
// returns the fallback.
int ForcedUpdateGuard::VersionCodeFromName(const QString& versionName)
{
    const QStringList parts = versionName.split(u'.');
    int code = 0;
    for (int i = 0; i < 3; ++i)
    {
        bool readable = false;
        const int part = i < parts.size() ? parts[i].toInt(&readable) : 0;
        code = code * 100 + (readable ? std::clamp(part, 0, 99) : 0);
    }
    return code > 0 ? code : FallbackClientVersionCode;
}

void ForcedUpdateGuard::Awake()
{
    GuardState& state = StateOf(GetRuntime());
    // A second guard removes itself before it registers anything; Start tests the instance again,
    // so it does not ask the backend either.
    if (state.instance && state.instance.Get() != this)
    {
        GetRuntime().Destroy(GetObject());
        return;
    }
    state.instance = this;
    GetRuntime().KeepAcrossLoads(GetObject());
    GetRuntime().SceneLoaded.Add(this, &ForcedUpdateGuard::OnSceneLoaded);
}

void ForcedUpdateGuard::OnSceneLoaded(Engine::Scene&)
{
    if (_blocking)
        ShowPanel();
}

void ForcedUpdateGuard::Start()
{
    if (StateOf(GetRuntime()).instance.Get() == this)
        StartRoutine(CheckVersionRoutine(this));
}

void ForcedUpdateGuard::OnDestroy()
{
    Engine::Runtime& runtime = GetRuntime();
    GuardState& state = StateOf(runtime);
    if (state.instance.Get() == this || !state.instance)
        state.instance = nullptr;
    runtime.SceneLoaded.Remove(this, &ForcedUpdateGuard::OnSceneLoaded);
    // Only a guard that blocked has a saved time scale and a raised flag to take back; a duplicate
    // on its way out leaves both alone.
    if (_blocking)
    {
        runtime.GetClock().SetTimeScale(_previousTimeScale);
        state.blockedByUpdate = false;
    }
    if (Engine::Object* panel = _panel.Get())
        runtime.Destroy(*panel);
}

QString ForcedUpdateGuard::VersionName() const
{
    const Engine::Device* device = GetRuntime().GetDevice();
    return device ? device->ApplicationVersion() : QString();
}

int ForcedUpdateGuard::ClientVersionCode() const
{
    return VersionCodeFromName(VersionName());
}

// Takes a handle because the guard can be destroyed while the request is awaited. The answers land
// in locals of the coroutine, and self is tested after the wait before it is used again.
Engine::Routine ForcedUpdateGuard::CheckVersionRoutine(Engine::Handle<ForcedUpdateGuard> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    if (!self->backendClient)
        self->backendClient = &Backend::BackendClient::Ensure(runtime);
    Backend::BackendClient* client = self->backendClient.Get();
    if (!client)
    {
        runtime.GetLog().Warning("[ForcedUpdate] BackendClient missing; update check skipped.");
        co_return;
    }
    const int versionCode = self->ClientVersionCode();
    const Engine::Device* device = runtime.GetDevice();
    std::optional<Backend::AppVersionResponseDto> answer;
    std::optional<QString> failure;
    Engine::Routine check = client->GetAppVersion(
        versionCode, self->VersionName(), device ? device->PlatformName() : QString(),
        [&answer](Backend::AppVersionResponseDto response) { answer = std::move(response); },
        [&failure](QString error) { failure = std::move(error); });
    co_await check;
    if (!self)
        co_return;
    // Only force_update decides. The minimum and latest codes are merely logged, so a client below
    // the latest version still goes on when the flag is not set.
    if (answer && answer->force_update)
    {
        self->ShowForcedUpdate(*answer);
        co_return;
    }
    if (answer)
    {
        runtime.GetLog().Info("[ForcedUpdate] Client accepted. Local={0} Min={1} Latest={2}", versionCode,
                              answer->min_version_code, answer->latest_version_code);
        co_return;
    }
    runtime.GetLog().Warning("[ForcedUpdate] Version check failed: {0}", failure.value_or(QString()));
}

void ForcedUpdateGuard::ShowForcedUpdate(const Backend::AppVersionResponseDto& response)
{
    Engine::Runtime& runtime = GetRuntime();
    StateOf(runtime).blockedByUpdate = true;
    _updateUrl = response.update_url;
    // The scale is saved on the first call only. A second call would read the 0 set below, and
    // OnDestroy would then restore a stopped clock.
    if (!_blocking)
    {
        _previousTimeScale = runtime.GetClock().TimeScale();
        _blocking = true;
    }
    runtime.GetClock().SetTimeScale(0);
    // The flag and the clock are set before this point, so the client is blocked even when the
    // panel cannot be made. The panel starts inactive and is shown once its texts are filled in.
    if (EnsurePanel())
    {
        if (Text* title = _titleText.Get())
            title->SetText(u"تحديث إجباري"_s);
        if (Text* message = _messageText.Get())
            message->SetText(response.message.trimmed().isEmpty()
                                 ? u"يوجد تحديث جديد للعبة. يجب تثبيت آخر نسخة للمتابعة."_s
                                 : response.message);
        if (Text* version = _versionText.Get())
            version->SetText(u"نسختك: "_s + VersionName() + u"  |  آخر نسخة: "_s + response.latest_version_name);
        if (Button* button = _updateButton.Get())
        {
            button->onClick.Remove(this, &ForcedUpdateGuard::OpenUpdateUrl);
            button->onClick.Add(this, &ForcedUpdateGuard::OpenUpdateUrl);
            button->SetInteractable(!_updateUrl.trimmed().isEmpty());
        }
        ShowPanel();
    }
    runtime.GetLog().Info("[ForcedUpdate] Blocking client. Local={0} Min={1} Latest={2} Url={3}", ClientVersionCode(),
                          response.min_version_code, response.latest_version_code, _updateUrl);
}

bool ForcedUpdateGuard::EnsurePanel()
{
    if (_panel)
        return true;
    Engine::Object* panel = MakePanel(GetRuntime(), QString::fromLatin1(PanelFile), nullptr);
    if (!panel)
        return false;
    _panel = panel;
    _titleText = NamedUnder<Text>(*panel, u"TXT_UpdateTitle");
    _messageText = NamedUnder<Text>(*panel, u"TXT_UpdateMessage");
    _versionText = NamedUnder<Text>(*panel, u"TXT_UpdateVersion");
    _updateButton = NamedUnder<Button>(*panel, u"BTN_UpdateNow");
    panel->SetActive(false);
    return true;
}

void ForcedUpdateGuard::ShowPanel()
{
    if (Engine::Object* panel = _panel.Get())
    {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
}

void ForcedUpdateGuard::OpenUpdateUrl()
{
    if (!_updateUrl.trimmed().isEmpty())
        OpenLink(GetRuntime(), _updateUrl);
}

} // namespace Velkaro::UI
