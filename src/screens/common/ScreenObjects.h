#pragma once
// What the screens' controllers share: finding designed objects by their exact names, the canvas that
// a run-time panel goes on, building such a panel from its small QML file, and handing a link to the
// platform. Each lookup says its rule; none trims or folds a name.

#include "engine/core/Runtime.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace Velkaro::UI
{

class Button;
class Text;

// The first object of the active scene, inactive ones included, whose name trimmed equals one of the
// names ignoring case; the names are taken in order, blank ones skipped.
Engine::Object* FindTrimmedIgnoringCase(Engine::Runtime& runtime, std::initializer_list<QStringView> names);

// The first object of exactly one of the names, taken in order (blank ones skipped): an active one
// first, else an inactive one.
Engine::Object* FindActiveFirst(Engine::Runtime& runtime, std::initializer_list<QStringView> names);
Engine::Object* FindActiveFirst(Engine::Runtime& runtime, QStringView name);
inline Engine::Object* FindActiveFirst(Engine::Runtime& runtime, const QString& name)
{
    return FindActiveFirst(runtime, QStringView(name));
}
inline Engine::Object* FindActiveFirst(Engine::Runtime& runtime, const char* name)
{
    return FindActiveFirst(runtime, QString::fromLatin1(name));
}

// The first object of exactly that name in the active scene and then the persistent one, inactive
// ones included, depth first; none when that one is already destroyed.
Engine::Object* FindInSceneOrder(Engine::Runtime& runtime, QStringView name);
// The component on the object FindInSceneOrder finds.
template <class T>
T* FindComponentNamed(Engine::Runtime& runtime, QStringView name)
{
    Engine::Object* object = FindInSceneOrder(runtime, name);
    return object ? object->GetComponent<T>() : nullptr;
}

// The first object of exactly that name under the root (the root itself included), depth first,
// destroyed ones included.
Engine::Object* FindUnder(Engine::Object& root, QStringView name);
inline Engine::Object* FindUnder(Engine::Object& root, const char* name)
{
    const QString text = QString::fromLatin1(name);
    return FindUnder(root, QStringView(text));
}
// The same, skipping objects that are already destroyed.
Engine::Object* FindLiveUnder(Engine::Object& root, QStringView name);

// The text on the object itself, else the first one under it, inactive ones included.
Text* TextOn(Engine::Object* object);
// Writes the text when there is one to write into.
void SetTextOn(Engine::Object* object, const QString& value);

// Activates the object and every parent above it that is inactive.
void ActivateHierarchy(Engine::Object& object);
// Deactivates the object FindInSceneOrder finds when it is active.
void HideNamed(Engine::Runtime& runtime, QStringView name);

// The first object of exactly that name that carries a button, depth first, in the active scene and
// then the persistent one, inactive objects included; only in the given scene when one is given.
Button* FindButton(Engine::Runtime& runtime, QStringView name, const Engine::Scene* only = nullptr);

// The canvas of the active screen: its first root object drawn as a canvas; none without a window.
Engine::Object* FirstCanvas(Engine::Runtime& runtime);

// The screen-space canvas that run-time panels go under: the active scene's "Canvas" (inactive
// included), else a new one at the given sorting order.
Engine::Object& EnsureOverlayCanvas(Engine::Runtime& runtime, int sortingOrder);

// Makes the panel of the packed file ":/scenes/<file>.qml" (the file named without ".qml") last under
// the parent (drawn over its other children) and binds it as objects of the parent's scene, or as a
// root of the persistent scene when there is no parent. Each file is compiled once per device. None on
// a device without a window, or when the file cannot be made; the reason goes to the log.
Engine::Object* MakePanel(Engine::Runtime& runtime, const QString& file, Engine::Object* parent);

// Shows a designed button as busy (its caption gives way to a turning spinner) or not.
void SetBusy(Button* button, bool busy);

// Hands an address to the platform's open-link service; false when there is none or it refuses.
bool OpenLink(Engine::Runtime& runtime, const QString& url);

} // namespace Velkaro::UI
