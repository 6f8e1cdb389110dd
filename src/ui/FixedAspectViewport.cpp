/*
 * Computes where the design frame sits on a screen and chooses what fills the space around it.
 * CalculateViewport is plain arithmetic on its arguments. Install hooks ApplyMargins to scene
 * loads, where it copies the sprite of a panel found by name to the margin picture held by Screen.
 */
#include "ui/FixedAspectViewport.h"

#include "ui/Image.h"
#include "ui/PictureItem.h"
#include "ui/Screen.h"

#include <algorithm>

namespace Velkaro::UI
{

QRectF FixedAspectViewport::CalculateViewport(QSizeF screen, QRectF safeArea)
{
    const double width = std::max(screen.width(), 1.0);
    const double height = std::max(screen.height(), 1.0);
    QPointF low(std::clamp(safeArea.left(), 0.0, width), std::clamp(safeArea.top(), 0.0, height));
    QPointF high(std::clamp(safeArea.right(), 0.0, width), std::clamp(safeArea.bottom(), 0.0, height));
    QSizeF size(high.x() - low.x(), high.y() - low.y());
    // An empty safe area, or one that clamping has collapsed because it lies off the screen, falls
    // back to the whole screen.
    if (std::min(size.width(), size.height()) <= 0)
    {
        low = QPointF(0, 0);
        size = QSizeF(width, height);
    }
    // The tighter side decides. On a 1000 by 2400 screen whose safe area starts at 100 and is 2300
    // high, the width gives 0.926 and the height 1.065, so the frame is 1000 by 2000 with its
    // corner at y = 100 + 150 = 250, returned as 250 / 2400 = 0.104.
    const double scale =
        std::min(size.width() / ReferenceResolution.width(), size.height() / ReferenceResolution.height());
    const QSizeF fitted = ReferenceResolution * scale;
    const QPointF corner = low + QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2);
    return {corner.x() / width, corner.y() / height, fitted.width() / width, fitted.height() / height};
}

bool FixedAspectViewport::IsSupportedScene(const QString& name)
{
    static const QStringList Supported = {QStringLiteral("MainMenuScene"), QStringLiteral("GameTableScene"),
                                          QStringLiteral("GameScene"), QStringLiteral("Login"),
                                          QStringLiteral("AuthRegisterScene")};
    return Supported.contains(name);
}

void FixedAspectViewport::ApplyMargins(Engine::Scene& scene)
{
    PictureItem* margins = Screen::Of(scene.GetRuntime()).margins.data();
    if (!margins)
        return;
    // Stays empty, and so leads to black margins, when the scene is not supported, the panel is
    // absent or it has no Image.
    QString sprite;
    if (IsSupportedScene(scene.Name()))
    {
        const char* panelName =
            scene.Name() == QLatin1String(GameTableSceneName) ? TableBackgroundPanelName : MainMenuBackgroundPanelName;
        if (Engine::Object* panel = scene.Find(QString::fromLatin1(panelName), Engine::NameRule::Exact))
            if (const auto* image = panel->GetComponent<Image>())
                sprite = image->Sprite();
    }
    margins->SetSource(sprite);
    margins->SetColor(sprite.isEmpty() ? QColor(Qt::black) : QColor(Qt::white));
}

void FixedAspectViewport::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless())
        return;
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime, 0x7a11), [](Engine::Scene& scene) { ApplyMargins(scene); });
}

} // namespace Velkaro::UI
