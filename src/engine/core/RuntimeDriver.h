#pragma once
// Steps a runtime from the Qt event loop: at once when it has work for the next frame (at most once
// per 16 ms), at the due time of its next timer, and never while it is idle, so an idle device costs
// nothing. The timer always stands at the next work: work that went before its frame costs no frame.

#include "engine/core/Runtime.h"

#include <QObject>
#include <QTimer>

namespace Velkaro::Engine
{

class RuntimeDriver : public QObject
{
public:
    static constexpr int FrameMilliseconds = 16;

    explicit RuntimeDriver(Runtime& runtime);
    ~RuntimeDriver() override;
    void Schedule();
    int FramesStepped() const { return _frames; }

private:
    void Tick();

    Runtime& _runtime;
    QTimer _timer;
    int _frames = 0;
};

} // namespace Velkaro::Engine
