#pragma once
// What a component draws over its object's whole rectangle (a picture, a text): an item that follows
// the node's size and shows while the component is enabled.

#include "engine/objects/Object.h"

#include <QQuickItem>

namespace Velkaro::UI
{

class Node;

class NodeGraphic : public Engine::Component
{
protected:
    virtual QQuickItem* GraphicItem() const = 0;
    // Puts the item on the node, beneath its children at the given depth, sized with it from now on.
    static void Cover(Node& node, QQuickItem& item, double z);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Velkaro::UI
