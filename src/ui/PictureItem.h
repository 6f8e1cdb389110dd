#pragma once
// The one item that draws pictures and shapes: a packed picture or a plain colour, tinted, with rounded
// corners, an outline, a soft shadow, nine-slice borders, and a horizontal or radial fill. It is drawn
// with QPainter at the pixel size it is shown at, and redrawn only when that or a property changes. A
// picture is first drawn when it is first shown, so a panel that never shows holds no texture.

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QQuickItem>

#include <memory>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::UI
{

class Picture;

class PictureItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString source READ Source WRITE SetSource NOTIFY changed)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY changed)
    Q_PROPERTY(bool preserveAspect READ PreserveAspect WRITE SetPreserveAspect NOTIFY changed)
    Q_PROPERTY(double radius READ Radius WRITE SetRadius NOTIFY changed)
    Q_PROPERTY(QColor outlineColor READ OutlineColor WRITE SetOutlineColor NOTIFY changed)
    Q_PROPERTY(double outlineWidth READ OutlineWidth WRITE SetOutlineWidth NOTIFY changed)
    Q_PROPERTY(double shadow READ Shadow WRITE SetShadow NOTIFY changed)
    Q_PROPERTY(QMarginsF slices READ Slices WRITE SetSlices NOTIFY changed)
    Q_PROPERTY(int fillMethod READ FillMethod WRITE SetFillMethod NOTIFY changed)
    Q_PROPERTY(double fillAmount READ FillAmount WRITE SetFillAmount NOTIFY changed)
    Q_PROPERTY(QColor gradientTo READ GradientTo WRITE SetGradientTo NOTIFY changed)

public:
    enum Fill
    {
        FillNone = 0,
        FillHorizontal = 1, // from the left
        FillRadial = 2,     // clockwise from the top
    };
    Q_ENUM(Fill)

    explicit PictureItem(QQuickItem* parent = nullptr);

    QString Source() const { return _source; }
    void SetSource(const QString& source);
    // A picture made at run time (a downloaded one), drawn in place of the source; none goes back to it.
    void SetPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& ShownPicture() const { return _picture; }
    QColor Color() const { return _color; }
    void SetColor(const QColor& color);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    double Radius() const { return _radius; }
    void SetRadius(double radius);
    QColor OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const QColor& color);
    double OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(double width);
    double Shadow() const { return _shadow; }
    void SetShadow(double size);
    QMarginsF Slices() const { return _slices; }
    void SetSlices(const QMarginsF& slices);
    int FillMethod() const { return _fillMethod; }
    void SetFillMethod(int method);
    double FillAmount() const { return _fillAmount; }
    void SetFillAmount(double amount);
    QColor GradientTo() const { return _gradientTo; }
    void SetGradientTo(const QColor& color);

    // The device whose pictures it draws, for an item outside any node (found from its node otherwise).
    void SetRuntime(Engine::Runtime* runtime) { _runtime = runtime; }
    // Whether a picture was found for the source (a blank source draws the colour alone).
    bool HasPicture() const;
    // Draws the item at the given pixel size, as it will be shown.
    QImage Render(QSize pixels) const;
    // The pixel size of the texture it holds, empty while it holds none.
    QSize TexturePixels() const { return _renderedPixels; }

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& next, const QRectF& previous) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <class T>
    void Change(T& field, const T& value);
    Engine::Runtime* RuntimeOf() const;
    void DrawPicture(QPainter& painter, const Picture& picture, const QRectF& body) const;
    QSize ShownPixels() const;

    QString _source;
    std::shared_ptr<const Picture> _picture;
    QColor _color = Qt::white;
    bool _preserveAspect = false;
    double _radius = 0;
    QColor _outlineColor = Qt::transparent;
    double _outlineWidth = 0;
    double _shadow = 0;
    QMarginsF _slices;
    int _fillMethod = FillNone;
    double _fillAmount = 1;
    QColor _gradientTo = Qt::transparent;
    bool _dirty = true;
    QSize _renderedPixels;
    Engine::Runtime* _runtime = nullptr;
};

} // namespace Velkaro::UI
