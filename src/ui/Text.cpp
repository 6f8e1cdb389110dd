/*
 * Drives one Qt Quick text item, either given at construction or made from shared QML when the
 * object is attached. The string as given stays in _value and its laid-out form goes to the item,
 * so it can be laid out again under another flag. The style setters write straight to the item and
 * do nothing while there is none.
 */
#include "ui/Text.h"

#include "ui/ArabicText.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

#include <QQmlComponent>

namespace Velkaro::UI
{

namespace
{
// One cached component makes every run-time text item.
struct TextComponent
{
    std::unique_ptr<QQmlComponent> component;
};

QQuickItem* MakeTextItem(Engine::Runtime& runtime, QQuickItem* parent)
{
    QQmlEngine* engine = Screen::Of(runtime).qml.data();
    if (!engine)
        return nullptr;
    auto& cached = runtime.Statics<TextComponent>().component;
    if (!cached)
    {
        cached = std::make_unique<QQmlComponent>(engine);
        cached->setData(R"(import QtQuick
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    elide: Text.ElideNone
    color: "white"
    font.family: "Noto Kufi Arabic"
    font.pixelSize: 36
    minimumPixelSize: 20
})",
                        QUrl());
    }
    auto* item = qobject_cast<QQuickItem*>(cached->create());
    if (!item)
        return nullptr;
    // Two parents for two purposes: the QObject parent owns the item and deletes it with the node,
    // the visual parent places and draws it there.
    item->setParent(parent);
    item->setParentItem(parent);
    return item;
}
} // namespace

void Text::OnAttached()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    if (!_item)
        _item = MakeTextItem(GetRuntime(), node);
    if (!_item)
        return;
    Cover(*node, *_item, -1);
    // A designed item may arrive with text of its own, which is taken as the given value and laid
    // out like any other.
    _value = _item->property("text").toString();
    if (!_value.isEmpty())
        _item->setProperty("text", ArabicTextLayout::Prepare(_value, _presentationIsLogical));
}

void Text::SetText(const QString& text)
{
    _value = text;
    if (_item)
        _item->setProperty("text", ArabicTextLayout::Prepare(text, _presentationIsLogical));
}

void Text::SetPresentationIsLogical(bool logical)
{
    _presentationIsLogical = logical;
    // Lays out from the kept original; the item's own text has been through the layout once
    // already.
    SetText(_value);
}

void Text::SetColor(const QColor& color)
{
    if (_item)
        _item->setProperty("color", color);
}

void Text::SetFontSize(double pixels)
{
    if (!_item)
        return;
    // The font is one value, so it is read whole, changed and written back, which keeps its family
    // and weight.
    QFont font = _item->property("font").value<QFont>();
    font.setPixelSize(int(pixels));
    _item->setProperty("font", font);
}

void Text::SetBold(bool bold)
{
    if (!_item)
        return;
    QFont font = _item->property("font").value<QFont>();
    font.setBold(bold);
    _item->setProperty("font", font);
}

void Text::SetAlignment(Qt::Alignment alignment)
{
    if (!_item)
        return;
    _item->setProperty("horizontalAlignment", int(alignment & Qt::AlignHorizontal_Mask));
    _item->setProperty("verticalAlignment", int(alignment & Qt::AlignVertical_Mask));
}

void Text::SetAutoSize(bool autoSize, double minimumPixels)
{
    if (!_item)
        return;
    _item->setProperty("fontSizeMode", autoSize ? 3 : 0); // Text.Fit or Text.FixedSize
    _item->setProperty("minimumPixelSize", int(minimumPixels));
}

void Text::SetRichText(bool rich)
{
    if (_item)
        _item->setProperty("textFormat", rich ? 4 : 0); // Text.StyledText or Text.PlainText
}

} // namespace Velkaro::UI
