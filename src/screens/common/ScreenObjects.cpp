#include "screens/common/ScreenObjects.h"

#include "ui/Button.h"
#include "ui/DesignedScenes.h"
#include "ui/Kinds.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

#include <QHash>
#include <QQmlComponent>

#include <memory>

namespace Velkaro::UI
{

namespace
{

// Each panel's file is compiled once per device and made again from the cache.
struct PanelFiles
{
    QHash<QString, std::shared_ptr<QQmlComponent>> components;
};

Button* FindButtonIn(const Engine::Scene& scene, QStringView name)
{
    for (Engine::Object* object : scene.FindAll(name, Engine::NameRule::Exact, true))
        if (auto* button = object->GetComponent<Button>())
            return button;
    return nullptr;
}

} // namespace

Button* FindButton(Engine::Runtime& runtime, QStringView name, const Engine::Scene* only)
{
    if (only)
        return FindButtonIn(*only, name);
    if (Button* found = FindButtonIn(runtime.ActiveScene(), name))
        return found;
    return FindButtonIn(runtime.PersistentScene(), name);
}

Engine::Object* FirstCanvas(Engine::Runtime& runtime)
{
    for (const auto& root : runtime.ActiveScene().Roots())
        if (auto* rect = root->GetComponent<RectTransform>(); rect && qobject_cast<CanvasNode*>(rect->GetNode()))
            if (!root->IsDestroyed())
                return root.get();
    return nullptr;
}

Engine::Object* MakePanel(Engine::Runtime& runtime, const QString& file, Engine::Object* parent)
{
    Screen& screen = Screen::Of(runtime);
    if (!screen.qml || !screen.frame)
        return nullptr;
    auto& slot = runtime.Statics<PanelFiles>().components[file];
    if (!slot)
        slot = std::make_shared<QQmlComponent>(screen.qml, QUrl(QStringLiteral("qrc:/scenes/%1.qml").arg(file)));
    auto* item = qobject_cast<QQuickItem*>(slot->create());
    if (!item)
    {
        runtime.GetLog().Error("[Scenes] The panel {0} could not be made: {1}", file, slot->errorString());
        return nullptr;
    }
    QQuickItem* parentItem = screen.frame;
    if (parent)
        if (auto* rect = parent->GetComponent<RectTransform>(); rect && rect->GetNode())
            parentItem = rect->GetNode();
    item->setParentItem(parentItem);
    item->setParent(parentItem);
    Engine::Scene& scene = parent ? *parent->GetScene() : runtime.PersistentScene();
    Engine::Object* panel = BindDesignedTree(scene, item, parent);
    if (!panel)
    {
        runtime.GetLog().Error("[Scenes] The panel {0} is not made of nodes.", file);
        delete item;
    }
    return panel;
}

void SetBusy(Button* button, bool busy)
{
    if (!button)
        return;
    if (auto* rect = button->GetObject().GetComponent<RectTransform>(); rect && rect->GetNode())
        rect->GetNode()->setProperty("busy", busy);
}

bool OpenLink(Engine::Runtime& runtime, const QString& url)
{
    Engine::Device* device = runtime.GetDevice();
    return device && device->OpenUrl(url);
}

} // namespace Velkaro::UI
