#pragma once
// The catalogue of portraits packed with the program, behind every seat, waiting-room slot and
// tournament player that shows one. An avatar is a packed picture; its name (the file's name without
// extension) is its identity everywhere. Names that differ only by a trailing "_" and a number
// ("falcon_1", "falcon_2") are versions of one portrait, "falcon".
//
// - LoadAll: every avatar of the folders "Avatars" then "UI_AvatarChoice", one per name (the first
//   folder wins), sorted by name in the platform's collation order. Kept per device, and gathered
//   again once any of its pictures is no longer packed.
// - LoadChoices: what the player may pick: of each portrait the version with the largest area (the
//   first in catalogue order on a tie), sorted by name ordinally.
// - Resolve: the avatar for a received or stored text: the exact name, else the name whose network key
//   it is, else the first version of the portrait it names.
// - The player's choice is stored as the full name under "tarneeb.selected_avatar".
// - The network key of a name is the name itself up to 36 UTF-8 bytes, else "av1:" and 32 hexadecimal
//   digits of its hash.

#include "engine/core/Runtime.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::UI
{

class Picture;

struct Avatar
{
    QString name;
    QSizeF size;  // in pixels
    QString path; // the resource, ":/Avatars/falcon.png"

    friend bool operator==(const Avatar&, const Avatar&) = default;
};

class AvatarSpriteResolver
{
public:
    static constexpr QStringView SelectedAvatarKey = u"tarneeb.selected_avatar";
    static constexpr std::array<QStringView, 2> RuntimeResourcePaths{u"Avatars", u"UI_AvatarChoice"};

    // Forgets both lists; the installer of the earliest load point.
    static void ResetCache(Engine::Runtime& runtime);
    static const std::vector<Avatar>& LoadAll(Engine::Runtime& runtime);
    static const std::vector<Avatar>& LoadChoices(Engine::Runtime& runtime);
    // None for a blank text and for one that matches nothing.
    static std::optional<Avatar> Resolve(Engine::Runtime& runtime, QStringView text);
    static std::optional<Avatar> ResolveSelected(Engine::Runtime& runtime);
    // Stores the avatar's name as the choice and saves the settings at once; none changes nothing.
    static void SaveSelected(Engine::Runtime& runtime, const std::optional<Avatar>& avatar);
    static QString ToNetworkKey(QStringView name);
    // The name less a trailing "_" and a whole number that is not negative; else the name itself.
    static QString PortraitName(QStringView name);

    // The avatar's picture, for drawing.
    static std::shared_ptr<const Picture> PictureOf(Engine::Runtime& runtime, const Avatar& avatar);
};

} // namespace Velkaro::UI
