/*
 * Sets up the window a runtime is shown in and keeps its fixed-size frame fitted to it. The
 * constructor stacks the margin picture and the frame, publishes both with the QML engine through
 * the runtime's Screen, and installs the scene builder that reads them there. From then on window
 * signals drive the rest: size changes call Fit, and visibility and activity changes set the
 * runtime's paused and focused states.
 */
#include "ui/DeviceWindow.h"

#include "ui/DesignedScenes.h"
#include "ui/FixedAspectViewport.h"
#include "ui/Fonts.h"
#include "ui/PictureItem.h"
#include "ui/Screen.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

DeviceWindow::DeviceWindow(Engine::Runtime& runtime, QSize size)
    : _runtime(runtime), _qml(std::make_unique<QQmlEngine>()), _window(std::make_unique<QQuickWindow>())
{
    // Types and fonts are registered before the engine is handed out, so that the first screen
    // loaded already finds them.
    RegisterQmlTypes();
    RegisterPackedFonts();
    _qml->addImportPath(QStringLiteral("qrc:/qml"));
    _window->setColor(Qt::black);
    _window->resize(size);
    _window->setTitle(QStringLiteral("Quenzal"));

    _margins = new PictureItem(_window->contentItem());
    _margins->setObjectName(QLatin1String(MarginObjectName));
    _margins->SetColor(Qt::black);
    _margins->SetRuntime(&_runtime);
    // Created after the margins, so as the later sibling it is drawn above them.
    _frame = new QQuickItem(_window->contentItem());
    _frame->setObjectName(QStringLiteral("__ScreenFrame"));
    _frame->setSize(QSizeF(Screen::DesignWidth, Screen::DesignHeight));
    // Fit places the frame by its top left corner; scaling about the default centre would shift
    // that corner.
    _frame->setTransformOrigin(QQuickItem::TopLeft);
    _frame->setClip(true);

    Screen& screen = Screen::Of(_runtime);
    screen.frame = _frame;
    screen.qml = _qml.get();
    screen.margins = _margins;
    _runtime.SetSceneBuilder([](Engine::Scene& scene) { BuildDesignedScene(scene); });

    // Hidden, minimised or suspended is a pause; another window taking the keyboard is not.
    auto updatePause = [this] {
        const bool hidden = !_window->isVisible() || _window->windowStates().testFlag(Qt::WindowMinimized);
        const auto state = QGuiApplication::applicationState();
        _runtime.SetPaused(hidden || state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden);
    };
    // The frame is the context of these connections, so they end when it is destroyed with the
    // window's items.
    QObject::connect(_window.get(), &QWindow::visibleChanged, _frame, updatePause);
    QObject::connect(_window.get(), &QWindow::windowStateChanged, _frame, updatePause);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, _frame, updatePause);
    // Focus is the window being the active one, the one that takes the keyboard.
    QObject::connect(_window.get(), &QWindow::activeChanged, _frame,
                     [this] { _runtime.SetFocused(_window->isActive()); });
    // The signal reports changes only, so the starting state is passed on by hand.
    _runtime.SetFocused(_window->isActive());
    QObject::connect(_window.get(), &QWindow::widthChanged, _frame, [this] { Fit(); });
    QObject::connect(_window.get(), &QWindow::heightChanged, _frame, [this] { Fit(); });
    Fit();
}

// Clearing these makes BuildDesignedScene return early, so a scene loaded afterwards stays empty.
// The members then go in reverse order of declaration: the window and its items before the QML
// engine that made them.
DeviceWindow::~DeviceWindow()
{
    Screen& screen = Screen::Of(_runtime);
    screen.frame = nullptr;
    screen.qml = nullptr;
}

void DeviceWindow::Fit()
{
    // The largest 1 to 2 rectangle that fits, centred; the rest is margin. A desktop window has no
    // notch, so its safe area is the whole window.
    const QSizeF size(std::max(1, _window->width()), std::max(1, _window->height()));
    const QRectF viewport = FixedAspectViewport::CalculateViewport(size, QRectF(QPointF(0, 0), size));
    // The viewport is in fractions of the window, so it is turned back into pixels first. One
    // scale serves both directions because the fitted frame keeps the design's proportions; a
    // window 540 wide and 1080 high gives 0.5.
    _frame->setScale(viewport.width() * size.width() / Screen::DesignWidth);
    _frame->setPosition(QPointF(viewport.x() * size.width(), viewport.y() * size.height()));
    _margins->setSize(size);
}

void DeviceWindow::SetMarginPicture(const QString& name)
{
    _margins->SetSource(name);
    _margins->SetColor(name.isEmpty() ? QColor(Qt::black) : QColor(Qt::white));
}

void DeviceWindow::Resize(QSize size)
{
    _window->resize(size);
    Fit();
}

QImage DeviceWindow::Grab()
{
    return _window->grabWindow();
}

} // namespace Velkaro::UI
