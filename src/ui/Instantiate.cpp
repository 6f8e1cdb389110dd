/*
 * Builds a copy of an object and everything beneath it, limited to the UI component types it
 * knows. CopyTree creates each object, sets its active state, copies its components and then
 * descends to the children, noting every source and copy pair in a map. Instantiate finishes with
 * a second pass over that map to point scroll views at copied content. Values go from component to
 * component through the small Copy functions or the type's own CopyFrom.
 */
#include "ui/Instantiate.h"

#include "engine/core/Runtime.h"
#include "ui/Button.h"
#include "ui/GridLayout.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/ItemProperties.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include <unordered_map>

namespace Velkaro::UI
{

namespace
{

using Copies = std::unordered_map<const Engine::Object*, Engine::Object*>;

// The copy's component of the type, enabled as the source's is.
template <class T>
T& Made(Engine::Object& copy, const Engine::Component& source)
{
    T& made = copy.EnsureComponent<T>();
    // Applied before the caller copies any settings, so those setters already run on a component
    // in its final enabled state.
    made.SetEnabled(source.IsEnabled());
    return made;
}

void CopyPlacement(const RectTransform& from, RectTransform& to)
{
    Node* source = from.GetNode();
    Node* target = to.GetNode();
    // Placement is held by the nodes, so nothing can be copied unless both sides have one.
    if (!source || !target)
        return;
    target->SetAnchorMin(source->AnchorMin());
    target->SetAnchorMax(source->AnchorMax());
    target->SetPivot(source->Pivot());
    target->SetAnchoredPosition(source->AnchoredPosition());
    target->SetSizeDelta(source->SizeDelta());
    target->SetNodeScale(source->NodeScale());
    target->SetNodeRotation(source->NodeRotation());
    target->SetRaycastTarget(source->IsRaycastTarget());
    target->setZ(source->z());
    target->setClip(source->clip());
}

void CopyImage(const Image& from, Image& to)
{
    if (from.Item() && to.Item())
        CopyItemProperties(*from.Item(), *to.Item());
}

void CopyText(const Text& from, Text& to)
{
    if (!from.Item() || !to.Item())
        return;
    // The text is left out here because SetText has to give the component its logical value first.
    // The item's displayed text is then overwritten with the source's, which may differ from that
    // value.
    CopyItemProperties(*from.Item(), *to.Item(), {"text"});
    to.SetText(from.Value());
    to.Item()->setProperty("text", from.Item()->property("text")); // laid out exactly as the source is
}

// The colour step needs the copy's Image to exist already, so it relies on the source's Image
// coming before its Button in the component order.
void CopyButton(const Button& from, Engine::Object& copy)
{
    // A locked button shows its picture greyed; the copy starts from the picture's own colour.
    if (Image* toImage = copy.GetComponent<Image>())
        toImage->SetColor(from.RestingColor());
    Made<Button>(copy, from).CopyFrom(from);
}

void CopyGroup(const Group& from, Group& to)
{
    to.SetAlpha(from.Alpha());
    to.SetInteractable(from.IsInteractable());
    to.SetBlocksRaycasts(from.BlocksRaycasts());
}

// The components of one object, in the source's order.
void CopyComponents(const Engine::Object& source, Engine::Object& copy)
{
    for (const auto& owned : source.Components())
    {
        Engine::Component* component = owned.get();
        // A destroyed component can still be in the list, and copying it would bring it back on
        // the copy.
        if (component->IsDestroyed())
            continue;
        // The first matching type wins, and a component of a type not named in this chain is
        // passed over. A marker such as CardClickSoundMarker therefore does not reach the copy,
        // and a new UI type needs its own branch here.
        if (const auto* rect = dynamic_cast<const RectTransform*>(component))
            CopyPlacement(*rect, Made<RectTransform>(copy, *component));
        else if (const auto* image = dynamic_cast<const Image*>(component))
            CopyImage(*image, Made<Image>(copy, *component));
        else if (const auto* text = dynamic_cast<const Text*>(component))
            CopyText(*text, Made<Text>(copy, *component));
        else if (const auto* button = dynamic_cast<const Button*>(component))
            CopyButton(*button, copy);
        else if (const auto* group = dynamic_cast<const Group*>(component))
            CopyGroup(*group, Made<Group>(copy, *component));
        else if (const auto* field = dynamic_cast<const InputField*>(component))
            Made<InputField>(copy, *component).CopyFrom(*field);
        else if (const auto* grid = dynamic_cast<const GridLayout*>(component))
            Made<GridLayout>(copy, *component).CopyFrom(*grid);
        else if (const auto* scroll = dynamic_cast<const ScrollView*>(component))
            Made<ScrollView>(copy, *component).CopyFrom(*scroll);
    }
}

Engine::Object& CopyTree(const Engine::Object& source, Engine::Object* parent, Copies& copies)
{
    // Without a parent, the copy is created through the source's runtime instead of as a child.
    Engine::Object& copy =
        parent ? parent->CreateChild(source.Name()) : source.GetRuntime().CreateObject(source.Name());
    copies[&source] = &copy;
    // Inactive before its components join, so that an inactive copy wakes nothing.
    copy.SetActive(source.ActiveSelf());
    // Components come before children, so a child's copy finds its parent already set up.
    CopyComponents(source, copy);
    for (const auto& child : source.Children())
        if (!child->IsDestroyed())
            CopyTree(*child, &copy, copies);
    return copy;
}

} // namespace

Engine::Object& Instantiate(const Engine::Object& source, Engine::Object* parent)
{
    // Content usually lies below its scroll view, so its copy does not exist yet when the view's
    // components are copied. With view V and content C, the map ends up holding V to V2 and C to
    // C2, and the pass gives V2 the content C2. Content outside the copied tree is not in the map,
    // and this pass leaves such a view as CopyFrom set it.
    Copies copies;
    Engine::Object& copy = CopyTree(source, parent, copies);
    // A scrolled view inside the copy drags the copy of its source's content.
    for (const auto& [from, to] : copies)
        if (const auto* scroll = from->GetComponent<ScrollView>(); scroll && scroll->Content())
            if (const auto found = copies.find(scroll->Content()); found != copies.end())
                if (auto* copied = to->GetComponent<ScrollView>())
                    copied->SetContent(found->second);
    return copy;
}

} // namespace Velkaro::UI
