#pragma once
// Drives a device's window as a player would: taps and drags objects by name with real pointer
// events, types, and takes screenshots. Frames are stepped in between: on a test device's virtual
// clock, or, for a program on the wall clock, by whatever steps it gives.

#include "support/device/TestDevice.h"
#include "ui/DeviceWindow.h"

#include <QImage>
#include <QString>

#include <functional>

namespace Velkaro::Testing
{

// How the driven program moves on: one frame, or a stretch of real seconds.
struct FrameSteps
{
    std::function<void()> frame;
    std::function<void(double seconds)> runFor;
};

class ScreenDriver
{
public:
    ScreenDriver(TestDevice& device, UI::DeviceWindow& window);
    ScreenDriver(Engine::Runtime& runtime, UI::DeviceWindow& window, FrameSteps steps);

    // The centre of the object's rectangle in window pixels; none when it has no shown rectangle.
    std::optional<QPointF> WindowPointOf(QStringView objectName) const;
    // Presses and releases on the object; false when it is not on the screen.
    bool Tap(QStringView objectName);
    // Presses on the object, moves by the given design units in steps, and releases.
    bool Drag(QStringView objectName, QPointF byDesignUnits, int steps = 8);
    void Press(QPointF windowPoint);
    void MoveTo(QPointF windowPoint);
    void Release(QPointF windowPoint);
    // Presses on the object, holds for the given real seconds of the device's clock, and releases.
    bool LongPress(QStringView objectName, double seconds);
    // Types into whatever has the keyboard.
    void Type(const QString& text);
    // Presses and releases one key (Backspace, Return, Ctrl+V, ...).
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Steps frames so that the window shows the latest state, then grabs it; saves it when given a path.
    QImage Screenshot(const QString& path = {});

private:
    void SendMouse(QEvent::Type type, QPointF point, Qt::MouseButtons buttons);
    void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

    Engine::Runtime& _runtime;
    UI::DeviceWindow& _window;
    FrameSteps _steps;
    QPointF _last;
};

} // namespace Velkaro::Testing
