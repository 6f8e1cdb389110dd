#pragma once
// The pictures of the lobby's mode option buttons ("BTN_Elite_Fast", "BTN_Elite_Classic",
// "BTN_Free_Fast", "BTN_Free_Classic") follow the selected game family: Trix (also when nothing is
// selected, as the free choice then offers Trix) shows Trix Complex on the "Fast" options and plain
// Trix on the "Classic" ones, Concan its fast and classic pictures, and the Tarneeb modes Tarneeb 61
// on "Fast" and Tarneeb 41 on "Classic".

#include "engine/objects/Object.h"
#include "rules/Card.h"

#include <optional>

namespace Velkaro::UI
{

class TableModeOptionSpriteSwitcher final : public Engine::Component
{
public:
    static constexpr const char* TrixComplexPicture = "ModeOptions/TrixComplex";
    static constexpr const char* TrixPicture = "ModeOptions/Trix";
    static constexpr const char* ConcanFastPicture = "ModeOptions/ConcanFast";
    static constexpr const char* ConcanClassicPicture = "ModeOptions/ConcanClassic";
    static constexpr const char* Tarneeb61Picture = "ModeOptions/Tarneeb61";
    static constexpr const char* Tarneeb41Picture = "ModeOptions/Tarneeb41";

    // Every switcher of the loaded scenes, inactive ones included, sets its pictures again.
    static void RefreshAll(Engine::Runtime& runtime);

    // The pictures of the "Fast" and the "Classic" options for a selected mode.
    struct Pictures
    {
        const char* fast;
        const char* classic;
    };
    static Pictures PicturesFor(std::optional<OstrelTable::TarneebGameMode> selected);

    void Refresh();
};

} // namespace Velkaro::UI
