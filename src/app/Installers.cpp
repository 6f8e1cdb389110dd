#include "app/Installers.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/TableAdminCommandPoller.h"
#include "screens/common/ScreensForLauncher.h"
#include "table/referee/TableAuthorityState.h"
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
    // Every peer of a table, the table server and each player, spawns the referee from its template.
    Engine::Installer{LoadPoint::SubsystemRegistration, "TableAuthorityState.RegisterTemplate",
                      &OstrelTable::TableAuthorityState::RegisterTemplate},
    // The launcher drives the lobby's and the table's screens through what is plugged here.
    Engine::Installer{LoadPoint::SubsystemRegistration, "ScreensForLauncher.Plug", &UI::ScreensForLauncher::Plug},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "GameSession.EnsureBeforeAnySceneLoads",
                      &GameSession::EnsureBeforeAnySceneLoads},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "RuntimeLogFilter.ApplyOnStartup", &RuntimeLogFilter::ApplyOnStartup},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "ClientDebugLogger.LogStartup",
                      &Backend::ClientDebugLogger::LogStartup},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "DedicatedTrixComplexServerBootstrap.InstallIfRequested",
                      &OstrelTable::DedicatedTrixComplexServerBootstrap::InstallIfRequested},
    Engine::Installer{LoadPoint::AfterSceneLoad, "FixedAspectViewport.Install", &UI::FixedAspectViewport::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "UIButtonClickSfx.Install", &UI::UIButtonClickSfx::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "InputFieldLongPressPasteSupport.Install",
                      &UI::InputFieldLongPressPasteSupport::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "OstrelTableLauncher.InstallForCurrentScene",
                      &OstrelTable::OstrelTableLauncher::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableAdminCommandPoller.Install",
                      &OstrelTable::TableAdminCommandPoller::Install},
};
} // namespace

std::span<const Engine::Installer> ProgramInstallers()
{
    return Installers;
}

} // namespace Velkaro::App
