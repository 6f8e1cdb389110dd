// The fee card slider of the paid table panel: the arrows and a horizontal drag change the shown card.
// A short drag lets the card follow the finger a little and springs it back; a long one, or an arrow,
// slides the shown card out to one side while the ghost carries the neighbouring card in from the
// other, and the card then takes the new card. It never starts a join.

#include "engine/core/Runtime.h"
#include "screens/lobby/OmbrelPaidTablePanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

namespace
{
QPointF AnchoredPositionOf(const Engine::Handle<Engine::Object>& object)
{
    return object ? RectTransform::Of(*object).AnchoredPosition() : QPointF();
}

void PlaceAt(const Engine::Handle<Engine::Object>& object, QPointF position)
{
    if (Engine::Object* found = object.Get())
        RectTransform::Of(*found).SetAnchoredPosition(position);
}
} // namespace

void OmbrelPaidTablePanel::SetupCarousel()
{
    Engine::Object* card = cardButton ? &cardButton->GetObject() : nullptr;
    _slideRect = slideLayer ? slideLayer.Get() : card;
    if (_slideRect)
        _slideBasePos = AnchoredPositionOf(_slideRect);
    _cardRect = card;
    if (Image* ghost = ghostImage.Get())
    {
        _ghostRect = &ghost->GetObject();
        ghost->SetRaycastTarget(false);
        ghost->GetObject().SetActive(false);
    }
    if (_cardRect)
        _cardBasePos = AnchoredPositionOf(_cardRect);
}

// ---- Drags

void OmbrelPaidTablePanel::OnBeginDrag(const PointerEvent& event)
{
    if (_isJoining || _isSliding || !_slideRect)
        return;
    _slideBackRoutine.Stop();
    _dragging = true;
    _dragStartPointer = event.position;
    _dragStartSlidePos = AnchoredPositionOf(_slideRect);
}

void OmbrelPaidTablePanel::OnDrag(const PointerEvent& event)
{
    if (!_dragging || _isJoining || _isSliding || !_slideRect)
        return;
    const double dx = event.position.x() - _dragStartPointer.x();
    PlaceAt(_slideRect, {_dragStartSlidePos.x() + dx * dragFollowFactor, _dragStartSlidePos.y()});
}

void OmbrelPaidTablePanel::OnEndDrag(const PointerEvent& event)
{
    const bool began = std::exchange(_dragging, false);
    if (!began || _isJoining || _isSliding || !_slideRect)
        return;
    const double dx = event.position.x() - _dragStartPointer.x();
    if (std::abs(dx) < swipeTrigger)
    {
        _slideBackRoutine.Stop();
        _slideBackRoutine = StartRoutine(SlideBackToBase(this));
        return;
    }
    // A drag rectangle of its own is put back where the slide of the card starts from.
    if (_slideRect != _cardRect)
        PlaceAt(_slideRect, _slideBasePos);
    if (dx > 0)
        ShowPrevCard();
    else
        ShowNextCard();
}

// ---- Previous and next

void OmbrelPaidTablePanel::ShowPrevCard()
{
    const int n = int(tableCards.size());
    if (_isSliding || n == 0)
        return;
    SlideToIndex((n + _currentIndex - 1) % n, +1);
}

void OmbrelPaidTablePanel::ShowNextCard()
{
    const int n = int(tableCards.size());
    if (_isSliding || n == 0)
        return;
    SlideToIndex((_currentIndex + 1) % n, -1);
}

void OmbrelPaidTablePanel::SlideToIndex(int nextIndex, int direction)
{
    if (!_slideRect || !_cardRect || !_ghostRect || !ghostImage)
    {
        _currentIndex = nextIndex;
        UpdateCarouselUI();
        return;
    }
    _slideBackRoutine.Stop();
    _isSliding = true;
    StartRoutine(SlideCard(this, nextIndex, direction));
}

Engine::Routine OmbrelPaidTablePanel::SlideCard(Engine::Handle<OmbrelPaidTablePanel> self, int nextIndex, int direction)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // A drag spring-back ends where the slide starts.
    PlaceAt(self->_cardRect, self->_cardBasePos);
    const double w = std::max(RectTransform::Of(*self->_cardRect).Size().width(), 1.0) * direction;
    const QPointF outFrom = self->_cardBasePos;
    const QPointF outTo = self->_cardBasePos + QPointF(w, 0);
    const QPointF inFrom(self->_cardBasePos.x() - w, self->_cardBasePos.y());
    const QPointF inTo = self->_cardBasePos;
    self->ShowCardOn(self->ghostImage.Get(), self->ghostFeeText.Get(), self->ghostPrizeText.Get(), nextIndex);
    self->_ghostRect->SetActive(true);
    PlaceAt(self->_ghostRect, inFrom);
    const double length = std::max(self->slideAnimDuration, 0.01);
    double elapsed = 0;
    while (elapsed < length)
    {
        elapsed += runtime.GetClock().DeltaTime();
        const double t = std::clamp(elapsed / length, 0.0, 1.0);
        const double e = std::clamp(3 * t * t - 2 * t * t * t, 0.0, 1.0);
        PlaceAt(self->_cardRect, outFrom + (outTo - outFrom) * e);
        PlaceAt(self->_ghostRect, inFrom + (inTo - inFrom) * e);
        co_await Engine::NextFrame();
    }
    self->_currentIndex = nextIndex;
    PlaceAt(self->_cardRect, self->_cardBasePos);
    if (Engine::Object* ghost = self->_ghostRect.Get())
        ghost->SetActive(false);
    self->UpdateCarouselUI();
    self->_isSliding = false;
}

Engine::Routine OmbrelPaidTablePanel::SlideBackToBase(Engine::Handle<OmbrelPaidTablePanel> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    if (!self->_slideRect)
        co_return;
    const QPointF from = AnchoredPositionOf(self->_slideRect);
    const QPointF to = self->_slideBasePos;
    const double length = std::max(self->slideAnimDuration, 0.01);
    double elapsed = 0;
    while (elapsed < length)
    {
        elapsed += runtime.GetClock().DeltaTime();
        const double t = std::clamp(elapsed / length, 0.0, 1.0);
        PlaceAt(self->_slideRect, from + (to - from) * t);
        co_await Engine::NextFrame();
    }
    PlaceAt(self->_slideRect, to);
}

// ---- The drag relay on the paid table panel

void PaidTableCardSwipe::OnBeginDrag(const PointerEvent& event)
{
    if (OmbrelPaidTablePanel* target = panel.Get())
        target->OnBeginDrag(event);
}

void PaidTableCardSwipe::OnDrag(const PointerEvent& event)
{
    if (OmbrelPaidTablePanel* target = panel.Get())
        target->OnDrag(event);
}

void PaidTableCardSwipe::OnEndDrag(const PointerEvent& event)
{
    if (OmbrelPaidTablePanel* target = panel.Get())
        target->OnEndDrag(event);
}

} // namespace Velkaro::UI
