#include "ui/Canvas.h"

#include "ui/RectTransform.h"
#include "ui/Screen.h"

#include <cmath>

namespace Velkaro::UI
{

void Canvas::OnAttached()
{
    RectTransform::Of(GetObject()).Stretch();
    SetSortingOrder(_sortingOrder);
}

void Canvas::SetSortingOrder(int order)
{
    _sortingOrder = order;
    if (Node* node = RectTransform::Of(GetObject()).GetNode())
        node->setZ(order);
}

double CanvasScaler::ScaleFor(QSizeF frame, QSizeF reference, double match)
{
    if (reference.width() <= 0 || reference.height() <= 0)
        return 1;
    // Blended on a log scale, so that a match of one half favours neither side.
    const double byWidth = std::log2(frame.width() / reference.width());
    const double byHeight = std::log2(frame.height() / reference.height());
    return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(match, 0.0, 1.0));
}

void CanvasScaler::SetConstantPixelSize(double scaleFactor)
{
    _mode = Mode::ConstantPixelSize;
    _scale = scaleFactor > 0 ? scaleFactor : 1;
    Apply();
}

void CanvasScaler::SetScaleWithScreenSize(QSizeF referenceResolution, double match)
{
    _mode = Mode::ScaleWithScreenSize;
    _reference = referenceResolution;
    _match = match;
    Apply();
}

void CanvasScaler::Apply()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    if (!node)
        return;
    const QSizeF frame(Screen::DesignWidth, Screen::DesignHeight);
    if (_mode == Mode::ScaleWithScreenSize)
        _scale = ScaleFor(frame, _reference, _match);
    // The canvas spans the frame divided by its scale, drawn at that scale, from the frame's corner.
    node->SetAnchorMin(QPointF(0, 0));
    node->SetAnchorMax(QPointF(0, 0));
    node->SetPivot(QPointF(0, 0));
    node->SetAnchoredPosition(QPointF(0, 0));
    node->SetSizeDelta(QPointF(frame.width() / _scale, frame.height() / _scale));
    node->SetNodeScale(_scale);
}

} // namespace Velkaro::UI
