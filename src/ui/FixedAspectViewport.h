#pragma once
// Every screen is designed once for a 1080 by 2160 frame. The window shows the largest 1 to 2
// rectangle that fits its safe area, centred, and the margins around it show a stretched copy of the
// screen's designed background panel, or black when it has none.

#include "engine/core/Runtime.h"

#include <QRectF>
#include <QSizeF>

namespace Velkaro::UI
{

struct FixedAspectViewport
{
    static constexpr QSizeF ReferenceResolution{1080, 2160};
    static constexpr const char* MainMenuBackgroundPanelName = "Panelbackrund";
    static constexpr const char* TableBackgroundPanelName = "PanelBackground";
    static constexpr const char* GameTableSceneName = "GameTableScene";

    // The fitted frame as fractions of the screen, from its size and safe area in pixels; a safe area
    // that is empty or lies outside the screen counts as the whole screen.
    static QRectF CalculateViewport(QSizeF screen, QRectF safeArea);
    // Installer for the after-first-scene point: sets the margins after every scene load.
    static void Install(Engine::Runtime& runtime);
    static void ApplyMargins(Engine::Scene& scene);
    static bool IsSupportedScene(const QString& name);
};

} // namespace Velkaro::UI
