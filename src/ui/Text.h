#pragma once
// The text of a scene object: a Qt Quick text item filling its rectangle. Every text goes through the
// Arabic layout on its way in, so both plain and pre-shaped Arabic literals read right to left, and a
// text with no Arabic is left as it is.

#include "ui/NodeGraphic.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>

namespace Velkaro::UI
{

class Text final : public NodeGraphic
{
public:
    Text() = default;
    explicit Text(QQuickItem* designed) : _item(designed) {}

    QQuickItem* Item() const { return _item.data(); }

    // The text as given, before layout.
    const QString& Value() const { return _value; }
    void SetText(const QString& text);
    void SetColor(const QColor& color);
    void SetFontSize(double pixels);
    void SetBold(bool bold);
    // Alignment flags of Qt (Qt::AlignRight | Qt::AlignVCenter, ...).
    void SetAlignment(Qt::Alignment alignment);
    // Shrinks the font to fit the rectangle, down to the given size.
    void SetAutoSize(bool autoSize, double minimumPixels = 20);
    // Markup is off unless asked for.
    void SetRichText(bool rich);
    // Pre-shaped literals on this element are stored in reading order already.
    void SetPresentationIsLogical(bool logical);

protected:
    void OnAttached() override;
    QQuickItem* GraphicItem() const override { return _item.data(); }

private:
    QPointer<QQuickItem> _item;
    QString _value;
    bool _presentationIsLogical = false;
};

} // namespace Velkaro::UI
