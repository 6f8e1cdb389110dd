/*
 * Polls the backend for the signed-in player's notices and shows them one after another on a
 * banner found in the active scene. One instance per runtime outlives scene loads and binds again
 * to each new active scene's panel. PollInbox fetches, TakeInbox picks what is new and fresh,
 * Enqueue holds it in a bounded queue, and DisplayQueue empties that queue while the app is in
 * front. A change of player or foreground resets the inbox and raises a generation number, which
 * makes replies still on their way void. The same instance also keeps a recharge request open for
 * a limited time until the lobby can show its panel.
 */
#include "screens/notices/InAppNotificationToast.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpRoutine.h"
#include "engine/json/Json.h"
#include "engine/text/Blank.h"
#include "engine/text/Format.h"
#include "screens/wallet/RechargePanelUI.h"
#include "ui/ArabicText.h"
#include "ui/Button.h"
#include "ui/Node.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <optional>

namespace Velkaro::UI
{

namespace
{

using namespace Qt::Literals::StringLiterals;

struct ToastState
{
    Engine::Handle<InAppNotificationToast> instance;
};

ToastState& StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<ToastState>();
}

using Engine::IsBlank;

// The signed-in session, or none.
const App::GameSession* SignedIn(Engine::Runtime& runtime)
{
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session && session->IsLoggedIn() ? session : nullptr;
}

// The first component of that kind on an object of exactly that name under the root, depth first,
// inactive objects included.
template <class T>
T* FirstNamedUnder(Engine::Object& root, QStringView name)
{
    // A matching name without the wanted component does not end the search; its children are still
    // looked through.
    if (root.Name() == name)
        if (T* found = root.GetComponent<T>())
            return found;
    for (const auto& child : root.Children())
        if (T* found = FirstNamedUnder<T>(*child, name))
            return found;
    return nullptr;
}

// The family of the packed Arabic type face, registered on first use; empty when none is packed.
QString PackedArabicFamily()
{
    const QDir folder(u":/Fonts"_s);
    for (const QString& file : folder.entryList({u"*Arabic*"_s}, QDir::Files, QDir::Name))
    {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(folder.filePath(file)));
        // A file that Qt cannot load as a font yields no families, and the next one is tried.
        if (!families.isEmpty())
            return families.first();
    }
    return {};
}

// A banner's text must be able to draw Arabic: without a face that has the letter U+0634, it takes
// the packed Arabic one.
void EnsureArabicFace(Text& text)
{
    QQuickItem* item = text.Item();
    if (!item)
        return;
    QFont font = item->property("font").value<QFont>();
    if (QFontMetricsF(font).inFontUcs4(0x0634))
        return;
    const QString family = PackedArabicFamily();
    if (family.isEmpty())
        return;
    // Only the family changes; size, weight and the rest stay as the item had them.
    font.setFamily(family);
    item->setProperty("font", font);
}

} // namespace

// ---- Entry points

void InAppNotificationToast::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless())
        return;
    EnsureInstance(runtime);
}

InAppNotificationToast& InAppNotificationToast::EnsureInstance(Engine::Runtime& runtime)
{
    if (InAppNotificationToast* live = Instance(runtime))
        return *live;
    // Also the one that switched itself off in a headless run, so that no second one is made.
    return runtime.EnsurePersistent<InAppNotificationToast>(QString::fromLatin1(HostObjectName));
}

InAppNotificationToast* InAppNotificationToast::Instance(Engine::Runtime& runtime)
{
    return StateOf(runtime).instance.Get();
}

void InAppNotificationToast::Show(Engine::Runtime& runtime, const QString& title, const QString& body,
                                  const PushRouteData* data)
{
    if (runtime.IsHeadless() || (IsBlank(title) && IsBlank(body)))
        return;
    const QString kind = data ? data->Value(u"type") : QString();
    if (!ShouldDisplayInApp(kind))
        return;
    InAppNotificationToast& toast = EnsureInstance(runtime);
    // Must come before _userId is read and before Enqueue: Update does not run all the time, so
    // the known player may be out of date, and a change of player empties the queue.
    toast.RefreshAccount();
    if (toast._userId.isEmpty() || !toast._foreground)
        return;
    if (data)
    {
        // A push's own text is not shown: the backend's copy of the notice comes through the inbox.
        toast._pollRequested = true;
        return;
    }
    // With no push id there is no check for repeats: the same local notice shown twice is queued
    // twice.
    toast.Enqueue(title, body, {});
}

// Says no to two kinds, whatever their case or surrounding spaces, so " Table_Started " is held
// back. An empty or unknown kind is shown. Both Show and TakeInbox ask here.
bool InAppNotificationToast::ShouldDisplayInApp(const QString& type)
{
    const QString kind = type.trimmed();
    return kind.compare(u"table_started"_s, Qt::CaseInsensitive) != 0 &&
           kind.compare(u"tournament_table_ready"_s, Qt::CaseInsensitive) != 0;
}

QDateTime InAppNotificationToast::ParseServerTime(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // "2026-03-01 18:00:00" is read as "2026-03-01T18:00:00".
    static const QRegularExpression spacedIso(u"^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:)"_s);
    trimmed.replace(spacedIso, u"\\1T\\2"_s);
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
    {
        // The HTTP form, "Sun, 01 Mar 2026 18:00:00 GMT": its zone name means UTC.
        static const QRegularExpression utcName(u"\\s+(GMT|UTC|UT|Z)$"_s, QRegularExpression::CaseInsensitiveOption);
        trimmed.remove(utcName);
        parsed = QDateTime::fromString(trimmed, Qt::RFC2822Date);
    }
    if (!parsed.isValid())
        return {};
    // setTimeZone keeps the clock reading and changes its meaning: "2026-03-01T18:00:00" becomes
    // 18:00 UTC on a device in any zone. A text with an offset skips this and is converted below,
    // so 18:00 at +03:00 becomes 15:00 UTC.
    if (parsed.timeSpec() == Qt::LocalTime) // no offset in the text
        parsed.setTimeZone(QTimeZone::utc());
    return parsed.toUTC();
}

void InAppNotificationToast::OpenRechargeFromNotification(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless())
        return;
    InAppNotificationToast& toast = EnsureInstance(runtime);
    // Must come before the window is set below, since a change from one known player to another
    // clears _pendingRechargeUntil.
    toast.RefreshAccount();
    if (runtime.ActiveScene().Name() == QLatin1String(TableSceneName))
    {
        // At a table no window is opened; the player gets a notice, and the request is not
        // remembered for later.
        Show(runtime, u"عرض شحن"_s, u"يمكنك فتح الشحن بعد الرجوع إلى اللوبي."_s, nullptr);
        return;
    }
    // Clears the retry wait of an earlier request, so the next Update may try at once.
    toast._nextRechargeOpen = 0;
    toast._pendingRechargeUntil = toast.Now() + RechargeWindowSeconds;
    // The window by itself runs nothing; this asks for the frames in which Update tries to open
    // the panel.
    toast.RefreshUpdates();
}

// ---- Life

void InAppNotificationToast::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    if (runtime.IsHeadless())
    {
        SetEnabled(false);
        return;
    }
    ToastState& state = StateOf(runtime);
    // A second instance leaves before it subscribes to anything or starts polling, and the first
    // stays registered.
    if (state.instance && state.instance.Get() != this)
    {
        runtime.Destroy(GetObject());
        return;
    }
    state.instance = this;
    runtime.KeepAcrossLoads(GetObject());
    // The events report later changes, so the starting values are read directly.
    _paused = runtime.IsPaused();
    _focused = runtime.HasFocus();
    _foreground = !_paused && _focused;
    runtime.SceneLoaded.Add(this, &InAppNotificationToast::OnSceneLoaded);
    runtime.PauseChanged.Add(this, &InAppNotificationToast::OnPauseChanged);
    runtime.FocusChanged.Add(this, &InAppNotificationToast::OnFocusChanged);
    BindScenePanel();
    StartRoutine(PollInbox(this));
}

bool InAppNotificationToast::IsLiveInstance() const
{
    return StateOf(GetRuntime()).instance.Get() == this;
}

void InAppNotificationToast::OnDestroy()
{
    // A duplicate turned away in Awake has no subscriptions to undo and must not clear the live
    // instance's entry.
    if (!IsLiveInstance())
        return;
    Engine::Runtime& runtime = GetRuntime();
    runtime.SceneLoaded.Remove(this, &InAppNotificationToast::OnSceneLoaded);
    runtime.PauseChanged.Remove(this, &InAppNotificationToast::OnPauseChanged);
    runtime.FocusChanged.Remove(this, &InAppNotificationToast::OnFocusChanged);
    ReleaseScenePanel();
    StateOf(runtime).instance = nullptr;
}

void InAppNotificationToast::OnSceneLoaded(Engine::Scene& scene)
{
    // A scene loaded beside the active one does not take the banner over.
    if (&scene == &GetRuntime().ActiveScene())
        BindScenePanel();
}

void InAppNotificationToast::OnPauseChanged(bool paused)
{
    _paused = paused;
    RefreshForeground();
}

void InAppNotificationToast::OnFocusChanged(bool focused)
{
    _focused = focused;
    RefreshForeground();
}

double InAppNotificationToast::Now() const
{
    // Queue ages, display times, poll gaps and the recharge window are all compared on this one
    // clock, so their values must not be mixed with another.
    return GetRuntime().GetClock().RealTime();
}

void InAppNotificationToast::Update()
{
    // Comes first, because a change of player empties the queue and may close the recharge window
    // that the next steps act on.
    RefreshAccount();
    TryOpenRecharge();
    // At most one display routine runs; notices that arrive meanwhile wait in the queue for it.
    if (!_paused && GetRuntime().HasFocus() && !_display.IsRunning() && !_pending.empty() && CanDisplay())
        _display = StartRoutine(DisplayQueue(this));
    RefreshUpdates();
}

void InAppNotificationToast::RefreshUpdates()
{
    // A queued notice needs frames only where a banner is bound to show it; the display routine keeps
    // its own frames while a notice is on show.
    WantUpdates((!_pending.empty() && _panel) || IsRechargeWindowOpen());
}

bool InAppNotificationToast::IsRechargeWindowOpen() const
{
    return _pendingRechargeUntil > Now();
}

// ---- The player and the foreground

void InAppNotificationToast::RefreshAccount()
{
    const App::GameSession* session = SignedIn(GetRuntime());
    const QString observed = session ? session->UserId() : QString();
    if (observed == _userId)
        return;
    // Going from signed out to signed in keeps the window, so an offer tapped before the sign-in
    // still opens afterwards.
    if (!_userId.isEmpty())
        _pendingRechargeUntil = 0; // another player's recharge offer is not this one's
    _userId = observed;
    // Seen push ids belong to one player. A mere change of foreground keeps them, so a notice
    // already queued is not repeated.
    _seen.clear();
    _seenOrder.clear();
    ResetLiveInbox();
}

void InAppNotificationToast::RefreshForeground()
{
    const bool foreground = !_paused && _focused;
    if (foreground == _foreground)
        return;
    _foreground = foreground;
    // Runs in both directions. Leaving drops the queue and hides the banner; coming back starts
    // from a new position, so notices that arrived in between are not played back as banners.
    ResetLiveInbox();
}

void InAppNotificationToast::ResetLiveInbox()
{
    // Makes the next good reply set the position only, without showing its items.
    _inboxReady = false;
    _pollRequested = true;
    _lastId = 0;
    _failures = 0;
    // A fetch under way remembers the old number, and IsCurrentFetch then turns its reply down.
    ++_inboxGeneration;
    _pending.clear();
    _display.Stop();
    _display = {};
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
    RefreshUpdates();
}

// ---- The queue and the banner

void InAppNotificationToast::Enqueue(const QString& title, const QString& body, const QString& pushId)
{
    // Notices without a push id skip the check for repeats.
    if (!IsBlank(pushId))
    {
        if (_seen.contains(pushId))
            return;
        _seen.insert(pushId);
        _seenOrder.push_back(pushId);
        // The set answers the lookup and the list keeps the order of arrival, so the two must
        // change together. Past the limit the oldest id is forgotten and could be shown again.
        while (int(_seenOrder.size()) > MaxSeenPushIds)
        {
            _seen.remove(_seenOrder.front());
            _seenOrder.pop_front();
        }
    }
    // Makes room before adding: with a limit of 3, a queue of 3 loses its oldest notice and is
    // back at 3 after the push.
    while (int(_pending.size()) > MaxPending - 1)
        _pending.pop_front();
    _pending.push_back({title, body, Now()});
    RefreshUpdates();
}

void InAppNotificationToast::CloseNotice()
{
    // Ends the wait in DisplayQueue at its next frame. It does no harm while nothing is on show,
    // because the flag is cleared before each notice.
    _dismiss = true;
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
}

void InAppNotificationToast::BindScenePanel()
{
    Engine::Scene& scene = GetRuntime().ActiveScene();
    // A panel already bound in this scene is kept, which also keeps the close handler from being
    // added twice.
    if (Engine::Object* panel = _panel.Get(); panel && panel->GetScene() == &scene)
        return;
    ReleaseScenePanel();
    if (!scene.IsLoaded())
        return;
    for (Engine::Object* candidate : scene.FindAll(QString::fromLatin1(PanelName), Engine::NameRule::Exact, true))
    {
        // Done before the parts are checked, so a candidate that is then passed over is hidden
        // too.
        candidate->SetActive(false);
        Text* body = FirstNamedUnder<Text>(*candidate, QString::fromLatin1(BodyTextName));
        Button* close = FirstNamedUnder<Button>(*candidate, QString::fromLatin1(CloseButtonName));
        if (!body || !close)
        {
            GetRuntime().GetLog().Warning("[InAppNotification] Scene panel needs UI_InAppNotificationBodyText (text) "
                                          "and BTN_InAppNotificationClose (button). Panel={0}",
                                          candidate->Name());
            continue;
        }
        _panel = candidate;
        _body = body;
        _closeButton = close;
        // Notice text is shown as written, and markup in it is not interpreted.
        body->SetRichText(false);
        if (Node* node = RectTransform::Of(body->GetObject()).GetNode())
            node->SetRaycastTarget(false);
        EnsureArabicFace(*body);
        close->onClick.Add(this, &InAppNotificationToast::CloseNotice);
        break;
    }
    // Notices queued while no banner was bound asked for no frames; with a panel found, they do
    // now.
    RefreshUpdates();
}

void InAppNotificationToast::ReleaseScenePanel()
{
    // The routine uses the panel and text handles when it resumes, so it has to end before they
    // are cleared below.
    _display.Stop();
    _display = {};
    if (Button* close = _closeButton.Get())
        close->onClick.Remove(this, &InAppNotificationToast::CloseNotice);
    CloseNotice();
    _panel = nullptr;
    _body = nullptr;
    _closeButton = nullptr;
}

bool InAppNotificationToast::CanDisplay() const
{
    const Engine::Object* panel = _panel.Get();
    if (!panel || !_body || !_closeButton || panel->GetScene() != &GetRuntime().ActiveScene())
        return false;
    // Asks about the parent, since the panel itself is switched off between notices. Under a
    // hidden parent the banner would use up its time unseen.
    return !panel->Parent() || panel->Parent()->ActiveInHierarchy();
}

Engine::Routine InAppNotificationToast::DisplayQueue(Engine::Handle<InAppNotificationToast> self)
{
    // Gives Update time to store this routine in _display before the exit below can clear it.
    co_await Engine::NextFrame();
    for (;;)
    {
        // Leaves the remaining notices in the queue; Update starts a new routine once the
        // conditions hold again.
        if (self->_pending.empty() || self->_paused || !self->_focused || !self->CanDisplay())
        {
            self->_display = {};
            self->RefreshUpdates();
            co_return;
        }
        const Notice notice = self->_pending.front();
        self->_pending.pop_front();
        // A notice can wait long, for instance in a scene without a banner. One that is too old is
        // dropped, and the next follows without a pause.
        if (self->Now() - notice.At > QueuedTooLongSeconds)
            continue;
        // The banner has one text: the body, or the title when there is no body.
        ArabicTextLayout::Set(self->_body.Get(), IsBlank(notice.Body) ? notice.Title : notice.Body);
        self->_dismiss = false;
        self->_panel->SetActive(true);
        const double until = self->Now() + DisplaySeconds;
        for (;;)
        {
            const Engine::Object* panel = self->_panel.Get();
            // Ends on a tap on the close button, on timeout, when the panel or a parent is hidden,
            // or when the app is paused or loses focus.
            if (self->_dismiss || !panel || !panel->ActiveInHierarchy() || self->Now() >= until || self->_paused ||
                !self->_focused)
                break;
            co_await Engine::NextFrame();
        }
        if (Engine::Object* panel = self->_panel.Get())
            panel->SetActive(false);
        co_await Engine::WaitRealtime(BetweenNoticesSeconds);
    }
}

// ---- The inbox

Engine::Routine InAppNotificationToast::PollInbox(Engine::Handle<InAppNotificationToast> self)
{
    Engine::Random& random = self->GetRuntime().GetRandom();
    // Spreads the first poll: a random value of 0.5 makes it wait 2 seconds.
    co_await Engine::WaitRealtime(1 + 2 * random.Value());
    co_await PollAttempt(self);
    for (;;)
    {
        co_await Engine::WaitRealtime(PollTickSeconds);
        // Also here, so that a change of player is seen while no frames run.
        self->RefreshAccount();
        const double now = self->Now();
        // A requested poll may run ahead of schedule, but not after a failure, so requests cannot
        // cut short the longer gaps, and not within EarlyPollGapSeconds of the last attempt.
        const bool early = self->_pollRequested && self->_foreground && !self->_userId.isEmpty() &&
                           self->_failures == 0 && now - self->_lastPollCompletedAt >= EarlyPollGapSeconds;
        if (early || now >= self->_nextPollAt)
            co_await PollAttempt(self);
    }
}

Engine::Routine InAppNotificationToast::PollAttempt(Engine::Handle<InAppNotificationToast> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    self->RefreshAccount();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    if (self->_foreground && !self->_userId.isEmpty() && session && !IsBlank(session->AccessToken()))
    {
        if (!self->_backend)
            self->_backend = &Backend::BackendClient::Ensure(runtime);
        // Cleared before the fetch, not after, so a request that comes in while the fetch waits is
        // kept and leads to another poll.
        self->_pollRequested = false;
        co_await FetchInbox(self, self->_userId, session->AccessToken());
    }
    const double now = self->Now();
    self->_lastPollCompletedAt = now;
    // The gap grows with the failures in a row: after two it is three times PollGapSeconds, or
    // MaxPollGapSeconds if that is less. The random part is added after the cap. Attempts that
    // fetched nothing are scheduled the same way.
    self->_nextPollAt = now + std::min(PollGapSeconds * (self->_failures + 1), MaxPollGapSeconds) +
                        PollJitterSeconds * runtime.GetRandom().Value();
}

// The token is compared as well, so a reply to a request made with a since replaced token is
// dropped even for the same player.
bool InAppNotificationToast::IsCurrentFetch(int generation, const QString& userId, const QString& token) const
{
    const App::GameSession* session = SignedIn(GetRuntime());
    return generation == _inboxGeneration && _foreground && session && session->UserId() == userId &&
           session->AccessToken() == token;
}

// The user id and token are taken by value, because the coroutine needs them as they were at the
// start; the member and the session can change while it waits.
Engine::Routine InAppNotificationToast::FetchInbox(Engine::Handle<InAppNotificationToast> self, QString userId,
                                                   QString token)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const int generation = self->_inboxGeneration;
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = Engine::FormatText("{0}/api/push/in-app?after={1}", self->_backend->BaseUrl(), self->_lastId);
    request.timeoutSeconds = InboxTimeoutSeconds;
    request.headers.emplace_back("Accept", "application/json");
    request.headers.emplace_back("Authorization", "Bearer " + token.toUtf8());
    const Engine::HttpReply reply = co_await Engine::SendHttp(runtime, std::move(request));
    // A reply for an earlier player, inbox or foreground is dropped, and counts as nothing.
    if (!self->IsCurrentFetch(generation, userId, token))
        co_return;
    const std::optional<Inbox> inbox = reply.IsSuccess() ? Engine::ReadJson<Inbox>(reply.body) : std::optional<Inbox>();
    if (!inbox || !inbox->ok)
    {
        // Silent: a failure only lengthens the gap to the next poll.
        self->_failures = std::min(self->_failures + 1, MaxFailures);
        co_return;
    }
    self->_failures = 0;
    // Ages are measured against the reply's own date where it can be read, so a device clock that
    // is off does not make new notices look old.
    QDateTime serverNow = ParseServerTime(reply.Date());
    if (!serverNow.isValid())
        serverNow = runtime.GetClock().UtcNow();
    self->TakeInbox(*inbox, serverNow);
}

void InAppNotificationToast::TakeInbox(const Inbox& inbox, const QDateTime& serverNow)
{
    // With _lastId at 40, a latest_id of 12 moves the position to 12 and shows nothing; the next
    // reply is then read normally from there.
    if (!_inboxReady || inbox.latest_id < _lastId)
    {
        // The first reply after a reset, or a backend whose numbering went back: only the position.
        _lastId = std::max(0, inbox.latest_id);
        _inboxReady = true;
        return;
    }
    for (const Item& item : inbox.items)
    {
        // Relies on ids that rise through the list: an item listed after one with a higher id is
        // skipped.
        if (item.id <= _lastId)
            continue;
        // Moves on before the filters, so an item they reject is not looked at again in a later
        // poll.
        _lastId = item.id;
        if (!ShouldDisplayInApp(item.type))
            continue;
        const QDateTime created = ParseServerTime(item.created_at);
        if (!created.isValid())
            continue;
        const double age = double(created.msecsTo(serverNow)) / 1000.0;
        // The limit holds both ways, so a notice dated slightly ahead of the server time still
        // passes.
        if (age > FreshSeconds || age < -FreshSeconds)
            continue;
        if (IsBlank(item.title) && IsBlank(item.body))
            continue;
        Enqueue(item.title, item.body, item.push_id);
    }
    // The newest id may lie beyond the last item listed: with items up to 42 and a latest_id of
    // 45, the next request asks from 45.
    _lastId = std::max(_lastId, inbox.latest_id);
}

// ---- The recharge offer

void InAppNotificationToast::TryOpenRecharge()
{
    const double now = Now();
    if (_pendingRechargeUntil <= now)
        return;
    Engine::Runtime& runtime = GetRuntime();
    const QString& scene = runtime.ActiveScene().Name();
    if (scene == QLatin1String(TableSceneName))
    {
        _pendingRechargeUntil = 0; // not during a game
        return;
    }
    // None of these closes the window, so Update keeps trying until it runs out.
    if (_userId.isEmpty() || scene != QLatin1String(LobbySceneName) || now < _nextRechargeOpen)
        return;
    // Set before the search, so that a lobby whose panel is not found is searched again after
    // RechargeRetrySeconds and not on every frame.
    _nextRechargeOpen = now + RechargeRetrySeconds;
    RechargePanelUI* recharge = RechargePanelUI::Find(runtime);
    if (!recharge)
        return;
    // The panel was found, so the request is used up and opens it once.
    _pendingRechargeUntil = 0;
    _dismiss = true;
    const Engine::Object* panel = recharge->PanelObject();
    // A panel that is already open is left as it is.
    if (!panel || !panel->ActiveSelf())
        recharge->OpenRechargePanel();
}

} // namespace Velkaro::UI
