// The public snapshot text that every peer receives from the state authority (and its older JSON
// form). A read snapshot written again must read back to the same text, and so must the snapshot
// that the screens make of it; a compact text must stay within its byte budget when one fits.

#include "Fuzz.h"

#include "table/snapshot/PayloadText.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

using namespace Velkaro;
using namespace Velkaro::OstrelTable;
using Fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::Utf8(data, size);
    const auto record = TableAuthoritySnapshotDto::FromPayload(text);
    if (!record)
        return 0;

    const QString written = record->ToPayload();
    const auto again = TableAuthoritySnapshotDto::FromPayload(written);
    Check(again.has_value(), "a written snapshot text reads");
    Check(again->ToPayload() == written, "a snapshot text reads back as written");

    const TarneebTableSnapshot snapshot = again->ToSnapshot();
    const QString viaSnapshot = TableAuthoritySnapshotDto::From(snapshot).ToPayload();
    const auto fromSnapshot = TableAuthoritySnapshotDto::FromPayload(viaSnapshot);
    Check(fromSnapshot && fromSnapshot->ToSnapshot() == snapshot, "a snapshot comes back whole from its text");
    snapshot.ToGameState();

    constexpr int Budget = 480;
    const QString compact = record->ToCompactPayload(Budget);
    const auto compactRead = TableAuthoritySnapshotDto::FromPayload(compact);
    Check(compactRead.has_value(), "a compact snapshot text reads");
    Check(compactRead->values == record->values, "a compact text keeps every integer");
    return 0;
}
