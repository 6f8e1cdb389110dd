// The player's program as `quenzal` starts it, which reports the end of the first frame that shows the
// start screen and ends there: it prints "first_frame_ns N", N being the steady clock in nanoseconds
// (CLOCK_MONOTONIC, the same in every process of the machine), so that client_bench, which launched
// it, can take the time from the launch. The platform, the scene graph's backend, the data folder and
// the backend come from the environment, as for `quenzal`.
#include "app/Program.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "ui/DeviceWindow.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quenzal"));
    Velkaro::App::ClientProgram program(application.arguments());
    QQuickWindow& window = program.Window().Window();
    // A frame shows the start screen when the screen was loaded as the frame began.
    bool showsStartScreen = false;
    QObject::connect(&window, &QQuickWindow::beforeFrameBegin, &window,
                     [&] { showsStartScreen = program.Runtime().ActiveScene().Name() == u"GameScene"; });
    QObject::connect(&window, &QQuickWindow::afterFrameEnd, &window, [&] {
        if (!showsStartScreen)
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first_frame_ns %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        showsStartScreen = false;
        QCoreApplication::exit(0);
    });
    program.Start();
    return application.exec();
}
