/*
 * Helpers without a shared owner that the screens' controllers call to find objects, show or hide
 * them, and create panels. The lookups differ in which scenes they search, whether inactive
 * objects count and how destroyed ones are treated, so one cannot simply replace another.
 * MakePanel is the longest path: it takes a compiled file from a per-runtime cache, creates the
 * item, places it under its parent and binds it into a scene.
 */
#include "screens/common/ScreenObjects.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DesignedScenes.h"
#include "ui/Kinds.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/Text.h"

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
    // Keyed by the file name without folder or extension, as passed to MakePanel.
    QHash<QString, std::shared_ptr<QQmlComponent>> components;
};

Button* FindButtonIn(const Engine::Scene& scene, QStringView name)
{
    // An object of the right name but without a button is passed over, and the search continues
    // with the next one.
    for (Engine::Object* object : scene.FindAll(name, Engine::NameRule::Exact, true))
        if (auto* button = object->GetComponent<Button>())
            return button;
    return nullptr;
}

} // namespace

Engine::Object* FindTrimmedIgnoringCase(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    for (QStringView name : names)
        if (!name.trimmed().isEmpty())
            if (Engine::Object* found = runtime.ActiveScene().Find(name, Engine::NameRule::TrimmedIgnoringCase, true))
                return found;
    return nullptr;
}

// The names outrank the active state: for {"A", "B"} an inactive "A" is returned even when "B" is
// active. Active comes first only among objects of the same name.
Engine::Object* FindActiveFirst(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    for (QStringView name : names)
    {
        if (name.trimmed().isEmpty())
            continue;
        if (Engine::Object* active = runtime.Find(name, Engine::NameRule::Exact, false))
            return active;
        if (Engine::Object* any = runtime.Find(name, Engine::NameRule::Exact, true))
            return any;
    }
    return nullptr;
}

Engine::Object* FindActiveFirst(Engine::Runtime& runtime, QStringView name)
{
    return FindActiveFirst(runtime, {name});
}

Engine::Object* FindInSceneOrder(Engine::Runtime& runtime, QStringView name)
{
    Engine::Object* found = runtime.Find(name, Engine::NameRule::Exact, true);
    // A destroyed first match ends the search with none; later objects of that name are not tried.
    return found && !found->IsDestroyed() ? found : nullptr;
}

Engine::Object* FindUnder(Engine::Object& root, QStringView name)
{
    if (root.Name() == name)
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindUnder(*child, name))
            return found;
    return nullptr;
}

Engine::Object* FindLiveUnder(Engine::Object& root, QStringView name)
{
    // A destroyed object is not returned itself, but its children are still searched.
    if (!root.IsDestroyed() && root.Name() == name)
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindLiveUnder(*child, name))
            return found;
    return nullptr;
}

Text* TextOn(Engine::Object* object)
{
    return object ? object->GetComponentInChildren<Text>(true) : nullptr;
}

void SetTextOn(Engine::Object* object, const QString& value)
{
    // An equal text is not written again, which spares callers that refresh often a needless
    // update.
    if (Text* text = TextOn(object); text && text->Value() != value)
        text->SetText(value);
}

void ActivateHierarchy(Engine::Object& object)
{
    // Walks from the object up to its root, because an object under an inactive parent stays
    // hidden even when it is active itself.
    for (Engine::Object* at = &object; at; at = at->Parent())
        if (!at->ActiveSelf())
            at->SetActive(true);
}

void HideNamed(Engine::Runtime& runtime, QStringView name)
{
    if (Engine::Object* object = FindInSceneOrder(runtime, name); object && object->ActiveSelf())
        object->SetActive(false);
}

Button* FindButton(Engine::Runtime& runtime, QStringView name, const Engine::Scene* only)
{
    if (only)
        return FindButtonIn(*only, name);
    // The active scene is searched completely before the persistent one, so its button wins when
    // both have the name.
    if (Button* found = FindButtonIn(runtime.ActiveScene(), name))
        return found;
    return FindButtonIn(runtime.PersistentScene(), name);
}

Engine::Object* FirstCanvas(Engine::Runtime& runtime)
{
    // Only root objects are examined; a canvas nested deeper is not found here.
    for (const auto& root : runtime.ActiveScene().Roots())
        if (auto* rect = root->GetComponent<RectTransform>(); rect && qobject_cast<CanvasNode*>(rect->GetNode()))
            if (!root->IsDestroyed())
                return root.get();
    return nullptr;
}

Engine::Object& EnsureOverlayCanvas(Engine::Runtime& runtime, int sortingOrder)
{
    // An existing canvas is returned as it is: the given sorting order applies only to a newly
    // made one.
    if (Engine::Object* canvas = runtime.ActiveScene().Find(u"Canvas", Engine::NameRule::Exact, true))
        return *canvas;
    Engine::Object& canvas = runtime.CreateObject(QStringLiteral("Canvas"));
    canvas.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    canvas.AddComponent<CanvasScaler>();
    RectTransform::Of(canvas).Stretch();
    return canvas;
}

Engine::Object* MakePanel(Engine::Runtime& runtime, const QString& file, Engine::Object* parent)
{
    Screen& screen = Screen::Of(runtime);
    // Without a parent object the panel is drawn directly in the screen's frame.
    QQuickItem* parentItem = parent ? RectTransform::Of(*parent).GetNode() : screen.frame.data();
    if (!screen.qml || !parentItem || (parent && !parent->GetScene()))
        return nullptr;
    auto& slot = runtime.Statics<PanelFiles>().components[file];
    // Compiled at the first request only. The component stays in the cache whatever the outcome,
    // so later calls for the same file go straight to creating the item.
    if (!slot)
        slot = std::make_shared<QQmlComponent>(screen.qml, QUrl(QStringLiteral("qrc:/scenes/%1.qml").arg(file)));
    auto* item = qobject_cast<QQuickItem*>(slot->create());
    if (!item)
    {
        runtime.GetLog().Error("[Scenes] The panel {0} could not be made: {1}", file, slot->errorString());
        return nullptr;
    }
    item->setParentItem(parentItem);
    // Qt keeps two parents apart: the item parent above decides where the panel is drawn, the
    // object parent here makes it be deleted along with that item.
    item->setParent(parentItem);
    Engine::Scene& scene = parent ? *parent->GetScene() : runtime.PersistentScene();
    Engine::Object* panel = BindDesignedTree(scene, item, parent);
    if (!panel)
    {
        runtime.GetLog().Error("[Scenes] The panel {0} is not made of nodes.", file);
        // No object was bound to the item, so it is deleted here instead of staying visible on the
        // screen.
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
