#pragma once
// The wire records the local backend reads and writes, with the client's exact keys and key order.
// Where the backend writes just what the client reads, the record is the client's own; the others are
// the backend's, each for a stated difference. Included by the logic's sources only: it carries the
// JSON reader.

#include "backend/records/AccountRecords.h"
#include "backend/records/MonitorRecords.h"
#include "engine/json/Json.h"

#include <QString>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::AppVersionResponseDto;
using Velkaro::Backend::AuthUserDto;
using Velkaro::Backend::ClientDebugLogDto;
using Velkaro::Backend::LoginRequestDto;
using Velkaro::Backend::LoginResponseDto;
using Velkaro::Backend::MeResponseDto;
using Velkaro::Backend::OkResponseDto;
using Velkaro::Backend::RegisterRequestDto;

// The client reads the withdrawable dollars as a text, so that money never passes through a binary
// float, and its balance as optional; the backend writes dollars as a number and always a balance.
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
