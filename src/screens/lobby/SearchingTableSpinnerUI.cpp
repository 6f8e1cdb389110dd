/*
 * Finds the image of a searching panel and turns and pulses it each frame. The attacher gives
 * panels their component and sets its panel and image directly, while Bind fills whichever of the
 * two is still empty for a component placed by hand. The image's resting scale is remembered once,
 * and each pulse is reckoned from it. Update searches again as long as there is no image, so the
 * image may appear after the component.
 */
#include "screens/lobby/SearchingTableSpinnerUI.h"

#include "engine/core/Runtime.h"
#include "screens/common/RepeatingAttacher.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

#include <cmath>

namespace Velkaro::UI
{

namespace
{

bool IsPanelName(QStringView name)
{
    for (const char* panel : SearchingTableSpinnerUI::PanelNames)
        if (name == QLatin1String(panel))
            return true;
    return false;
}

bool IsPartOfButton(const Engine::Object& object)
{
    return object.GetComponentInParent<Button>() != nullptr;
}

// Searches depth first, an object before its children and the children in order. An object that
// accept turns down is still searched below.
Image* FirstImage(Engine::Object& object, const std::function<bool(Engine::Object&)>& accept)
{
    if (Image* image = object.GetComponent<Image>(); image && accept(object))
        return image;
    for (const auto& child : object.Children())
        if (Image* found = FirstImage(*child, accept))
            return found;
    return nullptr;
}

QColor Blend(const QColor& from, const QColor& to, double t)
{
    // Each channel, alpha included, moves in a straight line: red from 0.05 to 1 at t = 0.5 gives
    // 0.525.
    const auto channel = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace

void SearchingTableSpinnerUI::InstallBootstrapper(Engine::Runtime& runtime)
{
    RepeatingAttacher::Install(runtime, BootstrapperName, &AttachToPanels);
}

Image* SearchingTableSpinnerUI::FindSpinnerImage(Engine::Object& panel)
{
    // The whole tree is searched by name first, so a named image deep down wins over an unnamed
    // one nearer the top.
    if (Image* named = FirstImage(panel, [](Engine::Object& object) { return object.Name() == SpinnerImageName; }))
        return named;
    return FirstImage(panel, [&panel](Engine::Object& object) { return &object != &panel && !IsPartOfButton(object); });
}

void SearchingTableSpinnerUI::SetVisible(bool visible)
{
    Engine::Object* target = searchingTablePanel.Get();
    (target ? *target : GetObject()).SetActive(visible);
}

void SearchingTableSpinnerUI::Bind()
{
    Engine::Runtime& runtime = GetRuntime();
    // A panel that is already set is kept. On an object that bears a panel name the search is
    // skipped and the object itself is the panel, so the spinner of one panel doesn't take the
    // other.
    if (!searchingTablePanel)
    {
        Engine::Object* found = IsPanelName(GetObject().Name())
                                    ? nullptr
                                    : FindActiveFirst(runtime, {u"SearchingTablePanel", u"SearchingTablePanelfree"});
        searchingTablePanel = found ? found : &GetObject();
    }
    if (!searchingTableSpinnerImage && searchingTablePanel)
        searchingTableSpinnerImage = FindSpinnerImage(*searchingTablePanel);
    // The last resort looks beyond the panel, for an image object of that name anywhere in the
    // runtime.
    if (!searchingTableSpinnerImage)
        if (Engine::Object* named = FindActiveFirst(runtime, SpinnerImageName))
            searchingTableSpinnerImage = named->GetComponent<Image>();
}

void SearchingTableSpinnerUI::TakeBaseScale()
{
    if (Image* image = searchingTableSpinnerImage.Get())
    {
        _baseScale = RectTransform::Of(image->GetObject()).Scale();
        _hasBaseScale = true;
    }
}

void SearchingTableSpinnerUI::Awake()
{
    Bind();
    if (!_hasBaseScale)
        TakeBaseScale();
}

void SearchingTableSpinnerUI::OnEnable()
{
    Bind();
    if (!_hasBaseScale)
        TakeBaseScale();
    if (Image* image = searchingTableSpinnerImage.Get())
        image->SetEnabled(true);
    WantUpdates(true);
}

void SearchingTableSpinnerUI::Update()
{
    if (!searchingTableSpinnerImage)
        Bind();
    Image* image = searchingTableSpinnerImage.Get();
    if (!image)
        return;
    const Engine::Clock& clock = GetRuntime().GetClock();
    RectTransform& rect = RectTransform::Of(image->GetObject());
    // The node turns counter-clockwise for positive angles, as a y-up frame does.
    const double turned = std::fmod(rect.GetNode() ? rect.GetNode()->NodeRotation() : 0, 360.0);
    // At 240 degrees a second a frame of 1/60 s takes off 4 degrees. The remainder by 360 above
    // keeps the angle from growing without end.
    rect.SetRotation(turned - rotationSpeed * clock.UnscaledDeltaTime());
    // Maps the sine from -1..1 to 0..1. At 2.2 radians a second a full pulse lasts about 2.86 s.
    const double t = std::clamp((std::sin(clock.FrameRealTime() * pulseSpeed) + 1) / 2, 0.0, 1.0);
    if (pulseColor)
        image->SetColor(Blend(blueColor, yellowColor, t));
    if (scalePulseAmount > 0)
    {
        // Needed when the image turned up only after OnEnable; it has not been pulsed yet, so its
        // scale is still the resting one.
        if (!_hasBaseScale)
            TakeBaseScale();
        // The factor runs from 1 to 1.04 by default, so the image swells from its resting size and
        // never shrinks below it.
        rect.SetScale(_baseScale * (1 + t * scalePulseAmount));
    }
}

// ---- Attaching

void SearchingTableSpinnerUI::AttachToPanels(Engine::Runtime& runtime)
{
    for (const char* name : PanelNames)
    {
        Engine::Object* panel = FindActiveFirst(runtime, name);
        if (!panel)
            continue;
        SearchingTableSpinnerUI* spinner = panel->GetComponent<SearchingTableSpinnerUI>();
        if (!spinner)
        {
            spinner = &panel->AddComponent<SearchingTableSpinnerUI>();
            runtime.GetLog().Info("[SearchingTableSpinner] Auto-attached to {0}.", name);
        }
        // Set on every pass, over whatever Bind chose, so a panel whose image was replaced gets
        // the new one.
        spinner->searchingTablePanel = panel;
        spinner->searchingTableSpinnerImage = FindSpinnerImage(*panel);
    }
}

} // namespace Velkaro::UI
