/*
 * Answers HTTP-style requests for a local game backend, turning a method, target, headers and body
 * into a status, headers and body. Handle stamps the request with one time, lets due tables fill,
 * then routes it inside a store transaction that is committed when the reply's status is below
 * 400. Route picks a handler by path and method and checks the caller first, leaving the user id
 * in the Context that the handlers share. Accounts, sessions, the version policy and client logs
 * are dealt with here in SQL; the rest goes to the components built over the same Store and
 * Ledger. Calls to the table launcher are held until the writes behind them are committed, and
 * dropped when the request is refused or throws.
 */
#include "local_backend/logic/LocalBackend.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "local_backend/logic/Chests.h"
#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/MonitorRecords.h"
#include "local_backend/logic/Notices.h"
#include "local_backend/logic/Payments.h"
#include "local_backend/logic/Records.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"
#include "local_backend/logic/TableRecords.h"
#include "local_backend/logic/WalletRecords.h"

#include <QLocale>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <sodium.h>

namespace Velkaro::LocalBackend
{

// What one request carries through routing and its handler. It holds a reference to the request,
// so it must not outlive the Handle call that builds it.
struct Context
{
    const Request& request;
    QString path;
    QUrlQuery query;
    // Read from the clock once, so one request's rows, chest and table decisions and Date header
    // agree on the time.
    QDateTime now;
    QString nowText;
    // Stays 0 on routes open to anyone, and is 0 too for a caller with the monitor token; a
    // player's id comes from the sessions table.
    qint64 userId = 0; // set by Authenticate
};

namespace
{

// The lengths here are compared with QString::size(), which counts UTF-16 units, so a character
// outside the basic plane counts as two.
constexpr qsizetype MaxNameLength = 32;
constexpr qsizetype MinPasswordLength = 6;
constexpr qsizetype MaxPasswordLength = 128;
constexpr qsizetype MaxDeviceIdLength = 128;
constexpr qsizetype MaxSupportTextLength = 2000;
constexpr qsizetype MaxLogMessageLength = 4000;
// Also caps the platform and app version at registration, and the name and address in the version
// policy.
constexpr qsizetype MaxLogFieldLength = 200;
constexpr qint64 KeptClientLogs = 10000;

// A text that the reader left unset, or that was never set, is stored and written as the empty text.
QString TimeText(const QDateTime& time)
{
    // Converting to UTC first gives one fixed-width form, such as 2026-12-29T06:41:05.000Z, so
    // stored times compare as text in time order.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The HTTP date form: "Tue, 29 Dec 2026 06:41:05 GMT".
QByteArray HttpDate(const QDateTime& time)
{
    // The C locale keeps day and month names English whatever the machine's language. GMT is a
    // quoted literal, not a computed zone, so the time must be in UTC before it is formatted.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

// True if the text holds a control character, an invisible format character such as a zero-width
// joiner, or, unless blanks are allowed, white space. A tab is refused even with blanks allowed,
// as it is a control character. Empty text gives false, so callers check the length themselves.
bool HasControlOrBlank(const QString& text, bool blanksAllowed)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            (!blanksAllowed && c.isSpace()))
            return true;
    return false;
}

// Gives no value when the body can't be read as T; the handlers here answer that with BadJson.
template <class T>
std::optional<T> ReadBody(const Context& context)
{
    return Engine::ReadJson<T>(context.request.body);
}

} // namespace

// Members are initialized in the order the class declares them, not the order written here, so the
// store must be declared before the ledger, and both before the components that take them by
// reference. The random source and the log are held by reference and must outlive the backend.
Backend::Backend(Options options, UtcClock clock, Engine::Random& random, Engine::Log& log)
    : _options(std::move(options)), _clock(std::move(clock)), _random(random), _log(log),
      _store(std::make_unique<Store>(_options.dataFolder)), _ledger(std::make_unique<Ledger>(*_store)),
      _notices(std::make_unique<Notices>(*_store, _random, _log)),
      _tables(std::make_unique<Tables>(*_store, *_ledger, *_notices, _random, _options.tables)),
      _monitor(std::make_unique<Monitor>(*_store)), _payments(std::make_unique<Payments>(*_store, *_ledger, *_notices)),
      _chests(std::make_unique<Chests>(*_store, *_ledger)),
      _tournaments(std::make_unique<Tournaments>(*_store, *_ledger, *_tables, *_notices, _random, _options.tournaments))
{
    // With a blank setting a random token is made, and just its digest outlives the constructor.
    // Nobody is told that token, so the operator's routes then refuse their callers.
    const QString monitorToken = _options.monitorToken.trimmed().isEmpty() ? NewToken(_random) : _options.monitorToken;
    _monitorTokenDigest = TokenDigest(monitorToken);
    // From here on the digest is what tokens are compared with, so the plain text need not stay in
    // memory.
    _options.monitorToken.clear();
    // A hash of a random password at the same cost as real ones. Login verifies against it when
    // the user name is unknown.
    _decoyHash = HashPassword(NewToken(_random), _options.passwordCost).value_or(QByteArray());

    Transaction transaction(*_store);
    // The returned id is not needed yet; the call is made for its effect on the store, hence the
    // transaction and commit around it.
    _ledger->HouseAccount(QString::fromLatin1(Ledger::MintAccount), TimeText(_clock()));
    transaction.Commit();
}

Backend::~Backend() = default;

// Runs one request from start to finish. Standard exceptions thrown while filling or routing
// become a 500 reply, with the reason going to the log and not to the caller.
Reply Backend::Handle(const Request& request)
{
    const QUrl url = QUrl::fromEncoded(request.target.toUtf8());
    Context context{
        .request = request, .path = url.path(), .query = QUrlQuery(url), .now = _clock().toUTC(), .nowText = {}};
    // Filled after the initializer because it is derived from the now member, keeping the text and
    // the date the same instant.
    context.nowText = TimeText(context.now);

    Reply reply;
    // Checked before the store is touched, so an oversized request fills no tables either. A body
    // of exactly the maximum size still passes.
    if (request.body.size() > _options.maxBodyBytes)
    {
        reply = Error(400, "body_too_large",
                      QStringLiteral("The body is larger than %1 bytes.").arg(_options.maxBodyBytes));
    }
    else
    {
        try
        {
            // The tables that waited long enough are filled first, whatever the request, so that
            // every reply sees them as they stand at the request's time.
            {
                // A transaction of its own, ended before routing starts: tables filled here stay
                // filled even if the request itself is refused.
                Transaction filling(*_store);
                _tables->FillDueTables(context.now);
                _tournaments->FillDue(context.now);
                filling.Commit();
            }
            // Must come before Route: launcher calls left from the filling would otherwise be
            // thrown away by DropLauncherCalls when the request is refused, though their tables
            // are already committed.
            _tables->CallLauncher();
            Transaction transaction(*_store);
            reply = Route(context);
            // The status alone decides whether the writes are kept. A handler may therefore return
            // an error after it has written something, but must not answer 400 or above for work
            // that should stay.
            if (reply.status < 400)
            {
                // Commit comes first, so the launcher isn't called for a table whose rows could
                // still fail to be stored.
                transaction.Commit();
                _tables->CallLauncher();
            }
            else
                _tables->DropLauncherCalls();
        }
        catch (const std::exception& failure)
        {
            // Calls collected before the throw belong to work that was not committed; left in
            // place, they would go out with a later request.
            _tables->DropLauncherCalls();
            _log.Error("[LocalBackend] Request failed. Path={0}, Reason={1}", context.path, failure.what());
            reply = Error(500, "internal_error", QStringLiteral("The request could not be completed."));
        }
    }
    // Added after the branches, so refusals and failures carry these headers as well. Replies can
    // hold session tokens and balances, which no-store keeps out of caches.
    reply.headers.emplace_back("Date", HttpDate(context.now));
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

// Cancels a table whose server process has ended. It runs outside Handle, so it needs its own
// transaction, launcher calls and exception handling; a standard exception is logged and doesn't
// reach the caller.
void Backend::TableServerEnded(const QString& tableKey, const QDateTime& now)
{
    try
    {
        Transaction transaction(*_store);
        const bool cancelled = _tables->ServerEnded(tableKey, now.toUTC());
        transaction.Commit();
        // That server is gone already; a tournament's other tables, closed with it, are not.
        _tables->DropLauncherCallsOf(tableKey);
        // Sends what remains after the ended table's own calls were removed, and only once the
        // cancellation is committed.
        _tables->CallLauncher();
        // Tested after the commit, so the warning appears only for a cancellation that was really
        // stored.
        if (cancelled)
            _log.Warning("[LocalBackend] A table's server ended while the table was open; it is cancelled. "
                         "TableKey={0}",
                         tableKey);
    }
    catch (const std::exception& failure)
    {
        _tables->DropLauncherCalls();
        _log.Error("[LocalBackend] A table whose server ended could not be cancelled. TableKey={0}, Reason={1}",
                   tableKey, failure.what());
    }
}

// Tries the two path shapes with a variable part first, then the table of fixed paths. Whichever
// matches, the caller is authenticated before the handler runs, except on routes open to anyone.
Reply Backend::Route(Context& context)
{
    // No value means the path isn't of this shape, and the search goes on; a reply, even a
    // refusal, ends it.
    if (auto reply = RouteTableKeyPath(context))
        return *reply;
    if (auto reply = RouteCommandPath(context))
        return *reply;
    enum class Access
    {
        Anyone,
        Player,
        // Takes a player's session or the monitor token. The handler tells them apart by the user
        // id, which is 0 for the token.
        PlayerOrTableServer,
        Operator, // the monitor token alone
    };
    struct Entry
    {
        const char* method;
        const char* path;
        Access access;
        Reply (Backend::*handler)(Context&);
    };
    // The access column is what makes the user id meaningful. A handler that reads context.userId
    // but is listed as Anyone would run as user 0.
    static constexpr Entry Routes[] = {
        {"GET", "/", Access::Anyone, &Backend::Health},
        {"POST", "/auth/register", Access::Anyone, &Backend::Register},
        {"POST", "/auth/login", Access::Anyone, &Backend::Login},
        {"GET", "/me", Access::Player, &Backend::Me},
        {"GET", "/wallet", Access::Player, &Backend::Wallet},
        {"GET", "/api/app-version", Access::Anyone, &Backend::AppVersion},
        {"GET", "/support/whatsapp", Access::Anyone, &Backend::SupportPage},
        {"POST", "/debug/client-log", Access::Anyone, &Backend::ClientLog},
        {"POST", "/api/tables/free/join", Access::Player, &Backend::JoinFreeTable},
        {"POST", "/api/tables/free-trix-complex/join", Access::Player, &Backend::JoinFreeTrixComplexTable},
        {"POST", "/api/tables/paid/join", Access::Player, &Backend::JoinPaidTable},
        {"GET", "/api/tables/active", Access::Player, &Backend::ActiveTable},
        {"GET", "/admin-table-monitor/free-roster", Access::PlayerOrTableServer, &Backend::FreeRoster},
        {"POST", "/paid-tables/start", Access::PlayerOrTableServer, &Backend::StartPaidTable},
        {"POST", "/paid-tables/settle", Access::PlayerOrTableServer, &Backend::SettlePaidTable},
        {"POST", "/paid-tables/finalize", Access::PlayerOrTableServer, &Backend::FinalizePaidTable},
        {"POST", "/paid-tables/cancel", Access::PlayerOrTableServer, &Backend::CancelPaidTable},
        {"POST", "/admin-table-monitor/upsert", Access::PlayerOrTableServer, &Backend::MonitorUpsert},
        {"POST", "/admin-table-monitor/round", Access::PlayerOrTableServer, &Backend::MonitorRound},
        {"POST", "/admin-table-monitor/card-plays", Access::PlayerOrTableServer, &Backend::MonitorCardPlays},
        {"GET", "/admin/tables/commands/pending", Access::PlayerOrTableServer, &Backend::PendingCommands},
        {"GET", "/api/recharge/methods", Access::Player, &Backend::RechargeMethods},
        {"POST", "/api/recharge/submit", Access::Player, &Backend::SubmitRecharge},
        {"POST", "/api/withdrawals/submit", Access::Player, &Backend::SubmitWithdrawal},
        {"GET", "/chests/weekly/state", Access::Player, &Backend::WeeklyChestState},
        {"POST", "/chests/weekly/claim", Access::Player, &Backend::WeeklyChestClaim},
        {"GET", "/chests/elite/state", Access::Player, &Backend::EliteChestState},
        {"POST", "/chests/elite/claim", Access::Player, &Backend::EliteChestClaim},
        {"GET", "/api/tournaments/state", Access::Player, &Backend::TournamentState},
        {"GET", "/api/tournaments/config", Access::Player, &Backend::TournamentState},
        {"POST", "/api/tournaments/join", Access::Player, &Backend::TournamentJoin},
        {"POST", "/api/tournaments/leave", Access::Player, &Backend::TournamentLeave},
        {"POST", "/api/push/register", Access::Player, &Backend::PushRegister},
        {"POST", "/api/push/unregister", Access::Player, &Backend::PushUnregister},
        {"GET", "/api/push/in-app", Access::Player, &Backend::PushInbox},
        {"POST", "/local/tables/commands", Access::Operator, &Backend::QueueCommand},
        {"POST", "/local/app-version", Access::Operator, &Backend::SetVersionPolicy},
        {"POST", "/local/chests/elite/wins", Access::Operator, &Backend::GrantEliteWins},
        {"POST", "/local/recharge/methods", Access::Operator, &Backend::SetRechargeMethods},
        {"POST", "/local/push/notices", Access::Operator, &Backend::PostNotice},
    };
    // Tells a wrong method from an unknown path: GET /auth/login gives 405, while GET
    // /auth/nothing gives 404.
    bool pathKnown = false;
    for (const Entry& entry : Routes)
    {
        // The whole path must match, so /me/ with its trailing slash is not /me and ends as 404.
        if (context.path != QLatin1String(entry.path))
            continue;
        pathKnown = true;
        // The search continues instead of refusing at once, so a path can be listed again with
        // another method.
        if (context.request.method != entry.method)
            continue;
        Reply refusal;
        if (entry.access == Access::Operator && !AuthenticateOperator(context, refusal))
            return refusal;
        // The last argument admits the monitor token only on routes shared with table servers; on
        // player routes it is looked up like any session token.
        if ((entry.access == Access::Player || entry.access == Access::PlayerOrTableServer) &&
            !Authenticate(context, refusal, entry.access == Access::PlayerOrTableServer))
            return refusal;
        return (this->*entry.handler)(context);
    }
    const QString line = QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(context.request.method), context.path);
    return pathKnown ? Error(405, "method_not_allowed", line) : Error(404, "not_found", line);
}

// Handles /api/tables/KEY/reconnect and /api/tables/KEY/leave. For /api/tables/T1/leave the prefix
// is 12 characters and the last slash is at 14, so the key is the 2 characters T1 and the action
// is leave.
std::optional<Reply> Backend::RouteTableKeyPath(Context& context)
{
    static const QString Prefix = QStringLiteral("/api/tables/");
    const QString path = QUrl::fromEncoded(context.request.target.toUtf8()).path(QUrl::FullyDecoded);
    if (!path.startsWith(Prefix))
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // In /api/tables/active the last slash belongs to the prefix, at 11, so there is no key; the
    // fixed routes take that path.
    if (slash < Prefix.size())
        return std::nullopt;
    const QString action = path.sliced(slash + 1);
    const QString key = path.sliced(Prefix.size(), slash - Prefix.size());
    // The path is already decoded, so a key written with %2F shows its slash here and is turned
    // away. The three names are the first segments of the join routes and can't serve as table
    // keys.
    if ((action != u"reconnect" && action != u"leave") || key.contains(QLatin1Char('/')) || key == u"free" ||
        key == u"paid" || key == u"free-trix-complex")
        return std::nullopt;
    if (context.request.method != "POST")
        return Error(405, "method_not_allowed",
                     QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(context.request.method), context.path));
    Reply refusal;
    // Called without the table server flag, so only a player's session can reconnect or leave.
    if (!Authenticate(context, refusal))
        return refusal;
    if (action == u"reconnect")
        return _tables->Reconnect(context.userId, key);
    // The body must parse as a leave request, though nothing from it is passed on. Reconnect
    // doesn't look at its body.
    if (!ReadBody<GameTableLeaveRequestDto>(context))
        return BadJson();
    return _tables->Leave(context.userId, key, context.now);
}

// Handles /admin/tables/commands/ID/done. A path whose ID isn't a positive whole number gives no
// value, and Route then answers it as not found.
std::optional<Reply> Backend::RouteCommandPath(Context& context)
{
    static const QString Prefix = QStringLiteral("/admin/tables/commands/");
    static const QString Suffix = QStringLiteral("/done");
    const QString& path = context.path;
    // The length test keeps prefix and suffix from sharing a slash. /admin/tables/commands/done
    // starts and ends correctly but has 27 characters against 23 + 5 = 28, and slicing it would
    // ask for a negative length.
    if (!path.startsWith(Prefix) || !path.endsWith(Suffix) || path.size() <= Prefix.size() + Suffix.size())
        return std::nullopt;
    const QString idText = path.sliced(Prefix.size(), path.size() - Prefix.size() - Suffix.size());
    bool readable = false;
    const qint64 id = idText.toLongLong(&readable);
    // The conversion also fails on numbers too large for 64 bits. It accepts a leading plus, so
    // that spelling is refused separately.
    if (!readable || id <= 0 || idText.startsWith(QLatin1Char('+')))
        return std::nullopt;
    if (context.request.method != "POST")
        return Error(405, "method_not_allowed",
                     QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(context.request.method), context.path));
    Reply refusal;
    if (!Authenticate(context, refusal, true))
        return refusal;
    return _monitor->CompleteCommand(context.userId, id, context.request.body, context.nowText);
}

// Stores the report, then, when it came from a table server and says finished, tells the tables
// that the game is over. Both happen in the request's transaction, so they are kept or lost
// together.
Reply Backend::MonitorUpsert(Context& context)
{
    Reply reply = _monitor->Upsert(context.userId, context.request.body, context.nowText);
    // Only a table server reports a table that the backend seated.
    if (reply.status < 400 && context.userId == 0)
        if (const auto report = Engine::ReadJson<TableMonitorUpsertDto>(context.request.body);
            report && report->status.trimmed() == u"finished")
            _tables->FreeGameOver(report->tableKey.trimmed(), context.nowText);
    return reply;
}

Reply Backend::MonitorRound(Context& context)
{
    return _monitor->Round(context.userId, context.request.body, context.nowText);
}

Reply Backend::MonitorCardPlays(Context& context)
{
    return _monitor->CardPlays(context.userId, context.request.body, context.nowText);
}

// A missing tableKey reaches the monitor as empty text, not as an error from here.
Reply Backend::PendingCommands(Context& context)
{
    return _monitor->PendingCommands(
        context.userId, context.query.queryItemValue(QStringLiteral("tableKey"), QUrl::FullyDecoded).trimmed());
}

Reply Backend::QueueCommand(Context& context)
{
    return _monitor->QueueCommand(context.request.body, context.nowText);
}

// Replaces the policy that AppVersion answers with. The new one applies from the next request on
// and takes the place of the one given in the options.
Reply Backend::SetVersionPolicy(Context& context)
{
    const auto body = ReadBody<VersionPolicyDto>(context);
    if (!body)
        return BadJson();
    // Equal codes are allowed and make every version below the latest a forced update. Two zeros
    // force nobody, since no accepted version code is below 0.
    if (body->latestVersionCode < 0 || body->minVersionCode < 0 || body->minVersionCode > body->latestVersionCode)
        return Error(400, "invalid_version_policy",
                     QStringLiteral("The codes are whole numbers, the least one no more than the latest."));
    if (body->latestVersionName.size() > MaxLogFieldLength || body->updateUrl.size() > MaxLogFieldLength)
        return Error(400, "invalid_version_policy",
                     QStringLiteral("A name or address has at most %1 characters.").arg(MaxLogFieldLength));
    // The fixed id 1 keeps the table to a single row: a second policy replaces the first.
    _store->Run(QStringLiteral("INSERT OR REPLACE INTO version_policy (id, latest_version_code, min_version_code, "
                               "latest_version_name, update_url, updated_at) VALUES (1, ?, ?, ?, ?, ?)"),
                {body->latestVersionCode, body->minVersionCode, Text(body->latestVersionName.trimmed()),
                 Text(body->updateUrl.trimmed()), context.nowText});
    return Json(OkResponseDto{.ok = true});
}

// Until an operator has stored a policy there is no row, and the one from the options holds.
VersionPolicy Backend::CurrentVersionPolicy()
{
    QSqlQuery query = _store->Run(QStringLiteral("SELECT latest_version_code, min_version_code, latest_version_name, "
                                                 "update_url FROM version_policy WHERE id = 1"));
    if (!query.next())
        return _options.version;
    return VersionPolicy{.latestVersionCode = query.value(0).toInt(),
                         .minVersionCode = query.value(1).toInt(),
                         .latestVersionName = query.value(2).toString(),
                         .updateUrl = query.value(3).toString()};
}

// Like the other join handlers, passes the raw body on; reading and checking it is left to the
// tables.
Reply Backend::JoinFreeTable(Context& context)
{
    return _tables->JoinFree(context.userId, context.request.body, context.now);
}

Reply Backend::JoinFreeTrixComplexTable(Context& context)
{
    return _tables->JoinFreeTrixComplex(context.userId, context.request.body, context.now);
}

Reply Backend::JoinPaidTable(Context& context)
{
    return _tables->JoinPaid(context.userId, context.request.body, context.now);
}

Reply Backend::ActiveTable(Context& context)
{
    return _tables->Active(context.userId);
}

Reply Backend::FreeRoster(Context& context)
{
    return _tables->FreeRoster(context.query.queryItemValue(QStringLiteral("tableKey"), QUrl::FullyDecoded).trimmed());
}

// The braces build the caller argument from the user id. A table server arrives here as 0, a
// player as their own id; the settle, finalize and cancel handlers do the same.
Reply Backend::StartPaidTable(Context& context)
{
    return _tables->StartPaid({context.userId}, context.request.body, context.now);
}

Reply Backend::SettlePaidTable(Context& context)
{
    return _tables->SettlePaid({context.userId}, context.request.body, context.now);
}

Reply Backend::FinalizePaidTable(Context& context)
{
    return _tables->FinalizePaid({context.userId}, context.request.body, context.now);
}

Reply Backend::CancelPaidTable(Context& context)
{
    return _tables->CancelPaid({context.userId}, context.request.body, context.now);
}

Reply Backend::RechargeMethods(Context&)
{
    return _payments->Methods();
}

// Takes the user id from the session, not from the body. Whatever the call writes is kept only if
// its reply is below 400.
Reply Backend::SubmitRecharge(Context& context)
{
    return _payments->SubmitRecharge(context.userId, context.request.body, context.nowText);
}

Reply Backend::SubmitWithdrawal(Context& context)
{
    return _payments->SubmitWithdrawal(context.userId, context.request.body, context.nowText);
}

Reply Backend::WeeklyChestState(Context& context)
{
    return _chests->WeeklyState(context.userId, context.now);
}

// Uses the same request time as the state handler, so the wait is measured by the server's clock
// and not by anything the client sends.
Reply Backend::WeeklyChestClaim(Context& context)
{
    return _chests->WeeklyClaim(context.userId, context.now);
}

Reply Backend::EliteChestState(Context& context)
{
    return _chests->EliteState(context.userId, context.now);
}

Reply Backend::EliteChestClaim(Context& context)
{
    return _chests->EliteClaim(context.userId, context.now);
}

Reply Backend::SetRechargeMethods(Context& context)
{
    return _payments->SetMethods(context.request.body);
}

// No user id is passed, because an operator's is 0; the body alone can say whom the wins are for.
Reply Backend::GrantEliteWins(Context& context)
{
    return _chests->GrantEliteWins(context.request.body, context.now);
}

// Serves both the state and the config path, which therefore give the same reply.
Reply Backend::TournamentState(Context& context)
{
    return _tournaments->State(context.userId, context.now);
}

Reply Backend::TournamentJoin(Context& context)
{
    return _tournaments->Join(context.userId, context.request.body, context.now);
}

Reply Backend::TournamentLeave(Context& context)
{
    return _tournaments->Leave(context.userId, context.now);
}

Reply Backend::PushRegister(Context& context)
{
    return _notices->Register(context.userId, context.request.body, context.nowText);
}

Reply Backend::PushUnregister(Context& context)
{
    return _notices->Unregister(context.userId, context.request.body);
}

// The after value is passed on as text, untrimmed and unchecked; when the query lacks it, it is
// empty.
Reply Backend::PushInbox(Context& context)
{
    return _notices->Inbox(context.userId, context.query.queryItemValue(QStringLiteral("after"), QUrl::FullyDecoded));
}

Reply Backend::PostNotice(Context& context)
{
    return _notices->PostFromOperator(context.request.body, context.nowText);
}

Reply Backend::Health(Context&)
{
    return Json(OkResponseDto{.ok = true});
}

// Creates the user, the wallet, the starting coins and the first session in the request's one
// transaction, so a failure at a later step leaves no half-made account. Checks run from cheap to
// costly: the fields, then the lookups, then the password hash.
Reply Backend::Register(Context& context)
{
    const auto body = ReadBody<RegisterRequestDto>(context);
    if (!body)
        return BadJson();
    const QString username = body->username.trimmed();
    // A blank shown name falls back to the user name, so it is never stored empty.
    const QString displayName = body->displayName.trimmed().isEmpty() ? username : body->displayName.trimmed();
    const QString deviceId = body->deviceId.trimmed();

    // Measured after trimming: a name of two letters padded with spaces is still too short.
    if (username.size() < 3 || username.size() > MaxNameLength || HasControlOrBlank(username, false))
        return Error(400, "invalid_name",
                     QStringLiteral("A user name has 3 to %1 characters and no spaces.").arg(MaxNameLength));
    if (displayName.size() > MaxNameLength || HasControlOrBlank(displayName, true))
        return Error(400, "invalid_display_name",
                     QStringLiteral("A shown name has at most %1 characters.").arg(MaxNameLength));
    // The password is neither trimmed nor searched for blanks, so spaces at its ends count and
    // must be typed again at login.
    if (body->password.size() < MinPasswordLength || body->password.size() > MaxPasswordLength)
        return Error(
            400, "invalid_password",
            QStringLiteral("A password has %1 to %2 characters.").arg(MinPasswordLength).arg(MaxPasswordLength));
    if (deviceId.isEmpty() || deviceId.size() > MaxDeviceIdLength)
        return Error(400, "device_id_required", QStringLiteral("Registration needs the device id."));

    // One account per device: a second registration with the same trimmed device id gets 409,
    // whatever name it asks for.
    if (_store->Value(QStringLiteral("SELECT 1 FROM users WHERE device_id = ?"), {deviceId}).isValid())
        return Error(409, "device_already_registered", QStringLiteral("This device has an account already."));
    // Folding case makes Player and PLAYER the same key, so they can't be two accounts. Login must
    // fold in the same way or it would not find the row.
    const QString usernameKey = username.toCaseFolded();
    if (_store->Value(QStringLiteral("SELECT 1 FROM users WHERE username_key = ?"), {usernameKey}).isValid())
        return Error(409, "username_taken", QStringLiteral("That username is taken."));

    // Hashing is slow by design, so it waits until the request has passed the other checks.
    const auto hash = HashPassword(body->password, _options.passwordCost);
    // Thrown rather than returned, since the client did nothing wrong: Handle turns it into a 500
    // and nothing is committed.
    if (!hash)
        throw StoreError("The password hash could not be made.");
    // The role is not among the columns, so it takes the table's default. Platform, app version
    // and push token are cut to length instead of being refused.
    const qint64 userId =
        _store
            ->Run(QStringLiteral("INSERT INTO users (username, username_key, display_name, password_hash, device_id, "
                                 "platform, app_version, push_token, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {username, usernameKey, displayName, QString::fromLatin1(*hash), deviceId,
                   Text(body->platform.left(MaxLogFieldLength)), Text(body->appVersion.left(MaxLogFieldLength)),
                   Text(body->pvnToken.left(MaxLogMessageLength)), context.nowText})
            .lastInsertId()
            .toLongLong();

    const qint64 wallet = _ledger->OpenWallet(userId, context.nowText);
    // With zero starting coins no transfer is written, and the new wallet stays as OpenWallet left
    // it.
    if (_options.startingCoins > 0)
    {
        const qint64 mint = _ledger->HouseAccount(QString::fromLatin1(Ledger::MintAccount), context.nowText);
        // The two amounts cancel out: with 500 starting coins the mint goes down by 500 and the
        // wallet up by 500, so the entries sum to zero.
        const LedgerEntry entries[] = {{mint, -_options.startingCoins}, {wallet, _options.startingCoins}};
        _ledger->Transfer(QStringLiteral("starting_coins"), QStringLiteral("user:%1").arg(userId), entries,
                          context.nowText);
    }
    _log.Info("[LocalBackend] Account registered. UserId={0}", userId);
    // A new account is signed in at once; the client needs no separate login.
    return SignIn(userId, context);
}

// Gives the same refusal for an unknown name and a wrong password, and does the password check in
// both cases, so neither the reply nor skipped work tells them apart.
Reply Backend::Login(Context& context)
{
    const auto body = ReadBody<LoginRequestDto>(context);
    if (!body)
        return BadJson();
    QSqlQuery user = _store->Run(QStringLiteral("SELECT id, password_hash FROM users WHERE username_key = ?"),
                                 {body->username.trimmed().toCaseFolded()});
    // An overlong password counts as not found even when the name exists, since registration could
    // not have accepted it.
    const bool found = user.next() && body->password.size() <= MaxPasswordLength;
    const QByteArray hash = found ? user.value(1).toString().toLatin1() : _decoyHash;
    // The order matters: VerifyPassword stands first so that it runs even when nothing was found.
    // The second test then refuses a match against the decoy. Cutting the password bounds the work
    // for a long one.
    if (!VerifyPassword(body->password.left(MaxPasswordLength), hash) || !found)
        return Error(401, "invalid_credentials", QStringLiteral("Wrong user name or password."));
    return SignIn(user.value(0).toLongLong(), context);
}

Reply Backend::Me(Context& context)
{
    return Json(LoadMe(context.userId, context.now));
}

// Opens a session and returns the plain token beside the user's record. Both happen before Handle
// commits, so a failed load leaves no session behind.
Reply Backend::SignIn(qint64 userId, const Context& context)
{
    QString token = OpenSession(userId, context.nowText);
    return Json(LoginResponseDto{LoadMe(userId, context.now), std::move(token)});
}

// The user's record, and the chests' state as of now.
MeResponseDto Backend::LoadMe(qint64 userId, const QDateTime& now)
{
    QSqlQuery user =
        _store->Run(QStringLiteral("SELECT username, display_name, role FROM users WHERE id = ?"), {userId});
    // The id comes from a session or from a user just inserted, so a missing row means the store
    // contradicts itself, and the client gets a 500.
    if (!user.next())
        throw StoreError("A session names no user.");
    // The namespace is needed: inside Backend the bare name means the handler method
    // EliteChestState, which hides the type.
    const LocalBackend::EliteChestState elite = _chests->Elite(userId);
    MeResponseDto me{.user = AuthUserDto{.id = QString::number(userId),
                                         .username = user.value(0).toString(),
                                         .displayName = user.value(1).toString(),
                                         .role = user.value(2).toString()},
                     .server_now = TimeText(now),
                     .weekly_chest_next_at = TimeText(_chests->WeeklyNextAt(userId, now))};
    me.elite_chest_progress = elite.progress;
    me.elite_chest_star_progress = elite.starProgress;
    me.elite_chest_required_wins = elite.requiredWins;
    me.elite_chest_ready_count = elite.readyCount;
    return me;
}

Reply Backend::Wallet(Context& context)
{
    const auto wallet = _ledger->Wallet(context.userId);
    // Registration opens the wallet in the same transaction as the user, so a missing one is
    // treated as a broken store and not as an empty balance.
    if (!wallet)
        throw StoreError("A user has no wallet.");
    // A coin is a dollar; what the house gave is played, never withdrawn.
    return Json(WalletDto{.id = QString::number(wallet->id),
                          .userId = QString::number(context.userId),
                          .balance = wallet->balance,
                          .withdrawableBalance = double(_payments->WithdrawableCoins(context.userId)),
                          .version = wallet->version,
                          .createdAt = wallet->createdAt,
                          .updatedAt = wallet->updatedAt});
}

// Compares the client's version code with the policy. With a least code of 5 and a latest of 8,
// version 3 must update, 6 is told of a newer version, and 8 gets an empty message.
Reply Backend::AppVersion(Context& context)
{
    const QString text = context.query.queryItemValue(QStringLiteral("version_code"), QUrl::FullyDecoded).trimmed();
    // Starts true because a missing or blank code skips the conversion and counts as version 0,
    // which must update whenever the least code is above 0.
    bool readable = true;
    const int versionCode = text.isEmpty() ? 0 : text.toInt(&readable);
    if (!readable || versionCode < 0)
        return Error(400, "invalid_version_code", QStringLiteral("version_code must be a whole number."));
    const VersionPolicy policy = CurrentVersionPolicy();
    const bool force = versionCode < policy.minVersionCode;
    QString message;
    if (force)
        message = QStringLiteral("هذا الإصدار لم يعد مدعوماً، حدّث التطبيق للمتابعة");
    else if (versionCode < policy.latestVersionCode)
        message = QStringLiteral("يتوفر إصدار جديد من التطبيق");
    return Json(AppVersionResponseDto{.ok = true,
                                      .latest_version_code = policy.latestVersionCode,
                                      .min_version_code = policy.minVersionCode,
                                      .latest_version_name = Text(policy.latestVersionName),
                                      .update_url = Text(policy.updateUrl),
                                      .message = Text(message),
                                      .force_update = force});
}

// Shows the text from the query as an HTML page. Escaping turns markup in the text into plain
// characters, and as arg is applied once, a %1 inside the text stays as written.
Reply Backend::SupportPage(Context& context)
{
    const QString text = context.query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    // The limit applies to the decoded text before escaping, so the page itself can be longer.
    if (text.size() > MaxSupportTextLength)
        return Error(400, "text_too_long",
                     QStringLiteral("The message has more than %1 characters.").arg(MaxSupportTextLength));
    // The stand-in reaches no support line: it shows what would have been sent.
    const QString page = QStringLiteral("<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                                        "<title>الدعم</title></head><body><h1>الدعم</h1>"
                                        "<p>هذا خادم التطوير المحلي ولا يصل إلى خط الدعم. الرسالة:</p>"
                                        "<blockquote>%1</blockquote></body></html>")
                             .arg(text.toHtmlEscaped());
    Reply reply{.status = 200, .contentType = "text/html; charset=utf-8", .body = page.toUtf8()};
    // Tells the browser to load or run nothing for this page, a second barrier behind the
    // escaping.
    reply.headers.emplace_back("Content-Security-Policy", "default-src 'none'");
    return reply;
}

namespace
{
// A client's text as one log line: line ends and other control characters could forge lines.
QString OneLine(QString text)
{
    // Replaces in place, so the length is unchanged. The line and paragraph separators are tested
    // by name because Unicode doesn't class them as control characters.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}
} // namespace

// Open to callers who haven't signed in, so the user id stored is the text the body gives, not an
// authenticated one. Overlong fields are cut, not refused, so a long message still leaves a
// record.
Reply Backend::ClientLog(Context& context)
{
    const auto body = ReadBody<ClientDebugLogDto>(context);
    if (!body)
        return BadJson();
    _store->Run(QStringLiteral("INSERT INTO client_logs (received_at, user_id, device, platform, room, local_seat, "
                               "message, time) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {context.nowText, Text(body->userId.left(MaxLogFieldLength)),
                 Text(body->device.left(MaxLogFieldLength)), Text(body->platform.left(MaxLogFieldLength)),
                 Text(body->room.left(MaxLogFieldLength)), body->localSeat,
                 Text(body->message.left(MaxLogMessageLength)), Text(body->time.left(MaxLogFieldLength))});
    // Trims by id after each insert. When the highest id is 10005, rows up to 5 go and 6 to 10005
    // stay; while it is 10000 or less, the bound is 0 or below and nothing is deleted.
    _store->Run(QStringLiteral("DELETE FROM client_logs WHERE id <= (SELECT MAX(id) FROM client_logs) - ?"),
                {KeptClientLogs});
    // Only the log line is flattened; the row stored above keeps its line breaks.
    _log.Info("[ClientLog] Room={0}, Seat={1}, {2}", OneLine(body->room.left(MaxLogFieldLength)), body->localSeat,
              OneLine(body->message.left(MaxLogMessageLength)));
    return Json(OkResponseDto{.ok = true});
}

// Stores the token's digest and returns the token itself, which can't be read back from the store
// later. Earlier sessions of the same user are left as they are.
QString Backend::OpenSession(qint64 userId, const QString& now)
{
    QString token = NewToken(_random);
    _store->Run(QStringLiteral("INSERT INTO sessions (token_digest, user_id, created_at) VALUES (?, ?, ?)"),
                {TokenDigest(token), userId, now});
    return token;
}

// Finds the caller from the bearer token. On true the user id is set and the refusal untouched; on
// false the refusal is a complete 401 for the route to return.
bool Backend::Authenticate(Context& context, Reply& refusal, bool tableServers)
{
    const QByteArray header = context.request.Header("Authorization").trimmed();
    // Bearer and its space make 7 bytes. The size is tested first because first(7) needs that
    // many, and a header with nothing after the scheme counts as having no token.
    const bool bearer = header.size() > 7 && header.first(7).compare("Bearer ", Qt::CaseInsensitive) == 0;
    const QByteArray token = bearer ? header.sliced(7).trimmed() : QByteArray();
    // Tested before the sessions, so a table server needs no session row; its caller id is 0,
    // which the handlers read as not a player.
    if (tableServers && !token.isEmpty() && IsMonitorToken(QString::fromLatin1(token)))
    {
        context.userId = 0;
        return true;
    }
    if (token.isEmpty())
        refusal = Error(401, "unauthorized", QStringLiteral("Sign in first."));
    else if (const QVariant user = _store->Value(QStringLiteral("SELECT user_id FROM sessions WHERE token_digest = ?"),
                                                 {TokenDigest(QString::fromLatin1(token))});
             user.isValid())
    {
        context.userId = user.toLongLong();
        return true;
    }
    else
        refusal = Error(401, "invalid_token", QStringLiteral("The sign-in is unknown; sign in again."));
    // Reached only when refusing. HTTP expects a 401 to name the scheme the client should use.
    refusal.headers.emplace_back("WWW-Authenticate", "Bearer");
    return false;
}

// Accepts the monitor token alone. Sessions are not looked up, so a signed-in player is refused
// here whatever their role.
bool Backend::AuthenticateOperator(Context& context, Reply& refusal)
{
    const QByteArray header = context.request.Header("Authorization").trimmed();
    const bool bearer = header.size() > 7 && header.first(7).compare("Bearer ", Qt::CaseInsensitive) == 0;
    const QByteArray token = bearer ? header.sliced(7).trimmed() : QByteArray();
    if (!token.isEmpty() && IsMonitorToken(QString::fromLatin1(token)))
    {
        context.userId = 0;
        return true;
    }
    refusal = Error(401, "unauthorized", QStringLiteral("The operator's calls take the monitor token."));
    refusal.headers.emplace_back("WWW-Authenticate", "Bearer");
    return false;
}

// Runs outside Handle and opens no transaction here; the ledger's list is returned unchanged.
std::vector<QString> Backend::AuditLedger()
{
    return _ledger->Audit();
}

// Compares digests, so the plain monitor token need not be kept for it.
bool Backend::IsMonitorToken(QStringView token) const
{
    const QByteArray digest = TokenDigest(token);
    // Sizes are compared first because sodium_memcmp reads the given number of bytes from both
    // sides. Its running time doesn't depend on where the bytes differ, unlike an ordinary
    // comparison.
    return digest.size() == _monitorTokenDigest.size() &&
           sodium_memcmp(digest.constData(), _monitorTokenDigest.constData(), std::size_t(digest.size())) == 0;
}

} // namespace Velkaro::LocalBackend
