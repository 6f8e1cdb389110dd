#pragma once
// Pointer input for components. A press goes to the topmost node that takes pointer hits; from that
// node's object the event bubbles up to the nearest object with a component that handles it. Which
// objects take the click and the drag is settled at the press; once the pointer moves past the drag
// threshold the drag starts and the click is off.

#include "engine/core/Handle.h"

#include <QPointF>

namespace Velkaro::Engine
{
class Object;
class Runtime;
} // namespace Velkaro::Engine

namespace Velkaro::UI
{

class Node;

struct PointerEvent
{
    QPointF position;                  // on the screen's canvas, in design units, y up
    QPointF pressPosition;             // where the press began
    QPointF delta;                     // since the previous event
    Engine::Object* pressed = nullptr; // the object whose node was hit
};

class PointerHandler
{
public:
    enum Events
    {
        Down = 1,
        Up = 2,
        Click = 4,
        Drag = 8, // begin, drag and end
    };

    virtual ~PointerHandler() = default;
    // Which events this handler takes; an object without a handler for an event passes it up.
    virtual int HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

namespace Pointer
{

// Design units the pointer must move before a press becomes a drag.
inline constexpr double DragThreshold = 12;

// The primary pointer as a component polls it: whether it is down, and where (design units, y up).
struct PointerState
{
    bool pressed = false;
    QPointF position;
};
PointerState Current(Engine::Runtime& runtime);

// Called by nodes with the position on their canvas; false when nothing under the node takes it.
bool Press(Node& node, QPointF position);
void Move(Node& node, QPointF position);
void Release(Node& node, QPointF position, bool inside);
void Cancel(Node& node);

// The nearest handler of the event at or above the object, live and enabled.
PointerHandler* FindHandler(Engine::Object* object, PointerHandler::Events event);

} // namespace Pointer

} // namespace Velkaro::UI
