/*
 * Counts down to a stored opening time, turns claimable when it passes, and sends the claim. On
 * enable the stored time is drawn at once, and a request one frame later brings newer times; both
 * end in UpdateTimerText, which a routine also calls every second and which alone sets _isReady to
 * true. A tap runs ClaimWeeklyChest, which branches on that flag between the explanation popup and
 * the backend claim. The flag for a claim under way sits in per-runtime statics, so an answer can
 * clear it after the component has gone. Request callbacks hold the component by handle and look
 * it up again before touching the UI.
 */
#include "screens/lobby/chests/WeeklyChestTimerUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/chests/ChestParts.h"
#include "screens/lobby/chests/ChestReplies.h"
#include "screens/tournament/TournamentText.h"
#include "ui/Button.h"
#include "ui/Instantiate.h"
#include "ui/Node.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>

namespace Velkaro::UI
{

namespace
{

struct WeeklyChestStatics
{
    // Set just before a claim is sent and cleared by both its answer and its error callback. While
    // it is set, further taps return at once, the button is not interactable and the pulse loop
    // ends.
    bool claiming = false;
};

WeeklyChestStatics& StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<WeeklyChestStatics>();
}

// Pads to at least two digits and never cuts: 7 gives "07", 123 stays "123".
QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString WeeklyChestTimerUI::InfoMessage()
{
    return QStringLiteral("الصندوق الأسبوعي") + QLatin1Char('\n') +
           QStringLiteral("استرجع أسبوعياً 10% من المبالغ التي خسرتها.");
}

// Each unit is what remains after the larger ones are taken out. For 93784 seconds that is 1 day,
// 2 hours, 3 minutes and 4 seconds, so "1:02:03:04"; 3599 seconds has no day part and gives
// "00:59:59".
QString WeeklyChestTimerUI::FormatRemainingText(qint64 remainingSeconds)
{
    const qint64 days = remainingSeconds / 86400;
    const qint64 hours = remainingSeconds % 86400 / 3600;
    const qint64 minutes = remainingSeconds % 3600 / 60;
    const qint64 seconds = remainingSeconds % 60;
    const QString clock =
        TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds);
    return days >= 1 ? QString::number(days) + QLatin1Char(':') + clock : clock;
}

bool WeeklyChestTimerUI::IsClaiming() const
{
    return StaticsOf(GetRuntime()).claiming;
}

// ---- Life

void WeeklyChestTimerUI::Awake()
{
    AutoBind();
    Backend::BackendClient::Ensure(GetRuntime());
}

void WeeklyChestTimerUI::OnEnable()
{
    Engine::Runtime& runtime = GetRuntime();
    AutoBind();
    Backend::BackendClient::Ensure(runtime);
    if (Button* button = weeklyChestButton.Get())
    {
        // Removing the handler first keeps it attached once, so one tap makes one call.
        button->onClick.Remove(this, &WeeklyChestTimerUI::ClaimWeeklyChest);
        button->onClick.Add(this, &WeeklyChestTimerUI::ClaimWeeklyChest);
        // Read before ApplyStoredTimes, which may start or stop the pulse: the beat is scaled from
        // this value and StopPulse writes it back to the button.
        _buttonBaseScale = RectTransform::Of(button->GetObject()).Scale();
    }
    // OnDisable stops the reward popup's timer but does not hide the popup, so each showing starts
    // by hiding it.
    if (Engine::Object* popup = rewardPopup.Get())
        popup->SetActive(false);
    ApplyStoredTimes();
    LogBackendHealth(*this, "WeeklyChest");
    // The chest comes in as a parameter, not a capture: parameters live in the coroutine's own
    // frame, while captures would die with this temporary lambda before the wait is over.
    StartRoutine([](Engine::Handle<WeeklyChestTimerUI> chest) -> Engine::Routine {
        co_await Engine::NextFrame();
        if (WeeklyChestTimerUI* shown = chest.Get())
            shown->RefreshFromServerOnce();
    }(this));
    StartTimer();
}

void WeeklyChestTimerUI::OnDisable()
{
    if (Button* button = weeklyChestButton.Get())
        button->onClick.Remove(this, &WeeklyChestTimerUI::ClaimWeeklyChest);
    _timer.Stop();
    // Puts the resting scale back, so the next OnEnable does not read a scale from the middle of a
    // beat as the base.
    StopPulse();
    _rewardPopupTimer.Stop();
    HideInfoPopup();
}

// Fills only handles that are still empty, so parts set in the designer win. Awake and OnEnable
// both call it, which gives a part that was not found the first time another chance.
void WeeklyChestTimerUI::AutoBind()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!weeklyChestTimerText)
    {
        weeklyChestTimerText = TextOn(ChestPart(runtime, TimerTextName));
        if (weeklyChestTimerText)
        {
            // Lets SetText warn again should the text be lost later.
            _loggedMissingTimerText = false;
            runtime.GetLog().Info("[WeeklyChest] Auto-bound TXT_WeeklyChestTimer.");
        }
    }
    if (!weeklyChestButton) // the chest's own, else the first under it
        weeklyChestButton = GetObject().GetComponentInChildren<Button>(true);
    if (!rewardPopup)
        rewardPopup = ChestPart(runtime, RewardPopupName);
    if (!rewardAmountText)
        rewardAmountText = TextOn(ChestPart(runtime, RewardAmountTextName));
}

// ---- The backend's times

void WeeklyChestTimerUI::RefreshFromServerOnce()
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
        return;
    Engine::Handle<WeeklyChestTimerUI> self = this;
    Engine::Runtime* device = &runtime;
    RequestChestState<WeeklyChestReply>(
        runtime, session.AccessToken(),
        [device, self](WeeklyChestReply reply) {
            // Storing comes before the chest is looked up, so the answer counts even if the chest
            // is hidden or gone. Drawing needs both times; a reply with just one leaves the
            // display as it was.
            StoreWeeklyChestTimes(*device, reply.server_now, reply.weekly_chest_next_at);
            WeeklyChestTimerUI* chest = self.Get();
            if (chest && chest->IsActiveAndEnabled() && reply.server_now && reply.weekly_chest_next_at)
                chest->ApplyServerTimes(*reply.server_now, *reply.weekly_chest_next_at);
        },
        [device](QString error) {
            device->GetLog().Warning("[WeeklyChest] Failed to refresh chest time: {0}", error);
        });
}

// The server time is only checked and logged here; the countdown itself reads
// ChestClock::BackendNow. An unreadable server time keeps the earlier opening time, so the next
// tick counts to that again. An unreadable opening time replaces it with an invalid one, and the
// dashes stay.
void WeeklyChestTimerUI::ApplyServerTimes(const QString& serverNowText, const QString& nextAtText)
{
    const QDateTime serverNow = ChestClock::Parse(serverNowText);
    if (serverNow.isValid())
        _weeklyChestNextAtUtc = ChestClock::Parse(nextAtText);
    if (serverNow.isValid() && _weeklyChestNextAtUtc.isValid())
    {
        GetRuntime().GetLog().Info("[WeeklyChest] Applied chest timer. server_now={0}, next={1}",
                                   serverNow.toString(Qt::ISODateWithMs),
                                   _weeklyChestNextAtUtc.toString(Qt::ISODateWithMs));
        UpdateTimerText();
        return;
    }
    ShowUnknownTime();
    GetRuntime().GetLog().Warning("[WeeklyChest] Could not parse chest times. server_now={0}, weekly_chest_next_at={1}",
                                  serverNowText.isEmpty() ? QStringLiteral("-") : serverNowText,
                                  nextAtText.isEmpty() ? QStringLiteral("-") : nextAtText);
}

// The stored opening time, counted on the clock of the last reply heard (the device's before one): the
// stored server time is old and says nothing of the present.
void WeeklyChestTimerUI::ApplyStoredTimes()
{
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    _weeklyChestNextAtUtc = ChestClock::Parse(session.WeeklyChestNextAt());
    if (_weeklyChestNextAtUtc.isValid())
    {
        UpdateTimerText();
        return;
    }
    ShowUnknownTime();
}

// ---- The countdown

void WeeklyChestTimerUI::StartTimer()
{
    // Ends any earlier loop, so that one loop at a time writes the text.
    _timer.Stop();
    _timer = StartRoutine(TimerLoop(this));
}

// Draws at once, then every second, and looks the chest up afresh after each wait. While an
// opening time is known, anything else written to the timer text lasts until the next tick.
Engine::Routine WeeklyChestTimerUI::TimerLoop(Engine::Handle<WeeklyChestTimerUI> self)
{
    for (;;)
    {
        WeeklyChestTimerUI* chest = self.Get();
        if (!chest || !chest->IsActiveAndEnabled())
            co_return;
        chest->UpdateTimerText();
        co_await Engine::WaitSeconds(1);
    }
}

void WeeklyChestTimerUI::ShowUnknownTime()
{
    // A running pulse is not stopped here; its loop sees the cleared flag after the beat in
    // progress and ends.
    _isReady = false;
    SetText(QStringLiteral("--:--:--"));
    RefreshButton();
}

void WeeklyChestTimerUI::UpdateTimerText()
{
    // Without a valid opening time the ticks leave the text alone, so the dashes of
    // ShowUnknownTime stay.
    if (!_weeklyChestNextAtUtc.isValid())
        return;
    // Readiness is decided on milliseconds, the text on whole seconds: with 600 ms left the chest
    // is not ready yet, though the text already reads "00:00:00".
    const qint64 remainingMs = ChestClock::BackendNow(GetRuntime()).msecsTo(_weeklyChestNextAtUtc);
    if (remainingMs <= 0)
    {
        _isReady = true;
        SetText(QStringLiteral("00:00:00"));
        RefreshButton();
        StartPulse();
        return;
    }
    _isReady = false;
    RefreshButton();
    StopPulse();
    SetText(FormatRemainingText(remainingMs / 1000));
}

void WeeklyChestTimerUI::SetText(const QString& value)
{
    if (Text* text = weeklyChestTimerText.Get())
    {
        text->SetText(value);
        return;
    }
    if (_loggedMissingTimerText)
        return;
    _loggedMissingTimerText = true;
    GetRuntime().GetLog().Warning(
        "[WeeklyChest] Missing UI text TXT_WeeklyChestTimer. Timer is running but cannot be displayed.");
}

void WeeklyChestTimerUI::RefreshButton()
{
    // Stays tappable before the opening time, because that tap shows the explanation; just a claim
    // under way blocks it.
    if (Button* button = weeklyChestButton.Get())
        button->SetInteractable(!IsClaiming());
}

// ---- The pulse, on game time, eased

void WeeklyChestTimerUI::StartPulse()
{
    // Each tick of a ready chest calls this, so a running pulse is left alone. A loop that ended
    // because of a claim comes back with the first ready tick after the claim flag clears.
    if (_pulse.IsRunning() || !weeklyChestButton || !IsActiveAndEnabled())
        return;
    _pulse = StartRoutine(PulseLoop(this));
}

void WeeklyChestTimerUI::StopPulse()
{
    _pulse.Stop();
    _pulse = {};
    // Stopping can cut a beat at any size, hence the reset. Ticks before the opening time come
    // through here too, so a scale set on the button elsewhere is overwritten within about a
    // second.
    if (Button* button = weeklyChestButton.Get())
        RectTransform::Of(button->GetObject()).SetScale(_buttonBaseScale);
}

Engine::Routine WeeklyChestTimerUI::PulseLoop(Engine::Handle<WeeklyChestTimerUI> self)
{
    for (;;)
    {
        WeeklyChestTimerUI* chest = self.Get();
        if (!chest || !chest->_isReady || chest->IsClaiming() || !chest->weeklyChestButton)
            co_return;
        const double base = chest->_buttonBaseScale;
        const Engine::Handle<Engine::Object> target = &chest->weeklyChestButton->GetObject();
        // With a base of 1 and the default fields this passes a peak of 1.08 and 0.375 seconds.
        // The floor of 0.05 keeps a zero or negative pulseSeconds from reaching the call.
        Engine::Routine pulse =
            PulseOnce(target, base, base * chest->pulseScale, std::max(chest->pulseSeconds * 0.5, 0.05),
                      PulseClock::Game, PulseEase::Smooth);
        co_await pulse;
        if (!target)
            co_return;
    }
}

// ---- The claim

void WeeklyChestTimerUI::ClaimWeeklyChest()
{
    Engine::Runtime& runtime = GetRuntime();
    WeeklyChestStatics& statics = StaticsOf(runtime);
    if (statics.claiming)
        return;
    if (!_isReady)
    {
        // The last tick may be up to a second old, so this can turn the chest ready. The tap still
        // shows the explanation; the next one claims.
        UpdateTimerText();
        ShowInfoPopup();
        return;
    }
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
    {
        SetText(QStringLiteral("سجل الدخول أولاً"));
        return;
    }
    HideInfoPopup();
    // Set before the request is sent, so that an answer, however soon, finds it set and clears it.
    statics.claiming = true;
    RefreshButton();
    Engine::Handle<WeeklyChestTimerUI> self = this;
    Engine::Runtime* device = &runtime;
    RequestChestClaim<WeeklyChestReply>(
        runtime, session.AccessToken(),
        [device, self](WeeklyChestReply reply) {
            // Cleared before the chest is told, because RefreshButton reads this flag to decide
            // whether the button may be tapped again.
            StaticsOf(*device).claiming = false;
            StoreWeeklyChestTimes(*device, reply.server_now, reply.weekly_chest_next_at);
            StoreBalance(*device, reply.balance);
            if (WeeklyChestTimerUI* chest = self.Get(); chest && chest->IsActiveAndEnabled())
                chest->OnClaimAnswered(reply);
        },
        [device, self](QString error) {
            StaticsOf(*device).claiming = false;
            if (WeeklyChestTimerUI* chest = self.Get())
                chest->RefreshButton();
            device->GetLog().Warning("[WeeklyChest] Claim failed: {0}", error);
        });
}

void WeeklyChestTimerUI::OnClaimAnswered(const WeeklyChestReply& reply)
{
    RefreshButton();
    // Done before the reward is shown: the new opening time redraws the countdown in the same text
    // that later takes the reward amount.
    if (reply.server_now && reply.weekly_chest_next_at)
        ApplyServerTimes(*reply.server_now, *reply.weekly_chest_next_at);
    if (!reply.ok)
    {
        UpdateTimerText();
        return;
    }
    if (!reply.reward)
        return;
    ShowRewardPopup(reply.reward->amount);
    // A left-to-right mark keeps the sign before the number on a right-to-left screen.
    SetText(QChar(0x200E) + QStringLiteral("+") + QString::number(reply.reward->amount));
    GetRuntime().GetLog().Info("[WeeklyChest] Claimed reward={0}, percent={1}, weeklyRecharge={2}",
                               reply.reward->amount, reply.reward->percent, reply.reward->weeklyRechargeTotal);
}

// ---- Popups

void WeeklyChestTimerUI::ShowRewardPopup(int amount)
{
    ShowChestReward(*this, rewardPopup.Get(), rewardAmountText.Get(), amount, rewardPopupSeconds, _rewardPopupTimer);
}

void WeeklyChestTimerUI::ShowInfoPopup()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_infoPopup)
    {
        Engine::Object* source = ChestPart(runtime, InfoTemplateName);
        // A template from another scene counts as missing, and the tap then leaves no more than
        // the log line.
        if (!source || source->GetScene() != GetObject().GetScene())
        {
            runtime.GetLog().Warning("[WeeklyChest] No explanation panel in this lobby.");
            return;
        }
        Button* button = weeklyChestButton.Get();
        Engine::Object& copy = Instantiate(*source, button ? &button->GetObject() : &GetObject());
        copy.SetName(QString::fromLatin1(InfoPopupName));
        if (Text* text = copy.GetComponentInChildren<Text>(true))
        {
            text->GetObject().SetName(QString::fromLatin1(InfoTextName));
            // Keeps the text from taking the tap, which is meant for the popup behind it and hides
            // it.
            if (Node* node = RectTransform::Of(text->GetObject()).GetNode())
                node->SetRaycastTarget(false);
            text->SetAutoSize(true, 12);
            TournamentText::Set(runtime, text, InfoMessage());
        }
        Button& hide = copy.EnsureComponent<Button>();
        if (Node* node = RectTransform::Of(copy).GetNode())
            node->SetRaycastTarget(true);
        // Drops whatever handlers the button already has, so that a tap does nothing but hide the
        // popup.
        hide.onClick.Clear();
        hide.onClick.Add(this, &WeeklyChestTimerUI::HideInfoPopup);
        _infoPopup = &copy;
    }
    // Ends the timer of an earlier tap, so a repeated tap gets the full InfoPopupSeconds again.
    HideInfoPopup();
    Engine::Object* popup = _infoPopup.Get();
    popup->SetAsLastSibling();
    ShowForAWhile(*this, *popup, InfoPopupSeconds, _infoPopupTimer);
}

void WeeklyChestTimerUI::HideInfoPopup()
{
    _infoPopupTimer.Stop();
    if (Engine::Object* popup = _infoPopup.Get())
        popup->SetActive(false);
}

} // namespace Velkaro::UI
