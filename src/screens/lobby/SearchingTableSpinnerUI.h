#pragma once
// The turning, pulsing spinner of the searching panels ("SearchingTablePanel", "SearchingTablePanelfree"):
// its image turns clockwise at 240 degrees a second and pulses between blue and yellow and by 4 % in
// size, on real time, so it moves while the game's time is slowed or stopped. A hidden persistent
// bootstrapper gives every searching panel one, at each scene load and every 0.5 s; the launcher shows
// and hides the free panel through it.

#include "engine/objects/Object.h"
#include "ui/Image.h"

#include <QColor>

#include <array>

namespace Velkaro::UI
{

class SearchingTableSpinnerUI final : public Engine::Component
{
public:
    static constexpr std::array<const char*, 2> PanelNames{"SearchingTablePanel", "SearchingTablePanelfree"};
    static constexpr const char* SpinnerImageName = "SearchingTableSpinnerImage";

    // The installer after the first scene load.
    static void InstallBootstrapper(Engine::Runtime& runtime);

    // ---- Designed fields
    Engine::Handle<Engine::Object> searchingTablePanel;
    Engine::Handle<Image> searchingTableSpinnerImage;
    double rotationSpeed = 240;     // degrees a second, clockwise on screen
    double scalePulseAmount = 0.04; // 0 or less: no size pulse
    bool pulseColor = true;
    QColor blueColor = QColor::fromRgbF(0.05f, 0.55f, 1, 1);
    QColor yellowColor = QColor::fromRgbF(1, 0.78f, 0.12f, 1);
    double pulseSpeed = 2.2; // radians a second

    void Show() { Bind(), SetVisible(true); }
    void Hide() { Bind(), SetVisible(false); }
    // Switches the panel, or without one the spinner's own object.
    void SetVisible(bool visible);

    // The spinner image of a panel: the image named "SearchingTableSpinnerImage" under it (the panel
    // itself and inactive ones included), else the first image that is neither on the panel itself nor
    // part of a button; none without either.
    static Image* FindSpinnerImage(Engine::Object& panel);

    // Gives each searching panel its spinner, bound anew to its panel and image.
    static void AttachToPanels(Engine::Runtime& runtime);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    static constexpr const char* BootstrapperName = "SearchingTableSpinnerBootstrapper";
    void Bind();
    void TakeBaseScale();

    double _baseScale = 1;
    bool _hasBaseScale = false;
};

} // namespace Velkaro::UI
