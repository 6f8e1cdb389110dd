#include "backend/BackendClient.h"

#include "backend/AvatarNetworkKey.h"
#include "backend/BackendRoutines.h"
#include "engine/core/Runtime.h"
#include "engine/system/Environment.h"

namespace Velkaro::Backend
{

namespace
{

constexpr QStringView LoopbackName = u"localhost";
constexpr QStringView LoopbackAddress = u"127.0.0.1";

// Without white space around it and without any trailing "/".
QString Tidy(const QString& value)
{
    QString tidy = value.trimmed();
    while (tidy.endsWith(u'/'))
        tidy.chop(1);
    return tidy;
}

} // namespace

BackendClient& BackendClient::Ensure(Engine::Runtime& runtime)
{
    if (BackendClient* found = runtime.FindComponent<BackendClient>(true))
        return *found;
    return runtime.EnsurePersistent<BackendClient>(QString::fromLatin1(ObjectName));
}

QString BackendClient::ProductionBaseUrl(const Engine::Environment& environment)
{
    const QString configured =
        Tidy(environment.Variable(QString::fromLatin1(ProductionBaseUrlEnv)).value_or(QString()));
    return configured.isEmpty() ? Tidy(QStringLiteral(QUENZAL_PRODUCTION_BASE_URL)) : configured;
}

QString BackendClient::LocalDevelopmentBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:3000");
}

QString BackendClient::LegacyVpsBaseUrl()
{
    return QStringLiteral(QUENZAL_LEGACY_BASE_URL);
}

QString BackendClient::Production()
{
    return ProductionBaseUrl(GetRuntime().GetEnvironment());
}

void BackendClient::Awake()
{
    EnsureInitialized();
}

QString BackendClient::BaseUrl()
{
    EnsureInitialized();
    return _runtimeBaseUrl;
}

void BackendClient::SetBaseUrl(const QString& value)
{
    baseUrl = NormalizeBaseUrl(value, false, Production());
    _runtimeBaseUrl.clear();
    _baseUrlLogged = false;
}

void BackendClient::EnsureInitialized()
{
    Engine::Runtime& runtime = GetRuntime();
    const QString production = Production();
    const QString normalized = NormalizeBaseUrl(baseUrl, false, production);
    if (normalized != baseUrl)
    {
        const bool wasSet = !baseUrl.isNull();
        baseUrl = normalized;
        if (wasSet)
            runtime.GetLog().Info("[BackendClient] Backend URL normalized: {0}", normalized);
    }
    const QString overridden = ResolveDedicatedServerBaseUrlOverride(runtime.GetEnvironment());
    const QString resolved = IsBlank(overridden) ? normalized : overridden;
    if (resolved != _runtimeBaseUrl)
    {
        _runtimeBaseUrl = resolved;
        _baseUrlLogged = false;
    }
    if (_baseUrlLogged)
        return;
    _baseUrlLogged = true;
    runtime.GetLog().Info("[BackendClient] BaseUrl = {0}", _runtimeBaseUrl);
}

QString BackendClient::BuildUrl(QStringView path)
{
    EnsureInitialized();
    if (IsBlank(path))
        return _runtimeBaseUrl;
    const QString tail = path.toString();
    return path.startsWith(u'/') ? _runtimeBaseUrl + tail : _runtimeBaseUrl + u'/' + tail;
}

QString BackendClient::NormalizeBaseUrl(const QString& value, bool allowLocalDevelopment, const QString& production)
{
    if (IsBlank(value))
        return allowLocalDevelopment ? LocalDevelopmentBaseUrl() : production;
    QString tidy = Tidy(value);
    if (IsLegacyVpsUrl(tidy))
        return allowLocalDevelopment ? LocalDevelopmentBaseUrl() : production;
    if (!allowLocalDevelopment && IsLocalDevelopmentUrl(tidy))
        return production;
    return tidy;
}

QString BackendClient::ResolveDedicatedServerBaseUrlOverride(const Engine::Environment& environment)
{
    if (!environment.HasFlag(QString::fromLatin1(DedicatedServerArg)))
        return {};
    std::optional<QString> value = environment.ValueAfter(QString::fromLatin1(DedicatedBackendBaseUrlArg));
    if (!value || IsBlank(*value))
        value = environment.Variable(QString::fromLatin1(DedicatedBackendBaseUrlEnv));
    if (!value || IsBlank(*value))
        return {};
    return NormalizeBaseUrl(*value, true, ProductionBaseUrl(environment));
}

bool BackendClient::IsLocalDevelopmentUrl(const QString& value)
{
    return !IsBlank(value) &&
           (value.contains(LoopbackName, Qt::CaseInsensitive) || value.contains(LoopbackAddress, Qt::CaseInsensitive));
}

bool BackendClient::IsLegacyVpsUrl(const QString& value)
{
    return !IsBlank(value) && Tidy(value).compare(Tidy(LegacyVpsBaseUrl()), Qt::CaseInsensitive) == 0;
}

QString BackendClient::ShortenForLog(const QString& value, int maxLength)
{
    if (value.size() <= maxLength)
        return value;
    return value.left(maxLength) + QStringLiteral("...");
}

BackendRequest BackendClient::FormGet(QStringView path, const QString& accessToken, int timeoutSeconds, BackendLog log)
{
    BackendRequest request;
    request.http.method = Engine::HttpMethod::Get;
    request.http.url = BuildUrl(path);
    request.http.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : requestTimeoutSeconds;
    request.http.headers.emplace_back("Accept", "application/json");
    request.hasToken = !IsBlank(accessToken);
    if (request.hasToken)
        request.http.headers.emplace_back("Authorization", "Bearer " + accessToken.toUtf8());
    request.log = log;
    return request;
}

BackendRequest BackendClient::FormPost(QStringView path, QByteArray body, const QString& accessToken, BackendLog log,
                                       QByteArray contentType)
{
    BackendRequest request = FormGet(path, accessToken, requestTimeoutSeconds, log);
    request.http.method = Engine::HttpMethod::Post;
    request.http.body = std::move(body);
    request.http.headers.insert(request.http.headers.begin(), {"Content-Type", std::move(contentType)});
    return request;
}

Engine::Routine BackendClient::GetRaw(QString path, QString accessToken, OnText onSuccess, OnError onError)
{
    return RunRaw(&GetRuntime(), FormGet(path, accessToken), std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::PostRaw(QString path, QString body, QString accessToken, OnText onSuccess,
                                       OnError onError)
{
    return RunRaw(&GetRuntime(), FormPost(path, body.toUtf8(), accessToken), std::move(onSuccess), std::move(onError));
}

Engine::Routine BackendClient::HealthCheck(OnText onSuccess, OnError onError)
{
    return GetRaw(QStringLiteral("/"), QString(), std::move(onSuccess), std::move(onError));
}

qint64 BackendClient::CacheBreaker()
{
    return GetRuntime().GetClock().UtcNow().toMSecsSinceEpoch();
}

QString BackendClient::SelectedTableAvatarKey()
{
    const QString chosen = GetRuntime().GetSettings().GetString(QString::fromLatin1(SelectedAvatarSetting));
    return AvatarNetworkKey::ToNetworkKey(chosen);
}

} // namespace Velkaro::Backend
