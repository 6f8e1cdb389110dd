#pragma once
// A canvas: a root of drawn objects that covers the whole frame, ordered against the other canvases by
// its sorting order (higher is drawn on top). A scaler decides how many design units the canvas spans:
// with a constant size each unit is one unit of the frame times the scale factor; scaling with the
// screen fits a reference resolution into the frame, matching its width, its height, or a blend.

#include "engine/objects/Object.h"

#include <QSizeF>

namespace Velkaro::UI
{

class Canvas final : public Engine::Component
{
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

protected:
    void OnAttached() override;

private:
    int _sortingOrder = 0;
};

class CanvasScaler final : public Engine::Component
{
public:
    enum class Mode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };

    void SetConstantPixelSize(double scaleFactor);
    // match 0 fits the width, 1 the height, between the two a blend of both.
    void SetScaleWithScreenSize(QSizeF referenceResolution, double match);

    // The scale at which a reference resolution fills a frame.
    static double ScaleFor(QSizeF frame, QSizeF reference, double match);

protected:
    void OnAttached() override { Apply(); }

private:
    void Apply();

    Mode _mode = Mode::ConstantPixelSize;
    double _scale = 1;
    QSizeF _reference{1080, 2160};
    double _match = 0.5;
};

} // namespace Velkaro::UI
