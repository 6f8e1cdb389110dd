#include "app/Installers.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/FixedAspectViewport.h"
#include "ui/InputFieldLongPressPasteSupport.h"
#include "ui/UIButtonClickSfx.h"

#include <array>

namespace Velkaro::App
{

namespace
{
using Engine::LoadPoint;

// Parts that only draw skip themselves on a headless device; parts that act as a player skip
// themselves in the table server.
constexpr std::array Installers = {
    Engine::Installer{LoadPoint::SubsystemRegistration, "AvatarSpriteResolver.ResetCache",
                      &UI::AvatarSpriteResolver::ResetCache},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "GameSession.EnsureBeforeAnySceneLoads",
                      &GameSession::EnsureBeforeAnySceneLoads},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "RuntimeLogFilter.ApplyOnStartup", &RuntimeLogFilter::ApplyOnStartup},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "ClientDebugLogger.LogStartup",
                      &Backend::ClientDebugLogger::LogStartup},
    Engine::Installer{LoadPoint::AfterSceneLoad, "FixedAspectViewport.Install", &UI::FixedAspectViewport::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "UIButtonClickSfx.Install", &UI::UIButtonClickSfx::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "InputFieldLongPressPasteSupport.Install",
                      &UI::InputFieldLongPressPasteSupport::Install},
};
} // namespace

std::span<const Engine::Installer> ProgramInstallers()
{
    return Installers;
}

} // namespace Velkaro::App
