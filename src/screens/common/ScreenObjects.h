#pragma once
// What the screens' controllers share: finding a designed button by its exact name, the canvas that a
// run-time panel goes on, building such a panel from its small QML file, and handing a link to the
// platform.

#include "engine/core/Runtime.h"

#include <QString>
#include <QStringView>

namespace Velkaro::UI
{

class Button;

// The first object of exactly that name that carries a button, depth first, in the active scene and
// then the persistent one, inactive objects included; only in the given scene when one is given.
Button* FindButton(Engine::Runtime& runtime, QStringView name, const Engine::Scene* only = nullptr);

// The canvas of the active screen: its first root object drawn as a canvas; none without a window.
Engine::Object* FirstCanvas(Engine::Runtime& runtime);

// Makes the panel of the packed file ":/scenes/<file>.qml" last under the parent (drawn over its
// other children), or as a root of the persistent scene when there is no parent. None on a device
// without a window, or when the file cannot be made; the reason goes to the log.
Engine::Object* MakePanel(Engine::Runtime& runtime, const QString& file, Engine::Object* parent);

// Shows a designed button as busy (its caption gives way to a turning spinner) or not.
void SetBusy(Button* button, bool busy);

// Hands an address to the platform's open-link service; false when there is none or it refuses.
bool OpenLink(Engine::Runtime& runtime, const QString& url);

} // namespace Velkaro::UI
