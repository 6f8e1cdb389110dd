#pragma once
// The local player's portrait, on the designed image "IMG_PlayerAvatar": a tap on it (or on the
// profile button around it) opens a grid of the portraits the player may pick; a tap on one shows it,
// stores it as the player's choice and closes the grid. A player who never picked one is given the
// first portrait at its first showing. The grid is built the first time it opens and again when the
// catalogue's choices change.

#include "engine/objects/Object.h"
#include "ui/AvatarSpriteResolver.h"

#include <QSizeF>

#include <vector>

namespace Velkaro::UI
{

class Button;
class Image;

class InternalAvatarSelectorUI final : public Engine::Component
{
public:
    static constexpr const char* PlayerAvatarObjectName = "IMG_PlayerAvatar";
    static constexpr const char* ProfileAvatarButtonObjectName = "UI_ProfileAvatarButton";
    static constexpr const char* SelectorPanelName = "PNL_InternalAvatarSelector";
    // The panel, ":/scenes/AvatarSelectorPanel.qml"; the portraits go into its "AvatarGrid".
    static constexpr const char* SelectorPanelFile = "AvatarSelectorPanel";
    static constexpr int Columns = 4;

    Engine::Handle<Image> playerAvatarImage;
    std::vector<Avatar> avatarSprites;
    QSizeF cellSize{200, 200};
    QSizeF cellSpacing{28, 28};

    // Installer after the first scene: attaches to the active scene now and to every scene loaded later.
    static void Install(Engine::Runtime& runtime);
    static void AttachToSceneAvatar(Engine::Runtime& runtime);

    void ToggleSelector();
    void SelectAvatar(const Avatar& avatar);

    // The picture name under which an avatar is drawn ("Avatars/falcon").
    static QString SpriteNameOf(const Avatar& avatar);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    void LoadAvatarSpritesIfNeeded();
    void ApplySavedAvatar();
    void ShowOnImage(const Avatar& avatar);
    bool BuildPanel();
    void HidePanel();

    Engine::Handle<Engine::Object> _selectorPanel;
    Engine::Handle<Button> _ownButton;
    Engine::Handle<Button> _externalAvatarButton;
};

} // namespace Velkaro::UI
