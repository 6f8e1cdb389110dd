/*
 * Turns a QML item tree into scene objects. BuildDesignedScene creates the tree from the scene's
 * resource file, hangs it in the screen's frame and passes it to BindDesignedTree; Bind then makes
 * one object per Node, adds its components and calls itself for the nodes below. The frame and the
 * QML engine come from the runtime's Screen, so both must be set there before a scene loads. The
 * node types must be registered before any QML that uses them is created.
 */
#include "ui/DesignedScenes.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Kinds.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include <QFile>
#include <QQmlComponent>

namespace Velkaro::UI
{

namespace
{

bool IsTextEntry(const QQuickItem* item)
{
    // Matched by class name because Qt keeps this class in its private headers; types derived from
    // it match as well.
    return item->inherits("QQuickTextInput");
}

bool IsTextItem(const QQuickItem* item)
{
    // Recognised by its properties rather than its class. Nodes and text entries are ruled out
    // explicitly, since they may carry a text and a font of their own.
    return item->metaObject()->indexOfProperty("text") >= 0 && item->metaObject()->indexOfProperty("font") >= 0 &&
           !qobject_cast<const Node*>(item) && !IsTextEntry(item);
}

// A field's look is the TextInput among its own items, when it has one.
QQuickItem* DesignedEntry(const Node& node)
{
    for (QQuickItem* child : node.childItems())
        if (IsTextEntry(child))
            return child;
    return nullptr;
}

void AddKindComponents(Engine::Object& object, Node& node)
{
    if (auto* button = qobject_cast<ButtonNode*>(&node))
        object.AddComponent<Button>().SetInteractable(button->interactable);
    if (auto* group = qobject_cast<GroupNode*>(&node))
    {
        auto& component = object.AddComponent<Group>();
        component.SetAlpha(group->alpha);
        component.SetInteractable(group->interactable);
        component.SetBlocksRaycasts(group->blocksRaycasts);
    }
    // A designed canvas gets only its stacking order here; no Canvas component is added.
    if (auto* canvas = qobject_cast<CanvasNode*>(&node))
        node.setZ(canvas->sortingOrder);
    if (auto* field = qobject_cast<FieldNode*>(&node))
    {
        // The entry is null when the field has no TextInput directly among its items.
        auto& component = object.AddComponent<InputField>(DesignedEntry(node));
        component.SetPlaceholder(field->placeholder);
        component.SetMasked(field->masked);
        component.SetMaxLength(field->maxLength);
        component.SetText(field->text);
        component.SetInteractable(field->interactable);
    }
    if (auto* scroll = qobject_cast<ScrollNode*>(&node))
    {
        auto& component = object.AddComponent<ScrollView>();
        component.SetVertical(scroll->vertical);
        component.SetHorizontal(scroll->horizontal);
        component.SetContentNode(scroll->content);
    }
}

void Bind(Engine::Scene& scene, Node& node, Engine::Object* parent)
{
    Engine::Object& object = scene.CreateObject(node.Name(), parent);
    // The designed state is read first and applied only once this object's components are in
    // place, before the nodes below are bound.
    const bool active = node.IsActive();
    object.AddComponent<RectTransform>(&node);
    // A node's own picture and text are its direct items that are not nodes.
    for (QQuickItem* child : node.childItems())
    {
        if (auto* picture = qobject_cast<PictureItem*>(child))
            object.AddComponent<Image>(picture);
        else if (IsTextItem(child))
            object.AddComponent<Text>(child);
    }
    // Runs after the pictures are bound: SetInteractable on a Button shows its state at once, and
    // needs the Image to find its base colour.
    AddKindComponents(object, node);
    if (!active)
        object.SetActive(false);
    // Nodes anywhere below, including those a Repeater made, which are items but not QObject children.
    const QList<QQuickItem*> children = node.childItems();
    std::vector<QQuickItem*> pending(children.begin(), children.end());
    // An item that is not a node is replaced at the front of the list by its own children, which
    // keeps the drawn order: with nodes a and b inside a plain item followed by node c, the list
    // goes from [item, c] to [a, b, c], and all three become children of this object. The walk
    // stops at each node, whose own call to Bind handles what lies below it.
    while (!pending.empty())
    {
        QQuickItem* item = pending.front();
        pending.erase(pending.begin());
        if (auto* child = qobject_cast<Node*>(item))
            Bind(scene, *child, &object);
        else
        {
            const auto below = item->childItems();
            pending.insert(pending.begin(), below.begin(), below.end());
        }
    }
}

} // namespace

Engine::Object* BindDesignedTree(Engine::Scene& scene, QQuickItem* root, Engine::Object* parent)
{
    auto* node = qobject_cast<Node*>(root);
    if (!node)
        return nullptr;
    Bind(scene, *node, parent);
    // Bind returns nothing, so the new object is taken as the last one under the parent, or the
    // last root. This relies on CreateObject appending; nested nodes do not disturb it, as they go
    // under the new object.
    return parent ? parent->Child(parent->ChildCount() - 1) : scene.Roots().back().get();
}

void BuildDesignedScene(Engine::Scene& scene)
{
    Engine::Runtime& runtime = scene.GetRuntime();
    Screen& screen = Screen::Of(runtime);
    const QString path = QStringLiteral(":/scenes/%1.qml").arg(scene.Name());
    if (!screen.qml || !screen.frame || !QFile::exists(path))
        return;
    // The file check takes the path as \":/scenes/Login.qml\", while the engine needs it as a URL,
    // \"qrc:/scenes/Login.qml\".
    QQmlComponent component(screen.qml, QUrl(QStringLiteral("qrc") + path));
    QObject* made = component.create();
    auto* root = qobject_cast<QQuickItem*>(made);
    if (!root)
    {
        runtime.GetLog().Error("[Scenes] The screen {0} could not be made: {1}", scene.Name(), component.errorString());
        delete made;
        return;
    }
    // The parent item makes the tree part of the drawn frame; the QObject parent makes the frame
    // own it, as create() leaves ownership to the caller.
    root->setParentItem(screen.frame);
    root->setParent(screen.frame);
    if (!BindDesignedTree(scene, root, nullptr))
    {
        runtime.GetLog().Error("[Scenes] The screen {0} is not made of nodes.", scene.Name());
        delete root;
    }
}

void RegisterQmlTypes()
{
    static const bool registered = [] {
        qmlRegisterType<Node>("Quenzal.UI", 1, 0, "Node");
        qmlRegisterType<ButtonNode>("Quenzal.UI", 1, 0, "ButtonNode");
        qmlRegisterType<GroupNode>("Quenzal.UI", 1, 0, "GroupNode");
        qmlRegisterType<CanvasNode>("Quenzal.UI", 1, 0, "CanvasNode");
        qmlRegisterType<FieldNode>("Quenzal.UI", 1, 0, "FieldNode");
        qmlRegisterType<ScrollNode>("Quenzal.UI", 1, 0, "ScrollNode");
        qmlRegisterType<PictureItem>("Quenzal.UI", 1, 0, "PictureItem");
        return true;
    }();
    (void)registered;
}

} // namespace Velkaro::UI
