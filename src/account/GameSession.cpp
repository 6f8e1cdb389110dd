/*
 * Holds the player's session in memory and mirrors it to the device's settings, with the access
 * token going to the protected store instead. Awake registers the one live instance and loads the
 * stored values; after that each setter updates its fields, writes the matching keys and saves.
 * Forgetting the last table is shared by sign-in, mode choice and ClearLastTable, and leaves the
 * save to them. Loading the session and setting or clearing the last table also emit diagnostic
 * events through the client logger, which in turn reads the user and room back from this session.
 */
#include "account/GameSession.h"

#include "account/ClientDebugLogger.h"
#include "engine/core/Runtime.h"
#include "engine/text/Blank.h"

#include <cmath>

namespace Velkaro::App
{

using namespace Qt::StringLiterals;
using OstrelTable::TarneebGameMode;

namespace
{

// One per runtime; filled by Awake and read by Instance.
struct SessionStatics
{
    Engine::Handle<GameSession> instance;
};

using Engine::IsBlank;

// The stored form of a mode. EnumTryParse compares against the same names, so renaming a mode
// makes values already stored unreadable.
QString NameOf(TarneebGameMode mode)
{
    const std::string_view name = OstrelTable::ModeName(mode);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Into 0..high, low bound first: a stored bound below 0 wins over the low one, as stored values are
// taken without a check.
float ClampProgress(float value, int high)
{
    if (value < 0)
        return 0;
    return value > float(high) ? float(high) : value;
}

// "void Velkaro::App::Launcher::Leave(int)" gives "Leave".
QString OperationName(const char* signature)
{
    std::string_view text(signature);
    if (const auto open = text.find('('); open != std::string_view::npos)
        text = text.substr(0, open);
    // Cuts after the last colon or space, whichever comes later. The parameter list has to be
    // removed first, as it may hold both. A bare name with neither passes through unchanged.
    if (const auto cut = text.find_last_of(": "); cut != std::string_view::npos)
        text = text.substr(cut + 1);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString FileNameOf(const QString& path)
{
    // Accepts both separators, since the path comes from the compiler. With no separator both
    // searches give -1 and the whole text is returned.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

} // namespace

GameSession* GameSession::Instance(Engine::Runtime& runtime)
{
    return runtime.Statics<SessionStatics>().instance.Get();
}

void GameSession::EnsureBeforeAnySceneLoads(Engine::Runtime& runtime)
{
    EnsureExists(runtime);
}

GameSession& GameSession::EnsureExists(Engine::Runtime& runtime)
{
    // Awake does the registering, so this function does not set the instance itself.
    if (GameSession* live = Instance(runtime))
        return *live;
    return runtime.CreatePersistentObject(ObjectName).AddComponent<GameSession>();
}

void GameSession::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    auto& statics = runtime.Statics<SessionStatics>();
    // A second session destroys its own object and returns before loading, so it neither replaces
    // the live one nor touches the stored values.
    if (statics.instance && statics.instance.Get() != this)
    {
        runtime.Destroy(GetObject());
        return;
    }
    // Set before the load, because the load emits an event and the logger finds the user and room
    // through Instance.
    statics.instance = this;
    runtime.KeepAcrossLoads(GetObject());
    LoadStoredSession();
}

bool GameSession::IsLoggedIn() const
{
    // Only the presence of a token is tested; whether the backend still accepts it is not known
    // here.
    return !IsBlank(_accessToken);
}

bool GameSession::HasUsedAccountOnThisDevice() const
{
    return GetRuntime().GetSettings().GetInt(DeviceHasAccountKey, 0) == 1;
}

void GameSession::SetLoginSession(const Backend::AuthUserDto& user, const QString& accessToken)
{
    // Taken before the fields are overwritten, as the comparison below needs the old id.
    const QString previousUserId = _userId;
    _accessToken = accessToken;
    _userId = user.id;
    _username = user.username;
    _displayName = user.displayName;
    _role = user.role;
    // The same user signing in again keeps the saved table, so that the player can return to it.
    if (IsBlank(previousUserId) || previousUserId != _userId)
        ForgetLastTable();
    // Also makes the forgetting above permanent, since ForgetLastTable does not save.
    SaveStoredSession();
    MarkDeviceAccountUsed(_userId);
}

void GameSession::MarkDeviceAccountUsed(const QString& userId)
{
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetInt(DeviceHasAccountKey, 1);
    // A blank id sets the mark alone and leaves an id stored earlier in place.
    if (!IsBlank(userId))
        settings.SetString(DeviceAccountUserIdKey, userId);
    settings.Save();
}

void GameSession::SetWalletBalance(int balance)
{
    const int old = _balance;
    _balance = balance;
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetInt(BalanceKey, balance);
    settings.Save();
    // Raised last, so a handler already sees the new balance both in memory and in the settings.
    // Setting the same balance saves again but raises nothing.
    if (old != balance)
        WalletBalanceChanged(old, balance);
}

void GameSession::SetWeeklyChestTimes(const QString& serverNow, const QString& weeklyChestNextAt)
{
    // A null text becomes an empty one, in memory and in the settings alike.
    _weeklyChestServerNow = serverNow.isNull() ? QString(u""_s) : serverNow;
    _weeklyChestNextAt = weeklyChestNextAt.isNull() ? QString(u""_s) : weeklyChestNextAt;
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetString(WeeklyChestServerNowKey, _weeklyChestServerNow);
    settings.SetString(WeeklyChestNextAtKey, _weeklyChestNextAt);
    settings.Save();
}

void GameSession::SetEliteChestState(int progress, int requiredWins, int readyCount, float starProgress)
{
    // Has to come first, as the clamp below uses it as the upper bound. Zero or less means the
    // default of 5.
    _eliteChestRequiredWins = requiredWins <= 0 ? DefaultEliteChestRequiredWins : requiredWins;
    _eliteChestReadyCount = std::max(readyCount, 0);
    // A positive star progress wins over the whole-number one. With progress 3, starProgress 2.5
    // and 5 required wins the result is 2.5; with starProgress 0 it is 3; with starProgress 7 it
    // is 5.
    _eliteChestProgress = ClampProgress(starProgress > 0 ? starProgress : float(progress), _eliteChestRequiredWins);
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetReal(EliteChestStarProgressKey, double(_eliteChestProgress));
    // The whole-number key gets the value rounded down, 2 for 2.5, while the key above keeps the
    // fraction.
    settings.SetInt(EliteChestProgressKey, int(std::floor(_eliteChestProgress)));
    settings.SetInt(EliteChestRequiredWinsKey, _eliteChestRequiredWins);
    settings.SetInt(EliteChestReadyCountKey, _eliteChestReadyCount);
    settings.Save();
}

void GameSession::SetSelectedGameMode(TarneebGameMode gameMode, LastTable lastTable)
{
    _selectedGameMode = NameOf(gameMode);
    // Runs before the save below, which stores the deletions and the new mode together.
    if (lastTable == LastTable::Forget)
        ForgetLastTable();
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetString(SelectedGameModeKey, _selectedGameMode);
    settings.Save();
    GetRuntime().GetLog().Info("[GameSession] Selected game mode: {0}", _selectedGameMode);
}

std::optional<TarneebGameMode> GameSession::TryGetSelectedGameMode() const
{
    // None when nothing is selected or the stored text matches no known mode.
    return EnumTryParse(_selectedGameMode);
}

void GameSession::SetLastTable(TarneebGameMode gameMode, const QString& roomName)
{
    _lastGameMode = NameOf(gameMode);
    _lastRoomName = roomName.isNull() ? QString(u""_s) : roomName;
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetString(LastGameModeKey, _lastGameMode);
    settings.SetString(LastRoomNameKey, _lastRoomName);
    settings.Save();
    GetRuntime().GetLog().Info("[GameSession] Saved last table. Mode={0}, Room={1}", _lastGameMode, _lastRoomName);
    // Emitted after the fields are set, so a logger falling back to the session's last room
    // already names the new one.
    Emit(u"session_set_last_table mode="_s + _lastGameMode + u" room="_s + _lastRoomName);
}

void GameSession::SetLastTableBackupPayload(const QString& payload)
{
    _lastTableBackupPayload = payload.isNull() ? QString(u""_s) : payload;
    Engine::Settings& settings = GetRuntime().GetSettings();
    // Removing the key rather than storing a blank means the next load finds no payload.
    if (IsBlank(_lastTableBackupPayload))
        settings.Delete(LastTableBackupPayloadKey);
    else
        settings.SetString(LastTableBackupPayloadKey, _lastTableBackupPayload);
    settings.Save();
}

std::optional<QString> GameSession::TryGetLastTableBackupPayload() const
{
    if (IsBlank(_lastTableBackupPayload))
        return std::nullopt;
    return _lastTableBackupPayload;
}

std::optional<TarneebGameMode> GameSession::TryGetLastGameMode() const
{
    return EnumTryParse(_lastGameMode);
}

void GameSession::ClearLastTable(CallSite caller)
{
    // Reduces the compiler's function text to a bare name; the file path is shortened in the other
    // overload.
    ClearLastTable(OperationName(caller.function), QString::fromUtf8(caller.file), caller.line);
}

void GameSession::ClearLastTable(const QString& caller, const QString& callerFile, int callerLine)
{
    ForgetLastTable();
    GetRuntime().GetSettings().Save();
    // The table is already forgotten here, so the room in front of this event comes from the table
    // source or is empty.
    Emit(Engine::FormatText("session_clear_last_table caller={0} file={1} line={2}", caller, FileNameOf(callerFile),
                            callerLine));
}

void GameSession::Clear()
{
    // Must precede the clearing below, which wipes the user id that the mark records.
    if (!IsBlank(_accessToken) || !IsBlank(_userId))
        MarkDeviceAccountUsed(_userId); // the device keeps its mark even when it was never set before
    for (QString* text : {&_accessToken, &_userId, &_username, &_displayName, &_role, &_selectedGameMode,
                          &_lastGameMode, &_lastRoomName, &_lastTableBackupPayload})
        text->clear();
    // Assigned directly, so a logout does not raise WalletBalanceChanged.
    _balance = 0;
    // The chest values stay in memory; the next sign-in sets them again.
    Engine::Runtime& runtime = GetRuntime();
    // The token lives in a store of its own, so deleting the settings keys below would not remove
    // it.
    runtime.GetProtectedStore().Remove(AccessTokenKey);
    Engine::Settings& settings = runtime.GetSettings();
    // The two device account keys are left out on purpose of this list; a key added for a new
    // per-player value has to be added here, or it outlives the logout.
    for (const char* key :
         {AccessTokenKey, UserIdKey, UsernameKey, DisplayNameKey, RoleKey, BalanceKey, SelectedGameModeKey,
          LastGameModeKey, LastRoomNameKey, LastTableBackupPayloadKey, WeeklyChestServerNowKey, WeeklyChestNextAtKey,
          EliteChestProgressKey, EliteChestStarProgressKey, EliteChestRequiredWinsKey, EliteChestReadyCountKey,
          LegacyUsernameKey, LegacyDisplayNameKey})
        settings.Delete(key);
    settings.Save();
}

// Tries the modes one by one, so a mode added to the enum is not recognised until it is listed
// here.
std::optional<TarneebGameMode> GameSession::EnumTryParse(const QString& value)
{
    for (const TarneebGameMode mode : {TarneebGameMode::FortyOne, TarneebGameMode::Classic, TarneebGameMode::Trix,
                                       TarneebGameMode::Concan, TarneebGameMode::TrixComplex})
        if (value == NameOf(mode))
            return mode;
    return std::nullopt;
}

// Fills the fields from the settings, with fallbacks for values stored under other keys. Absent
// texts load as empty and absent numbers as 0, except the required wins, which default to 5.
void GameSession::LoadStoredSession()
{
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Settings& settings = runtime.GetSettings();
    // May itself change and save the settings, when a token is still found there.
    _accessToken = ReadAccessToken();
    _userId = settings.GetString(UserIdKey, u""_s);
    _username = settings.GetString(UsernameKey, u""_s);
    _displayName = settings.GetString(DisplayNameKey, u""_s);
    _role = settings.GetString(RoleKey, u""_s);
    _balance = settings.GetInt(BalanceKey, 0);
    _selectedGameMode = settings.GetString(SelectedGameModeKey, u""_s);
    _lastGameMode = settings.GetString(LastGameModeKey, u""_s);
    _lastRoomName = settings.GetString(LastRoomNameKey, u""_s);
    _lastTableBackupPayload = settings.GetString(LastTableBackupPayloadKey, u""_s);
    // Comes after the user id and last room are read, because the logger takes both from this
    // session for the same line.
    Emit(u"session_loaded lastMode="_s + _lastGameMode + u" lastRoom="_s + _lastRoomName);

    _weeklyChestServerNow = settings.GetString(WeeklyChestServerNowKey, u""_s);
    _weeklyChestNextAt = settings.GetString(WeeklyChestNextAtKey, u""_s);
    // Read before the progress, which is clamped against it.
    _eliteChestRequiredWins = settings.GetInt(EliteChestRequiredWinsKey, DefaultEliteChestRequiredWins);
    // Without a stored fractional value the whole-number one is used, so a stored 3 loads as 3.0.
    const double starProgress = settings.GetReal(EliteChestStarProgressKey, settings.GetInt(EliteChestProgressKey, 0));
    _eliteChestProgress = ClampProgress(float(starProgress), _eliteChestRequiredWins);
    _eliteChestReadyCount = std::max(settings.GetInt(EliteChestReadyCountKey, 0), 0);

    // The older keys are consulted only when the current ones gave nothing, so they never override
    // a newer name.
    if (IsBlank(_username))
        _username = settings.GetString(LegacyUsernameKey, u""_s);
    if (IsBlank(_displayName))
        _displayName = settings.GetString(LegacyDisplayNameKey, u""_s);

    // Either value proves that an account was used here, so the device gets its mark even if it
    // was stored without one.
    if (!IsBlank(_accessToken) || !IsBlank(_userId))
        MarkDeviceAccountUsed(_userId);

    if (IsBlank(_accessToken))
        runtime.GetLog().Info("[GameSession] No stored login session.");
    else
        runtime.GetLog().Info("[GameSession] Loaded stored session for {0}.", _displayName);
}

// Writes the whole session, including values that sign-in did not change, such as the balance and
// the chest values.
void GameSession::SaveStoredSession()
{
    // Only deletes the plain copy from the settings in memory; the save at the end makes that
    // deletion last.
    StoreAccessToken();
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.SetString(UserIdKey, _userId);
    settings.SetString(UsernameKey, _username);
    settings.SetString(DisplayNameKey, _displayName);
    settings.SetString(RoleKey, _role);
    settings.SetInt(BalanceKey, _balance);
    settings.SetString(SelectedGameModeKey, _selectedGameMode);
    settings.SetString(LastGameModeKey, _lastGameMode);
    settings.SetString(LastRoomNameKey, _lastRoomName);
    settings.SetString(LastTableBackupPayloadKey, _lastTableBackupPayload);
    settings.SetString(WeeklyChestServerNowKey, _weeklyChestServerNow);
    settings.SetString(WeeklyChestNextAtKey, _weeklyChestNextAt);
    settings.SetInt(EliteChestProgressKey, int(std::floor(_eliteChestProgress)));
    settings.SetReal(EliteChestStarProgressKey, double(_eliteChestProgress));
    settings.SetInt(EliteChestRequiredWinsKey, _eliteChestRequiredWins);
    settings.SetInt(EliteChestReadyCountKey, _eliteChestReadyCount);
    // Keeps the older keys equal to the current names, so the fallback in LoadStoredSession cannot
    // bring back a previous player's name.
    settings.SetString(LegacyUsernameKey, _username);
    settings.SetString(LegacyDisplayNameKey, _displayName);
    settings.Save();
}

// Clears memory and keys but does not save; each caller must save afterwards, or the old table
// returns at the next start.
void GameSession::ForgetLastTable()
{
    _lastGameMode.clear();
    _lastRoomName.clear();
    _lastTableBackupPayload.clear();
    Engine::Settings& settings = GetRuntime().GetSettings();
    settings.Delete(LastGameModeKey);
    settings.Delete(LastRoomNameKey);
    settings.Delete(LastTableBackupPayloadKey);
}

// The token goes to the protected store alone; a plain copy is never written.
void GameSession::StoreAccessToken()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::ProtectedStore& store = runtime.GetProtectedStore();
    // An unchanged token is not written again. An empty result from the store differs from any
    // token, so a first token is always written. When the write fails, the session goes on with
    // the token in memory.
    if (store.Get(AccessTokenKey) != _accessToken && !store.Set(AccessTokenKey, _accessToken))
        runtime.GetLog().Warning("[GameSession] The access token could not be kept in the protected store.");
    runtime.GetSettings().Delete(AccessTokenKey);
}

// An older build kept the token in the plain settings: it is taken from there once, moved to the
// protected store, and the plain copy is deleted and the settings saved, even when the protected store
// refuses it, so that the secret does not stay in the clear.
QString GameSession::ReadAccessToken()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Settings& settings = runtime.GetSettings();
    Engine::ProtectedStore& store = runtime.GetProtectedStore();
    // A token in the plain settings takes precedence and replaces whatever the protected store
    // holds.
    if (settings.Has(AccessTokenKey))
    {
        QString token = settings.GetString(AccessTokenKey, u""_s);
        if (!store.Set(AccessTokenKey, token))
            runtime.GetLog().Warning(
                "[GameSession] The stored access token could not be moved to the protected store.");
        settings.Delete(AccessTokenKey);
        settings.Save();
        // Returned even if the move failed, so the player stays signed in for this run.
        return token;
    }
    return store.Get(AccessTokenKey).value_or(u""_s);
}

void GameSession::Emit(const QString& event)
{
    // Does nothing while both log outputs are off, so callers need no test of their own.
    Backend::ClientDebugLogger::Log(GetRuntime(), event);
}

} // namespace Velkaro::App
