/*
 * Answers questions about the screen by looking objects up by name in the running scene and
 * keeping only those that are drawn. Nearly every query goes through Shown, so a hidden panel
 * gives an empty text, an empty list or a zero count instead of an error. Nothing is cached: each
 * call reads the scene as it is then, and two calls around a move may differ. The static functions
 * turn objects and cards into the window points where a pointer should press.
 */
#include "tour/ScreenView.h"

#include "engine/objects/Scene.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableHandUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{

namespace
{

// Null for an object without a RectTransform, so callers have to allow for that.
UI::Node* NodeOf(const Engine::Object& object)
{
    const auto* rect = object.GetComponent<UI::RectTransform>();
    return rect ? rect->GetNode() : nullptr;
}

// Being active is not enough: an object faded to zero opacity or on an invisible node counts as
// not shown.
bool IsOnScreen(const Engine::Object& object)
{
    const UI::Node* node = NodeOf(object);
    return object.ActiveInHierarchy() && node && node->isVisible() && node->opacity() > 0;
}

void CollectLiveButtons(Engine::Object& object, std::vector<Engine::Object*>& into)
{
    // A hidden object ends the descent, so its children are not visited at all.
    if (!IsOnScreen(object))
        return;
    // The starting object is tested too, and a parent comes before its children in the list.
    if (const UI::Button* button = object.GetComponent<UI::Button>(); button && button->IsInteractable())
        into.push_back(&object);
    for (const auto& child : object.Children())
        CollectLiveButtons(*child, into);
}

} // namespace

QString ScreenView::Scene() const
{
    return _runtime.ActiveScene().Name();
}

Engine::Object* ScreenView::Shown(QStringView name) const
{
    Engine::Object* object = _runtime.Find(name, Engine::NameRule::Exact, false);
    // Only the object that Find returns is judged. If that one is hidden the result is null, even
    // where another object has the same name.
    return object && IsOnScreen(*object) ? object : nullptr;
}

QString ScreenView::TextOf(QStringView name) const
{
    const UI::Text* text = UI::TextOn(Shown(name));
    return text ? text->Value() : QString();
}

QString ScreenView::TextUnder(QStringView panel, QStringView name) const
{
    Engine::Object* root = Shown(panel);
    Engine::Object* object = root ? UI::FindLiveUnder(*root, name) : nullptr;
    // The panel being shown does not settle it; the object found below it must pass the same test.
    const UI::Text* text = object && IsOnScreen(*object) ? UI::TextOn(object) : nullptr;
    return text ? text->Value() : QString();
}

std::vector<Engine::Object*> ScreenView::LiveButtonsUnder(QStringView panel) const
{
    std::vector<Engine::Object*> live;
    if (Engine::Object* root = Shown(panel))
        CollectLiveButtons(*root, live);
    return live;
}

// Its size is the number of cards showing a face, which TablePlayer compares with HandSize to know
// that the deal has landed.
std::vector<ShownHandCard> ScreenView::Hand() const
{
    std::vector<ShownHandCard> cards;
    for (int index = 0; index < UI::TableHandUI::HandSize; ++index)
    {
        Engine::Object* slot = Shown(QStringLiteral("UI_PlayerHandCardSlot_%1").arg(index));
        const auto* card = slot ? slot->GetComponent<UI::HandCardInteraction>() : nullptr;
        const auto* face = slot ? slot->GetComponent<UI::Image>() : nullptr;
        // A slot whose image is switched off holds no card now and is left out.
        if (!card || !face || !face->IsEnabled())
            continue;
        // Shown has already made sure that the slot has a node. A face tinted white has lightness
        // 1 and is bright; one tinted to 0.4 counts as dimmed.
        cards.push_back({.slot = slot,
                         .cardId = card->CardId(),
                         .takesTaps = NodeOf(*slot)->IsRaycastTarget(),
                         .dimmed = face->Color().lightnessF() < 0.5});
    }
    // Left to right as the row lies, whatever order the slots are in.
    std::ranges::sort(cards, [](const ShownHandCard& a, const ShownHandCard& b) {
        return CentreOf(*a.slot).x() < CentreOf(*b.slot).x();
    });
    return cards;
}

int ScreenView::CardsOnTrick() const
{
    // Each seat's place is always drawn; a card shows on it when its face is up.
    int shown = 0;
    // A side adds at most 1, however many enabled faces lie on its place.
    for (QStringView side : {u"UI_PlayCard_Bottom", u"UI_PlayCard_Left", u"UI_PlayCard_Top", u"UI_PlayCard_Right"})
        if (Engine::Object* place = Shown(side))
            shown += std::ranges::any_of(place->Children(),
                                         [](const std::unique_ptr<Engine::Object>& face) {
                                             const UI::Image* image = face->GetComponent<UI::Image>();
                                             return IsOnScreen(*face) && image && image->IsEnabled();
                                         })
                         ? 1
                         : 0;
    return shown;
}

int ScreenView::CardsOnTrixBoard() const
{
    int laid = 0;
    // Every drawn child with an image counts as one card, so the four rows are simply added up.
    for (QStringView row : {u"TrixHeartsRow", u"TrixDiamondsRow", u"TrixClubsRow", u"TrixSpadesRow"})
        if (Engine::Object* shown = Shown(row))
            for (const auto& card : shown->Children())
                laid += IsOnScreen(*card) && card->GetComponent<UI::Image>() ? 1 : 0;
    return laid;
}

// Gives the point (0, 0) when the object has no node.
QPointF ScreenView::CentreOf(Engine::Object& object)
{
    const UI::Node* node = NodeOf(object);
    return node ? node->mapToScene(QPointF(node->width() / 2, node->height() / 2)) : QPointF();
}

QPointF ScreenView::VisiblePartOf(const ShownHandCard& card)
{
    // The next card covers all but the left 72 of the card's 150 units.
    const UI::Node* node = NodeOf(*card.slot);
    // For a card 150 wide this is min(36, 37.5) = 36, the middle of the uncovered 72; for one 120
    // wide it is 30. The slot must be a shown one, as Hand returns it, since its node is not
    // tested here.
    return node->mapToScene(QPointF(std::min(36.0, node->width() / 4), node->height() / 2));
}

QPointF ScreenView::UpFrom(const ShownHandCard& card, double units)
{
    const UI::Node* node = NodeOf(*card.slot);
    // Taking the difference of two mapped points cancels the card's position and leaves the scale:
    // on a window drawn at twice the design size, 320 units give (0, -640).
    return node->mapToScene(QPointF(0, 0)) - node->mapToScene(QPointF(0, units));
}

} // namespace Velkaro::Testing
