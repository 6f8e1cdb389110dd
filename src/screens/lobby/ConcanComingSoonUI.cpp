/*
 * Shows a lobby notice for a fixed time and hides it again. Show stamps the hiding time and
 * activates the object, Update deactivates it once the real-time clock gets there, and FindPanel
 * supplies the component to Install and Show.
 */
#include "screens/lobby/ConcanComingSoonUI.h"

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"

namespace Velkaro::UI
{

namespace
{
struct Installed
{
};

Engine::Object* FindNamedUnder(Engine::Object& object, QStringView name)
{
    // The object itself is tested first, then its children depth first, so the first match in tree
    // order wins.
    if (object.Name() == name)
        return &object;
    for (const auto& child : object.Children())
        if (Engine::Object* found = FindNamedUnder(*child, name))
            return found;
    return nullptr;
}
} // namespace

void ConcanComingSoonUI::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless())
        return;
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), [](Engine::Scene& scene) {
        if (ConcanComingSoonUI* notice = FindPanel(scene))
            notice->GetObject().SetActive(false);
    });
}

ConcanComingSoonUI* ConcanComingSoonUI::FindPanel(Engine::Scene& scene)
{
    if (!scene.IsLoaded() || scene.Name() != QString::fromLatin1(LobbySceneName))
        return nullptr;
    // The component is made on the first find; later calls get the same one.
    for (const auto& root : scene.Roots())
        if (Engine::Object* object = FindNamedUnder(*root, QString::fromLatin1(NoticeObjectName)))
            return &object->EnsureComponent<ConcanComingSoonUI>();
    return nullptr;
}

void ConcanComingSoonUI::Show(const Engine::Component& owner)
{
    Engine::Scene* scene = owner.GetObject().GetScene();
    ConcanComingSoonUI* notice = scene ? FindPanel(*scene) : nullptr;
    if (!notice)
    {
        owner.GetRuntime().GetLog().Warning("[Concan] Missing SOON image in MainMenuScene.");
        return;
    }
    // Both fields are set before the activation below, so that the first Update already has the
    // new time.
    notice->_visible = true;
    notice->_hideAt = owner.GetRuntime().GetClock().RealTime() + DisplaySeconds;
    Engine::Object& object = notice->GetObject();
    object.SetAsLastSibling();
    object.SetActive(true);
}

void ConcanComingSoonUI::Awake()
{
    WantUpdates(true); // only while the notice is up: an inactive object gets no updates
}

void ConcanComingSoonUI::Update()
{
    if (_visible && GetRuntime().GetClock().RealTime() >= _hideAt)
        GetObject().SetActive(false);
}

void ConcanComingSoonUI::OnDisable()
{
    // Clearing the flag here covers a notice switched off from elsewhere as well as by Update.
    _visible = false;
}

} // namespace Velkaro::UI
