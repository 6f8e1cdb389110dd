/*
 * Finds objects by name, turns them into window points and sends Qt mouse and key events directly
 * to the window, whose handlers run before sendEvent returns. The gestures are built from Press,
 * MoveTo and Release, each of which sends one event and then steps one frame. Keys go through
 * SendKey, which steps no frame; its callers do that. When the lookup fails, a gesture returns
 * false before sending anything.
 */
#include "support/ui/ScreenDriver.h"

#include "ui/RectTransform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Velkaro::Testing
{

// The steps capture the device by reference, and the driver holds references to its runtime and
// window, so all of these must outlive the driver.
ScreenDriver::ScreenDriver(TestDevice& device, UI::DeviceWindow& window)
    : ScreenDriver(device.Runtime(), window,
                   FrameSteps{.frame = [&device] { device.Frame(); },
                              .runFor = [&device](double seconds) { device.RunFor(seconds); }})
{
}

ScreenDriver::ScreenDriver(Engine::Runtime& runtime, UI::DeviceWindow& window, FrameSteps steps)
    : _runtime(runtime), _window(window), _steps(std::move(steps))
{
}

std::optional<QPointF> ScreenDriver::WindowPointOf(QStringView objectName) const
{
    Engine::Object* object = _runtime.Find(objectName, Engine::NameRule::Exact, false);
    if (!object)
        return std::nullopt;
    auto* rect = object->GetComponent<UI::RectTransform>();
    if (!rect || !rect->GetNode() || !rect->GetNode()->isVisible())
        return std::nullopt;
    UI::Node* node = rect->GetNode();
    // The centre is taken in the node's own coordinates and then mapped, so scaling or moving of
    // its parents is included.
    return node->mapToScene(QPointF(node->width() / 2, node->height() / 2));
}

void ScreenDriver::SendMouse(QEvent::Type type, QPointF point, Qt::MouseButtons buttons)
{
    // In Qt a move is caused by no button, while the held ones are passed in buttons. A release
    // passes none, as the button is already up by then.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, point, _window.Window().mapToGlobal(point), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&_window.Window(), &event);
    _last = point;
}

void ScreenDriver::Press(QPointF windowPoint)
{
    SendMouse(QEvent::MouseButtonPress, windowPoint, Qt::LeftButton);
    _steps.frame();
}

void ScreenDriver::MoveTo(QPointF windowPoint)
{
    SendMouse(QEvent::MouseMove, windowPoint, Qt::LeftButton);
    _steps.frame();
}

void ScreenDriver::Release(QPointF windowPoint)
{
    SendMouse(QEvent::MouseButtonRelease, windowPoint, Qt::NoButton);
    _steps.frame();
}

bool ScreenDriver::Tap(QStringView objectName)
{
    const auto point = WindowPointOf(objectName);
    if (!point)
        return false;
    Press(*point);
    Release(*point);
    return true;
}

bool ScreenDriver::Drag(QStringView objectName, QPointF byDesignUnits, int steps)
{
    const auto start = WindowPointOf(objectName);
    if (!start)
        return false;
    // Design units to window pixels: the frame's scale, with y up.
    const double scale = _window.Frame()->scale();
    // At a scale of 0.5, a drag by (100, 40) becomes (50, -20) pixels.
    const QPointF by(byDesignUnits.x() * scale, -byDesignUnits.y() * scale);
    Press(*start);
    // With 8 steps each move adds an eighth of the way, and the last one lands where the release
    // follows. The cast prevents an integer division, which would give 0 until the last step.
    for (int step = 1; step <= steps; ++step)
        MoveTo(*start + by * (double(step) / steps));
    Release(*start + by);
    return true;
}

bool ScreenDriver::LongPress(QStringView objectName, double seconds)
{
    const auto point = WindowPointOf(objectName);
    if (!point)
        return false;
    Press(*point);
    _steps.runFor(seconds);
    Release(*point);
    return true;
}

void ScreenDriver::SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    _window.Window().requestActivate();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&_window.Window(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&_window.Window(), &release);
}

void ScreenDriver::Type(const QString& text)
{
    for (const char32_t c : text.toUcs4()) // one key per character, a surrogate pair included
        SendKey(0, Qt::NoModifier, QString::fromUcs4(&c, 1));
    // One frame follows the whole text, not each character.
    _steps.frame();
}

void ScreenDriver::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Key codes of letters are capitals, so Key_A types "A" with or without Shift. With Ctrl or
    // Alt no text is sent, which leaves Ctrl+V a shortcut.
    const bool printable =
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : printable                                   ? QString(QChar(key))
                                                                       : QString();
    SendKey(key, modifiers, text);
    _steps.frame();
}

QImage ScreenDriver::Screenshot(const QString& path)
{
    // The frame updates the scene first; then Qt handles its pending events before the grab.
    _steps.frame();
    QCoreApplication::processEvents();
    QImage image = _window.Grab();
    if (!path.isEmpty())
        image.save(path);
    return image;
}

} // namespace Velkaro::Testing
