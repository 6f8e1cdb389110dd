#include "ui/DeviceWindow.h"

#include "ui/DesignedScenes.h"
#include "ui/PictureItem.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

DeviceWindow::DeviceWindow(Engine::Runtime& runtime, QSize size)
    : _runtime(runtime), _qml(std::make_unique<QQmlEngine>()), _window(std::make_unique<QQuickWindow>())
{
    RegisterQmlTypes();
    _qml->addImportPath(QStringLiteral("qrc:/qml"));
    _window->setColor(Qt::black);
    _window->resize(size);
    _window->setTitle(QStringLiteral("Quenzal"));

    _margins = new PictureItem(_window->contentItem());
    _margins->setObjectName(QLatin1String(MarginObjectName));
    _margins->SetColor(Qt::black);
    _margins->SetRuntime(&_runtime);
    _frame = new QQuickItem(_window->contentItem());
    _frame->setObjectName(QStringLiteral("__ScreenFrame"));
    _frame->setSize(QSizeF(Screen::DesignWidth, Screen::DesignHeight));
    _frame->setTransformOrigin(QQuickItem::TopLeft);
    _frame->setClip(true);

    Screen& screen = Screen::Of(_runtime);
    screen.frame = _frame;
    screen.qml = _qml.get();
    _runtime.SetSceneBuilder([](Engine::Scene& scene) { BuildDesignedScene(scene); });

    QObject::connect(_window.get(), &QWindow::widthChanged, _frame, [this] { Fit(); });
    QObject::connect(_window.get(), &QWindow::heightChanged, _frame, [this] { Fit(); });
    Fit();
}

DeviceWindow::~DeviceWindow()
{
    Screen& screen = Screen::Of(_runtime);
    screen.frame = nullptr;
    screen.qml = nullptr;
}

void DeviceWindow::Fit()
{
    // The largest 1 to 2 rectangle that fits, centred; the rest is margin.
    const double width = std::max(1, _window->width());
    const double height = std::max(1, _window->height());
    const double scale = std::min(width / Screen::DesignWidth, height / Screen::DesignHeight);
    _frame->setScale(scale);
    _frame->setPosition(
        QPointF((width - Screen::DesignWidth * scale) / 2, (height - Screen::DesignHeight * scale) / 2));
    _margins->setSize(QSizeF(width, height));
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
