// SCAFFOLD: replaced by the launcher's sources.
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
namespace Velkaro::OstrelTable
{
// A pure lookup that creates nothing. EnsureLauncher reads a null result as the sign that a
// launcher has still to be made.
OstrelTableLauncher* OstrelTableLauncher::Instance(Engine::Runtime& runtime)
{
    return runtime.FindComponent<OstrelTableLauncher>(true);
}
// Looking up before creating makes repeated calls safe: a launcher that is found is handed back,
// and a second object is added only when the lookup came back empty.
OstrelTableLauncher& OstrelTableLauncher::EnsureLauncher(Engine::Runtime& runtime)
{
    if (auto* found = Instance(runtime))
        return *found;
    return runtime.CreateObject(QStringLiteral("OstrelTableLauncher")).AddComponent<OstrelTableLauncher>();
}
// The empty bodies here accept their arguments and leave no trace: no state is set, no screen is
// touched.
void OstrelTableLauncher::InstallForCurrentScene(Engine::Runtime&) {}
void OstrelTableLauncher::StartOstrelTable() {}
void OstrelTableLauncher::CloseFreeModeOptionsFromCarousel() {}
void OstrelTableLauncher::StartDesignedFreeMode(TarneebGameMode) {}
void OstrelTableLauncher::StartOstrelTable(TarneebGameMode) {}
void OstrelTableLauncher::StartPaidOstrelTable(TarneebGameMode, int, QString) {}
void OstrelTableLauncher::StartTournamentOstrelTable(TarneebGameMode, QString, QString, int, bool) {}
void OstrelTableLauncher::CancelTableSearch() {}
// A constant answer, so a caller that polls it is never told to wait.
bool OstrelTableLauncher::IsConnectionOperationInProgress() const
{
    return false;
}
void OstrelTableLauncher::ReturnToSavedTableFromLobby() {}
void OstrelTableLauncher::ReturnToSavedTableFromCurrentScene() {}
void OstrelTableLauncher::LeaveSavedTableFromLobby() {}
void OstrelTableLauncher::SuppressReconnectBriefly(Engine::Runtime&, double) {}
// SuppressReconnectBriefly stores nothing, so the answer is the same before and after a request to
// suppress.
bool OstrelTableLauncher::IsReconnectSuppressedNow(Engine::Runtime&)
{
    return false;
}
void OstrelTableLauncher::AllowNextTableSceneAutoReconnect(Engine::Runtime&, double) {}
void OstrelTableLauncher::SetButtonInteractable(bool) {}
void OstrelTableLauncher::SetFreeSearchingPanelVisible(bool) {}
bool OstrelTableLauncher::IsFreeSearchingPanelVisible() const
{
    return false;
}
void OstrelTableLauncher::HideModeChoice() {}
QString OstrelTableLauncher::WebDebugSnapshot(const QString&, const QString&) const
{
    return {};
}
} // namespace Velkaro::OstrelTable
