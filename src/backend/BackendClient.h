#pragma once
// The one gateway to the backend, for the player's device and the table server alike: an HTTP service
// with JSON bodies and bearer tokens. Every call returns a routine that the caller starts on one of its
// own components (or on the client); the routine sends one request, waits for the exchange, and then
// runs one of the two callbacks. When the caller's component ends first, no callback runs. Nothing is
// retried and nothing is cached: callers that retry keep their own gaps and limits.
//
// What reaches the error callback:
//   - no reply (no connection, time-out): "Request failed: {status} {transport error}", status 0;
//   - a status of 400 or more: the reply text unchanged, or "Request failed: ..." when it is blank;
//   - a successful reply that the JSON forms cannot read: "Invalid server response: ..." (the reader's
//     message never quotes the reply, which may hold a token).
// The log gets a request line and a reply line for each JSON or raw call. No token is ever written;
// the bodies of calls that carry a password, a token or a deposit's reference are left out.

#include "backend/records/AccountRecords.h"
#include "backend/records/MonitorRecords.h"
#include "backend/records/TableRecords.h"
#include "backend/records/TournamentRecords.h"
#include "engine/http/HttpRequest.h"
#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

namespace Velkaro::Engine
{
class Environment;
class Runtime;
} // namespace Velkaro::Engine

namespace Velkaro::Backend
{

template <class T>
using OnSuccess = std::function<void(T)>;
using OnDone = std::function<void()>;
using OnText = std::function<void(QString)>;
using OnError = std::function<void(QString)>;

// Which parts of a call reach the log.
enum class BackendLog
{
    Whole,         // both lines with their bodies
    NoRequestBody, // the request carries a secret
    NoBodies,      // the request and the reply carry secrets
    None,          // no lines at all
};

// A request formed by the client, ready for a routine.
struct BackendRequest
{
    Engine::HttpRequest http;
    BackendLog log = BackendLog::Whole;
    bool hasToken = false;
};

class BackendClient : public Engine::Component
{
public:
    static constexpr int DefaultTimeoutSeconds = 20;
    static constexpr int ShortTimeoutSeconds = 5;
    static constexpr int VersionTimeoutSeconds = 8;
    static constexpr int ReplyLogLength = 600;
    static constexpr int ErrorBodyLength = 500;
    static constexpr const char* ObjectName = "BackendClient";
    static constexpr const char* DedicatedServerArg = "-vkrDedicatedServer";
    static constexpr const char* DedicatedBackendBaseUrlArg = "-vkrBackendBaseUrl";
    static constexpr const char* DedicatedBackendBaseUrlEnv = "VKR_BACKEND_BASE_URL";
    static constexpr const char* ProductionBaseUrlEnv = "VKR_PRODUCTION_BASE_URL";
    static constexpr const char* SelectedAvatarSetting = "tarneeb.selected_avatar";

    // The first client among the loaded objects, or a new one on a persistent object "BackendClient".
    static BackendClient& Ensure(Engine::Runtime& runtime);

    // The configured base address; a null text stands for ProductionBaseUrl. Normalized on first use.
    QString baseUrl;
    int requestTimeoutSeconds = DefaultTimeoutSeconds;

    // ---- The base address
    // The setting VKR_PRODUCTION_BASE_URL when it is not blank, else the address the program was built
    // with; without white space around it or a trailing "/".
    static QString ProductionBaseUrl(const Engine::Environment& environment);
    static QString LocalDevelopmentBaseUrl();
    static QString LegacyVpsBaseUrl();

    // The base address in use.
    QString BaseUrl();
    void SetBaseUrl(const QString& value);
    // Resolves the base address, logging it once for each address in use.
    void EnsureInitialized();
    QString BuildUrl(QStringView path);

    static QString NormalizeBaseUrl(const QString& value, bool allowLocalDevelopment, const QString& production);
    // A table server ("-vkrDedicatedServer") may be pointed elsewhere by "-vkrBackendBaseUrl" or by
    // VKR_BACKEND_BASE_URL; the empty text when it is not.
    static QString ResolveDedicatedServerBaseUrlOverride(const Engine::Environment& environment);
    static bool IsLocalDevelopmentUrl(const QString& value);
    static bool IsLegacyVpsUrl(const QString& value);
    static QString ShortenForLog(const QString& value, int maxLength);

    // ---- The request forms, for the calls below and for parts that reach the backend themselves.
    BackendRequest FormGet(QStringView path, const QString& accessToken, int timeoutSeconds = 0,
                           BackendLog log = BackendLog::Whole);
    BackendRequest FormPost(QStringView path, QByteArray body, const QString& accessToken,
                            BackendLog log = BackendLog::Whole, QByteArray contentType = "application/json");

    // The raw forms hand the reply text over unread; HealthCheck is a raw GET of "/" without a token.
    Engine::Routine GetRaw(QString path, QString accessToken, OnText onSuccess, OnError onError);
    Engine::Routine PostRaw(QString path, QString body, QString accessToken, OnText onSuccess, OnError onError);
    Engine::Routine HealthCheck(OnText onSuccess, OnError onError);

    // ---- Tables and paid tables. The joins and the reconnect read their reply leniently (TableJoinReply.h).
    Engine::Routine JoinFreeTable(QString accessToken, QString gameMode, OnSuccess<GameTableJoinResponseDto> onSuccess,
                                  OnError onError);
    Engine::Routine JoinFreeTrixComplexTable(QString accessToken, OnSuccess<GameTableJoinResponseDto> onSuccess,
                                             OnError onError);
    Engine::Routine JoinPaidTable(QString accessToken, QString gameMode, int entryFee,
                                  OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError,
                                  QString preferredTableKey = {});
    Engine::Routine ReconnectGameTable(QString accessToken, QString tableKey,
                                       OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError);
    Engine::Routine GetActiveTable(QString accessToken, OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError);
    Engine::Routine LeaveGameTable(QString accessToken, QString tableKey,
                                   OnSuccess<GameTableLeaveResponseDto> onSuccess, OnError onError,
                                   QString source = {});
    Engine::Routine ReservePaidTable(QString accessToken, QString tableKey, QString roomName, QString gameMode,
                                     int entryFee, OnSuccess<PaidTableReserveResponseDto> onSuccess, OnError onError);
    Engine::Routine StartPaidTable(QString accessToken, QString tableKey, QString roomName, QString gameMode,
                                   int entryFee, std::vector<QString> playerUserIds,
                                   OnSuccess<PaidTableStartResponseDto> onSuccess, OnError onError);
    Engine::Routine SettlePaidTable(QString accessToken, QString tableKey, QString roomName, QString winnerUserId,
                                    std::vector<QString> winnerUserIds, OnSuccess<PaidTableSettleResponseDto> onSuccess,
                                    OnError onError);
    Engine::Routine FinalizePaidTable(QString accessToken, PaidTableFinalizeRequestDto dto,
                                      OnSuccess<PaidTableSettleResponseDto> onSuccess, OnError onError);
    Engine::Routine CancelPaidTable(QString accessToken, QString tableKey, QString roomName, QString reason,
                                    OnSuccess<PaidTableCancelResponseDto> onSuccess, OnError onError);
    // The player's avatar as the tables know it: the stored choice in its network form.
    QString SelectedTableAvatarKey();

    // ---- The table monitor, admin commands and the client log
    Engine::Routine UpsertTableMonitor(QString accessToken, TableMonitorUpsertDto dto, OnDone onSuccess,
                                       OnError onError);
    Engine::Routine SaveTableRoundMonitor(QString accessToken, TableMonitorRoundDto dto, OnDone onSuccess,
                                          OnError onError);
    Engine::Routine SaveTableCardPlayBatch(QString accessToken, TableCardPlayBatchDto dto, OnDone onSuccess,
                                           OnError onError);
    Engine::Routine GetFreeOfficialRoster(QString accessToken, QString tableKey,
                                          OnSuccess<FreeOfficialRosterResponseDto> onSuccess, OnError onError);
    Engine::Routine GetPendingTableCommands(QString accessToken, QString tableKey,
                                            OnSuccess<TableCommandListResponseDto> onSuccess, OnError onError);
    Engine::Routine CompleteTableCommand(QString accessToken, int commandId, QString status, QString result,
                                         OnDone onSuccess, OnError onError);
    Engine::Routine SendClientLog(ClientDebugLogDto log, OnDone onSuccess, OnError onError);

    // ---- Accounts, version, wallet, chests, deposits and withdrawals
    Engine::Routine Login(QString username, QString password, OnSuccess<LoginResponseDto> onSuccess, OnError onError);
    Engine::Routine Register(QString username, QString displayName, QString password,
                             OnSuccess<LoginResponseDto> onSuccess, OnError onError);
    Engine::Routine Register(QString username, QString displayName, QString password, QString pvnToken,
                             QString platform, QString appVersion, QString deviceId,
                             OnSuccess<LoginResponseDto> onSuccess, OnError onError);
    Engine::Routine GetMe(QString accessToken, OnSuccess<MeResponseDto> onSuccess, OnError onError);
    Engine::Routine UploadAvatar(QString accessToken, QByteArray pngBytes, OnSuccess<AvatarUploadResponseDto> onSuccess,
                                 OnError onError);
    Engine::Routine GetAppVersion(int versionCode, QString versionName, QString platform,
                                  OnSuccess<AppVersionResponseDto> onSuccess, OnError onError);
    Engine::Routine GetWallet(QString accessToken, OnSuccess<WalletDto> onSuccess, OnError onError);
    Engine::Routine GetWeeklyChestState(QString accessToken, OnSuccess<WeeklyChestStateResponseDto> onSuccess,
                                        OnError onError);
    Engine::Routine GetEliteChestState(QString accessToken, OnSuccess<EliteChestStateResponseDto> onSuccess,
                                       OnError onError);
    Engine::Routine ClaimWeeklyChest(QString accessToken, OnSuccess<WeeklyChestClaimResponseDto> onSuccess,
                                     OnError onError);
    Engine::Routine ClaimEliteChest(QString accessToken, OnSuccess<EliteChestClaimResponseDto> onSuccess,
                                    OnError onError);
    Engine::Routine GetRechargeMethods(QString accessToken, OnSuccess<RechargeMethodsResponseDto> onSuccess,
                                       OnError onError);
    Engine::Routine SubmitRechargeRequest(QString accessToken, QString methodKey, QString transactionNumber,
                                          QString transactionHash, QString amount,
                                          OnSuccess<RechargeSubmitResponseDto> onSuccess, OnError onError);
    Engine::Routine SubmitRechargeRequest(QString accessToken, QString methodKey, QString transactionNumber,
                                          QString transactionHash, QString amount, QString currency,
                                          OnSuccess<RechargeSubmitResponseDto> onSuccess, OnError onError);
    Engine::Routine SubmitWithdrawalRequest(QString accessToken, QString method, QString destination, QString amountUsd,
                                            OnSuccess<WithdrawalSubmitResponseDto> onSuccess, OnError onError);

    // ---- Tournaments and push registration
    Engine::Routine GetTournamentState(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                       OnError onError);
    Engine::Routine GetTournamentConfig(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                        OnError onError);
    Engine::Routine JoinTournament(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                   OnError onError, QString avatarKey = {});
    Engine::Routine LeaveTournament(QString accessToken, OnSuccess<TournamentLeaveResponseDto> onSuccess,
                                    OnError onError);
    Engine::Routine RegisterPushToken(QString accessToken, QString token, QString platform, QString appVersion,
                                      QString deviceId, OnDone onSuccess, OnError onError);
    Engine::Routine UnregisterPushToken(QString accessToken, QString token, OnDone onSuccess, OnError onError);

protected:
    void Awake() override;

private:
    // The current UTC time in milliseconds, for queries that no cache may answer.
    qint64 CacheBreaker();
    QString Production();

    QString _runtimeBaseUrl;
    bool _baseUrlLogged = false;
};

} // namespace Velkaro::Backend
