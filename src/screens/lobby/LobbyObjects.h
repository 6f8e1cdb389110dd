#pragma once
// How the lobby's controllers reach designed objects and make their run-time panels.

#include "engine/objects/Object.h"

#include <QString>

#include <initializer_list>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::UI
{

class Text;

// The first object of exactly one of the names, taken in order (blank ones skipped): an active one
// first, else an inactive one. Names are neither trimmed nor folded.
Engine::Object* FindSceneObject(Engine::Runtime& runtime, std::initializer_list<QStringView> names);
Engine::Object* FindSceneObject(Engine::Runtime& runtime, QStringView name);
inline Engine::Object* FindSceneObject(Engine::Runtime& runtime, const QString& name)
{
    return FindSceneObject(runtime, QStringView(name));
}
inline Engine::Object* FindSceneObject(Engine::Runtime& runtime, const char* name)
{
    return FindSceneObject(runtime, QString::fromLatin1(name));
}

// The first object of exactly that name under the root (the root itself included), depth first.
Engine::Object* FindUnder(Engine::Object& root, QStringView name);
inline Engine::Object* FindUnder(Engine::Object& root, const char* name)
{
    const QString text = QString::fromLatin1(name);
    return FindUnder(root, QStringView(text));
}

// The text on the object itself, else the first one under it, inactive ones included.
Text* TextOn(Engine::Object* object);
// Writes the text when there is one to write into.
void SetTextOn(Engine::Object* object, const QString& value);

// The screen-space canvas that run-time panels go under: the scene's "Canvas", else a new one at the
// given sorting order.
Engine::Object& EnsureOverlayCanvas(Engine::Runtime& runtime, int sortingOrder);

// Makes the panel of a small QML file (":/scenes/<file>") last under the parent; none on a device
// without a screen or when the file cannot be made.
Engine::Object* MakeRuntimePanel(Engine::Runtime& runtime, const QString& file, Engine::Object& parent);

} // namespace Velkaro::UI
