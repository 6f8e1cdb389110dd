#pragma once
// The wire records of push registration and of the notice inbox, with the client's exact keys and key
// order; the push requests are the client's own records. Included by the logic's sources only: it
// carries the JSON reader.

#include "backend/records/TournamentRecords.h"
#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::PushRegisterRequestDto;
using Velkaro::Backend::PushUnregisterRequestDto;

// The reply of both push calls: the token's row, 0 when an unregistration found none; a 64-bit row id,
// where the client reads int.
struct PushRegisterResponseDto
{
    bool ok = true;
    qint64 deviceId = 0;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("deviceId", self.deviceId);
    }
};

struct InAppNoticeDto
{
    qint64 id = 0;
    QString title;
    QString body;
    QString pushId;
    QString createdAt;
    QString type;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("title", self.title);
        v("body", self.body);
        v("push_id", self.pushId);
        v("created_at", self.createdAt);
        v("type", self.type);
    }
};

struct InAppInboxDto
{
    bool ok = true;
    qint64 latestId = 0;
    std::vector<InAppNoticeDto> items;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("latest_id", self.latestId);
        v("items", self.items);
    }
};

// The operator's notice: the player by id, else by user name.
struct NoticePostRequestDto
{
    QString userId;
    QString username;
    QString title;
    QString body;
    QString type;
    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("username", self.username);
        v("title", self.title);
        v("body", self.body);
        v("type", self.type);
    }
};

struct NoticePostResponseDto
{
    bool ok = true;
    QString userId;
    InAppNoticeDto notice;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("userId", self.userId);
        v("notice", self.notice);
    }
};

} // namespace Velkaro::LocalBackend
