/*
 * Gives the table scene one randomly chosen picture through a component that works once, in Awake.
 * Install covers later scenes with a load handler and the scene already active with a direct call
 * to EnsureForScene. Without a window, the named image or a loadable picture, the designed
 * background stays.
 */
#include "screens/table/GameTableBackgroundExtender.h"

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "ui/Image.h"
#include "ui/Resources.h"

namespace Velkaro::UI
{

namespace
{
// Names the device's one scene-loaded handler of this installer.
struct Installed
{
};

// The image of the rectangle named exactly so in the table scene, inactive ones included.
Image* BackgroundImage(Engine::Scene& scene)
{
    for (Image* image : scene.FindComponents<Image>(true))
        if (image->GetObject().Name() == u"UI_TableBackground" && !image->GetObject().IsDestroyed())
            return image;
    return nullptr;
}
} // namespace

void GameTableBackgroundExtender::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
    EnsureForScene(runtime.ActiveScene());
}

void GameTableBackgroundExtender::EnsureForScene(Engine::Scene& scene)
{
    // The search for an existing component lets this run twice on one scene without a second draw
    // replacing the first.
    if (scene.Name() == GameTableSceneName && !scene.FindComponent<GameTableBackgroundExtender>(false))
        scene.CreateObject(QStringLiteral("GameTableBackgroundExtender")).AddComponent<GameTableBackgroundExtender>();
}

void GameTableBackgroundExtender::Awake()
{
    ApplyRandomTableBackground();
}

void GameTableBackgroundExtender::ApplyRandomTableBackground()
{
    Engine::Runtime& runtime = GetRuntime();
    if (runtime.IsHeadless())
        return;
    Engine::Scene* scene = GetObject().GetScene();
    Image* target = scene && scene->Name() == GameTableSceneName ? BackgroundImage(*scene) : nullptr;
    if (!target)
        return;
    const int first = runtime.GetRandom().Range(1, BackgroundCount + 1);
    for (int i = 0; i < BackgroundCount; ++i)
    {
        // Shifts to zero-based before the remainder and back after it, so the number stays within
        // 1 to 5: first = 4 tries 4, 5, 1, 2, 3, each picture once.
        const int number = (first + i - 1) % BackgroundCount + 1;
        if (const auto picture = Picture::Load(runtime, BackgroundName(number)))
        {
            target->SetSprite(picture->Name());
            _applied = picture->Name();
            return;
        }
    }
    runtime.GetLog().Warning("[TableBackground] T1-T5 sprites not found; keeping the scene background.");
}

} // namespace Velkaro::UI
