#pragma once
// One device's whole world: its clocks, scheduler, log, randomness, scenes and persistent objects, and
// the shared state that classes keep "per process". There are no mutable globals: two runtimes in one
// thread are two devices that share nothing, which is how tests run a backend, a relay, table servers
// and many clients on one virtual clock.
//
// A frame (Step) runs, in order: the Start of components woken since the last frame, the work that has
// come due (timers and routines), the Update of components that asked for one, and at its end the
// requested scene load (the last request wins) and the deferred destruction of objects, then raises
// FrameEnded.

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/http/HttpTransport.h"
#include "engine/log/Log.h"
#include "engine/objects/Scene.h"
#include "engine/settings/ProtectedStore.h"
#include "engine/settings/Settings.h"
#include "engine/system/Device.h"
#include "engine/system/Environment.h"
#include "engine/system/PushPlatform.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Velkaro::Engine
{

// The three points at which installers run, in this order.
enum class LoadPoint
{
    SubsystemRegistration, // first of all
    BeforeSceneLoad,       // before the first scene loads
    AfterSceneLoad,        // once the first scene has loaded
};

struct Installer
{
    LoadPoint point;
    const char* name;
    void (*install)(Runtime& runtime);
};

struct RuntimeOptions
{
    const TimeSource* time = nullptr;        // required; outlives the runtime
    QDateTime utcAtStart;                    // default: the current UTC time
    std::optional<std::uint64_t> randomSeed; // default: the system's random source
    bool headless = false;                   // no window: parts that only draw skip themselves
};

class Runtime
{
public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }
    Log& GetLog() { return _log; }
    Random& GetRandom() { return _random; }
    bool IsHeadless() const { return _headless; }

    // ---- The device's services, plugged in by the program or a test. Without them a device keeps its
    // settings and secrets in memory, has no network, and no device services.
    Settings& GetSettings();
    void SetSettings(std::unique_ptr<Settings> settings) { _settings = std::move(settings); }
    ProtectedStore& GetProtectedStore();
    void SetProtectedStore(std::unique_ptr<ProtectedStore> store) { _protectedStore = std::move(store); }
    HttpTransport* GetHttp() const { return _http.get(); }
    void SetHttp(std::unique_ptr<HttpTransport> http) { _http = std::move(http); }
    Device* GetDevice() const { return _device.get(); }
    void SetDevice(std::unique_ptr<Device> device) { _device = std::move(device); }
    const Environment& GetEnvironment() const { return _environment; }
    void SetEnvironment(Environment environment) { _environment = std::move(environment); }
    // None on a device without push and notification services.
    PushPlatform* GetPushPlatform() const { return _pushPlatform.get(); }
    void SetPushPlatform(std::unique_ptr<PushPlatform> platform) { _pushPlatform = std::move(platform); }

    // ---- Start-up
    // Runs the installers of the first two points, loads the first scene at once, then runs those of
    // the last point.
    void Start(std::span<const Installer> installers, const QString& firstScene);

    // ---- Scenes and objects
    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return *_persistentScene; }
    // What a scene is made of, by name; a scene without a builder loads empty.
    void SetSceneBuilder(std::function<void(Scene&)> builder) { _sceneBuilder = std::move(builder); }
    // Replaces the active scene at the end of the frame; the last request wins.
    void LoadScene(QString name);
    const std::optional<QString>& PendingSceneLoad() const { return _pendingScene; }
    // Raised after every scene load, once the new scene's components are awake and enabled.
    Event<Scene&> SceneLoaded;
    // How an installer hooks scene loads: removes an earlier registration under the id, adds the
    // handler to SceneLoaded, and runs it at once for the active scene, so installing twice leaves one
    // handler and the scene already loaded is not missed.
    void OnEverySceneLoad(HandlerId id, std::function<void(Scene&)> handler);

    // ---- Pause: the window is hidden or the program suspended (not merely another window having the
    // keyboard). Raised with true on pausing and false on coming back.
    Event<bool> PauseChanged;
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused)
    {
        if (_paused == paused)
            return;
        _paused = paused;
        PauseChanged(paused);
    }

    // ---- Focus: the program's window is the one the user works in. A device starts focused; raised with
    // the new value at every change.
    Event<bool> FocusChanged;
    bool HasFocus() const { return _focused; }
    void SetFocused(bool focused)
    {
        if (_focused == focused)
            return;
        _focused = focused;
        FocusChanged(focused);
    }

    // A new root object in the active scene.
    Object& CreateObject(QString name);
    // A new root object that survives scene loads.
    Object& CreatePersistentObject(QString name);
    // Moves a root object (or the root of its tree) into the persistent scene.
    void KeepAcrossLoads(Object& object);
    // Ends the object (with its children) or the component at the end of the frame; they read as
    // destroyed at once.
    void Destroy(Object& object);
    void Destroy(Component& component);

    // The first object with the name, depth first: the active scene, then the persistent one.
    Object* Find(QStringView name, NameRule rule, bool includeInactive = true) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const
    {
        if (T* found = _activeScene->FindComponent<T>(includeInactive))
            return found;
        return _persistentScene->FindComponent<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const
    {
        auto found = _activeScene->FindComponents<T>(includeInactive);
        auto persistent = _persistentScene->FindComponents<T>(includeInactive);
        found.insert(found.end(), persistent.begin(), persistent.end());
        return found;
    }
    // The component on a persistent object of its own name, made when missing: the form of every
    // "single instance" of the program.
    template <class T>
    T& EnsurePersistent(const QString& objectName)
    {
        if (T* found = _persistentScene->FindComponent<T>(true))
            return *found;
        return CreatePersistentObject(objectName).AddComponent<T>();
    }

    // State that a class shares among all its instances on this device, made on first use.
    template <class T>
    T& Statics()
    {
        auto& slot = _statics[&StaticsKey<T>];
        if (!slot)
            slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    // A host for routines that belong to the device rather than to a component.
    RoutineHost& Routines() { return *_routines; }

    // ---- Frames
    void Step();
    // Raised at the end of every frame, after its scene load and destruction: a part that sleeps
    // until a frame may have given it work looks again here, without asking for frames of its own.
    Event<> FrameEnded;
    // Real seconds until there is work: 0 when the next frame has some, Scheduler::Never when idle.
    double NextWorkIn() const;
    // Called whenever work is added from outside a frame, so that a sleeping loop wakes.
    void SetWakeHandler(std::function<void()> wake) { _wake = std::move(wake); }
    void Wake() const
    {
        if (_wake)
            _wake();
    }

private:
    friend class Component;
    friend class Object;

    void QueueStart(Component& component);
    void SetUpdating(Component& component, bool updating);
    void RunInstallers(std::span<const Installer> installers, LoadPoint point);
    void LoadSceneNow(const QString& name);
    void RunPendingDestruction();
    void TearDown(Object& object);
    Object& CreateIn(Scene& scene, QString name);

    bool _headless;
    Clock _clock;
    Scheduler _scheduler;
    Log _log;
    Random _random;
    Environment _environment;
    std::unique_ptr<Settings> _settings;
    std::unique_ptr<ProtectedStore> _protectedStore;
    std::unique_ptr<HttpTransport> _http;
    std::unique_ptr<Device> _device;
    // Before the scenes, so that components still find it while they are torn down.
    std::unique_ptr<PushPlatform> _pushPlatform;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _activeScene;
    std::function<void(Scene&)> _sceneBuilder;
    std::optional<QString> _pendingScene;
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<Component>> _updating;
    std::vector<Handle<Object>> _objectsToDestroy;
    std::vector<Handle<Component>> _componentsToDestroy;
    // Keyed by the address of a constant of each type: found by a pointer's hash, where a type's
    // name would be compared character by character, on paths as hot as every card played.
    template <class T>
    static constexpr char StaticsKey = 0;
    std::unordered_map<const void*, std::shared_ptr<void>> _statics;
    std::unique_ptr<RoutineHost> _routines;
    std::function<void()> _wake;
    bool _inFrame = false;
    bool _paused = false;
    bool _focused = true;
};

} // namespace Velkaro::Engine
