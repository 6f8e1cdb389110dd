#pragma once
// The lobby's elite chest ("PNL_EliteChest"): a track of five stars that fills, star by star and in
// fractions of a star, as the player wins; a chest that pulses once it can be opened; a tap that
// claims it, or before it is ready shows the star track's explanation for a while; and the reward
// popup with the amount.
//
// The backend owns the progress. Each time the chest is shown it draws the state stored in the session
// (every star holding progress pulses once) and then asks the backend once. The state and the claim
// requests run on the device's lasting host: the chest may be hidden or its lobby left while they wait,
// and their answer still reaches the session and clears the in-flight flags, which the device keeps.
// Only what a reply carries is stored; a claim reply's balance, when it has one, becomes the wallet's.

#include "engine/objects/Object.h"
#include "ui/Pointer.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace Velkaro::UI
{

class Button;
class Image;
class Text;
struct EliteChestReply;

class EliteChestProgressUI final : public Engine::Component, public PointerHandler
{
public:
    static constexpr const char* PanelName = "PNL_EliteChest";
    static constexpr const char* ProgressTextName = "TXT_EliteChestProgress";
    static constexpr const char* StarTrackName = "PNL_EliteChestStarTrack";
    static constexpr std::array<const char*, 5> StarNames{"IMG_EliteStar_01", "IMG_EliteStar_02", "IMG_EliteStar_03",
                                                          "IMG_EliteStar_04", "IMG_EliteStar_05"};
    static constexpr const char* StarFillName = "EliteStarFill";
    static constexpr const char* RewardPopupName = "PNL_ChestPNL_EliteChest";
    static constexpr const char* RewardAmountTextName = "TXT_ChestPNL_EliteChest";
    static constexpr const char* LockedInfoPopupName = "PanelPNL_EliteChestStarTrack";
    static constexpr const char* LockedInfoTextName = "PNL_EliteChestStarTracktext";

    // ---- Designed fields
    std::vector<Engine::Handle<Image>> eliteStars;
    QString starOffSprite;
    QString starOnSprite;
    Engine::Handle<Text> progressText;
    Engine::Handle<Button> eliteChestButton;
    Engine::Handle<Engine::Object> rewardPopup;
    Engine::Handle<Text> rewardAmountText;
    double lockedInfoPopupSeconds = 20;
    int requiredWins = 5;
    double currentWins = 0;
    int readyCount = 0;
    double starPulseScale = 1.2;
    double starPulseSeconds = 0.2;
    double readyPulseScale = 1.06;
    double readyPulseSeconds = 0.85;
    double rewardPopupSeconds = 10;

    // Shows the backend's state: a ready chest always shows a full track.
    void SetServerState(double wins, int required, int ready);
    // Shows that many wins, pulsing the stars that grew.
    void SetProgress(int wins) { SetProgress(double(wins), true); }
    // Asks the backend once, as each showing does.
    void RefreshFromServer() { RefreshFromServerOnce(); }
    // Designer commands.
    void AddWin() { SetProgress(currentWins + 0.5, true); }
    void ResetProgress();

    void ClaimEliteChest();
    void HideLockedInfoPopup();

    bool IsReady() const { return readyCount > 0 || currentWins >= requiredWins; }
    // A claim of the device's is waiting for its answer.
    bool IsClaiming() const;

    int HandledPointerEvents() const override { return PointerHandler::Click; }
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AutoBind();
    void SetProgress(double wins, bool animateNewStars);
    void ApplyStars(bool animateNewStars, double previousWins);
    Image* EnsureStarFill(Image& star);
    void UpdateProgressText();
    void ApplyStoredState();
    void RefreshFromServerOnce();
    void RefreshButton();
    void StartReadyPulse();
    void StopReadyPulse();
    Engine::Object* PulseTarget() const;
    void ShowRewardPopup(int amount);
    void BindLockedInfoPopup();
    void ShowLockedInfoPopup();

    static void ApplyClaimReply(Engine::Runtime& runtime, Engine::Handle<EliteChestProgressUI> self,
                                const QString& token, const EliteChestReply& reply);
    static Engine::Routine ReadyPulseLoop(Engine::Handle<EliteChestProgressUI> self);

    Engine::RoutineRef _readyPulse;
    Engine::RoutineRef _rewardPopupTimer;
    Engine::RoutineRef _lockedInfoPopupTimer;
    double _baseChestScale = 1;
    bool _wasReady = false;
    Engine::Handle<Engine::Object> _lockedInfoPopup;
    Engine::Handle<Text> _lockedInfoText;
    std::map<const Image*, Engine::Handle<Image>> _starFills;
};

} // namespace Velkaro::UI
