#pragma once
// The pictures of the lobby's mode option buttons follow the selected game family: the elite options
// ("BTN_Elite_Fast", "BTN_Elite_Classic") and the free table's ("BTN_Free_Fast", "BTN_Free_Classic").
// Trix (and Trix Complex) shows Trix Complex on "Fast" and plain Trix on "Classic", Concan its fast and
// classic pictures, and the Tarneeb modes Tarneeb 61 on "Fast" and Tarneeb 41 on "Classic". With
// nothing selected the free choice offers the Trix options, so their pictures show. A switcher applies
// them when it wakes and whenever it is enabled, and everything that opens an option panel asks every
// switcher, inactive ones included, to apply them again first.

#include "engine/objects/Object.h"
#include "rules/Card.h"

#include <QString>

#include <optional>

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class Image;

class TableModeOptionSpriteSwitcher final : public Engine::Component
{
public:
    static constexpr const char* LobbySceneName = "MainMenuScene";
    static constexpr const char* TrixComplexPicture = "ModeOptions/TrixComplex";
    static constexpr const char* TrixPicture = "ModeOptions/Trix";
    static constexpr const char* ConcanFastPicture = "ModeOptions/ConcanFast";
    static constexpr const char* ConcanClassicPicture = "ModeOptions/ConcanClassic";
    static constexpr const char* Tarneeb61Picture = "ModeOptions/Tarneeb61";
    static constexpr const char* Tarneeb41Picture = "ModeOptions/Tarneeb41";

    // The installer after the first scene: the lobby's switcher on its canvas.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);
    // Every switcher of the loaded scenes, inactive ones included, binds and sets its pictures again.
    static void RefreshAll(Engine::Runtime& runtime);

    // The four option buttons; found by name when unset.
    Engine::Handle<Image> eliteFastImage;
    Engine::Handle<Image> eliteClassicImage;
    Engine::Handle<Image> freeFastImage;
    Engine::Handle<Image> freeClassicImage;
    // The pictures; an empty one leaves its button as it was.
    QString eliteTarneeb61Sprite = QLatin1String(Tarneeb61Picture);
    QString eliteTarneeb41Sprite = QLatin1String(Tarneeb41Picture);
    QString freeTarneeb61Sprite = QLatin1String(Tarneeb61Picture);
    QString freeTarneeb41Sprite = QLatin1String(Tarneeb41Picture);
    QString eliteTrixComplexSprite = QLatin1String(TrixComplexPicture);
    QString eliteTrixNormalSprite = QLatin1String(TrixPicture);
    QString freeTrixComplexSprite = QLatin1String(TrixComplexPicture);
    QString freeTrixNormalSprite = QLatin1String(TrixPicture);
    QString eliteConcanFastSprite = QLatin1String(ConcanFastPicture);
    QString eliteConcanClassicSprite = QLatin1String(ConcanClassicPicture);
    QString freeConcanFastSprite = QLatin1String(ConcanFastPicture);
    QString freeConcanClassicSprite = QLatin1String(ConcanClassicPicture);

    // The family whose pictures show for a selected mode.
    enum class Family
    {
        Trix,
        Concan,
        Tarneeb,
    };
    static Family FamilyFor(std::optional<OstrelTable::TarneebGameMode> selected);

    void ApplyForSelectedMode();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void AutoBind();
};

} // namespace Velkaro::UI
