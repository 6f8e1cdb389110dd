#pragma once
// The wire records the local backend reads and writes, with the client's exact keys and key order.
// Included by the logic's sources only: it carries the JSON reader.

#include "engine/json/Json.h"

#include <QString>

namespace Velkaro::LocalBackend
{

struct LoginRequestDto
{
    QString username;
    QString password;
    static void Fields(auto& self, auto& v)
    {
        v("username", self.username);
        v("password", self.password);
    }
};

struct RegisterRequestDto
{
    QString username;
    QString displayName;
    QString password;
    QString pvnToken;
    QString platform;
    QString appVersion;
    QString deviceId;
    static void Fields(auto& self, auto& v)
    {
        v("username", self.username);
        v("displayName", self.displayName);
        v("password", self.password);
        v("pvnToken", self.pvnToken);
        v("platform", self.platform);
        v("appVersion", self.appVersion);
        v("deviceId", self.deviceId);
    }
};

struct AuthUserDto
{
    QString id;
    QString username;
    QString displayName;
    QString role;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("username", self.username);
        v("displayName", self.displayName);
        v("role", self.role);
    }
};

// "/me", and the sign-in replies after their token.
struct MeResponseDto
{
    AuthUserDto user;
    QString serverNow;
    QString weeklyChestNextAt;
    int eliteChestProgress = 0;
    double eliteChestStarProgress = 0;
    int eliteChestRequiredWins = 0;
    int eliteChestReadyCount = 0;
    static void Fields(auto& self, auto& v)
    {
        v("user", self.user);
        v("server_now", self.serverNow);
        v("weekly_chest_next_at", self.weeklyChestNextAt);
        v("elite_chest_progress", self.eliteChestProgress);
        v("elite_chest_star_progress", self.eliteChestStarProgress);
        v("elite_chest_required_wins", self.eliteChestRequiredWins);
        v("elite_chest_ready_count", self.eliteChestReadyCount);
    }
};

struct LoginResponseDto
{
    QString accessToken;
    MeResponseDto me;
    static void Fields(auto& self, auto& v)
    {
        v("accessToken", self.accessToken);
        MeResponseDto::Fields(self.me, v);
    }
};

struct WalletDto
{
    QString id;
    QString userId;
    qint64 balance = 0;
    double withdrawableBalance = 0;
    qint64 version = 0;
    QString createdAt;
    QString updatedAt;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("userId", self.userId);
        v("balance", self.balance);
        v("withdrawableBalance", self.withdrawableBalance);
        v("version", self.version);
        v("createdAt", self.createdAt);
        v("updatedAt", self.updatedAt);
    }
};

struct AppVersionResponseDto
{
    bool ok = true;
    int latestVersionCode = 0;
    int minVersionCode = 0;
    QString latestVersionName;
    QString updateUrl;
    QString message;
    bool forceUpdate = false;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("latest_version_code", self.latestVersionCode);
        v("min_version_code", self.minVersionCode);
        v("latest_version_name", self.latestVersionName);
        v("update_url", self.updateUrl);
        v("message", self.message);
        v("force_update", self.forceUpdate);
    }
};

struct ClientDebugLogDto
{
    QString userId;
    QString device;
    QString platform;
    QString room;
    int localSeat = 0;
    QString message;
    QString time;
    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("device", self.device);
        v("platform", self.platform);
        v("room", self.room);
        v("localSeat", self.localSeat);
        v("message", self.message);
        v("time", self.time);
    }
};

struct OkDto
{
    bool ok = true;
    static void Fields(auto& self, auto& v) { v("ok", self.ok); }
};

struct ErrorDto
{
    bool ok = false;
    QString error;   // the machine word the client tests: "device_already_registered"
    QString message; // a sentence for people
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
    }
};

} // namespace Velkaro::LocalBackend
