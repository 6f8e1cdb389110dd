#pragma once
// Lays out an object's active children in cells, in sibling order, row by row from the top: a grid of
// so many columns, a vertical list (one column) or a horizontal one (a single row). Rows fill from the
// left, or from the right for right-to-left screens. It lays out again when it is enabled, when asked,
// and at the next frame after a child was added, removed, switched on or off, or the object resized;
// it costs nothing while nothing changes. A change of sibling order alone needs Layout().

#include "engine/objects/Object.h"

#include <QMarginsF>
#include <QMetaObject>
#include <QSizeF>

#include <vector>

namespace Velkaro::UI
{

class GridLayout final : public Engine::Component
{
public:
    static constexpr int SingleRow = 0;

    struct Settings
    {
        // A width or height of 0 shares the object's inner width or height among the cells.
        QSizeF cellSize{200, 200};
        QSizeF spacing{0, 0};
        int columns = 1; // SingleRow: every child in one row
        QMarginsF padding;
        bool rightToLeft = false;
        // The object's height (its width, for a single row) follows its cells, as a scrolled list's
        // content does.
        bool fitsContent = false;
    };

    static Settings VerticalList(double rowHeight, double spacing = 0);
    static Settings HorizontalList(double cellWidth, double spacing = 0);

    const Settings& GetSettings() const { return _settings; }
    void SetSettings(const Settings& settings);

    void Layout();
    // The size of the cells with the spacing and padding, for the given number of cells.
    QSizeF ContentSize(int cells) const;

    void CopyFrom(const GridLayout& other) { SetSettings(other._settings); }

protected:
    void OnAttached() override;
    void OnEnable() override { Layout(); }
    void Update() override;
    void OnDestroy() override;

private:
    void MarkChanged();
    void WatchChildren();
    QSizeF Cell(int columns) const;

    Settings _settings;
    bool _layingOut = false;
    QMetaObject::Connection _childrenChanged, _widthChanged, _heightChanged;
    std::vector<QMetaObject::Connection> _childWatches;
};

} // namespace Velkaro::UI
