#include "app/Installers.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/TableAdminCommandPoller.h"
#include "screens/auth/LoginExitButtonBinder.h"
#include "screens/common/ForcedUpdateGuard.h"
#include "screens/common/GameSceneAuthButtonsBinder.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/LobbySupportButtonBinder.h"
#include "screens/common/ScreensForLauncher.h"
#include "screens/common/SignInScreens.h"
#include "screens/common/StoredSessionAutoLoginGuard.h"
#include "screens/lobby/ConcanComingSoonUI.h"
#include "screens/lobby/GameModeCarouselUI.h"
#include "screens/lobby/GameModeSelector.h"
#include "screens/lobby/LobbyFeatureCarouselUI.h"
#include "screens/lobby/LobbyReturnToTablePromptUI.h"
#include "screens/lobby/OmbrelPaidTablePanel.h"
#include "screens/lobby/PlayerSummaryView.h"
#include "screens/lobby/SearchingTableExitButtonBinder.h"
#include "screens/lobby/SearchingTableSpinnerUI.h"
#include "screens/lobby/TableModeOptionSpriteSwitcher.h"
#include "screens/lobby/chests/ChestUiBootstrapper.h"
#include "screens/notices/InAppNotificationToast.h"
#include "screens/notices/PushNotificationManager.h"
#include "screens/table/GameTableBackgroundExtender.h"
#include "screens/table/TableBackgroundAuthorityRelease.h"
#include "screens/table/TableLeaveButtonBinder.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableReturnToTableUI.h"
#include "screens/table/TableSceneBootstrap.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "screens/table/TableWalletBalanceUI.h"
#include "screens/table/TableWinnerPotUI.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "screens/tournament/TournamentLobbyUI.h"
#include "screens/wallet/RechargePanelUI.h"
#include "screens/wallet/WithdrawalPanelUI.h"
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
    // Skipped on a headless device and on the table server.
    Engine::Installer{LoadPoint::BeforeSceneLoad, "ForcedUpdateGuard.Install", &UI::ForcedUpdateGuard::Install},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "DedicatedTrixComplexServerBootstrap.InstallIfRequested",
                      &OstrelTable::DedicatedTrixComplexServerBootstrap::InstallIfRequested},
    // The push token and tapped notifications, and the in-app banner: skipped on a headless device.
    Engine::Installer{LoadPoint::BeforeSceneLoad, "PushNotificationManager.Install",
                      &UI::PushNotificationManager::Install},
    Engine::Installer{LoadPoint::BeforeSceneLoad, "InAppNotificationToast.Install",
                      &UI::InAppNotificationToast::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "FixedAspectViewport.Install", &UI::FixedAspectViewport::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "UIButtonClickSfx.Install", &UI::UIButtonClickSfx::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "InputFieldLongPressPasteSupport.Install",
                      &UI::InputFieldLongPressPasteSupport::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "OstrelTableLauncher.InstallForCurrentScene",
                      &OstrelTable::OstrelTableLauncher::InstallForCurrentScene},
    // The sign-in screens, the start screen's buttons, the lobby's support button and portraits.
    Engine::Installer{LoadPoint::AfterSceneLoad, "SignInScreens.Install", &UI::SignInScreens::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "GameSceneAuthButtonsBinder.Initialize",
                      &UI::GameSceneAuthButtonsBinder::Initialize},
    Engine::Installer{LoadPoint::AfterSceneLoad, "StoredSessionAutoLoginGuard.Install",
                      &UI::StoredSessionAutoLoginGuard::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "LoginExitButtonBinder.BindOnSceneLoad",
                      &Auth::LoginExitButtonBinder::BindOnSceneLoad},
    Engine::Installer{LoadPoint::AfterSceneLoad, "LobbySupportButtonBinder.Install",
                      &UI::LobbySupportButtonBinder::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "InternalAvatarSelectorUI.Install",
                      &UI::InternalAvatarSelectorUI::Install},
    // The lobby's way to a table: its return prompt and the searching panel's spinner and exit.
    Engine::Installer{LoadPoint::AfterSceneLoad, "LobbyReturnToTablePromptUI.Install",
                      &UI::LobbyReturnToTablePromptUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "SearchingTableSpinnerUI.InstallBootstrapper",
                      &UI::SearchingTableSpinnerUI::InstallBootstrapper},
    Engine::Installer{LoadPoint::AfterSceneLoad, "SearchingTableExitButtonBinder.InstallBootstrapper",
                      &UI::SearchingTableExitButtonBinder::InstallBootstrapper},
    // The lobby itself: the player's name and coins, the Concan notice (hidden as the lobby loads) and the
    // plain mode buttons, the family carousel (which stores its family first), the option pictures and
    // the carousel of the ways into play.
    Engine::Installer{LoadPoint::AfterSceneLoad, "PlayerSummaryView.InstallForCurrentScene",
                      &UI::PlayerSummaryView::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "ConcanComingSoonUI.Install", &UI::ConcanComingSoonUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "GameModeSelector.InstallForCurrentScene",
                      &UI::GameModeSelector::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "GameModeCarouselUI.InstallForCurrentScene",
                      &UI::GameModeCarouselUI::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableModeOptionSpriteSwitcher.InstallForCurrentScene",
                      &UI::TableModeOptionSpriteSwitcher::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "LobbyFeatureCarouselUI.InstallForCurrentScene",
                      &UI::LobbyFeatureCarouselUI::InstallForCurrentScene},
    // The paid tables: the elite options, the fee cards and the paid start.
    Engine::Installer{LoadPoint::AfterSceneLoad, "OmbrelPaidTablePanel.Install", &UI::OmbrelPaidTablePanel::Install},
    // The lobby's tournament: registration, its waiting panel and the way into its match tables.
    Engine::Installer{LoadPoint::AfterSceneLoad, "TournamentLobbyUI.Install", &UI::TournamentLobbyUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "ChestUiBootstrapper.Initialize",
                      &UI::ChestUiBootstrapper::Initialize},
    // The lobby's wallet: the deposit and withdrawal panels on their hosts.
    Engine::Installer{LoadPoint::AfterSceneLoad, "RechargePanelUI.Install", &UI::RechargePanelUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "WithdrawalPanelUI.Install", &UI::WithdrawalPanelUI::Install},
    // The table scene's way in and out.
    Engine::Installer{LoadPoint::AfterSceneLoad, "TournamentTableProgressUI.Install",
                      &UI::TournamentTableProgressUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableReconnectingPanelSpinner.Install",
                      &UI::TableReconnectingPanelSpinner::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableLeaveButtonBinder.Install",
                      &UI::TableLeaveButtonBinder::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableBackgroundAuthorityRelease.InstallForCurrentScene",
                      &UI::TableBackgroundAuthorityRelease::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableReturnToTableUI.Install", &UI::TableReturnToTableUI::Install},
    // The table screen: the bootstrap makes its views (seats, waiting room, hand, trick, last trick, bids,
    // trump, contracts, the Trix board, results, game over); the waiting room also clears a paid hold
    // on every lobby load.
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableSceneBootstrap.InstallForCurrentScene",
                      &UI::TableSceneBootstrap::InstallForCurrentScene},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableWaitingRoomUI.Install", &UI::TableWaitingRoomUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "GameTableBackgroundExtender.Install",
                      &UI::GameTableBackgroundExtender::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableWalletBalanceUI.Install", &UI::TableWalletBalanceUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableWinnerPotUI.Install", &UI::TableWinnerPotUI::Install},
    Engine::Installer{LoadPoint::AfterSceneLoad, "TableAdminCommandPoller.Install",
                      &OstrelTable::TableAdminCommandPoller::Install},
};
} // namespace

std::span<const Engine::Installer> ProgramInstallers()
{
    return Installers;
}

} // namespace Velkaro::App
