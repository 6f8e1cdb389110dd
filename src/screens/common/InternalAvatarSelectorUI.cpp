/*
 * Keeps one portrait image in step with the player's stored choice and lets taps change it. Each
 * scene load runs AttachToSceneAvatar, which finds the image, wires the buttons and then shows the
 * stored portrait. A tap runs ToggleSelector, which refreshes the choices, builds the panel if
 * there is none and flips its visibility; a tap on a cell ends in SelectAvatar. The list
 * avatarSprites and the handle _selectorPanel belong together: the cells are made from the list,
 * so new catalogue choices discard the panel.
 */
#include "screens/common/InternalAvatarSelectorUI.h"

#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/GridLayout.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Resources.h"

#include <cmath>

namespace Velkaro::UI
{

namespace
{

// Carries no data: the address of its per-runtime instance serves as the handler id in Install.
struct SelectorState
{
};

// The last argument includes inactive objects, so a portrait on a hidden part of the screen is
// found too.
Engine::Object* FindInValidScene(Engine::Runtime& runtime, QStringView name)
{
    return runtime.Find(name, Engine::NameRule::Exact, true);
}

// The panel's size for so many portraits: the title above the grid, the grid's rows, and margins.
constexpr double TitleHeight = 150;
// Counted on both sides of the grid, so it adds 96 to the card's width and to its height.
constexpr double Margin = 48;

} // namespace

void InternalAvatarSelectorUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<SelectorState>()),
                             [&runtime](Engine::Scene&) { AttachToSceneAvatar(runtime); });
}

// May run again for an object that already has the component, which is then reused. References
// come before the portrait, because ApplySavedAvatar does not show or store anything without an
// image.
void InternalAvatarSelectorUI::AttachToSceneAvatar(Engine::Runtime& runtime)
{
    Engine::Object* object = FindInValidScene(runtime, QString::fromLatin1(PlayerAvatarObjectName));
    if (!object)
        return;
    auto* picker = object->GetComponent<InternalAvatarSelectorUI>();
    if (!picker)
    {
        picker = &object->AddComponent<InternalAvatarSelectorUI>();
        runtime.GetLog().Info("[AvatarSelector] Auto-attached to IMG_PlayerAvatar.");
    }
    picker->ResolveReferences();
    picker->ApplySavedAvatar();
}

QString InternalAvatarSelectorUI::SpriteNameOf(const Avatar& avatar)
{
    QString name = avatar.path;
    if (name.startsWith(u":/"))
        name.remove(0, 2);
    // The extension is cut only when the last dot follows the last slash: ":/Avatars/falcon.png"
    // becomes "Avatars/falcon", while "Avatars.v2/falcon" has its dot at 7 and its slash at 10 and
    // stays whole.
    const int dot = int(name.lastIndexOf(u'.'));
    return dot > name.lastIndexOf(u'/') ? name.left(dot) : name;
}

void InternalAvatarSelectorUI::Awake()
{
    ResolveReferences();
}

void InternalAvatarSelectorUI::Start()
{
    ApplySavedAvatar();
}

void InternalAvatarSelectorUI::OnDestroy()
{
    for (Button* button : {_ownButton.Get(), _externalAvatarButton.Get()})
        if (button)
            button->onClick.Remove(this, &InternalAvatarSelectorUI::ToggleSelector);
    // The panel is a child of the canvas, not of this object, so it has to be destroyed
    // explicitly.
    if (Engine::Object* panel = _selectorPanel.Get())
        GetRuntime().Destroy(*panel);
}

// Runs from Awake and again from AttachToSceneAvatar, so each step must tolerate repetition. An
// image that is already assigned is kept.
void InternalAvatarSelectorUI::ResolveReferences()
{
    Engine::Object& object = GetObject();
    if (!playerAvatarImage)
        playerAvatarImage = object.GetComponent<Image>();
    if (Image* image = playerAvatarImage.Get())
        image->SetRaycastTarget(true);

    Button& own = object.EnsureComponent<Button>();
    _ownButton = &own;
    // Removing first leaves one subscription however often this runs. With two, a single tap would
    // toggle the panel twice and appear to do nothing.
    own.onClick.Remove(this, &InternalAvatarSelectorUI::ToggleSelector);
    own.onClick.Add(this, &InternalAvatarSelectorUI::ToggleSelector);

    // The profile button is optional: without it the portrait's own button still opens the grid.
    Engine::Object* profile = FindInValidScene(GetRuntime(), QString::fromLatin1(ProfileAvatarButtonObjectName));
    if (!profile)
        return;
    Button& external = profile->EnsureComponent<Button>();
    if (_externalAvatarButton == &external)
        return;
    // Moving to another profile button first unhooks the old one, so that it no longer toggles
    // this panel.
    if (Button* previous = _externalAvatarButton.Get())
        previous->onClick.Remove(this, &InternalAvatarSelectorUI::ToggleSelector);
    _externalAvatarButton = &external;
    external.onClick.Remove(this, &InternalAvatarSelectorUI::ToggleSelector);
    external.onClick.Add(this, &InternalAvatarSelectorUI::ToggleSelector);
    if (Image* graphic = profile->GetComponent<Image>())
        graphic->SetRaycastTarget(true);
}

// The catalogue's choices win whenever there are any. Only when it offers none does the list
// already in avatarSprites stand, reduced to the entries whose picture exists and sorted by name.
void InternalAvatarSelectorUI::LoadAvatarSpritesIfNeeded()
{
    const std::vector<Avatar>& choices = AvatarSpriteResolver::LoadChoices(GetRuntime());
    if (!choices.empty())
    {
        // An unchanged list keeps the built panel, so reopening the grid does not rebuild its
        // cells.
        if (choices == avatarSprites)
            return;
        if (Engine::Object* panel = _selectorPanel.Get())
            GetRuntime().Destroy(*panel);
        // With the handle empty, the next ToggleSelector builds a panel from the new list.
        _selectorPanel = nullptr;
        avatarSprites = choices;
        return;
    }
    std::erase_if(avatarSprites, [](const Avatar& avatar) { return Picture::PathOf(SpriteNameOf(avatar)).isEmpty(); });
    std::ranges::sort(avatarSprites, {}, &Avatar::name);
}

void InternalAvatarSelectorUI::ApplySavedAvatar()
{
    // Loading first makes sure that the fallback below picks from the current choices.
    LoadAvatarSpritesIfNeeded();
    std::optional<Avatar> selected = AvatarSpriteResolver::ResolveSelected(GetRuntime());
    if (!playerAvatarImage)
        return;
    if (!selected && !avatarSprites.empty())
    {
        selected = avatarSprites.front();
        // The default is stored as well as shown, so it counts as the player's choice from then
        // on.
        AvatarSpriteResolver::SaveSelected(GetRuntime(), selected);
    }
    if (selected)
        ShowOnImage(*selected);
}

void InternalAvatarSelectorUI::ShowOnImage(const Avatar& avatar)
{
    if (Image* image = playerAvatarImage.Get())
    {
        image->SetSprite(SpriteNameOf(avatar));
        image->SetPreserveAspect(true);
    }
}

void InternalAvatarSelectorUI::ToggleSelector()
{
    LoadAvatarSpritesIfNeeded();
    if (avatarSprites.empty())
    {
        GetRuntime().GetLog().Warning("[AvatarSelector] No avatar sprites found. Assign avatarSprites or place "
                                      "sprites in the Avatars folder.");
        return;
    }
    // Reached with an empty handle at the first opening and after the choices changed; a failed
    // build leaves the grid closed.
    if (!_selectorPanel && !BuildPanel())
        return;
    Engine::Object& panel = *_selectorPanel.Get();
    // A newly built panel is inactive, so this first flip opens it.
    const bool show = !panel.ActiveSelf();
    panel.SetActive(show);
    // The last sibling is drawn over the others, which keeps the grid above whatever was added to
    // the canvas since.
    if (show)
        panel.SetAsLastSibling();
}

// Makes the panel, fills its grid with one cell per entry of avatarSprites and sizes the card to
// fit. The list must not be empty for a useful grid, which ToggleSelector checks beforehand. False
// means there is no canvas, panel or grid to work with.
bool InternalAvatarSelectorUI::BuildPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* canvas = nullptr;
    // The canvas that the portrait itself is drawn on comes first; the scene's first canvas is the
    // fallback.
    if (auto* rect = GetObject().GetComponent<RectTransform>(); rect && rect->GetNode())
        canvas = rect->GetNode()->CanvasNode()->Object();
    if (!canvas)
        canvas = FirstCanvas(runtime);
    if (!canvas)
    {
        runtime.GetLog().Warning("[AvatarSelector] Cannot build selector: no Canvas found.");
        return false;
    }
    Engine::Object* panel = MakePanel(runtime, QString::fromLatin1(SelectorPanelFile), canvas);
    Engine::Object* grid = panel ? FindUnder(*panel, u"AvatarGrid") : nullptr;
    if (!grid)
        return false;
    _selectorPanel = panel;
    // A tap on the dimmed area closes the grid without choosing. A panel without it can still be
    // closed by the toggle.
    if (Engine::Object* dim = FindUnder(*panel, u"Dim"))
        if (auto* close = dim->GetComponent<Button>())
            close->onClick.Add(this, &InternalAvatarSelectorUI::HidePanel);

    GridLayout::Settings settings;
    settings.cellSize = cellSize;
    settings.spacing = cellSpacing;
    settings.columns = Columns;
    settings.rightToLeft = true;
    grid->EnsureComponent<GridLayout>().SetSettings(settings);
    for (const Avatar& avatar : avatarSprites)
    {
        Engine::Object& cell = grid->CreateChild(avatar.name);
        RectTransform::Of(cell);
        Image& frame = cell.AddComponent<Image>();
        frame.SetColor(QColor(0xf6, 0xdc, 0x8e));
        frame.SetRaycastTarget(true);
        if (PictureItem* item = frame.Item())
        {
            // Half the width turns a square cell into a circle: 200 wide gives a radius of 100.
            item->SetRadius(cellSize.width() / 2);
            item->SetGradientTo(QColor(0x8a, 0x63, 0x1e));
        }
        // The sibling index gives each cell in the grid its own handler id. The avatar is captured
        // by value, because avatarSprites can be sorted, pruned or replaced after the cell is
        // made.
        cell.AddComponent<Button>().onClick.Add(Engine::HandlerId(this, int(cell.SiblingIndex()) + 1),
                                                [this, avatar] { SelectAvatar(avatar); });
        Engine::Object& picture = cell.CreateChild(QStringLiteral("AvatarImage"));
        RectTransform& pictureRect = RectTransform::Of(picture);
        pictureRect.Stretch();
        // Stretched over the cell but 16 smaller each way, the picture measures 184 by 184 in a
        // 200 cell, and the frame shows around it as a ring. Its radius below is 92 to match.
        pictureRect.SetSizeDelta(QPointF(-16, -16));
        Image& image = picture.AddComponent<Image>();
        image.SetSprite(SpriteNameOf(avatar));
        image.SetPreserveAspect(true);
        // The picture covers the cell, so it must let taps through to the cell's button.
        image.SetRaycastTarget(false);
        if (PictureItem* item = image.Item())
            item->SetRadius((cellSize.width() - 16) / 2);
    }
    // The card grows with the rows of portraits.
    const int rows = int(std::ceil(double(avatarSprites.size()) / Columns));
    // Gaps lie only between rows and columns. Nine portraits need 3 rows: 3 * 200 + 2 * 28 = 656
    // high and 4 * 200 + 3 * 28 = 884 wide, which makes the card 1020 by 942.
    const double gridHeight = rows * cellSize.height() + std::max(0, rows - 1) * cellSpacing.height();
    const double gridWidth = Columns * cellSize.width() + (Columns - 1) * cellSpacing.width();
    RectTransform::Of(*grid).SetSizeDelta(QPointF(gridWidth, gridHeight));
    if (Engine::Object* card = FindUnder(*panel, u"AvatarCard"))
        RectTransform::Of(*card).SetSizeDelta(
            QPointF(gridWidth + 2 * Margin + 40, gridHeight + TitleHeight + 2 * Margin + 40));
    // ToggleSelector relies on this: it flips the active state right after the build.
    panel->SetActive(false);
    return true;
}

void InternalAvatarSelectorUI::HidePanel()
{
    if (Engine::Object* panel = _selectorPanel.Get())
        panel->SetActive(false);
}

// Without an image the tap is ignored: nothing is stored and the grid stays open.
void InternalAvatarSelectorUI::SelectAvatar(const Avatar& avatar)
{
    if (!playerAvatarImage)
        return;
    ShowOnImage(avatar);
    AvatarSpriteResolver::SaveSelected(GetRuntime(), avatar);
    HidePanel();
    GetRuntime().GetLog().Info("[AvatarSelector] Selected avatar: {0}", avatar.name);
}

} // namespace Velkaro::UI
