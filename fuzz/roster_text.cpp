// The rosters a table server is given: the roster text of its arguments (paid and official seats)
// and the backend's free-roster reply. A read roster written again must read back the same; no roster
// holds a seat outside 0..3 or a seat or a user id twice.

#include "Fuzz.h"

#include "backend/records/MonitorRecords.h"
#include "engine/json/Json.h"
#include "launch/server/DedicatedServerOptions.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"

#include <set>

using namespace Velkaro;
using namespace Velkaro::OstrelTable;
using Fuzz::Check;

namespace
{

void CheckSeats(const QList<Table::TableSeatState>& seats)
{
    std::set<int> seatIndices;
    std::set<QString> userIds;
    for (const Table::TableSeatState& seat : seats)
    {
        Check(seat.seatIndex >= 0 && seat.seatIndex < SeatCount, "a roster seat is 0 to 3");
        Check(seatIndices.insert(seat.seatIndex).second, "a roster holds each seat once");
        Check(!seat.userId.isEmpty(), "a roster seat has a user id");
        Check(userIds.insert(seat.userId).second, "a roster holds each user id once");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::Utf8(data, size);
    const QList<Table::TableSeatState> seats = DedicatedServerOptions::ParseRosterSeats(text, true);
    CheckSeats(seats);
    const QString written = DedicatedServerOptions::FormatRosterText(seats);
    Check(DedicatedServerOptions::ParseRosterSeats(written, true) == seats, "a roster text reads back as written");

    if (const auto reply = Engine::ReadJson<Backend::FreeOfficialRosterResponseDto>(Fuzz::Bytes(data, size)))
        CheckSeats(DedicatedTrixComplexServerBootstrap::ReadOfficialRosterPlayers(reply->players));
    return 0;
}
