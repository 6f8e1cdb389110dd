#pragma once
// A tournament followed from inside its match table. Every 3 s of real time, while the table belongs to a
// tournament, the view asks the backend for the player's tournament state and acts on the player's
// stage: a preliminary winner stays at the table behind the qualified panel (the qualified players and
// the estimated start of the final), moves into the final's room once it is played, a dropped
// tournament room is entered again, and the player goes back to the lobby when the tournament ends, the
// match is cancelled or sent for review, or the player is out while the view was restoring the table or
// keeping the player for the final.
//
// Three flags tell the table's other parts and the launcher what goes on: whether the table is being
// left for the lobby, whether the local player has qualified and waits for the final, and whether the
// table's connection is being restored. Every scene load clears them. One view lives in every table
// scene, the table server's included, where it sends nothing while nobody is signed in.

#include "backend/records/TournamentRecords.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QString>

#include <array>
#include <vector>

namespace Velkaro::Backend
{
class BackendClient;
}

namespace Velkaro::UI
{

class Image;
class Text;

class TournamentTableProgressUI final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TournamentTableProgressUI";
    static constexpr const char* PanelName = "UI_TournamentQualifiedPanel";
    static constexpr const char* FallbackPanelFile = "TournamentQualifiedFallbackPanel";
    static constexpr double PollSeconds = 3;
    static constexpr double JoinRetrySeconds = 6;
    static constexpr double ConnectionReadyTimeoutSeconds = 30;
    static constexpr int QualifiedSlots = 4;
    static constexpr int DefaultEntryFee = 5;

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

    // The installer after the first scene: every scene load clears the flags, and a table scene gets its
    // view.
    static void Install(Engine::Runtime& runtime);
    // The scene's view, else a new object "TournamentTableProgressUI" with one.
    static TournamentTableProgressUI& EnsureInScene(Engine::Runtime& runtime);
    // In the table scene, for a tournament room and a signed-in player: the view takes the recovery of
    // the connection over (the reconnecting overlay shows unless a finalist waits) and true is the
    // answer; false otherwise.
    static bool TryRecoverConnection(Engine::Runtime& runtime, const QString& roomName);
    // The end of a recovery: the reconnecting overlay's requests cleared with it.
    static void EndRecovery(Engine::Runtime& runtime);
    // The local player won a preliminary: the view keeps the player at the table for the final.
    static void BeginWinnerWait(Engine::Runtime& runtime);

    // The estimate of the final's start in whole minutes, never less than one.
    static QString EstimateText(int seconds);

    void BeginWinnerWait();

protected:
    void Start() override;

private:
    static void OnSceneLoaded(Engine::Scene& scene);

    void ApplyState(const Backend::TournamentStateResponseDto& reply);
    void TryEnterMatch(const Backend::TournamentStateResponseDto& reply);
    bool IsRoomReady(const QString& roomName) const;
    void ResetConnectionWait();
    void ReturnToLobbyOnce();

    void BuildPanel();
    void SetStatus(const QString& value);
    void HidePanel();
    void RenderQualifiedPlayers(const std::vector<Backend::TournamentRosterPlayerDto>& players);
    void RenderQualifiedAvatar(int index, const QString& avatarKey, bool isLocalPlayer);

    static Engine::Routine Poll(Engine::Handle<TournamentTableProgressUI> self);
    static Engine::Routine RequestState(Engine::Handle<TournamentTableProgressUI> self);
    static Engine::Routine ReturnToLobbyRoutine(Engine::Runtime* runtime);

    Engine::Handle<Backend::BackendClient> _backend;
    Engine::Handle<Engine::Object> _panel;
    bool _panelBuilt = false;
    Engine::Handle<Text> _titleText, _statusText, _countdownText;
    std::array<Engine::Handle<Text>, QualifiedSlots> _qualifiedNameTexts;
    std::array<Engine::Handle<Image>, QualifiedSlots> _qualifiedAvatarImages;
    bool _requestRunning = false;
    double _nextJoinAt = 0;
    double _connectionWaitStartedAt = -1;
    QString _connectionWaitRoom;
    bool _returningToLobby = false;
};

} // namespace Velkaro::UI
