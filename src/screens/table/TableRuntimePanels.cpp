/*
 * Makes a panel from its QML file, hangs it under the parent's node and binds the new items to
 * scene objects.
 */
#include "screens/table/TableRuntimePanels.h"

#include "engine/core/Runtime.h"
#include "ui/DesignedScenes.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

#include <QQmlComponent>
#include <QUrl>

#include <map>
#include <memory>
#include <string>

namespace Velkaro::UI
{

namespace
{
// Loaded panels by name, kept so that a second Make reuses the component; one that failed to load
// stays too and fails again.
struct Components
{
    std::map<std::string, std::unique_ptr<QQmlComponent>> byName;
};
} // namespace

Engine::Object* TableRuntimePanels::Make(Engine::Object& parent, const char* panel)
{
    Engine::Runtime& runtime = parent.GetRuntime();
    QQmlEngine* engine = Screen::Of(runtime).qml.data();
    Node* parentNode = RectTransform::Of(parent).GetNode();
    if (!engine || !parentNode || !parent.GetScene())
        return nullptr;
    auto& component = runtime.Statics<Components>().byName[panel];
    if (!component)
        component = std::make_unique<QQmlComponent>(
            engine, QUrl(QStringLiteral("qrc:/scenes/%1.qml").arg(QString::fromLatin1(panel))));
    auto* item = qobject_cast<QQuickItem*>(component->create());
    if (!item)
    {
        runtime.GetLog().Error("[TableScreen] The panel {0} could not be made: {1}", QString::fromLatin1(panel),
                               component->errorString());
        return nullptr;
    }
    // Both parents are needed: the QObject parent deletes the item along with the node, the item
    // parent makes it part of the drawn tree.
    item->setParent(parentNode);
    item->setParentItem(parentNode);
    return BindDesignedTree(*parent.GetScene(), item, &parent);
}

} // namespace Velkaro::UI
