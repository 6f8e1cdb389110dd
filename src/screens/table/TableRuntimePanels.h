#pragma once
// Panels of the table screen that are built at run time when the designed scene lacks them: each is a
// small QML file beside this one, made under a parent object and bound to scene objects like a designed
// screen. A device without a window makes none.

#include "engine/objects/Object.h"

namespace Velkaro::UI
{

struct TableRuntimePanels
{
    static constexpr const char* ReconnectingPanel = "TableReconnectingFallbackPanel";

    // The panel's root object, last among the parent's children; none without a window.
    static Engine::Object* Make(Engine::Object& parent, const char* panel);
};

} // namespace Velkaro::UI
