// The migration backup of a player-hosted table: the newest one kept in memory on every peer, stored
// on the device for free tables, and handed to a referee that takes the table over.
#include "table/session/OstrelTableSession.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "table/session/SessionText.h"
#include "table/snapshot/TableAuthorityMigrationBackupDto.h"

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;

// Replaces the in-memory pair, then offers the same pair to the device store. A state that has not
// been dealt changes nothing, so a waiting table cannot push out an earlier usable backup.
void OstrelTableSession::ApplyAuthorityBackup(const TarneebTableSnapshot& snapshot,
                                              const TarneebGameState& privateGameState)
{
    if (!privateGameState.isDealt)
        return;
    _migrationBackupSnapshot = snapshot;
    // A clone, so that play which goes on in the caller's state does not show up in the backup.
    _migrationBackupGameState = privateGameState.Clone();
    PersistAuthorityBackupForFreeTable(snapshot, privateGameState);
    GetRuntime().GetLog().Info("[OstrelTableSession] Authority migration backup stored. Phase={0}, Counts={1}",
                               SessionText::Phase(snapshot.gamePhase), SessionText::Counts4(snapshot.handCount));
}

void OstrelTableSession::PersistAuthorityBackupForFreeTable(const TarneebTableSnapshot& snapshot,
                                                            const TarneebGameState& gameState)
{
    // A paid table's hands are never written to a device.
    App::GameSession* account = App::GameSession::Instance(GetRuntime());
    // The test reads the fee selected on this device, not anything in the snapshot. With a fee of
    // 2 the method stops here and only the in-memory backup exists.
    if (SelectedEntryFee(GetRuntime()) != 0 || !account)
        return;
    const std::optional<TableAuthorityMigrationBackupDto> backup =
        TableAuthorityMigrationBackupDto::From(snapshot, gameState);
    // When no backup can be built, or its payload is blank, the payload stored earlier stays in
    // place.
    if (!backup)
        return;
    if (const QString payload = backup->ToPayload(); !IsBlank(payload))
        account->SetLastTableBackupPayload(payload);
}

// Memory wins: the stored payload is read only when no dealt pair is held. Both out parameters are
// written only on success, so on false the caller's values are untouched.
bool OstrelTableSession::TryGetAuthorityBackup(TarneebTableSnapshot& snapshot, TarneebGameState& privateGameState)
{
    if (_migrationBackupSnapshot && _migrationBackupGameState && _migrationBackupGameState->isDealt)
    {
        snapshot = *_migrationBackupSnapshot;
        privateGameState = _migrationBackupGameState->Clone();
        return true;
    }
    TarneebTableSnapshot loadedSnapshot;
    TarneebGameState loadedState;
    if (!TryLoadPersistedAuthorityBackup(loadedSnapshot, loadedState))
        return false;
    // Kept in memory so that the next call is answered by the first branch without parsing the
    // payload again, until ResetForFreshTable drops the pair.
    _migrationBackupSnapshot = loadedSnapshot;
    _migrationBackupGameState = loadedState.Clone();
    GetRuntime().GetLog().Info(
        "[OstrelTableSession] Loaded persisted authority backup. Table={0}, Phase={1}, Counts={2}",
        loadedSnapshot.tableId, SessionText::Phase(loadedSnapshot.gamePhase),
        SessionText::Counts4(loadedSnapshot.handCount));
    snapshot = std::move(loadedSnapshot);
    privateGameState = std::move(loadedState);
    return true;
}

// Refuses in turn a paid selection, a missing account, a blank or unreadable payload, an undealt
// state and a backup of another table.
bool OstrelTableSession::TryLoadPersistedAuthorityBackup(TarneebTableSnapshot& snapshot, TarneebGameState& gameState)
{
    const App::GameSession* account = App::GameSession::Instance(GetRuntime());
    if (SelectedEntryFee(GetRuntime()) != 0 || !account)
        return false;
    const std::optional<QString> payload = account->TryGetLastTableBackupPayload();
    if (!payload || IsBlank(*payload))
        return false;
    const std::optional<TableAuthorityMigrationBackupDto> backup =
        TableAuthorityMigrationBackupDto::TryFromPayload(*payload);
    if (!backup || !backup->PrivateGameState().isDealt)
        return false;
    TarneebTableSnapshot read = backup->Snapshot();
    const QString saved = account->LastRoomName();
    const QString backupId = read.tableId;
    // A mismatch can be judged only when both names are known. Saved "T7" against backup "T8" is
    // refused; an unnamed backup id passes, and the snapshot then takes "T7" below. The
    // placeholder is matched without regard to case, the room name exactly.
    if (!IsBlank(backupId) && backupId.compare(TarneebTableSnapshot::UnnamedTableId(), Qt::CaseInsensitive) != 0 &&
        !IsBlank(saved) && saved != backupId)
    {
        GetRuntime().GetLog().Warning("[OstrelTableSession] Ignored persisted backup for another table. Saved={0}, "
                                      "Backup={1}",
                                      saved, backupId);
        return false;
    }
    // The snapshot text inside a backup carries no table id: the saved table's room names it.
    if (!IsBlank(saved))
        read.tableId = saved;
    snapshot = std::move(read);
    gameState = backup->PrivateGameState().Clone();
    return true;
}

} // namespace Velkaro::OstrelTable
