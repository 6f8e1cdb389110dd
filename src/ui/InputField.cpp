/*
 * Wraps a Qt Quick TextInput, reached purely by property and signal names, as a component of a
 * scene object. OnAttached adopts or creates the entry, sizes it to the node, adds the placeholder
 * and hangs a FieldRelay on both. From then on, text changes travel from the entry through the
 * relay to the field's events, while presses arrive at the node and give the entry the keyboard.
 * The entry itself holds the text, mask and length limit, so without one the getters fall back to
 * defaults.
 */
#include "ui/InputField.h"

#include "ui/ArabicText.h"
#include "ui/Button.h"
#include "ui/ItemProperties.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>

namespace Velkaro::UI
{

namespace
{

constexpr int EchoNormal = 0;   // TextInput.Normal
constexpr int EchoPassword = 2; // TextInput.Password
constexpr int NoLimit = 32767;  // TextInput's own default

// One cached component makes every run-time entry, another every placeholder.
struct FieldComponents
{
    std::unique_ptr<QQmlComponent> input;
    std::unique_ptr<QQmlComponent> placeholder;
};

QQmlComponent* Cached(std::unique_ptr<QQmlComponent>& slot, QQmlEngine* engine, const char* qml)
{
    // The QML is parsed once per slot; later calls return the stored component and ignore the
    // engine and text passed in.
    if (!slot)
    {
        slot = std::make_unique<QQmlComponent>(engine);
        slot->setData(qml, QUrl());
    }
    return slot.get();
}

QQuickItem* MakeInput(Engine::Runtime& runtime, QQuickItem* parent)
{
    QQmlEngine* engine = Screen::Of(runtime).qml.data();
    if (!engine)
        return nullptr;
    QQmlComponent* component = Cached(runtime.Statics<FieldComponents>().input, engine, R"(import QtQuick
TextInput {
    color: "#f7efdc"
    selectionColor: "#b8862b"
    selectedTextColor: "#20140a"
    font.family: "Noto Kufi Arabic"
    font.pixelSize: 36
    leftPadding: 28
    rightPadding: 28
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignRight
    passwordCharacter: "\u25cf"
    clip: true
})");
    auto* item = qobject_cast<QQuickItem*>(component->create());
    if (!item)
        return nullptr;
    // Two parents are needed: the QObject parent deletes the item with its owner, while the parent
    // item only places it in the visible tree.
    item->setParent(parent);
    item->setParentItem(parent);
    return item;
}

// The placeholder follows its entry's size, padding, font and colour, and shows while it is empty.
QQuickItem* MakePlaceholder(Engine::Runtime& runtime, QQuickItem* input)
{
    QQmlEngine* engine = Screen::Of(runtime).qml.data();
    if (!engine)
        return nullptr;
    QQmlComponent* component = Cached(runtime.Statics<FieldComponents>().placeholder, engine, R"(import QtQuick
Text {
    required property Item input
    width: input.width
    height: input.height
    leftPadding: input.leftPadding
    rightPadding: input.rightPadding
    topPadding: input.topPadding
    bottomPadding: input.bottomPadding
    font: input.font
    color: Qt.rgba(input.color.r, input.color.g, input.color.b, 0.5)
    verticalAlignment: input.verticalAlignment
    horizontalAlignment: Text.AlignRight
    textFormat: Text.PlainText
    elide: Text.ElideLeft
    visible: input.text.length === 0
})");
    // A required property has to be given at creation; setting input afterwards would be too late,
    // and the bindings all read from it.
    auto* item = qobject_cast<QQuickItem*>(
        component->createWithInitialProperties({{QStringLiteral("input"), QVariant::fromValue<QObject*>(input)}}));
    if (!item)
        return nullptr;
    item->setParent(input);
    item->setParentItem(input);
    return item;
}

bool StartsLeftToRight(const QString& text)
{
    // The first character with a strong direction decides, and neutral ones are skipped: "12 Ali"
    // passes over the digits and the space, then A gives true. Text with no such character gives
    // false. Going through UCS-4 keeps a surrogate pair together as one character.
    for (const char32_t c : text.toUcs4())
        switch (QChar::direction(c))
        {
        case QChar::DirL: return true;
        case QChar::DirR:
        case QChar::DirAL: return false;
        default: break;
        }
    return false;
}

} // namespace

// Carries the entry's signals to the field, and watches the field's rectangle for a held pointer
// that leaves it.
class FieldRelay final : public QObject
{
    Q_OBJECT

public:
    // The parent is the entry, so the relay goes when the entry does. The field is held by handle
    // because the two can end at different times.
    FieldRelay(InputField& field, QObject* parent) : QObject(parent), _field(&field) {}

public Q_SLOTS:
    void OnTextChanged()
    {
        if (InputField* field = _field.Get())
        {
            // Alignment is settled before the handlers run. A handler that sets a different text
            // comes back through this slot before the outer call returns.
            field->AlignToText();
            field->onValueChanged(field->Text());
        }
    }
    void OnEditingFinished()
    {
        if (InputField* field = _field.Get())
            field->onEndEdit(field->Text());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both positions are in the node's own coordinates, since the filter is installed on the
        // node. Once the press has ended, further moves outside do nothing, because EndPress
        // checks for an open press.
        if (event->type() == QEvent::MouseMove)
            if (InputField* field = _field.Get();
                field && !static_cast<QQuickItem*>(watched)->contains(static_cast<QMouseEvent*>(event)->position()))
                field->EndPress();
        // The filter only watches; returning true would keep the move from the node.
        return false;
    }

private:
    Engine::Handle<InputField> _field;
};

void InputField::OnAttached()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    node->SetRaycastTarget(true);
    // A designed entry is kept as it is. If none can be made, the field stays without one and the
    // rest of the setup is skipped.
    if (!_input)
        _input = MakeInput(GetRuntime(), node);
    if (!_input)
        return;
    // The node takes the pointer for the field; the entry itself only edits.
    _input->setAcceptedMouseButtons(Qt::NoButton);
    _input->setProperty("activeFocusOnPress", false);
    auto fill = [input = _input, node] {
        if (input)
            input->setSize(node->size());
    };
    // With the entry as context object, Qt drops these connections when it is destroyed, though
    // the node may live on.
    QObject::connect(node, &QQuickItem::widthChanged, _input, fill);
    QObject::connect(node, &QQuickItem::heightChanged, _input, fill);
    // The signals report only later changes, so the current size has to be applied once by hand.
    fill();

    // The entry is a QML type without a public header: its signals are reached by name.
    auto* relay = new FieldRelay(*this, _input);
    QObject::connect(_input, SIGNAL(textChanged()), relay, SLOT(OnTextChanged()));
    QObject::connect(_input, SIGNAL(editingFinished()), relay, SLOT(OnEditingFinished()));
    node->installEventFilter(relay);

    _placeholder = MakePlaceholder(GetRuntime(), _input);
    AlignToText();
}

void InputField::OnEnable()
{
    if (_input)
        _input->setVisible(true);
}

void InputField::OnDisable()
{
    // Gives up the keyboard and closes an open press, so that a listener waiting for onPressEnd
    // hears it even if no release reaches the disabled field.
    DeactivateInputField();
    EndPress();
    if (_input)
        _input->setVisible(false);
}

QString InputField::Text() const
{
    return _input ? _input->property("text").toString() : QString();
}

void InputField::SetText(const QString& text)
{
    if (_input)
        _input->setProperty("text", text);
}

void InputField::SetPlaceholder(const QString& text)
{
    // The text is kept as given and only the item receives the prepared form. CopyFrom can
    // therefore hand it on without preparing it twice.
    _placeholderValue = text;
    if (_placeholder)
        _placeholder->setProperty("text", ArabicTextLayout::Prepare(text));
}

bool InputField::IsMasked() const
{
    return _input && _input->property("echoMode").toInt() == EchoPassword;
}

void InputField::SetMasked(bool masked)
{
    if (_input)
        _input->setProperty("echoMode", masked ? EchoPassword : EchoNormal);
    // A masked entry aligns right whatever it holds, so switching the mask can move the text
    // without any text change.
    AlignToText();
}

int InputField::MaxLength() const
{
    const int length = _input ? _input->property("maximumLength").toInt() : NoLimit;
    // The entry's default limit stands for no limit here: SetMaxLength(0) stores 32767 and reads
    // back as 0, 12 reads back as 12, and 40000 is cut to 32767 and so also reads as 0.
    return length >= NoLimit ? 0 : length;
}

void InputField::SetMaxLength(int length)
{
    if (_input)
        _input->setProperty("maximumLength", length > 0 ? std::min(length, NoLimit) : NoLimit);
}

void InputField::SetInteractable(bool interactable)
{
    _interactable = interactable;
    // Read-only stops the user's typing; SetText still changes the text.
    if (_input)
        _input->setProperty("readOnly", !interactable);
    if (!interactable)
        DeactivateInputField();
}

bool InputField::CanBeUsed() const
{
    if (!_interactable || !_input || !IsActiveAndEnabled())
        return false;
    // The walk starts at the field's own object, so a group there counts too, and one locked group
    // anywhere up to the root is enough.
    for (const Engine::Object* object = &GetObject(); object; object = object->Parent())
        if (const auto* group = object->GetComponent<Group>(); group && !group->IsInteractable())
            return false;
    return true;
}

void InputField::ActivateInputField()
{
    if (!CanBeUsed())
        return;
    _input->forceActiveFocus(Qt::MouseFocusReason);
    MoveCaretToEnd();
}

void InputField::DeactivateInputField()
{
    if (_input && _input->hasActiveFocus())
        _input->setFocus(false);
}

bool InputField::IsFocused() const
{
    return _input && _input->hasActiveFocus();
}

int InputField::CaretPosition() const
{
    return _input ? _input->property("cursorPosition").toInt() : 0;
}

void InputField::MoveCaretToEnd()
{
    if (_input)
        _input->setProperty("cursorPosition", Text().size());
}

void InputField::PasteReplacing()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The text is replaced even when the clipboard is empty, which clears the field.
    // ActivateInputField moves the caret only for a usable field, hence the separate move below.
    SetText(clipboard ? clipboard->text() : QString());
    ActivateInputField();
    MoveCaretToEnd();
}

void InputField::AlignToText()
{
    // Forms align right: only a text that begins with a left-to-right letter (Latin) aligns left. An
    // empty entry waits at the right edge, where Arabic typing begins; digits and dots have no direction
    // of their own.
    if (!_input)
        return;
    // The property is set by name, so the Qt alignment flag goes in as a plain int.
    _input->setProperty("horizontalAlignment",
                        int(!IsMasked() && StartsLeftToRight(Text()) ? Qt::AlignLeft : Qt::AlignRight));
}

void InputField::CopyFrom(const InputField& other)
{
    // The three left out belong to the text and follow from SetText, which comes last so that the
    // new text meets the limit and mask already copied. Event handlers are not copied.
    if (_input && other._input)
        CopyItemProperties(*other._input, *_input, {"text", "cursorPosition", "horizontalAlignment"});
    SetPlaceholder(other.Placeholder());
    SetMasked(other.IsMasked());
    SetMaxLength(other.MaxLength());
    SetInteractable(other.IsInteractable());
    SetText(other.Text());
}

void InputField::OnPointerDown(const PointerEvent& event)
{
    if (!CanBeUsed())
        return;
    ActivateInputField();
    // Set before the event goes out, so that a handler which disables the field still gets its
    // onPressEnd.
    _pressing = true;
    onPress(event.position);
}

void InputField::OnPointerUp(const PointerEvent&)
{
    EndPress();
}

void InputField::EndPress()
{
    // Release, leaving the field and disabling can all follow one press. Only the first raises
    // onPressEnd, and clearing the flag beforehand keeps a handler from raising it again.
    if (!_pressing)
        return;
    _pressing = false;
    onPressEnd();
}

} // namespace Velkaro::UI

#include "InputField.moc"
