#pragma once
// The tournament progress of the table screen, as far as the launcher and the table's way in and out
// rely on it: whether the table is being left for the lobby, whether the local player has qualified and
// waits for the final, and whether the table's connection is being restored. Every scene load clears
// the three flags. The tournament view itself (rounds, standings) is drawn by the table screen later.

#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{

class TournamentTableProgressUI final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TournamentTableProgressUI";

    struct Flags
    {
        bool isReturningToLobby = false;
        bool isWinnerWaiting = false;
        bool isRecovering = false;
    };
    static Flags& FlagsOf(Engine::Runtime& runtime) { return runtime.Statics<Flags>(); }
    static bool IsReturningToLobby(Engine::Runtime& runtime) { return FlagsOf(runtime).isReturningToLobby; }
    static bool IsWinnerWaiting(Engine::Runtime& runtime) { return FlagsOf(runtime).isWinnerWaiting; }
    static bool IsRecovering(Engine::Runtime& runtime) { return FlagsOf(runtime).isRecovering; }
    // The room of the table at hand: the table session's network session name when it is not blank,
    // else the signed-in session's last room; empty when neither names one.
    static QString CurrentRoomName(Engine::Runtime& runtime);
    // The table belongs to a tournament: a finalist waits, a recovery runs, or the current room's name
    // begins with "tournament-" in any case. The waiting room steps aside then.
    static bool HasTournamentContext(Engine::Runtime& runtime);

    // The installer after the first scene: every scene load clears the flags.
    static void Install(Engine::Runtime& runtime);
    // In the table scene, for a tournament room and a signed-in player: the view takes the recovery of
    // the connection over (the reconnecting overlay shows until the table is back) and true is the
    // answer; false otherwise.
    static bool TryRecoverConnection(Engine::Runtime& runtime, const QString& roomName);

protected:
    void Update() override;

private:
    static void OnSceneLoaded(Engine::Runtime& runtime);
    void BeginRecovery();
};

} // namespace Velkaro::UI
