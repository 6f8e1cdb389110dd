#pragma once
// A device's window: the largest 1 to 2 frame that fits, centred, showing the 1080 by 2160 design units
// of every screen; the margins show the scene's background, stretched, or black. The window's device
// loads its scenes from their QML files and is driven by the Qt event loop, sleeping while it has no
// work, so an idle window draws no frames.

#include "engine/core/Runtime.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace Velkaro::UI
{

class PictureItem;

class DeviceWindow
{
public:
    // The frame's background picture, drawn under the whole window.
    static constexpr const char* MarginObjectName = "__ScreenMargins";

    DeviceWindow(Engine::Runtime& runtime, QSize size = QSize(540, 1080));
    ~DeviceWindow();

    QQuickWindow& Window() { return *_window; }
    QQuickItem* Frame() const { return _frame; }
    QQmlEngine& Qml() { return *_qml; }
    // Shows what the window shows now, at its pixel size.
    QImage Grab();
    // Sets the picture in the margins around the frame (blank: black).
    void SetMarginPicture(const QString& name);
    void Resize(QSize size);

private:
    void Fit();

    Engine::Runtime& _runtime;
    std::unique_ptr<QQmlEngine> _qml;
    std::unique_ptr<QQuickWindow> _window;
    QPointer<PictureItem> _margins;
    QPointer<QQuickItem> _frame;
};

} // namespace Velkaro::UI
