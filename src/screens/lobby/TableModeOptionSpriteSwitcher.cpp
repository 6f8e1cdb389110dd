/*
 * Sets the pictures of four option buttons from the game mode that the session holds. A scene-load
 * handler puts a switcher on the lobby's canvas, which binds the button images by name and then
 * applies one family's pictures. Binding comes before applying on every path, because an unbound
 * button is silently passed over. The switcher doesn't watch the session: after a mode change the
 * pictures stay until it is enabled again or RefreshAll is called.
 */
#include "screens/lobby/TableModeOptionSpriteSwitcher.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Image.h"

namespace Velkaro::UI
{

using OstrelTable::TarneebGameMode;

namespace
{
// Holds no data; the address of its per-runtime instance serves as the identity of the scene-load
// handler.
struct Installed
{
};

void ApplySprite(Image* image, const QString& sprite)
{
    // An unbound button and an empty picture name are both ordinary cases and leave things as they
    // are.
    if (!image || sprite.isEmpty())
        return;
    image->SetSprite(sprite);
    // The picture fills the button's rectangle, even where its own proportions differ.
    image->SetPreserveAspect(false);
}
} // namespace

void TableModeOptionSpriteSwitcher::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void TableModeOptionSpriteSwitcher::EnsureForScene(Engine::Scene& scene)
{
    // Nothing is added without a display, outside the lobby, or where the scene already has a
    // switcher, so repeated calls don't pile them up.
    if (scene.GetRuntime().IsHeadless() || scene.Name() != QLatin1String(LobbySceneName) ||
        scene.FindComponent<TableModeOptionSpriteSwitcher>(true))
        return;
    if (Engine::Object* canvas = scene.Find(u"Canvas", Engine::NameRule::Exact))
        canvas->AddComponent<TableModeOptionSpriteSwitcher>();
}

void TableModeOptionSpriteSwitcher::RefreshAll(Engine::Runtime& runtime)
{
    // Switchers whose object belongs to no scene are skipped. Binding is repeated because a button
    // missing earlier may exist by now.
    for (TableModeOptionSpriteSwitcher* switcher : runtime.FindComponents<TableModeOptionSpriteSwitcher>(true))
        if (switcher->GetObject().GetScene())
        {
            switcher->AutoBind();
            switcher->ApplyForSelectedMode();
        }
}

TableModeOptionSpriteSwitcher::Family TableModeOptionSpriteSwitcher::FamilyFor(std::optional<TarneebGameMode> selected)
{
    if (!selected || OstrelTable::IsTrixMode(*selected))
        return Family::Trix;
    // Tarneeb is the remainder: a mode that is neither a Trix mode nor Concan gets its pictures.
    return *selected == TarneebGameMode::Concan ? Family::Concan : Family::Tarneeb;
}

void TableModeOptionSpriteSwitcher::Awake()
{
    AutoBind();
    ApplyForSelectedMode();
}

void TableModeOptionSpriteSwitcher::OnEnable()
{
    AutoBind();
    ApplyForSelectedMode();
}

void TableModeOptionSpriteSwitcher::AutoBind()
{
    Engine::Runtime& runtime = GetRuntime();
    const auto bind = [&runtime](Engine::Handle<Image>& field, QStringView name) {
        // A bound image is kept, so one set by hand is not replaced. A button that is missing, or
        // has no Image, leaves the field empty and is looked for at the next binding.
        if (field)
            return;
        Engine::Object* object = FindActiveFirst(runtime, name);
        field = object ? object->GetComponent<Image>() : nullptr;
    };
    bind(eliteFastImage, u"BTN_Elite_Fast");
    bind(eliteClassicImage, u"BTN_Elite_Classic");
    bind(freeFastImage, u"BTN_Free_Fast");
    bind(freeClassicImage, u"BTN_Free_Classic");
}

void TableModeOptionSpriteSwitcher::ApplyForSelectedMode()
{
    // The session is not made here: without one nothing is selected.
    const App::GameSession* session = App::GameSession::Instance(GetRuntime());
    Engine::Log& log = GetRuntime().GetLog();
    // Each family sets all four buttons, so with the default names nothing of the former family
    // remains. With Concan selected, for example, BTN_Free_Fast gets "ModeOptions/ConcanFast".
    switch (FamilyFor(session ? session->TryGetSelectedGameMode() : std::nullopt))
    {
    case Family::Trix:
        ApplySprite(eliteFastImage.Get(), eliteTrixComplexSprite);
        ApplySprite(eliteClassicImage.Get(), eliteTrixNormalSprite);
        ApplySprite(freeFastImage.Get(), freeTrixComplexSprite);
        ApplySprite(freeClassicImage.Get(), freeTrixNormalSprite);
        log.Info("[TableModeOptionSpriteSwitcher] Applied Trix option sprites.");
        return;
    case Family::Concan:
        ApplySprite(eliteFastImage.Get(), eliteConcanFastSprite);
        ApplySprite(eliteClassicImage.Get(), eliteConcanClassicSprite);
        ApplySprite(freeFastImage.Get(), freeConcanFastSprite);
        ApplySprite(freeClassicImage.Get(), freeConcanClassicSprite);
        log.Info("[TableModeOptionSpriteSwitcher] Applied Concan option sprites.");
        return;
    case Family::Tarneeb:
        // Elite and free buttons share their default pictures but have separate fields, so either
        // can be changed alone.
        ApplySprite(eliteFastImage.Get(), eliteTarneeb61Sprite);
        ApplySprite(eliteClassicImage.Get(), eliteTarneeb41Sprite);
        ApplySprite(freeFastImage.Get(), freeTarneeb61Sprite);
        ApplySprite(freeClassicImage.Get(), freeTarneeb41Sprite);
        log.Info("[TableModeOptionSpriteSwitcher] Applied Tarneeb option sprites.");
        return;
    }
}

} // namespace Velkaro::UI
