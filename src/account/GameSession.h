#pragma once
// The signed-in player's session for the whole life of the process: the identity that the backend gave
// at sign-in, the coin balance, the lobby's selected mode, the last table the player sat at and the
// chest values. Every change is written to the stored settings and saved in the same call, so that a
// restarted program finds the player still signed in and still attached to a running table.
//
// The access token is the one secret here: it lives in the device's protected store under
// AccessTokenKey and never in the plain settings. A token found there by an older build is moved into
// the protected store when the session loads.
//
// Two further marks, with no field, record that this device has ever held an account; they survive
// logout.

#include "backend/records/AccountRecords.h"
#include "engine/core/Event.h"
#include "engine/objects/Object.h"
#include "rules/Card.h"

#include <QString>

#include <optional>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::App
{

class GameSession final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "GameSession";

    static constexpr const char* AccessTokenKey = "tarneeb.access_token";
    static constexpr const char* UserIdKey = "tarneeb.user_id";
    static constexpr const char* UsernameKey = "tarneeb.username";
    static constexpr const char* DisplayNameKey = "tarneeb.display_name";
    static constexpr const char* RoleKey = "tarneeb.role";
    static constexpr const char* BalanceKey = "tarneeb.balance";
    static constexpr const char* SelectedGameModeKey = "tarneeb.selected_game_mode";
    static constexpr const char* LastGameModeKey = "tarneeb.last_game_mode";
    static constexpr const char* LastRoomNameKey = "tarneeb.last_room_name";
    static constexpr const char* LastTableBackupPayloadKey = "tarneeb.last_table_backup_payload";
    static constexpr const char* WeeklyChestServerNowKey = "tarneeb.weekly_chest_server_now";
    static constexpr const char* WeeklyChestNextAtKey = "tarneeb.weekly_chest_next_at";
    static constexpr const char* EliteChestProgressKey = "tarneeb.elite_chest_progress";
    static constexpr const char* EliteChestStarProgressKey = "tarneeb.elite_chest_star_progress";
    static constexpr const char* EliteChestRequiredWinsKey = "tarneeb.elite_chest_required_wins";
    static constexpr const char* EliteChestReadyCountKey = "tarneeb.elite_chest_ready_count";
    static constexpr const char* DeviceHasAccountKey = "tarneeb.device_has_account";
    static constexpr const char* DeviceAccountUserIdKey = "tarneeb.device_account_user_id";
    static constexpr const char* LegacyUsernameKey = "username";
    static constexpr const char* LegacyDisplayNameKey = "display_name";

    static constexpr int DefaultEliteChestRequiredWins = 5;

    // ---- The one live session of the device
    // None until the session has woken.
    static GameSession* Instance(Engine::Runtime& runtime);
    // Installer for the point before the first scene loads.
    static void EnsureBeforeAnySceneLoads(Engine::Runtime& runtime);
    // The live session, made (and its stored session loaded) when there is none.
    static GameSession& EnsureExists(Engine::Runtime& runtime);

    // ---- Values, in the order they are stored
    const QString& AccessToken() const { return _accessToken; }
    const QString& UserId() const { return _userId; }
    const QString& Username() const { return _username; }
    const QString& DisplayName() const { return _displayName; }
    const QString& Role() const { return _role; }
    int Balance() const { return _balance; }
    // Member names of TarneebGameMode, or empty.
    const QString& SelectedGameMode() const { return _selectedGameMode; }
    const QString& LastGameMode() const { return _lastGameMode; }
    // The network room of the last table; for dedicated tables also the backend's table key.
    const QString& LastRoomName() const { return _lastRoomName; }
    const QString& LastTableBackupPayload() const { return _lastTableBackupPayload; }
    // The backend's texts, unchanged from its reply.
    const QString& WeeklyChestServerNow() const { return _weeklyChestServerNow; }
    const QString& WeeklyChestNextAt() const { return _weeklyChestNextAt; }
    // Always between 0 and EliteChestRequiredWins.
    float EliteChestProgress() const { return _eliteChestProgress; }
    int EliteChestRequiredWins() const { return _eliteChestRequiredWins; }
    int EliteChestReadyCount() const { return _eliteChestReadyCount; }

    bool IsLoggedIn() const;
    // Read from the stored settings on every call.
    bool HasUsedAccountOnThisDevice() const;

    // Raised with (old, new) when SetWalletBalance really changes the balance, after the save.
    Engine::Event<int, int> WalletBalanceChanged;

    // ---- Changes; each returns once the stored settings are saved.
    // After sign-in or registration. A sign-in by another user (or the first one) forgets the last table.
    void SetLoginSession(const Backend::AuthUserDto& user, const QString& accessToken);
    void MarkDeviceAccountUsed(const QString& userId);
    void SetWalletBalance(int balance);
    void SetWeeklyChestTimes(const QString& serverNow, const QString& weeklyChestNextAt);
    void SetEliteChestState(int progress, int requiredWins, int readyCount, float starProgress);
    // A player's choice always forgets the last table, even for the mode already selected; the lobby's
    // own write as it opens keeps it, so that the saved table can still be returned to.
    enum class LastTable
    {
        Forget,
        Keep,
    };
    void SetSelectedGameMode(OstrelTable::TarneebGameMode gameMode, LastTable lastTable = LastTable::Forget);
    std::optional<OstrelTable::TarneebGameMode> TryGetSelectedGameMode() const;
    // Keeps the backup text as it is.
    void SetLastTable(OstrelTable::TarneebGameMode gameMode, const QString& roomName);
    // A blank payload deletes its key but is kept in memory as given.
    void SetLastTableBackupPayload(const QString& payload);
    // The payload when it is not blank.
    std::optional<QString> TryGetLastTableBackupPayload() const;
    std::optional<OstrelTable::TarneebGameMode> TryGetLastGameMode() const;
    // Where a call was made, filled in at the call site (std::source_location needs a builtin that
    // not every compiler we build with has).
    struct CallSite
    {
        const char* function;
        const char* file;
        int line;
        static CallSite Here(const char* function = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
                             int line = __builtin_LINE())
        {
            return {function, file, line};
        }
    };
    // Forgets the last table; the diagnostic line names the call site.
    void ClearLastTable(CallSite caller = CallSite::Here());
    void ClearLastTable(const QString& caller, const QString& callerFile, int callerLine);
    // Logout. The device's account marks stay.
    void Clear();

protected:
    void Awake() override;

private:
    // A member name in its exact case; anything else is no mode.
    static std::optional<OstrelTable::TarneebGameMode> EnumTryParse(const QString& value);

    void LoadStoredSession();
    void SaveStoredSession();
    void ForgetLastTable();
    void StoreAccessToken();
    QString ReadAccessToken();
    void Emit(const QString& event);

    QString _accessToken;
    QString _userId;
    QString _username;
    QString _displayName;
    QString _role;
    int _balance = 0;
    QString _selectedGameMode;
    QString _lastGameMode;
    QString _lastRoomName;
    QString _lastTableBackupPayload;
    QString _weeklyChestServerNow;
    QString _weeklyChestNextAt;
    float _eliteChestProgress = 0;
    int _eliteChestRequiredWins = DefaultEliteChestRequiredWins;
    int _eliteChestReadyCount = 0;
};

} // namespace Velkaro::App
