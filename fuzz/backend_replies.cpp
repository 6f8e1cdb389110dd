// The backend's replies as the client, the table servers and the relay read them: the first byte
// picks the record, the rest is the reply's body. A read record written again must read back to the
// same text. Every body also goes through the lenient reading of a table join reply.

#include "Fuzz.h"

#include "backend/BackendRoutines.h"
#include "backend/TableJoinReply.h"

#include <tuple>

using namespace Velkaro;
using namespace Velkaro::Backend;
using Fuzz::Check;

namespace
{

using Replies =
    std::tuple<LoginResponseDto, MeResponseDto, AvatarUploadResponseDto, AppVersionResponseDto, WalletDto,
               WeeklyChestStateResponseDto, WeeklyChestClaimResponseDto, EliteChestStateResponseDto,
               EliteChestClaimResponseDto, RechargeMethodsResponseDto, RechargeSubmitResponseDto,
               WithdrawalSubmitResponseDto, FreeOfficialRosterResponseDto, TableCommandListResponseDto, OkResponseDto,
               GameTableJoinResponseDto, GameTableLeaveResponseDto, PaidTableReserveResponseDto,
               PaidTableStartResponseDto, PaidTableSettleResponseDto, PaidTableCancelResponseDto,
               TournamentStateResponseDto, TournamentLeaveResponseDto, PushRegisterResponseDto>;

template <class Record>
void Reply(const QByteArray& body)
{
    bool delivered = false;
    const ReplyRead read = ReadInto<Record>([&](Record) { delivered = true; })(body);
    Check(delivered == (read.kind == ReplyRead::Kind::Delivered), "a reply is delivered exactly when it reads");

    const auto record = Engine::ReadJson<Record>(body);
    if (!record)
        return;
    const QByteArray written = Engine::WriteJson(*record);
    const auto again = Engine::ReadJson<Record>(written);
    Check(again.has_value(), "a written record reads");
    Check(Engine::WriteJson(*again) == written, "a record reads back as written");
}

template <std::size_t... Index>
void ReplyOf(std::size_t pick, const QByteArray& body, std::index_sequence<Index...>)
{
    ((pick == Index ? Reply<std::tuple_element_t<Index, Replies>>(body) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::size_t Kinds = std::tuple_size_v<Replies>;
    const QByteArray body = Fuzz::Bytes(data + 1, size - 1).toByteArray();
    ReplyOf(data[0] % Kinds, body, std::make_index_sequence<Kinds>());

    const QString text = QString::fromUtf8(body);
    TableJoinReply::ParseGameTableJoinResponse(text);
    TableJoinReply::ExtractJsonString(text, u"roomName");
    TableJoinReply::IsCapacityWaitResponse(text);
    return 0;
}
