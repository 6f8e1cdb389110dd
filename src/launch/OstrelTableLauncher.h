#pragma once
// The table launcher: turns a request of the lobby (a free game mode, a paid table with its fee, a
// tournament match, a saved table to return to or leave) into a running networked table, and hands the
// player over to the table scene. It owns the device's network session of the table, binds it to the
// table session, and brings the player back after a pause, a lost link or a restart.
//
// The screens that it drives (the free entry, the searching panel, the waiting room, the overlay)
// are reached through LauncherScreens.

#include "engine/objects/Object.h"
#include "rules/Card.h"

#include <QString>

namespace Velkaro::OstrelTable
{

class OstrelTableLauncher final : public Engine::Component
{
public:
    // ---- Finding the launcher: the first one found, else a new object "OstrelTableLauncher".
    static OstrelTableLauncher* Instance(Engine::Runtime& runtime);
    static OstrelTableLauncher& EnsureLauncher(Engine::Runtime& runtime);
    // The installer after the first scene: a launcher in the lobby and the table scene.
    static void InstallForCurrentScene(Engine::Runtime& runtime);

    // ---- The lobby's entries
    // Opens the free mode choice (nothing while a start runs).
    void StartOstrelTable();
    void CloseFreeModeOptionsFromCarousel();
    // A mode tapped in the designed free choice: a saved dedicated table is returned to, else the free
    // start road runs.
    void StartDesignedFreeMode(TarneebGameMode gameMode);
    // The free start road.
    void StartOstrelTable(TarneebGameMode gameMode);
    // The paid start road, once the paid panel has checked the balance.
    void StartPaidOstrelTable(TarneebGameMode gameMode, int entryFee, QString preferredTableKey);
    // A tournament match that the backend has arranged.
    void StartTournamentOstrelTable(TarneebGameMode gameMode, QString roomName, QString lobbyName, int entryFee,
                                    bool replaceUnreadyRunner);
    // The running backend join or capacity wait gives up at its next check.
    void CancelTableSearch();
    bool IsConnectionOperationInProgress() const;

    // ---- The saved table
    void ReturnToSavedTableFromLobby();
    void ReturnToSavedTableFromCurrentScene();
    void LeaveSavedTableFromLobby();

    // ---- Reconnect suppression, shared by every launcher of the device
    static void SuppressReconnectBriefly(Engine::Runtime& runtime, double seconds);
    static bool IsReconnectSuppressedNow(Engine::Runtime& runtime);
    static void AllowNextTableSceneAutoReconnect(Engine::Runtime& runtime, double seconds);

    // ---- What the lobby's free entry shows
    void SetButtonInteractable(bool interactable);
    void SetFreeSearchingPanelVisible(bool visible);
    bool IsFreeSearchingPanelVisible() const;
    void HideModeChoice();

    // A diagnostic description of the launchers and network sessions of the process.
    QString WebDebugSnapshot(const QString& tableKey, const QString& lobbyName) const;

    // ---- Designed fields
    QString tableSceneName = QStringLiteral("GameTableScene");
    QString mainMenuSceneName = QStringLiteral("MainMenuScene");
    QString freeTableButtonName = QStringLiteral("FreeTable_Button "); // with its trailing blank, as designed
    QString freeRoomName;
    int maxPlayers = 4;

    // The rest of the declaration is the launcher's own.
};

} // namespace Velkaro::OstrelTable
