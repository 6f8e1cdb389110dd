// The calls of the player's account and money outside the tables. Sign-in and registration carry a
// password out and a token back, and a deposit's reference claims the payment: none of those bodies
// reaches the log.

#include "backend/BackendClient.h"
#include "backend/BackendRoutines.h"
#include "engine/http/UrlEscape.h"

namespace Velkaro::Backend
{

// Picks between two spellings of the same answer field. The snake_case value wins when it is not
// blank: "x" and "y" give "x", a blank and "y" give "y". If both are blank the second is returned
// as it stands, so callers still have to expect a blank result.
QString FirstOfPair(const QString& snakeCase, const QString& camelCase)
{
    return IsBlank(snakeCase) ? camelCase : snakeCase;
}

Engine::Routine BackendClient::Login(QString username, QString password, OnSuccess<LoginResponseDto> onSuccess,
                                     OnError onError)
{
    // The body is a local that ends with this call; it is written out below, before the routine is
    // handed back.
    const LoginRequestDto body{.username = username, .password = password};
    // The empty string takes the place of the access token, which the player does not have until
    // this call succeeds.
    return PostJson<LoginResponseDto>(*this, u"/auth/login", WriteBody(body), QString(), std::move(onSuccess),
                                      std::move(onError), BackendLog::NoBodies);
}

Engine::Routine BackendClient::Register(QString username, QString displayName, QString password,
                                        OnSuccess<LoginResponseDto> onSuccess, OnError onError)
{
    // The short form fills the four trailing fields with empty strings and shares the request code
    // of the long form, so a change to the request is made in one place.
    return Register(username, displayName, password, QString(), QString(), QString(), QString(), std::move(onSuccess),
                    std::move(onError));
}

// All seven leading parameters are strings, so the compiler does not notice two swapped arguments;
// keep the order the same here, in the header and at the callers.
Engine::Routine BackendClient::Register(QString username, QString displayName, QString password, QString pvnToken,
                                        QString platform, QString appVersion, QString deviceId,
                                        OnSuccess<LoginResponseDto> onSuccess, OnError onError)
{
    // Designated initialisers must follow the order in which the struct declares its members;
    // reordering them there breaks this line.
    const RegisterRequestDto body{.username = username,
                                  .displayName = displayName,
                                  .password = password,
                                  .pvnToken = pvnToken,
                                  .platform = platform,
                                  .appVersion = appVersion,
                                  .deviceId = deviceId};
    return PostJson<LoginResponseDto>(*this, u"/auth/register", WriteBody(body), QString(), std::move(onSuccess),
                                      std::move(onError), BackendLog::NoBodies);
}

Engine::Routine BackendClient::GetMe(QString accessToken, OnSuccess<MeResponseDto> onSuccess, OnError onError)
{
    // The path carries no player identifier: the access token alone tells the backend whose
    // profile is wanted.
    return GetJson<MeResponseDto>(*this, u"/me", accessToken, std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::UploadAvatar(QString accessToken, QByteArray pngBytes,
                                            OnSuccess<AvatarUploadResponseDto> onSuccess, OnError onError)
{
    // The bytes are moved into the request as they are, without a JSON wrapper. The content type
    // is fixed, so the caller must hand over an image already encoded as PNG.
    return PostBytes<AvatarUploadResponseDto>(*this, u"/me/avatar", std::move(pngBytes), "image/png", accessToken,
                                              std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::GetAppVersion(int versionCode, QString versionName, QString platform,
                                             OnSuccess<AppVersionResponseDto> onSuccess, OnError onError)
{
    // One arg call with three strings fills the markers in a single pass. Chained calls would
    // rescan the text already inserted: an escape such as %2F in the version name would be taken
    // for marker %2 and overwritten by the platform. The number is turned into a string first
    // because this overload takes strings only.
    const QString path =
        QStringLiteral("/api/app-version?version_code=%1&version_name=%2&platform=%3")
            .arg(QString::number(versionCode), Engine::EscapeUrlValue(versionName), Engine::EscapeUrlValue(platform));
    // Sent without a token, so the version can be checked before anyone signs in, and with its own
    // time limit in place of the default one.
    return GetJson<AppVersionResponseDto>(*this, path, QString(), std::move(onSuccess), std::move(onError),
                                          VersionTimeoutSeconds);
}

Engine::Routine BackendClient::GetWallet(QString accessToken, OnSuccess<WalletDto> onSuccess, OnError onError)
{
    // Caches key an answer by its whole URL, so a fresh ts value keeps an older balance from being
    // returned after coins have moved.
    return GetJson<WalletDto>(*this, QStringLiteral("/wallet?ts=%1").arg(CacheBreaker()), accessToken,
                              std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::GetWeeklyChestState(QString accessToken,
                                                   OnSuccess<WeeklyChestStateResponseDto> onSuccess, OnError onError)
{
    // Reads the state only; collecting the chest is a separate POST in ClaimWeeklyChest.
    return GetJson<WeeklyChestStateResponseDto>(*this, u"/chests/weekly/state", accessToken, std::move(onSuccess),
                                                std::move(onError));
}

Engine::Routine BackendClient::GetEliteChestState(QString accessToken, OnSuccess<EliteChestStateResponseDto> onSuccess,
                                                  OnError onError)
{
    return GetJson<EliteChestStateResponseDto>(*this, u"/chests/elite/state", accessToken, std::move(onSuccess),
                                               std::move(onError));
}

Engine::Routine BackendClient::ClaimWeeklyChest(QString accessToken, OnSuccess<WeeklyChestClaimResponseDto> onSuccess,
                                                OnError onError)
{
    // The claim sends an empty JSON object: it states no amount or player, and the backend works
    // from the path and the token. ReadInto wraps the typed callback so that RunClaim, which is
    // handed a prepared request instead of a DTO, can pass it the answer.
    return RunClaim(&GetRuntime(), FormPost(u"/chests/weekly/claim", "{}", accessToken, BackendLog::None),
                    ReadInto<WeeklyChestClaimResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::ClaimEliteChest(QString accessToken, OnSuccess<EliteChestClaimResponseDto> onSuccess,
                                               OnError onError)
{
    // Same course as the weekly claim; the path and the answer type are what differ.
    return RunClaim(&GetRuntime(), FormPost(u"/chests/elite/claim", "{}", accessToken, BackendLog::None),
                    ReadInto<EliteChestClaimResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::GetRechargeMethods(QString accessToken, OnSuccess<RechargeMethodsResponseDto> onSuccess,
                                                  OnError onError)
{
    // Varied like the wallet's address, here under the name "_", so that a changed list of payment
    // methods is not hidden by a cached one.
    return GetJson<RechargeMethodsResponseDto>(*this, QStringLiteral("/api/recharge/methods?_=%1").arg(CacheBreaker()),
                                               accessToken, std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::SubmitRechargeRequest(QString accessToken, QString methodKey, QString transactionNumber,
                                                     QString transactionHash, QString amount,
                                                     OnSuccess<RechargeSubmitResponseDto> onSuccess, OnError onError)
{
    // Without a currency from the caller the field goes out as an empty string, through the longer
    // overload.
    return SubmitRechargeRequest(accessToken, methodKey, transactionNumber, transactionHash, amount, QString(),
                                 std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::SubmitRechargeRequest(QString accessToken, QString methodKey, QString transactionNumber,
                                                     QString transactionHash, QString amount, QString currency,
                                                     OnSuccess<RechargeSubmitResponseDto> onSuccess, OnError onError)
{
    // The amount stays the text the caller gave; nothing here parses, rounds or checks it, so any
    // check of the input belongs before this call.
    const RechargeSubmitRequestDto body{.method_key = methodKey,
                                        .transaction_number = transactionNumber,
                                        .transaction_hash = transactionHash,
                                        .amount = amount,
                                        .currency = currency};
    return PostJson<RechargeSubmitResponseDto>(*this, u"/api/recharge/submit", WriteBody(body), accessToken,
                                               std::move(onSuccess), std::move(onError), BackendLog::NoBodies);
}

Engine::Routine BackendClient::SubmitWithdrawalRequest(QString accessToken, QString method, QString destination,
                                                       QString amountUsd,
                                                       OnSuccess<WithdrawalSubmitResponseDto> onSuccess,
                                                       OnError onError)
{
    // As with a deposit, the amount is passed on as text, which avoids the rounding a
    // floating-point value could bring: "0.10" stays "0.10".
    const WithdrawalSubmitRequestDto body{.method = method, .destination = destination, .amount_usd = amountUsd};
    return PostJson<WithdrawalSubmitResponseDto>(*this, u"/api/withdrawals/submit", WriteBody(body), accessToken,
                                                 std::move(onSuccess), std::move(onError));
}

} // namespace Velkaro::Backend
