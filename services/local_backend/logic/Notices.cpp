/*
 * Keeps the players' push tokens and their inbox of notices. Register and Unregister maintain the
 * token rows, while every notice, from the operator or from the game, goes through Post, which
 * writes one inbox row. Inbox reads those rows back by id, so a client asks for what is new by
 * passing the last id it has seen. Posting does not look at the tokens: a notice is stored whether
 * or not the player has a device registered.
 */
#include "local_backend/logic/Notices.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "local_backend/logic/NoticeRecords.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace Velkaro::LocalBackend
{

namespace
{

// A token or notice text over its limit is refused, since a cut token would be a different token.
// The device id, platform and app version are merely cut to MaxFieldLength.
constexpr qsizetype MaxTokenLength = 4096;
constexpr qsizetype MaxFieldLength = 200;
constexpr qsizetype MaxTitleLength = 200;
constexpr qsizetype MaxBodyLength = 1000;
constexpr qsizetype MaxTypeLength = 64;

// The token as sent, or the refusal: blank, too long, or with white space or control characters inside.
std::optional<Reply> RefuseToken(const QString& token)
{
    // Expects a trimmed token: one made of spaces alone arrives empty and is answered with
    // token_required, not invalid_push_token.
    if (token.isEmpty())
        return Error(400, "token_required", QStringLiteral("The push token is blank."));
    if (token.size() > MaxTokenLength || HasControl(token) ||
        std::ranges::any_of(token, [](QChar c) { return c.isSpace(); }))
        return Error(400, "invalid_push_token",
                     QStringLiteral("A push token has at most %1 characters and no spaces.").arg(MaxTokenLength));
    return std::nullopt;
}

// Reads by position, so the query must select NoticeColumns and already stand on a row.
InAppNoticeDto ReadNotice(const QSqlQuery& row)
{
    return InAppNoticeDto{.id = row.value(0).toLongLong(),
                          .title = row.value(1).toString(),
                          .body = row.value(2).toString(),
                          .pushId = row.value(3).toString(),
                          .createdAt = row.value(4).toString(),
                          .type = row.value(5).toString()};
}

// ReadNotice counts on this order, from id at 0 to type at 5; a column put in between would shift
// the values after it.
const QString NoticeColumns = QStringLiteral("id, title, body, push_id, created_at, type");

} // namespace

Reply Notices::Register(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<PushRegisterRequestDto>(body);
    if (!request)
        return BadJson();
    const QString token = request->token.trimmed();
    if (auto refusal = RefuseToken(token))
        return *refusal;
    // May be blank, and then the cleanup below is skipped: a blank id would match all of the
    // player's devices that sent none and drop their tokens.
    const QString deviceId = request->deviceId.trimmed().left(MaxFieldLength);

    // Must be read before the insert, which overwrites the owner. It serves only to log whether
    // the token changed hands.
    const QVariant earlierOwner =
        _store.Value(QStringLiteral("SELECT user_id FROM push_devices WHERE token = ?"), {token});
    // The device's earlier token is dead once it has a new one.
    if (!deviceId.isEmpty())
        _store.Run(QStringLiteral("DELETE FROM push_devices WHERE user_id = ? AND device_id = ? AND token <> ?"),
                   {userId, deviceId, token});
    // A token has one row. When player 9 registers a token that belonged to player 7, the row
    // passes to 9 and keeps its id and created_at.
    _store.Run(QStringLiteral("INSERT INTO push_devices (token, user_id, platform, app_version, device_id, created_at, "
                              "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (token) DO UPDATE SET "
                              "user_id = excluded.user_id, platform = excluded.platform, "
                              "app_version = excluded.app_version, device_id = excluded.device_id, "
                              "updated_at = excluded.updated_at"),
               {token, userId, Text(request->platform.trimmed().left(MaxFieldLength)),
                Text(request->appVersion.trimmed().left(MaxFieldLength)), Text(deviceId), now, now});
    // Looked up by token because last_insert_rowid() does not change when the conflict branch
    // updates an existing row.
    const qint64 row =
        _store.Value(QStringLiteral("SELECT id FROM push_devices WHERE token = ?"), {token}).toLongLong();
    // An invalid value means that the token was new, which is not a move.
    const bool moved = earlierOwner.isValid() && earlierOwner.toLongLong() != userId;
    // Only the token's length is logged, not the token.
    _log.Info("[LocalBackend] Push token registered. UserId={0}, DeviceRow={1}, Length={2}, Moved={3}", userId, row,
              token.size(), moved);
    return Json(PushRegisterResponseDto{.deviceId = row});
}

Reply Notices::Unregister(qint64 userId, const QByteArray& body)
{
    const auto request = Engine::ReadJson<PushUnregisterRequestDto>(body);
    if (!request)
        return BadJson();
    const QString token = request->token.trimmed();
    if (auto refusal = RefuseToken(token))
        return *refusal;
    // Only the player's own token: another's stays, whoever knows it.
    const qint64 row =
        _store.Value(QStringLiteral("SELECT id FROM push_devices WHERE token = ? AND user_id = ?"), {token, userId})
            .toLongLong();
    // A missing row reads as 0, which SQLite does not assign by itself. The reply is then still a
    // success, with deviceId 0, so an unregistration may be repeated.
    if (row != 0)
    {
        _store.Run(QStringLiteral("DELETE FROM push_devices WHERE id = ?"), {row});
        _log.Info("[LocalBackend] Push token unregistered. UserId={0}, DeviceRow={1}", userId, row);
    }
    return Json(PushRegisterResponseDto{.deviceId = row});
}

Reply Notices::Inbox(qint64 userId, const QString& after)
{
    bool readable = true;
    // Blank means from the start. "abc" or a number too large for 64 bits clears readable; "-1"
    // can be read and is refused by the range check.
    const qint64 afterId = after.trimmed().isEmpty() ? 0 : after.trimmed().toLongLong(&readable);
    if (!readable || afterId < 0)
        return Error(400, "invalid_after", QStringLiteral("after must be a whole number of 0 or more."));
    // Covers all of the player's notices, whatever the after id and the limit leave out of the
    // list; 0 when there are none.
    InAppInboxDto reply{
        .latestId =
            _store.Value(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM push_notices WHERE user_id = ?"), {userId})
                .toLongLong()};
    // The newest of those after the id, listed oldest first.
    QSqlQuery rows = _store.Run(QStringLiteral("SELECT %1 FROM push_notices WHERE user_id = ? AND id > ? "
                                               "ORDER BY id DESC LIMIT ?")
                                    .arg(NoticeColumns),
                                {userId, afterId, InboxLimit});
    while (rows.next())
        reply.items.push_back(ReadNotice(rows));
    // The query must run newest first for the limit to keep the newest. With a limit of 3 and ids
    // 1 to 5 after 0, it yields 5, 4, 3; the reply lists 3, 4, 5, and 1 and 2 are left out.
    std::ranges::reverse(reply.items);
    return Json(reply);
}

Reply Notices::PostFromOperator(const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<NoticePostRequestDto>(body);
    if (!request)
        return BadJson();
    QVariant user;
    // An id that is not blank decides alone: when it is unreadable or unknown, the user name is
    // not tried and the call ends in the 404 below. User names are compared case folded.
    if (!request->userId.trimmed().isEmpty())
    {
        bool readable = false;
        const qint64 id = request->userId.trimmed().toLongLong(&readable);
        if (readable)
            user = _store.Value(QStringLiteral("SELECT id FROM users WHERE id = ?"), {id});
    }
    else if (!request->username.trimmed().isEmpty())
        user = _store.Value(QStringLiteral("SELECT id FROM users WHERE username_key = ?"),
                            {request->username.trimmed().toCaseFolded()});
    if (!user.isValid())
        return Error(404, "user_not_found", QStringLiteral("No account has that id or user name."));
    // Trimmed before the checks, so that a title of spaces counts as empty and the limits apply to
    // the text that is stored.
    const QString title = request->title.trimmed();
    const QString text = request->body.trimmed();
    const QString type = request->type.trimmed();
    if (title.isEmpty() && text.isEmpty())
        return Error(400, "empty_notice", QStringLiteral("A notice has a title or a body."));
    if (title.size() > MaxTitleLength || text.size() > MaxBodyLength || type.size() > MaxTypeLength ||
        HasControl(title) || HasControl(text) || HasControl(type))
        return Error(400, "invalid_notice",
                     QStringLiteral("A title has at most %1 characters, a body %2 and a type %3, without control "
                                    "characters.")
                         .arg(MaxTitleLength)
                         .arg(MaxBodyLength)
                         .arg(MaxTypeLength));
    const qint64 userId = user.toLongLong();
    const qint64 id = Post(userId, type, title, text, now);
    // Read back so that the reply carries the push id and the time as stored. The query stands
    // before its first row until next() is called, and ReadNotice needs it on the row.
    QSqlQuery row = _store.Run(QStringLiteral("SELECT %1 FROM push_notices WHERE id = ?").arg(NoticeColumns), {id});
    row.next();
    return Json(NoticePostResponseDto{.userId = QString::number(userId), .notice = ReadNotice(row)});
}

// Stores the texts without checking their length or content; the limits above are applied in
// PostFromOperator alone, so other callers must pass fitting texts.
qint64 Notices::Post(qint64 userId, const QString& type, const QString& title, const QString& body, const QString& now,
                     const QString& tableKey)
{
    std::array<std::uint8_t, 6> random{};
    _random.Fill(random);
    // Chosen before the insert because the push id contains it. The highest id is taken over all
    // players, giving 1 for an empty table, and no other notice may be inserted between this read
    // and the INSERT below.
    const qint64 id = _store.Value(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM push_notices")).toLongLong();
    // Six random bytes give twelve hex digits, so notice 41 may become "notice-41-00ff10a2b3c4".
    const QString pushId =
        QStringLiteral("notice-%1-%2")
            .arg(id)
            .arg(QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(random.data()), qsizetype(random.size())).toHex()));
    // Without a table key the object stays empty and is stored as {}; with the key "T1" it is
    // {"table_key":"T1"}.
    QJsonObject data;
    if (!tableKey.isEmpty())
        data.insert(QStringLiteral("table_key"), tableKey);
    _store.Run(QStringLiteral("INSERT INTO push_notices (id, user_id, type, title, body, push_id, data, created_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, userId, Text(type), Text(title), Text(body), pushId,
                QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)), now});
    _log.Info("[LocalBackend] Notice posted. UserId={0}, NoticeId={1}, Type={2}", userId, id, type);
    return id;
}

// Only tells the player: the amount goes into the text and no balance is changed here, so the
// caller has to credit the coins itself.
qint64 Notices::PostRechargeApproved(qint64 userId, qint64 coins, const QString& now)
{
    return Post(userId, QString::fromLatin1(RechargeApproved), QStringLiteral("تم شحن رصيدك"),
                QStringLiteral("أضيف %1 $ إلى رصيدك.").arg(coins), now);
}

// Passes the table key on, so that the stored data names the table that was won.
qint64 Notices::PostPaidTableWon(qint64 userId, const QString& tableKey, qint64 prize, const QString& now)
{
    return Post(userId, QString::fromLatin1(PaidTableWon), QStringLiteral("مبروك! ربحت الطاولة"),
                QStringLiteral("أضيفت جائزتك %1 $ إلى رصيدك.").arg(prize), now, tableKey);
}

// Gives no table key, so the stored data is {} and the prize appears in the text alone.
qint64 Notices::PostTournamentPrize(qint64 userId, qint64 prize, const QString& now)
{
    return Post(userId, QString::fromLatin1(TournamentPrize), QStringLiteral("مبروك، فزت بالبطولة"),
                QStringLiteral("أضيفت جائزة البطولة %1 $ إلى رصيدك.").arg(prize), now);
}

} // namespace Velkaro::LocalBackend
