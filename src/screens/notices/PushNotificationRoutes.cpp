/*
 * Turns a notification's key and value pairs into one action: leave for the lobby, open the
 * deposit panel, or store a table route and open it. Two readers feed the launch side, the local
 * notification's text and the activity's extras, and both go through the finished-table check
 * before the explicit-tap check. A route acts only after its signature has been written to the
 * settings, which stops the same launch data from acting at each read. Table routes then sit in
 * four pending settings, emptied just before the route is followed. Foreground messages take a
 * separate path that shows a notice and may forget a finished table, but never stores a route.
 */
#include "screens/notices/PushNotificationManager.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/http/UrlEscape.h"
#include "engine/text/Blank.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "screens/notices/InAppNotificationToast.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>

// What a tapped notification means, and the messages that arrive while the program is in front.

namespace Velkaro::UI
{

namespace
{

using OstrelTable::TarneebGameMode;

// The table types are compared trimmed and without regard to case when a notification is read. The
// same constants are what the pending type setting is written with, so that setting can be
// compared exactly.
constexpr QStringView TableStartedType = u"table_started";
constexpr QStringView PaidTableOfferType = u"paid_table_offer";
constexpr QStringView RechargeOfferType = u"recharge_offer";
constexpr std::array<QStringView, 5> FinishedTableTypes = {u"paid_table_won", u"paid_table_settled", u"table_finished",
                                                           u"table_ended", u"table_game_over"};
// What the activity's launch intent may carry, as the push service puts it there.
constexpr std::array<QStringView, 7> LaunchExtraKeys = {u"type",      u"push_id",   u"table_key", u"room_name",
                                                        u"game_mode", u"entry_fee", u"scene"};

using Engine::IsBlank;

// These three helpers work on the settings in memory terms only: storing or deleting does not
// save. Each caller makes its whole group of changes and then calls Save once.
QString Setting(Engine::Runtime& runtime, const char* key)
{
    return runtime.GetSettings().GetString(QString::fromLatin1(key));
}

void StoreSetting(Engine::Runtime& runtime, const char* key, const QString& value)
{
    runtime.GetSettings().SetString(QString::fromLatin1(key), value);
}

void DeleteSetting(Engine::Runtime& runtime, const char* key)
{
    runtime.GetSettings().Delete(QString::fromLatin1(key));
}

// A mode's exact member name, or its number.
std::optional<TarneebGameMode> TryParseGameMode(const QString& text)
{
    // Both passes below search this list, so a mode left out of it could be read neither by name
    // nor by number and the caller's default would be used.
    constexpr std::array Modes = {TarneebGameMode::FortyOne, TarneebGameMode::Classic, TarneebGameMode::Trix,
                                  TarneebGameMode::Concan, TarneebGameMode::TrixComplex};
    const QByteArray utf8 = text.toUtf8();
    const std::string_view name(utf8.constData(), std::size_t(utf8.size()));
    for (const TarneebGameMode mode : Modes)
        if (OstrelTable::ModeName(mode) == name)
            return mode;
    // The number is checked against the listed modes rather than cast, so a number that belongs to
    // none of them gives nullopt instead of an invalid mode.
    if (const std::optional<int> number = OstrelTable::Text::ParseInteger<int>(OstrelTable::PayloadText::View(text)))
        for (const TarneebGameMode mode : Modes)
            if (int(mode) == *number)
                return mode;
    return std::nullopt;
}

QString ModeText(TarneebGameMode mode)
{
    const std::string_view name = OstrelTable::ModeName(mode);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// A string extra of the launch intent, kept when it is not blank.
void AddBundleString(const Engine::PushData& extras, PushRouteData& map, QStringView key)
{
    // The name is matched in any case but stored in the spelling of the requested key, so the
    // later lookups of "type" or "table_key" need not care how the extra was written.
    for (const auto& [name, value] : extras)
        if (name.compare(key, Qt::CaseInsensitive) == 0 && !IsBlank(value))
            map.Set(key, value);
}

// The rooms of the tables that are the device's own now: the running table session's and the saved
// table's.
QStringList CurrentTableRooms(Engine::Runtime& runtime)
{
    // May hold no room, one or two, and the same room twice when the session and the saved table
    // agree. Callers only test for emptiness and membership, so duplicates do no harm.
    QStringList rooms;
    // A runner that is neither running nor starting is left out, so a session that has ended does
    // not count as the device's current table.
    if (const OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(runtime))
        if (const Realtime::NetworkSession* runner = table->Runner();
            runner && (runner->IsRunning() || runner->IsStarting()) && !IsBlank(runner->SessionName()))
            rooms << runner->SessionName();
    if (const App::GameSession* session = App::GameSession::Instance(runtime);
        session && !IsBlank(session->LastRoomName()))
        rooms << session->LastRoomName();
    return rooms;
}

// Whether the device is at a table or on its way to one: a road of a launcher runs, a network session
// of a table is live, the table scene shows, or a waiting room holds the player.
QString TableInProgressReason(Engine::Runtime& runtime, const QString& tableSceneName)
{
    // The first condition that holds gives the reason, so the text names one cause even when
    // several apply. An empty result means that the device is free to take a new table.
    for (const OstrelTable::OstrelTableLauncher* launcher :
         runtime.FindComponents<OstrelTable::OstrelTableLauncher>(true))
        if (launcher->IsConnectionOperationInProgress())
            return QStringLiteral("table_road_running");
    for (const Realtime::NetworkSession* session : Realtime::NetworkSession::All(runtime))
        if (session->IsRunning() || session->IsStarting())
            return QStringLiteral("table_session_live");
    if (runtime.ActiveScene().Name() == tableSceneName)
        return QStringLiteral("table_scene_active");
    if (TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(runtime))
        return QStringLiteral("waiting_room_active");
    return {};
}

// The road off a table to the lobby (or to the sign-in when nobody is signed in): the device's network
// sessions end first, so that no seat stays held by a session that nothing shows.
Engine::Routine LeaveTableForScene(Engine::Handle<PushNotificationManager> self, QString sceneName)
{
    // The manager is reached through a handle because the shutdown may take several frames, during
    // which it can be destroyed. The handle is therefore tested again after the wait, before
    // anything else is touched.
    Engine::Runtime& runtime = self->GetRuntime();
    co_await Realtime::ShutdownAllSessions(&runtime);
    if (!self)
        co_return;
    // The referee instance and the table session are reset only after the network sessions have
    // ended and before the scene changes, so the next scene starts without the state of the table
    // just left.
    OstrelTable::TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTable::OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    if (runtime.ActiveScene().Name() != sceneName)
        runtime.LoadScene(sceneName);
}

} // namespace

// ---- The notification set-up

void PushNotificationManager::RequestAndroidNotificationPermissionIfNeeded()
{
    // Does nothing where the platform has no notification service or the permission is already
    // held, so it can be called repeatedly without asking a player who has agreed.
    Engine::Runtime& runtime = GetRuntime();
    Engine::PushPlatform* platform = runtime.GetPushPlatform();
    if (!platform || !platform->notifications)
        return;
    const QString permission = QString::fromLatin1(NotificationPermission);
    if (platform->notifications->HasPermission(permission))
        return;
    runtime.GetLog().Info("[Push] Requesting Android notification permission.");
    platform->notifications->RequestPermission(permission);
}

void PushNotificationManager::RegisterAndroidChannel()
{
    Engine::PushPlatform* platform = GetRuntime().GetPushPlatform();
    if (!platform || !platform->notifications)
        return;
    // Android keeps a channel's importance and vibration once the channel exists, so changing
    // those values here has no effect on installed devices unless the channel id changes too. The
    // vibration pattern alternates waiting and vibrating: no wait, 250 ms on, 120 ms off, 250 ms
    // on.
    const Engine::NotificationChannel channel{
        .id = QString::fromLatin1(AndroidChannelId),
        .name = QStringLiteral("Trix Ombrels"),
        .description = QStringLiteral("Game and wallet notifications"),
        .importance = 4, // high: shown as a heads-up notice
        .vibration = true,
        .vibrationPatternMs = {0, 250, 120, 250},
        .lockScreenVisibility = 1, // public
        .group = {},
        .bypassDoNotDisturb = false,
        .showBadge = false,
        .lights = false,
    };
    platform->notifications->RegisterChannel(channel);
}

// ---- The tapped notification that opened the program

void PushNotificationManager::HandleAndroidLaunchIntent()
{
    // Both sources are looked at, since a tap may arrive through either. Reading the local text
    // does not stop the extras from being read, except when it was a finished-table notice, whose
    // road to the lobby must not compete with another route.
    Engine::PushPlatform* platform = GetRuntime().GetPushPlatform();
    if (!platform)
        return;
    if (platform->notifications)
        if (const std::optional<QString> text = platform->notifications->LastNotificationIntentData();
            text && !IsBlank(*text))
        {
            const PushRouteData data = ParseIntentData(*text);
            const QString source = QStringLiteral("android_local_notification");
            if (HandleTableFinishedNotification(data, source, true))
                return;
            TrySavePendingRouteFromExplicitLaunch(&data, source);
        }
    TryHandlePulvaneLaunchIntentExtras();
}

PushRouteData PushNotificationManager::ParseIntentData(const QString& raw)
{
    // Reads text such as "type=table_started&table_key=a%26b" into type "table_started" and
    // table_key "a&b". Blank text gives an empty set, which matches no route.
    PushRouteData data;
    if (IsBlank(raw))
        return data;
    // The text is split before it is unescaped; the other way round, an escaped "&" or "=" inside
    // a value would be taken for a separator.
    for (const QString& piece : raw.split(u'&'))
    {
        // Only the first equals sign divides a piece, so "k=a=b" gives k the value "a=b". A piece
        // without one, or with nothing before it, is skipped.
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0)
            continue;
        data.Set(Engine::UnescapeUrlValue(piece.left(equals)), Engine::UnescapeUrlValue(piece.mid(equals + 1)));
    }
    return data;
}

void PushNotificationManager::TryHandlePulvaneLaunchIntentExtras()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::PushPlatform* platform = runtime.GetPushPlatform();
    if (!platform || !platform->activity)
        return;
    // The guard covers the handling of the route as well as the reading of the extras. An
    // exception from either ends in a warning, and start-up or resume goes on without a route.
    try
    {
        const std::optional<Engine::PushData> extras = platform->activity->LaunchIntentExtras();
        if (!extras)
            return;
        // Only the listed keys are copied, so whatever else the launch intent carries never
        // reaches the route code. On an ordinary launch the map stays empty and both handlers
        // below decline it.
        PushRouteData map;
        for (const QStringView key : LaunchExtraKeys)
            AddBundleString(*extras, map, key);
        const QString source = QStringLiteral("pulvane_launch_extras");
        if (!HandleTableFinishedNotification(map, source, true))
            TrySavePendingRouteFromExplicitLaunch(&map, source);
    }
    catch (const std::exception& error)
    {
        runtime.GetLog().Warning("[Push] Android launch intent extras read failed: {0}",
                                 QString::fromUtf8(error.what()));
    }
}

// ---- What a tap means

bool PushNotificationManager::TrySavePendingRouteFromExplicitLaunch(const PushRouteData* data, const QString& source)
{
    // True means that the notification was recognised and needs no other handler, not that
    // something opened: a repeated recharge tap also returns true. A repeated table route returns
    // false, as does data that names no route.
    if (!data)
        return false;
    Engine::Runtime& runtime = GetRuntime();
    // The recharge offer's type is matched exactly, as the backend writes it.
    if (data->Value(u"type") == RechargeOfferType)
    {
        if (TryConsumeLaunchRoute(*data, source, RechargeOfferType.toString()))
        {
            runtime.GetLog().Info("[Push] Recharge offer tap opens the deposit panel. Source={0}", source);
            InAppNotificationToast::OpenRechargeFromNotification(runtime);
        }
        return true;
    }
    if (HandleTableFinishedNotification(*data, source, true))
        return true;
    const bool tableStarted = IsTableStarted(*data);
    if (!tableStarted && !IsPaidTableOffer(*data))
        return false;
    // The route is consumed before it is stored. Were it stored first, each focus or resume would
    // put an already followed route back into the pending settings.
    if (!TryConsumeLaunchRoute(*data, source, QStringLiteral("table_route")))
        return false;
    const QString signature = LaunchRouteSignature(*data);
    if (tableStarted)
    {
        SavePendingRoute(*data);
        runtime.GetLog().Info("[Push] Explicit notification tap saved table route. Source={0} Signature={1}", source,
                              signature);
    }
    else
    {
        SavePendingPaidTableOffer(data);
        runtime.GetLog().Info("[Push] Explicit notification tap saved paid table offer. Source={0} Signature={1}",
                              source, signature);
    }
    // Tries the route at once. If no scene is active yet or nobody is signed in, it stays in the
    // settings for a later call.
    TryOpenPendingNotificationRoute();
    return true;
}

// The launch intent is read again at every focus and resume: each notification acts once.
bool PushNotificationManager::TryConsumeLaunchRoute(const PushRouteData& data, const QString& source,
                                                    const QString& routeKind)
{
    // Returns true once for a route and records it. Only the latest signature is kept, so this
    // recognises a repeat of the last route consumed, not of every earlier one.
    Engine::Runtime& runtime = GetRuntime();
    const QString signature = LaunchRouteSignature(data);
    if (IsBlank(signature))
    {
        runtime.GetLog().Info("[Push] Launch route ignored. Source={0} Kind={1} Reason=missing_signature", source,
                              routeKind);
        return false;
    }
    if (Setting(runtime, LastHandledLaunchSignatureKey) == signature)
    {
        runtime.GetLog().Info("[Push] Launch route ignored. Source={0} Kind={1} Reason=already_consumed Signature={2}",
                              source, routeKind, signature);
        return false;
    }
    // Saved before the caller acts, so the mark survives a restart and the same launch data is not
    // followed a second time after one.
    StoreSetting(runtime, LastHandledLaunchSignatureKey, signature);
    runtime.GetSettings().Save();
    return true;
}

QString PushNotificationManager::LaunchRouteSignature(const PushRouteData& data)
{
    // A push id identifies the notification by itself and takes precedence, so two pushes about
    // the same table count as two routes.
    const QString pushId = data.Value(u"push_id").trimmed();
    if (!pushId.isEmpty())
        return QStringLiteral("push:") + pushId;
    const QString type = data.Value(u"type").trimmed();
    const QString key = ReadTableKey(data);
    // Without a push id both a type and a table key are needed. An empty result makes the caller
    // ignore the route, which includes a recharge offer that has neither a push id nor a table
    // key.
    if (type.isEmpty() || key.isEmpty())
        return {};
    // For type "table_started", key "trix_12", mode "Trix" and no fee this gives
    // "route:table_started:trix_12:Trix:". The empty last field stays, so the fields keep their
    // positions.
    return QStringLiteral("route:") + type + u':' + key + u':' + data.Value(u"game_mode").trimmed() + u':' +
           data.Value(u"entry_fee").trimmed();
}

bool PushNotificationManager::IsTableFinishedNotification(const PushRouteData& data)
{
    // An empty type is ruled out first. The rest is compared with the whole list without regard to
    // case, so " Table_Ended " counts as finished.
    const QString type = data.Value(u"type").trimmed();
    return !type.isEmpty() && std::ranges::any_of(FinishedTableTypes, [&](QStringView finished) {
        return type.compare(finished, Qt::CaseInsensitive) == 0;
    });
}

bool PushNotificationManager::IsTableStarted(const PushRouteData& data)
{
    return data.Value(u"type").trimmed().compare(TableStartedType, Qt::CaseInsensitive) == 0;
}

bool PushNotificationManager::IsPaidTableOffer(const PushRouteData& data)
{
    return data.Value(u"type").trimmed().compare(PaidTableOfferType, Qt::CaseInsensitive) == 0;
}

bool PushNotificationManager::HandleTableFinishedNotification(const PushRouteData& data, const QString& source,
                                                              bool openLobby)
{
    // False means that the type is not a finished table and the caller may try other routes. True
    // covers every other ending, including a repeat and a notice about another table.
    if (!IsTableFinishedNotification(data))
        return false;
    if (openLobby && !TryConsumeLaunchRoute(data, source, QStringLiteral("finished_table")))
        return true; // recognised and already handled: no other route is tried
    Engine::Runtime& runtime = GetRuntime();

    // A notice about another table than the one the device plays, last sat at or is about to open says
    // nothing about this one.
    const QString key = ReadTableKey(data);
    // The pending table is counted too, because a route may wait for sign-in while no session runs
    // and no table is saved.
    QStringList current = CurrentTableRooms(runtime);
    if (const QString pending = Setting(runtime, PendingTableKey); !IsBlank(pending))
        current << pending;
    // With current rooms {"trix_9"}, a notice for "trix_7" changes nothing. If the notice has no
    // key or the device knows no current table, there is nothing to compare and the clearing goes
    // ahead.
    if (!key.isEmpty() && !current.isEmpty() && !current.contains(key))
    {
        runtime.GetLog().Info("[Push] Finished-table notification for another table ignored. Source={0} Table={1}",
                              source, key);
        return true;
    }

    // The pending route and the saved table are both forgotten; either one left behind could lead
    // the player back to the table that has ended.
    ClearPendingRoute(runtime);
    if (App::GameSession* session = App::GameSession::Instance(runtime))
        session->ClearLastTable(QStringLiteral("HandleTableFinishedNotification"), QStringLiteral(__FILE__), __LINE__);
    runtime.GetLog().Info("[Push] Finished-table notification handled. Source={0} OpenLobby={1}", source, openLobby);
    // The foreground call ends here: the records are cleared, but sessions and scene are left
    // alone. It has not consumed the signature either, so a later tap on the same notification can
    // still lead to the lobby.
    if (!openLobby)
        return true;
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString scene = QString::fromLatin1(session && session->IsLoggedIn() ? MainMenuSceneName : LoginSceneName);
    // Runs as a routine because the sessions must finish closing before the scene changes. This
    // method returns true without waiting for that.
    StartRoutine(LeaveTableForScene(Engine::Handle<PushNotificationManager>(this), scene));
    return true;
}

// ---- The pending route

QString PushNotificationManager::ReadTableKey(const PushRouteData& data)
{
    // The table key wins over the room name, and a table_key of spaces only counts as missing. The
    // result is trimmed and empty when neither is given.
    if (QString key = data.Value(u"table_key").trimmed(); !key.isEmpty())
        return key;
    return data.Value(u"room_name").trimmed();
}

void PushNotificationManager::SavePendingRoute(const PushRouteData& data)
{
    // A started table cannot be opened without its key, so such a route leaves the store as it
    // was.
    const QString key = ReadTableKey(data);
    if (key.isEmpty())
        return;
    Engine::Runtime& runtime = GetRuntime();
    StoreSetting(runtime, PendingTypeKey, TableStartedType.toString());
    StoreSetting(runtime, PendingTableKey, key);
    StoreSetting(runtime, PendingGameModeKey, data.Value(u"game_mode"));
    // A started table has no entry fee of its own here; the delete keeps the fee of an earlier
    // paid offer from staying beside this route.
    DeleteSetting(runtime, PendingEntryFeeKey);
    runtime.GetSettings().Save();
}

void PushNotificationManager::SavePendingPaidTableOffer(const PushRouteData* data)
{
    if (!data)
        return;
    // Unlike a started table, an offer is stored even when its table key is empty, because the key
    // is only a preference passed on to the launcher. All four settings are written, so nothing of
    // an earlier route remains.
    Engine::Runtime& runtime = GetRuntime();
    StoreSetting(runtime, PendingTypeKey, PaidTableOfferType.toString());
    StoreSetting(runtime, PendingTableKey, ReadTableKey(*data));
    StoreSetting(runtime, PendingGameModeKey, data->Value(u"game_mode"));
    StoreSetting(runtime, PendingEntryFeeKey, data->Value(u"entry_fee"));
    runtime.GetSettings().Save();
}

void PushNotificationManager::ClearPendingRoute(Engine::Runtime& runtime)
{
    // The four settings describe one route and are removed together; a leftover mode or fee could
    // otherwise be read as part of the next one.
    for (const char* key : {PendingTypeKey, PendingTableKey, PendingGameModeKey, PendingEntryFeeKey})
        DeleteSetting(runtime, key);
    runtime.GetSettings().Save();
}

void PushNotificationManager::TryOpenPendingNotificationRoute()
{
    // Can be called at any time: without a stored route of a known type it returns with no effect.
    // The settings are cleared only when the route is used or proves to have no table key.
    Engine::Runtime& runtime = GetRuntime();
    const QString type = Setting(runtime, PendingTypeKey);
    if (type != TableStartedType && type != PaidTableOfferType)
        return;
    // A tap read as the program starts, before its first scene: that scene's load opens the route, in a
    // scene whose launcher outlives the start.
    if (runtime.ActiveScene().Name().isEmpty())
        return;
    // From here on a session object exists, since it is created when there is none. The login test
    // comes before any clearing, so the route is not lost while the player signs in.
    if (!App::GameSession::EnsureExists(runtime).IsLoggedIn())
    {
        // The route waits in the store for the scene load that follows the sign-in. A player who has no
        // account yet may make one on the way: registration signs in too.
        if (runtime.ActiveScene().Name() != QLatin1String(RegisterSceneName))
            LoadSceneUnlessActive(QString::fromLatin1(LoginSceneName));
        return;
    }
    const QString key = Setting(runtime, PendingTableKey);
    if (type == PaidTableOfferType)
    {
        PushRouteData offer;
        offer.Set(u"type", PaidTableOfferType.toString());
        offer.Set(u"table_key", key);
        offer.Set(u"game_mode", Setting(runtime, PendingGameModeKey));
        offer.Set(u"entry_fee", Setting(runtime, PendingEntryFeeKey));
        // Cleared before the offer is accepted, because accepting may store it again when the
        // player is not signed in. Clearing afterwards would erase that new copy.
        ClearPendingRoute(runtime);
        AcceptPaidTableOffer(offer);
        return;
    }

    const QString tableKey = key.trimmed();
    // A stored key of spaces only would lead to no table, so the route is dropped instead of being
    // tried at each later call.
    if (tableKey.isEmpty())
    {
        ClearPendingRoute(runtime);
        return;
    }
    // The stored mode wins when it is a known name or number. Otherwise the key decides: an
    // unreadable mode with key "room_complex_3" gives TrixComplex.
    const TarneebGameMode mode =
        TryParseGameMode(Setting(runtime, PendingGameModeKey)).value_or(InferGameModeFromTableKey(tableKey));
    // Cleared before the table scene is loaded, so that the load finds no route left to open
    // again.
    ClearPendingRoute(runtime);
    const QString tableScene = QString::fromLatin1(TableSceneName);
    const bool inTableScene = runtime.ActiveScene().Name() == tableScene;
    // At a table already: an old start notice must not take the saved table from the one played here.
    if (const QStringList current = CurrentTableRooms(runtime);
        inTableScene && !current.isEmpty() && !current.contains(tableKey))
    {
        // The route was already cleared above, so this return drops it for good instead of keeping
        // it until the current table ends.
        runtime.GetLog().Info("[Push] Table route kept the current table. Table={0} Current={1}", tableKey,
                              current.first());
        return;
    }
    // The table is saved before the scene loads, because LoadScene is given only the scene's name.
    // When the table scene already shows, saving the table is all that happens and the scene is
    // not loaded again.
    App::GameSession::EnsureExists(runtime).SetLastTable(mode, tableKey);
    if (inTableScene)
        return;
    // Allowed before the load and for 20 seconds, so the permission is in place when the table
    // scene starts and lapses if the scene is not reached in that time.
    OstrelTable::OstrelTableLauncher::AllowNextTableSceneAutoReconnect(runtime, TableRouteAutoReconnectSeconds);
    runtime.LoadScene(tableScene);
}

void PushNotificationManager::AcceptPaidTableOffer(const PushRouteData& data)
{
    Engine::Runtime& runtime = GetRuntime();
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
    {
        // The offer goes back into the settings before the sign-in scene is loaded, so that it is
        // still there once the player has signed in.
        SavePendingPaidTableOffer(&data);
        LoadSceneUnlessActive(QString::fromLatin1(LoginSceneName));
        return;
    }
    // A seat bought now would leave the table being played or waited for to a bot.
    if (const QString busy = TableInProgressReason(runtime, QString::fromLatin1(TableSceneName)); !busy.isEmpty())
    {
        // The offer is dropped, not stored, so it does not start a paid table later when the
        // present one ends.
        runtime.GetLog().Info("[Push] Paid table offer dropped while a table is in progress. Reason={0}", busy);
        return;
    }
    // An offer with no readable mode is played as Trix; its table key is not consulted for a mode,
    // as it is for a started table.
    const TarneebGameMode mode = TryParseGameMode(data.Value(u"game_mode")).value_or(TarneebGameMode::Trix);
    const std::optional<int> parsedFee =
        OstrelTable::Text::ParseInteger<int>(OstrelTable::PayloadText::View(data.Value(u"entry_fee")));
    // A fee of "5" is taken as 5, while "0", "-2" or text that is not a number falls back to the
    // default of 3. A missing fee thus never starts a free or negative entry.
    const int fee = parsedFee && *parsedFee > 0 ? *parsedFee : DefaultOfferEntryFee;
    const QString preferredTableKey = ReadTableKey(data);

    // Mode and fee are selected on the table session before the launcher starts, so that the
    // session and the launcher's arguments agree from the first step.
    OstrelTable::OstrelTableSession::SelectGameMode(runtime, mode);
    OstrelTable::OstrelTableSession::SetSelectedEntryFee(runtime, fee);
    // Without a table key the launcher takes the lobby's mode: the offer's is made the lobby's first.
    session.SetSelectedGameMode(mode, App::GameSession::LastTable::Keep);
    // The old table is forgotten before the new one starts; otherwise its room would still count
    // as one of the device's current tables when the next notification is judged.
    session.ClearLastTable(QStringLiteral("AcceptPaidTableOffer"), QStringLiteral(__FILE__), __LINE__);
    OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime).StartPaidOstrelTable(mode, fee, preferredTableKey);
    runtime.GetLog().Info("[Push] Paid table offer accepted. Mode={0} Fee={1} PreferredTable={2}", ModeText(mode), fee,
                          preferredTableKey);
}

TarneebGameMode PushNotificationManager::InferGameModeFromTableKey(const QString& tableKey)
{
    // The key is searched in lower case and "complex" is tested first, so "TRIX_COMPLEX_41" gives
    // TrixComplex and "room_41" gives FortyOne. Every other key gives Trix; Classic and Concan
    // have to come from the game_mode value.
    const QString key = tableKey.toLower();
    if (key.contains(u"complex"))
        return TarneebGameMode::TrixComplex;
    if (key.contains(u"41"))
        return TarneebGameMode::FortyOne;
    return TarneebGameMode::Trix;
}

// ---- Messages in the foreground

void PushNotificationManager::OnMessageReceived(const Engine::PushMessage& message)
{
    Engine::Runtime& runtime = GetRuntime();
    QString title = message.hasNotification ? message.title : QString();
    QString body = message.hasNotification ? message.body : QString();
    const PushRouteData data(message.data);
    // The log gets the names of the data keys and not their values, with "-" when the message
    // carries none.
    const QStringList keys = data.Keys();
    runtime.GetLog().Info("[Push] PVN message received. HasNotification={0} DataKeys={1}", message.hasNotification,
                          keys.isEmpty() ? QStringLiteral("-") : keys.join(u','));

    // The table is over: it is forgotten, and the table's own screens lead on.
    if (IsTableFinishedNotification(data))
        HandleTableFinishedNotification(data, QStringLiteral("pvn_message"), false);

    // Title and body fall back to the data separately, so a message with a notification title but
    // no body still gets its body from push_body.
    if (IsBlank(title) && data.Has(u"push_title"))
        title = data.Value(u"push_title");
    if (IsBlank(body) && data.Has(u"push_body"))
        body = data.Value(u"push_body");
    if (InAppNotificationsEnabled(runtime) && (!IsBlank(title) || !IsBlank(body)))
    {
        // The duplicate check records the push id, so it is made only for a message that would be
        // shown. One held back by the setting or lacking text does not suppress a later copy.
        if (IsDuplicatePush(data))
            runtime.GetLog().Info("[Push] Duplicate foreground push ignored.");
        else
            ShowInAppNotification(title, body, data);
    }
    if (IsTableStarted(data) || IsPaidTableOffer(data))
        runtime.GetLog().Info("[Push] Table push received without explicit tap; not saving auto route.");
}

bool PushNotificationManager::IsDuplicatePush(const PushRouteData& data)
{
    // Without an id two pushes cannot be told apart, so neither is treated as a duplicate.
    const QString pushId = data.Value(u"push_id").trimmed();
    if (pushId.isEmpty())
        return false;
    const double now = GetRuntime().GetClock().RealTime();
    // An id shown at second 100 is dropped at 106 and shown again at 111. A dropped copy does not
    // renew the time, so a steady stream of copies is shown about once per window. Another id in
    // between replaces the remembered one.
    if (pushId == _lastShownPushId && now - _lastShownPushIdAt < DuplicatePushWindowSeconds)
        return true;
    _lastShownPushId = pushId;
    _lastShownPushIdAt = now;
    return false;
}

void PushNotificationManager::ShowInAppNotification(const QString& title, const QString& body,
                                                    const PushRouteData& data)
{
    InAppNotificationToast::Show(GetRuntime(), title, body, &data);
}

void PushNotificationManager::LoadSceneUnlessActive(const QString& sceneName)
{
    // Loading the active scene again would restart it, for example clearing a sign-in form the
    // player is filling in.
    Engine::Runtime& runtime = GetRuntime();
    if (runtime.ActiveScene().Name() != sceneName)
        runtime.LoadScene(sceneName);
}

} // namespace Velkaro::UI
