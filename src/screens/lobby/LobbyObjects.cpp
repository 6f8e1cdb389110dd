/*
 * Looks up designed objects by name, reads and writes the text on them, and makes panels at run
 * time from QML files. Lookups go through the runtime, the active scene or one object's children,
 * and give null when nothing matches, which the text helpers accept. A new panel is compiled once
 * per file, created as a Qt item under the parent's node, then bound into the parent's scene as an
 * engine object.
 */
#include "screens/lobby/LobbyObjects.h"

#include "engine/core/Runtime.h"
#include "ui/Canvas.h"
#include "ui/DesignedScenes.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/Text.h"

#include <QQmlComponent>

#include <map>
#include <memory>

namespace Velkaro::UI
{

namespace
{

// One compiled component per panel file, per device.
struct PanelComponents
{
    std::map<QString, std::unique_ptr<QQmlComponent>> byFile;
};

} // namespace

Engine::Object* FindSceneObject(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    for (QStringView name : names)
    {
        if (name.trimmed().isEmpty())
            continue;
        // Both searches run for one name before the next name is tried, so the order of names
        // outranks being active: with {A, B}, an inactive A is returned even when B is active.
        if (Engine::Object* active = runtime.Find(name, Engine::NameRule::Exact, false))
            return active;
        if (Engine::Object* any = runtime.Find(name, Engine::NameRule::Exact, true))
            return any;
    }
    return nullptr;
}

Engine::Object* FindSceneObject(Engine::Runtime& runtime, QStringView name)
{
    return FindSceneObject(runtime, {name});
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

Text* TextOn(Engine::Object* object)
{
    return object ? object->GetComponentInChildren<Text>(true) : nullptr;
}

void SetTextOn(Engine::Object* object, const QString& value)
{
    if (Text* text = TextOn(object); text && text->Value() != value)
        text->SetText(value);
}

Engine::Object& EnsureOverlayCanvas(Engine::Runtime& runtime, int sortingOrder)
{
    if (Engine::Object* canvas = runtime.ActiveScene().Find(u"Canvas", Engine::NameRule::Exact, true))
        return *canvas;
    Engine::Object& canvas = runtime.CreateObject(QStringLiteral("Canvas"));
    canvas.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    canvas.AddComponent<CanvasScaler>();
    RectTransform::Of(canvas).Stretch();
    return canvas;
}

Engine::Object* MakeRuntimePanel(Engine::Runtime& runtime, const QString& file, Engine::Object& parent)
{
    QQmlEngine* engine = Screen::Of(runtime).qml.data();
    Node* parentNode = RectTransform::Of(parent).GetNode();
    if (!engine || !parentNode || !parent.GetScene())
        return nullptr;
    auto& cached = runtime.Statics<PanelComponents>().byFile[file];
    if (!cached)
        cached = std::make_unique<QQmlComponent>(engine, QUrl(QStringLiteral("qrc:/scenes/") + file));
    auto* item = qobject_cast<QQuickItem*>(cached->create());
    if (!item)
    {
        runtime.GetLog().Error("[Lobby] The panel {0} could not be made: {1}", file, cached->errorString());
        return nullptr;
    }
    // Both parents are needed: the QObject parent owns the item and deletes it with itself, while
    // the parent item places it in the visual tree, without which it would not be drawn.
    item->setParent(parentNode);
    item->setParentItem(parentNode);
    Engine::Object* panel = BindDesignedTree(*parent.GetScene(), item, &parent);
    // The item already hangs under the parent's node here, so without this delete an unbound panel
    // would stay there.
    if (!panel)
        delete item;
    return panel;
}

} // namespace Velkaro::UI
