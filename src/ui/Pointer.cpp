/*
 * Turns presses, moves and releases on nodes into calls on pointer handlers. Press settles the
 * down, click and drag components and keeps them in one PressState per runtime; Move and EndPress
 * work from that state, and their node serves only to reach the runtime. Release and Cancel both
 * go through EndPress, which clears the state before it calls handlers. Without an active press,
 * moves and releases do nothing.
 */
#include "ui/Pointer.h"

#include "engine/core/Runtime.h"
#include "ui/Node.h"

namespace Velkaro::UI::Pointer
{

namespace
{

// The press in progress on one device.
struct PressState
{
    Engine::Handle<Engine::Object> pressed;
    Engine::Handle<Engine::Component> down;
    Engine::Handle<Engine::Component> click;
    Engine::Handle<Engine::Component> drag;
    QPointF pressPosition;
    QPointF lastPosition;
    bool active = false;
    bool dragging = false;
};

PressState& StateOf(Node& node)
{
    return node.Object()->GetRuntime().Statics<PressState>();
}

// Asked anew at each use, so a component disabled since the press gets no further calls.
PointerHandler* AsHandler(const Engine::Handle<Engine::Component>& component)
{
    Engine::Component* live = component.Get();
    return live && live->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(live) : nullptr;
}

// Within one object the first match in component order wins. The event is tested as a bit: a
// handler returning 5 (Down and Click) matches Click, 5 & 4, but not Drag, 5 & 8.
Engine::Component* FindHandlerComponent(Engine::Object* object, PointerHandler::Events event)
{
    for (; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* handler = dynamic_cast<PointerHandler*>(component.get());
                handler && component->IsActiveAndEnabled() && (handler->HandledPointerEvents() & event))
                return component.get();
    return nullptr;
}

// Climbs the visual tree, not the object tree, starting with the node itself; items that are not
// nodes are passed over.
bool BlockedByGroup(const Node& node)
{
    for (const QQuickItem* item = &node; item; item = item->parentItem())
        if (const auto* group = qobject_cast<const Node*>(item); group && group->LetsPointerThrough())
            return true;
    return false;
}

PointerEvent EventAt(const PressState& state, QPointF position)
{
    return {position, state.pressPosition, position - state.lastPosition, state.pressed.Get()};
}

} // namespace

// With no press active the position is (0, 0), since ending a press resets the whole state.
PointerState Current(Engine::Runtime& runtime)
{
    const PressState& state = runtime.Statics<PressState>();
    return {state.active, state.lastPosition};
}

PointerHandler* FindHandler(Engine::Object* object, PointerHandler::Events event)
{
    return dynamic_cast<PointerHandler*>(FindHandlerComponent(object, event));
}

bool Press(Node& node, QPointF position)
{
    Engine::Object* object = node.Object();
    if (!object || !object->ActiveInHierarchy() || BlockedByGroup(node))
        return false;
    PressState& state = StateOf(node);
    state = PressState{
        .pressed = object,
        .down = FindHandlerComponent(object, PointerHandler::Down),
        .click = FindHandlerComponent(object, PointerHandler::Click),
        .drag = FindHandlerComponent(object, PointerHandler::Drag),
        .pressPosition = position,
        .lastPosition = position,
        .active = true,
    };
    // A node that takes hits stops the press even without handlers, as a panel blocks what lies below.
    if (PointerHandler* handler = AsHandler(state.down))
        handler->OnPointerDown(EventAt(state, position));
    return true;
}

void Move(Node& node, QPointF position)
{
    if (!node.Object())
        return;
    PressState& state = StateOf(node);
    if (!state.active)
        return;
    // Press at x 0, then move to 5 and to 13: the first move is under 12, the second starts the
    // drag with a delta of 8 while pressPosition still gives the full 13. Without a live drag
    // handler the press stays a click at any distance.
    if (!state.dragging && QLineF(state.pressPosition, position).length() >= DragThreshold && AsHandler(state.drag))
    {
        state.dragging = true;
        state.click = nullptr; // a drag that an object takes cancels the click
        AsHandler(state.drag)->OnBeginDrag(EventAt(state, position));
    }
    if (state.dragging)
        if (PointerHandler* handler = AsHandler(state.drag))
            handler->OnDrag(EventAt(state, position));
    // Set last, because EventAt measures the delta from it.
    state.lastPosition = position;
}

namespace
{
// Ends the press: up to its down handler, and the end of its drag, or its click when released over
// the node it began on.
void EndPress(Node& node, std::optional<QPointF> releasedAt, bool inside)
{
    if (!node.Object())
        return;
    PressState& state = StateOf(node);
    if (!state.active)
        return;
    // Taken out before the calls, so that a press begun inside a handler is not wiped here.
    const PressState ended = std::exchange(state, PressState{});
    // A cancel has no position of its own and reports the last one, so its delta is zero.
    const PointerEvent event = EventAt(ended, releasedAt.value_or(ended.lastPosition));
    if (PointerHandler* handler = AsHandler(ended.down))
        handler->OnPointerUp(event);
    if (ended.dragging)
    {
        if (PointerHandler* handler = AsHandler(ended.drag))
            handler->OnEndDrag(event);
    }
    else if (releasedAt && inside)
    {
        if (PointerHandler* handler = AsHandler(ended.click))
            handler->OnPointerClick(event);
    }
}
} // namespace

void Release(Node& node, QPointF position, bool inside)
{
    EndPress(node, position, inside);
}

void Cancel(Node& node)
{
    EndPress(node, std::nullopt, false);
}

} // namespace Velkaro::UI::Pointer
