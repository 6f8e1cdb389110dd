#pragma once
// The lobby's weekly chest ("PNL_WeeklyChest"), which gives back once a week a share of what the player
// lost: it counts down to the opening time the backend sends, on the backend's clock, pulses once the
// time has come, claims the chest when tapped then and shows the reward; a tap before the time shows
// what the chest is, in a copy of the elite chest's explanation bubble.
//
// The backend's clock offset comes only from a reply that has just arrived (ChestClock); the stored
// opening time is counted down on the device's clock until one has. The claim runs on the device's
// lasting host, so a chest hidden while it waits still clears its flag and stores what the reply
// carries, and nothing that the reply leaves out.

#include "engine/objects/Object.h"

#include <QDateTime>
#include <QString>

namespace Velkaro::UI
{

class Button;
class Text;
struct WeeklyChestReply;

class WeeklyChestTimerUI final : public Engine::Component
{
public:
    static constexpr const char* PanelName = "PNL_WeeklyChest";
    static constexpr const char* TimerTextName = "TXT_WeeklyChestTimer";
    static constexpr const char* RewardPopupName = "PNL_ChestRewardPopup";
    static constexpr const char* RewardAmountTextName = "TXT_ChestRewardAmount";
    static constexpr const char* InfoTemplateName = "PanelPNL_EliteChestStarTrack";
    static constexpr const char* InfoPopupName = "PanelPNL_WeeklyChestInfo";
    static constexpr const char* InfoTextName = "TXT_WeeklyChestInfo";
    static constexpr double InfoPopupSeconds = 20;
    static QString InfoMessage();

    // ---- Designed fields
    Engine::Handle<Text> weeklyChestTimerText;
    Engine::Handle<Button> weeklyChestButton;
    Engine::Handle<Engine::Object> rewardPopup;
    Engine::Handle<Text> rewardAmountText;
    double pulseScale = 1.08;
    double pulseSeconds = 0.75;
    double rewardPopupSeconds = 5;

    void ClaimWeeklyChest();
    void HideInfoPopup();

    // "D:HH:MM:SS" from a day on, else "HH:MM:SS"; seconds cut.
    static QString FormatRemainingText(qint64 remainingSeconds);

    bool IsReady() const { return _isReady; }
    bool IsClaiming() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AutoBind();
    void RefreshFromServerOnce();
    // The times of a reply that has just arrived.
    void ApplyServerTimes(const QString& serverNowText, const QString& nextAtText);
    // The stored opening time, on the clock of the last reply heard.
    void ApplyStoredTimes();
    void UpdateTimerText();
    // No opening time is known: no countdown, and the chest is not ready.
    void ShowUnknownTime();
    void SetText(const QString& value);
    void RefreshButton();
    void StartTimer();
    void StartPulse();
    void StopPulse();
    void ShowRewardPopup(int amount);
    void ShowInfoPopup();
    void OnClaimAnswered(const WeeklyChestReply& reply);

    static Engine::Routine TimerLoop(Engine::Handle<WeeklyChestTimerUI> self);
    static Engine::Routine PulseLoop(Engine::Handle<WeeklyChestTimerUI> self);

    QDateTime _weeklyChestNextAtUtc;
    Engine::RoutineRef _timer;
    Engine::RoutineRef _pulse;
    Engine::RoutineRef _rewardPopupTimer;
    Engine::RoutineRef _infoPopupTimer;
    double _buttonBaseScale = 1;
    bool _isReady = false;
    bool _loggedMissingTimerText = false;
    Engine::Handle<Engine::Object> _infoPopup;
};

} // namespace Velkaro::UI
