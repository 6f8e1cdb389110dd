#pragma once
// Copies of a subtree, for rows and tiles made from a designed template: the same names, activity and
// placement, with the pictures, texts, buttons, groups, fields, layouts and scrolled views of the
// source and their settings. Handlers attached at run time and other components are not copied: the
// code that makes a row wires it.

#include "engine/objects/Object.h"

namespace Velkaro::UI
{

// A new object tree like the source's, last under the parent (a root of the active scene without one).
Engine::Object& Instantiate(const Engine::Object& source, Engine::Object* parent);

} // namespace Velkaro::UI
