#include "screens/lobby/TableModeOptionSpriteSwitcher.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Image.h"

namespace Velkaro::UI
{

using OstrelTable::TarneebGameMode;

void TableModeOptionSpriteSwitcher::RefreshAll(Engine::Runtime& runtime)
{
    for (TableModeOptionSpriteSwitcher* switcher : runtime.FindComponents<TableModeOptionSpriteSwitcher>(true))
        if (switcher->GetObject().GetScene())
            switcher->Refresh();
}

TableModeOptionSpriteSwitcher::Pictures TableModeOptionSpriteSwitcher::PicturesFor(
    std::optional<TarneebGameMode> selected)
{
    // No selection offers the Trix options (the free choice's default family), so it shows their pictures.
    if (!selected || OstrelTable::IsTrixMode(*selected))
        return {TrixComplexPicture, TrixPicture};
    if (selected == TarneebGameMode::Concan)
        return {ConcanFastPicture, ConcanClassicPicture};
    return {Tarneeb61Picture, Tarneeb41Picture};
}

void TableModeOptionSpriteSwitcher::Refresh()
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const Pictures pictures = PicturesFor(session ? session->TryGetSelectedGameMode() : std::nullopt);
    const auto set = [&runtime](QStringView name, const char* picture) {
        Engine::Object* object = FindActiveFirst(runtime, name);
        Image* image = object ? object->GetComponent<Image>() : nullptr;
        if (!image)
            return;
        image->SetSprite(QLatin1String(picture));
        image->SetPreserveAspect(false);
    };
    set(u"BTN_Elite_Fast", pictures.fast);
    set(u"BTN_Elite_Classic", pictures.classic);
    set(u"BTN_Free_Fast", pictures.fast);
    set(u"BTN_Free_Classic", pictures.classic);
}

} // namespace Velkaro::UI
