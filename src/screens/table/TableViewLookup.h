#pragma once
// How the table's result views find their designed objects: by trimmed name ignoring case, in the
// active scene, inactive objects included; a text is the one on the object, else the first below it.

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "screens/common/ScreenObjects.h"

#include <initializer_list>

namespace Velkaro::UI
{

inline Engine::Object* FindTableObject(Engine::Runtime& runtime, std::initializer_list<QString> names)
{
    for (const QString& name : names)
        if (Engine::Object* found = FindTrimmedIgnoringCase(runtime, {name}))
            return found;
    return nullptr;
}

inline Text* FindTableText(Engine::Runtime& runtime, std::initializer_list<QString> names)
{
    return TextOn(FindTableObject(runtime, names));
}

} // namespace Velkaro::UI
