#pragma once
// Designed screens: a scene named N is the QML file scenes/N.qml among the resources, made of nodes.
// Loading one makes a scene object for each node, in the same tree, and gives each the components
// its kind of node and its picture and text items call for.

#include "engine/core/Runtime.h"

class QQuickItem;

namespace Velkaro::UI
{

class Node;

// Builds the scene from its QML file; a scene without one loads empty.
void BuildDesignedScene(Engine::Scene& scene);
// Makes the objects of an item tree made from QML (a panel built at run time, say) under a parent.
Engine::Object* BindDesignedTree(Engine::Scene& scene, QQuickItem* root, Engine::Object* parent);
// Registers the node kinds for QML, once per process.
void RegisterQmlTypes();

} // namespace Velkaro::UI
