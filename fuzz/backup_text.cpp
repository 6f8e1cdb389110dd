// The migration backup that the master of a player-hosted table sends the others, and its hands.
// A read backup written again must read back to the same text, with the same hands and snapshot.

#include "Fuzz.h"

#include "table/snapshot/TableAuthorityMigrationBackupDto.h"

using namespace Velkaro;
using namespace Velkaro::OstrelTable;
using Fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::Utf8(data, size);
    const BySeat<std::vector<int>> hands = TableAuthorityMigrationBackupDto::DecodeHands(text);
    for (const auto& hand : hands)
        for (const int card : hand)
            Check(card >= 0 && card < 52, "a decoded hand holds card ids only");

    const auto backup = TableAuthorityMigrationBackupDto::TryFromPayload(text);
    if (!backup)
        return 0;
    // A read backup is written in the text's own form (names cleaned of its separators, seats by
    // index), so the first writing may differ from what was read; from there on nothing changes.
    const QString written = backup->ToPayload();
    const auto again = TableAuthorityMigrationBackupDto::TryFromPayload(written);
    Check(again.has_value(), "a written backup reads");
    Check(again->ToPayload() == written, "a backup reads back as written");
    const auto third = TableAuthorityMigrationBackupDto::TryFromPayload(again->ToPayload());
    Check(third && third->Snapshot() == again->Snapshot(), "a written backup's snapshot comes back whole");
    for (int seat = 0; seat < SeatCount; ++seat)
        Check(again->EncodeHand(seat) == backup->EncodeHand(seat), "a backup's hands come back whole");
    return 0;
}
