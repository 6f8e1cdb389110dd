/*
 * Shows the elite chest's progress as a row of filling stars, pulses the chest when the track is
 * full, and claims its reward. The session is the source of what is shown: replies are written
 * there first by StoreEliteState, then ApplyStoredState passes the stored values through
 * SetServerState to SetProgress, which redraws stars, text, button and pulse. The claiming and
 * refreshing flags belong to the runtime, so they outlast any one chest. Request callbacks clear
 * their flag and update the session even if the chest that asked is gone, and touch the chest only
 * through a handle.
 */
#include "screens/lobby/chests/EliteChestProgressUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/chests/ChestParts.h"
#include "screens/lobby/chests/ChestReplies.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Node.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

namespace
{

// What the device keeps of its elite chest requests, whichever chest started them.
struct EliteChestStatics
{
    // Set when a claim starts and cleared by both of its callbacks. A chest created while the
    // claim is still waiting sees it too, and keeps its button off.
    bool claiming = false;
    // Lets one state request run at a time; it is cleared on success and on error, so a later
    // enable can ask again.
    bool refreshing = false;
};

EliteChestStatics& StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<EliteChestStatics>();
}

QString OneDecimal(double value)
{
    // Rounding comes first so that the digit count fits the rounded value: 2.96 becomes 3 and
    // prints "3", while 2.54 prints "2.5".
    const double rounded = std::round(value * 10) / 10;
    return QString::number(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

// The progress a reply tells, with what it leaves out taken from the session: stored as the session's
// rule has it. A state reply stands in for a missing progress by the wins, and for a ready chest by a
// full track.
void StoreEliteState(Engine::Runtime& runtime, const EliteChestReply& reply, bool fromStateReply)
{
    // A reply without elite fields, such as an error body, must not rewrite the stored progress.
    if (!reply.CarriesEliteState())
        return;
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    const int required = reply.elite_chest_required_wins.value_or(session.EliteChestRequiredWins());
    const int ready = reply.elite_chest_ready_count.value_or(session.EliteChestReadyCount());
    const bool carriesProgress = reply.elite_chest_progress || reply.elite_chest_win_progress;
    // The session's progress may be fractional, and only its whole part stands in here: 3.7 gives
    // 3.
    int progress = reply.elite_chest_progress.value_or(int(std::floor(session.EliteChestProgress())));
    // When the reply brings a whole count but no star progress, 0 is passed, so the session's old
    // fractional value isn't paired with the new count. When it brings neither, the session's
    // value is kept.
    double star = reply.elite_chest_star_progress.value_or(carriesProgress ? 0 : session.EliteChestProgress());
    if (fromStateReply)
    {
        // With progress 0 and 4 wins in the reply, 4 is used; a positive progress takes precedence
        // over the wins.
        if (progress <= 0 && reply.elite_chest_win_progress.value_or(0) > 0)
            progress = *reply.elite_chest_win_progress;
        // With 10 required, progress 3 and a ready count of 1, the stored progress becomes 10. The
        // ready count may be the session's own when the reply leaves it out.
        if (reply.elite_chest_ready.value_or(false) || ready > 0)
            progress = required > 0 ? required : session.EliteChestRequiredWins();
    }
    session.SetEliteChestState(progress, required, ready, float(star));
}

} // namespace

// ---- Life

void EliteChestProgressUI::Awake()
{
    AutoBind();
}

void EliteChestProgressUI::OnEnable()
{
    Engine::Runtime& runtime = GetRuntime();
    // Parts that were missing at Awake get another chance on each enable; those already found are
    // kept.
    AutoBind();
    Backend::BackendClient::Ensure(runtime);
    if (Button* button = eliteChestButton.Get())
    {
        // Removing first keeps a single registration, so one tap can't run the claim twice.
        button->onClick.Remove(this, &EliteChestProgressUI::ClaimEliteChest);
        button->onClick.Add(this, &EliteChestProgressUI::ClaimEliteChest);
    }
    // The resting scale must be read before SetProgress below, because StopReadyPulse writes it
    // back to the target.
    if (Engine::Object* target = PulseTarget())
        _baseChestScale = RectTransform::Of(*target).Scale();
    if (Engine::Object* popup = rewardPopup.Get())
        popup->SetActive(false);
    // Starting from an empty track without animation makes the stored state that follows count as
    // new progress, so its filled stars pulse on each enable. It also clears _wasReady, so a full
    // track is logged as ready again.
    SetProgress(0, false);
    // The stored state gives the chest something to show at once; the backend's answer replaces it
    // when it arrives.
    ApplyStoredState();
    LogBackendHealth(*this, "EliteChest");
    RefreshFromServerOnce();
}

void EliteChestProgressUI::OnDisable()
{
    if (Button* button = eliteChestButton.Get())
        button->onClick.Remove(this, &EliteChestProgressUI::ClaimEliteChest);
    // Besides ending the loop, this puts the chest back to its resting scale, which the next
    // OnEnable will read as the base.
    StopReadyPulse();
    _rewardPopupTimer.Stop();
    _lockedInfoPopupTimer.Stop();
    if (Engine::Object* popup = _lockedInfoPopup.Get())
        popup->SetActive(false);
    // A star caught in its pulse comes back to rest.
    for (const Engine::Handle<Image>& star : eliteStars)
        if (Image* image = star.Get())
            RectTransform::Of(image->GetObject()).SetScale(1);
}

bool EliteChestProgressUI::IsClaiming() const
{
    return StaticsOf(GetRuntime()).claiming;
}

// ---- Finding the designed parts

void EliteChestProgressUI::AutoBind()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!progressText)
        progressText = TextOn(ChestPart(runtime, ProgressTextName));
    if (!eliteChestButton) // the chest's own, else the first under it
        eliteChestButton = GetObject().GetComponentInChildren<Button>(true);
    const bool starsMissing =
        eliteStars.empty() || std::ranges::any_of(eliteStars, [](const auto& star) { return !star.Get(); });
    // The list is rebuilt only when the star track is in the scene; otherwise the entries stay as
    // they are.
    if (starsMissing && ChestPart(runtime, StarTrackName))
    {
        eliteStars.clear();
        for (const char* name : StarNames)
        {
            Engine::Object* star = ChestPart(runtime, name);
            // A star that isn't found still gets an empty entry, because ApplyStars takes the
            // index as the star's place on the track. Skipping it would shift every later star by
            // one.
            eliteStars.emplace_back(star ? star->GetComponent<Image>() : nullptr);
        }
    }
    if (!rewardPopup)
        rewardPopup = ChestPart(runtime, RewardPopupName);
    if (!rewardAmountText)
        rewardAmountText = TextOn(ChestPart(runtime, RewardAmountTextName));
    BindLockedInfoPopup();
}

// The star track's explanation, hidden until a tap on the chest before it is ready.
void EliteChestProgressUI::BindLockedInfoPopup()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_lockedInfoPopup)
        _lockedInfoPopup = ChestPart(runtime, LockedInfoPopupName);
    if (!_lockedInfoText)
    {
        Text* text = TextOn(ChestPart(runtime, LockedInfoTextName));
        // Without a text object of its own name, the text on the popup itself is used.
        _lockedInfoText = text ? text : TextOn(_lockedInfoPopup.Get());
    }
    if (Text* text = _lockedInfoText.Get()) // the tap goes through to the explanation
        if (Node* node = RectTransform::Of(text->GetObject()).GetNode())
            node->SetRaycastTarget(false);
    if (Engine::Object* popup = _lockedInfoPopup.Get())
    {
        // A tap on the explanation puts it away.
        if (Button* hide = popup->GetComponent<Button>())
        {
            hide->onClick.Remove(this, &EliteChestProgressUI::HideLockedInfoPopup);
            hide->onClick.Add(this, &EliteChestProgressUI::HideLockedInfoPopup);
        }
        // Binding always leaves the popup hidden, so code that wants it shown must bind first and
        // show afterwards.
        popup->SetActive(false);
    }
}

void EliteChestProgressUI::HideLockedInfoPopup()
{
    // The pending hide is cancelled along with the popup, so no timer is left running for it.
    _lockedInfoPopupTimer.Stop();
    if (Engine::Object* popup = _lockedInfoPopup.Get())
        popup->SetActive(false);
}

Engine::Object* EliteChestProgressUI::PulseTarget() const
{
    Button* button = eliteChestButton.Get();
    // Never null: without a button the chest's own object is the one that pulses.
    return button ? &button->GetObject() : &GetObject();
}

// ---- Progress

void EliteChestProgressUI::SetServerState(double wins, int required, int ready)
{
    // A required count of zero or less is ignored and the previous one stays.
    if (required > 0)
        requiredWins = std::max(1, required);
    readyCount = std::max(0, ready);
    // A waiting chest shows a full track whatever the wins: 2 wins of 10 with a ready count of 1
    // are shown as 10 of 10.
    const double shown = ready > 0 ? double(requiredWins) : wins;
    GetRuntime().GetLog().Info("[EliteChest] Apply state progress={0}/{1}, readyCount={2}, visual={3}", wins,
                               requiredWins, readyCount, shown);
    SetProgress(shown, true);
}

void EliteChestProgressUI::ResetProgress()
{
    _wasReady = false;
    SetProgress(0, true);
}

void EliteChestProgressUI::SetProgress(double wins, bool animateNewStars)
{
    // At least one win is required; with zero, an empty track would count as full.
    requiredWins = std::max(1, requiredWins);
    // Taken before currentWins is overwritten, since ApplyStars compares the two to find the stars
    // that grew.
    const double previous = currentWins;
    currentWins = std::clamp(wins, 0.0, double(requiredWins));
    ApplyStars(animateNewStars, previous);
    UpdateProgressText();
    RefreshButton();
    // The clamp above makes currentWins equal requiredWins on a full track, even when more wins
    // were passed in.
    const bool full = currentWins >= requiredWins;
    if (full)
    {
        StartReadyPulse();
        // Logged only on the change to full; repeated updates of a full track stay quiet.
        if (!_wasReady)
            GetRuntime().GetLog().Info("Elite Chest Ready");
    }
    else
        StopReadyPulse();
    _wasReady = full;
}

void EliteChestProgressUI::ApplyStars(bool animateNewStars, double previousWins)
{
    for (std::size_t i = 0; i < eliteStars.size(); ++i)
    {
        Image* star = eliteStars[i].Get();
        if (!star)
            continue;
        // Star i covers the progress from i to i + 1. At 2.4 wins, stars 0 and 1 are full, star 2
        // is filled to 0.4 and star 3 is empty.
        const double fill = std::clamp(currentWins - double(i), 0.0, 1.0);
        const double previousFill = std::clamp(previousWins - double(i), 0.0, 1.0);
        // This comes before the star takes its off sprite: without a starOnSprite, a fill that has
        // no sprite copies the one the star shows at this moment.
        Image* fillImage = EnsureStarFill(*star);
        if (!starOffSprite.isEmpty())
            star->SetSprite(starOffSprite);
        star->SetEnabled(true);
        star->SetColor(QColor::fromRgbF(1, 0.78f, 0.26f, 0.22f)); // a faint amber
        if (fillImage)
        {
            fillImage->SetFill(PictureItem::FillHorizontal, fill);
            fillImage->SetEnabled(fill > 0);
        }
        else if (fill >= 1)
        {
            if (!starOnSprite.isEmpty())
                star->SetSprite(starOnSprite);
            star->SetColor(Qt::white);
        }
        // Only stars that gained fill pulse: going from 2.4 to 3.2 pulses stars 2 and 3. A chest
        // that isn't active starts no routine.
        if (animateNewStars && fill > previousFill && IsActiveAndEnabled())
        {
            const double base = RectTransform::Of(star->GetObject()).Scale();
            // The peak never falls below the base, so a starPulseScale under 1 gives no shrinking.
            // Each half takes half of starPulseSeconds: 0.3 gives 0.15 up and 0.15 down.
            StartRoutine(PulseOnce(&star->GetObject(), base, base * std::max(1.0, starPulseScale),
                                   std::max(0.01, starPulseSeconds / 2), PulseClock::Real, PulseEase::Linear));
        }
    }
}

// The star's "EliteStarFill" child, designed or made here: the full star over the faint one, filling
// from the left.
Image* EliteChestProgressUI::EnsureStarFill(Image& star)
{
    // A cached entry counts only while its handle still finds the image; after the fill is
    // destroyed, the child is looked up or made again.
    if (auto cached = _starFills.find(&star); cached != _starFills.end() && cached->second)
        return cached->second.Get();
    Engine::Object* child = nullptr;
    // The loop runs to the end, so of several children with this name the last one is used.
    for (const auto& candidate : star.GetObject().Children())
        if (candidate->Name() == QLatin1String(StarFillName))
            child = candidate.get();
    if (!child)
    {
        child = &star.GetObject().CreateChild(QString::fromLatin1(StarFillName));
        RectTransform::Of(*child);
    }
    Image* fill = child->GetComponent<Image>();
    if (!fill)
    {
        fill = &child->AddComponent<Image>();
        // A fill made here copies the star's aspect setting, so that both pictures keep the same
        // shape.
        if (const PictureItem* starItem = star.Item())
            fill->SetPreserveAspect(starItem->PreserveAspect());
    }
    RectTransform& rect = RectTransform::Of(*child);
    rect.Stretch();
    rect.SetScale(1);
    if (!starOnSprite.isEmpty())
        fill->SetSprite(starOnSprite);
    else if (fill->Sprite().isEmpty())
        fill->SetSprite(star.Sprite());
    fill->SetColor(Qt::white);
    fill->SetRaycastTarget(false);
    _starFills[&star] = fill;
    return fill;
}

void EliteChestProgressUI::UpdateProgressText()
{
    if (Text* text = progressText.Get())
        text->SetText(OneDecimal(currentWins) + QStringLiteral(" / ") + QString::number(requiredWins));
}

void EliteChestProgressUI::RefreshButton()
{
    // The button stays usable before the chest is ready, because a tap then brings up the
    // explanation; only a running claim turns it off.
    if (Button* button = eliteChestButton.Get())
        button->SetInteractable(!IsClaiming());
}

void EliteChestProgressUI::ApplyStoredState()
{
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    SetServerState(session.EliteChestProgress(), session.EliteChestRequiredWins(), session.EliteChestReadyCount());
}

// ---- The backend's state

void EliteChestProgressUI::RefreshFromServerOnce()
{
    Engine::Runtime& runtime = GetRuntime();
    EliteChestStatics& statics = StaticsOf(runtime);
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (statics.refreshing || !session.IsLoggedIn())
        return;
    // Set before the request starts, since the callbacks are what clear it; setting it afterwards
    // could leave it on if the request ended at once.
    statics.refreshing = true;
    Engine::Handle<EliteChestProgressUI> self = this;
    // The callbacks may run after the chest is destroyed, so they reach the flag, session and log
    // through the runtime.
    Engine::Runtime* device = &runtime;
    RequestChestState<EliteChestReply>(
        runtime, session.AccessToken(),
        [device, self](EliteChestReply reply) {
            StaticsOf(*device).refreshing = false;
            StoreEliteState(*device, reply, true);
            // A hidden chest isn't redrawn; its next OnEnable applies the stored state.
            if (EliteChestProgressUI* chest = self.Get(); chest && chest->IsActiveAndEnabled())
                chest->ApplyStoredState();
        },
        [device](QString error) {
            StaticsOf(*device).refreshing = false;
            device->GetLog().Warning("[EliteChest] Failed to refresh state: {0}", error);
        });
}

// ---- The claim

void EliteChestProgressUI::OnPointerClick(const PointerEvent&)
{
    // With a button bound, its onClick already claims; acting on the pointer as well would handle
    // the same tap twice.
    if (!eliteChestButton)
        ClaimEliteChest();
}

void EliteChestProgressUI::ClaimEliteChest()
{
    Engine::Runtime& runtime = GetRuntime();
    EliteChestStatics& statics = StaticsOf(runtime);
    if (statics.claiming)
        return;
    // Checked before the login, so a tap on a locked chest explains itself even to a player who
    // isn't logged in.
    if (!IsReady())
    {
        ShowLockedInfoPopup();
        return;
    }
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
    {
        runtime.GetLog().Warning("[EliteChest] Cannot claim: backend or login session missing.");
        return;
    }
    // Set before RefreshButton, which reads it to turn the button off.
    statics.claiming = true;
    RefreshButton();
    StopReadyPulse();
    runtime.GetLog().Info("[EliteChest] Claim requested. localProgress={0}/{1}, readyCount={2}", currentWins,
                          requiredWins, readyCount);
    Engine::Handle<EliteChestProgressUI> self = this;
    Engine::Runtime* device = &runtime;
    // Copied because the reply needs it again later, for the wallet request in ApplyClaimReply.
    const QString token = session.AccessToken();
    RequestChestClaim<EliteChestReply>(
        runtime, token,
        [device, self, token](EliteChestReply reply) {
            // Cleared before the reply is applied: the redraw in there sets the button from this
            // flag, and a ready pulse started while it is set would end at once.
            StaticsOf(*device).claiming = false;
            ApplyClaimReply(*device, self, token, reply);
        },
        [device, self](QString error) {
            StaticsOf(*device).claiming = false;
            // The button is set again even on a hidden chest, as this touches no routine.
            if (EliteChestProgressUI* chest = self.Get())
                chest->RefreshButton();
            device->GetLog().Warning("[EliteChest] Claim failed: {0}", error);
        });
}

// The device stores what the reply carries, whether or not the chest that asked is still shown.
void EliteChestProgressUI::ApplyClaimReply(Engine::Runtime& runtime, Engine::Handle<EliteChestProgressUI> self,
                                           const QString& token, const EliteChestReply& reply)
{
    StoreWeeklyChestTimes(runtime, reply.server_now, reply.weekly_chest_next_at);
    StoreEliteState(runtime, reply, false);
    EliteChestProgressUI* chest = self.Get();
    // From here on a disabled chest is treated like a destroyed one: the session is updated, but
    // nothing is shown.
    if (chest && !chest->IsActiveAndEnabled())
        chest = nullptr;
    if (chest)
        chest->ApplyStoredState();
    Engine::Log& log = runtime.GetLog();
    // A refusal may still carry progress and times, which are already stored and shown by now;
    // only its balance is left to take.
    if (!reply.ok)
    {
        log.Warning("[EliteChest] Claim rejected: {0}", reply.error);
        StoreBalance(runtime, reply.balance);
        return;
    }
    if (!reply.reward)
        return;
    const int amount = reply.reward->amount;
    if (chest)
        chest->ShowRewardPopup(amount);
    // Without a balance in the reply, a stored 120 and a reward of 50 make 170, and a negative
    // reward takes nothing away.
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    // The balance after the claim when the reply tells it, else the reward at once.
    if (reply.balance)
        session.SetWalletBalance(*reply.balance);
    else
        session.SetWalletBalance(session.Balance() + std::max(0, amount));
    log.Info("[EliteChest] Applied immediate claim UI. Balance={0}", session.Balance());
    Engine::Runtime* device = &runtime;
    // The wallet's own figure then replaces the balance set above. If this request fails, that
    // balance stays and only a warning is logged.
    RunChestRequest(runtime, Backend::BackendClient::Ensure(runtime).GetWallet(
                                 token,
                                 [device](Backend::WalletDto wallet) {
                                     StoreBalance(*device, wallet.balance);
                                     device->GetLog().Info("[EliteChest] Wallet refreshed after claim. Balance={0}",
                                                           App::GameSession::EnsureExists(*device).Balance());
                                 },
                                 [device](QString error) {
                                     device->GetLog().Warning("[EliteChest] Wallet refresh failed after claim: {0}",
                                                              error);
                                 }));
    log.Info("[EliteChest] Claimed reward={0}, guaranteed={1}", amount, reply.reward->guaranteed);
}

// ---- Popups

void EliteChestProgressUI::ShowRewardPopup(int amount)
{
    ShowChestReward(*this, rewardPopup.Get(), rewardAmountText.Get(), amount, rewardPopupSeconds, _rewardPopupTimer);
}

void EliteChestProgressUI::ShowLockedInfoPopup()
{
    // Binding hides the popup, which does no harm here because it is shown only afterwards.
    if (!_lockedInfoPopup)
        BindLockedInfoPopup();
    Engine::Object* popup = _lockedInfoPopup.Get();
    if (!popup)
        return;
    popup->SetAsLastSibling();
    ShowForAWhile(*this, *popup, lockedInfoPopupSeconds, _lockedInfoPopupTimer);
}

// ---- Pulses, on real time

void EliteChestProgressUI::StartReadyPulse()
{
    // SetProgress calls this on each update of a full track, and the running check keeps a second
    // loop from scaling the same target.
    if (_readyPulse.IsRunning() || !IsActiveAndEnabled())
        return;
    _readyPulse = StartRoutine(ReadyPulseLoop(this));
}

void EliteChestProgressUI::StopReadyPulse()
{
    _readyPulse.Stop();
    _readyPulse = {};
    // A stopped pulse leaves the target at whatever scale it had reached. The reset also happens
    // when no pulse was running, so _baseChestScale has to be current.
    if (Engine::Object* target = PulseTarget())
        RectTransform::Of(*target).SetScale(_baseChestScale);
}

Engine::Routine EliteChestProgressUI::ReadyPulseLoop(Engine::Handle<EliteChestProgressUI> self)
{
    for (;;)
    {
        EliteChestProgressUI* chest = self.Get();
        // Checked between pulses only: one under way finishes its swing unless StopReadyPulse cuts
        // it off.
        if (!chest || chest->currentWins < chest->requiredWins || chest->IsClaiming())
            co_return;
        const double base = chest->_baseChestScale;
        const Engine::Handle<Engine::Object> target = chest->PulseTarget();
        // The pulse's values are read anew each round, so changed settings apply from the next
        // pulse. The minimum of 0.05 seconds per half matters: PulseOnce with a zero half returns
        // without waiting a frame, and this endless loop would then never hand control back.
        Engine::Routine pulse =
            PulseOnce(target, base, base * chest->readyPulseScale, std::max(0.05, chest->readyPulseSeconds / 2),
                      PulseClock::Real, PulseEase::Linear);
        co_await pulse;
        // PulseOnce ends early when its target is destroyed, and the loop ends with it.
        if (!target)
            co_return;
    }
}

} // namespace Velkaro::UI
