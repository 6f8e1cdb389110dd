#pragma once
// Where a device draws: the 1080 by 2160 design frame inside its window, and the QML engine that makes
// its designed screens and run-time items. Scene canvases and objects without a parent node are placed
// on the frame. A headless device has no screen.

#include "engine/core/Runtime.h"
#include "ui/PictureItem.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace Velkaro::UI
{

struct Screen
{
    static constexpr double DesignWidth = 1080;
    static constexpr double DesignHeight = 2160;

    QPointer<QQuickItem> frame;
    QPointer<QQmlEngine> qml;
    QPointer<PictureItem> margins; // the picture around the fitted frame

    static Screen& Of(Engine::Runtime& runtime) { return runtime.Statics<Screen>(); }
    static QQuickItem* Frame(Engine::Runtime& runtime) { return Of(runtime).frame.data(); }
};

} // namespace Velkaro::UI
