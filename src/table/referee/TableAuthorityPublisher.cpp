// Everything that peers learn of a table: the public snapshot within its byte budget, each player's
// own hand to that player alone, and on a player-hosted table the migration backup in chunks; and the
// receiving side of the three messages.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"
#include "table/snapshot/TableAuthorityMigrationBackupDto.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

namespace Velkaro::OstrelTable
{

using Target = Realtime::NetworkSession::MessageTarget;
using Table::TableSeatOccupantType;

namespace
{

// The 32-bit FNV-1a hash, by which SendSnapshotText recognises a repeated reconnect text. The cast
// to an unsigned byte matters: where char is signed, a byte above 127 would otherwise be
// sign-extended and change the upper bits too. The multiplication wraps around, which is well
// defined for unsigned numbers.
std::uint32_t Fnv1a(const QByteArray& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes)
    {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

// Writes the card ids separated by commas, the form that ReadHandText takes apart on the receiving
// peer. The two must change together.
QString HandText(std::span<const int> hand)
{
    PayloadText::TextBuilder text(qsizetype(hand.size()) * (PayloadText::TextBuilder::IntegerLength + 1));
    text.AppendIntegers(hand, u',');
    return std::move(text).Take();
}

// Keeps the order of the ids and drops every piece that is blank, unreadable or negative:
// "12,,x,7" gives 12 and 7. A blank text gives an empty hand.
std::vector<int> ReadHandText(const QString& text)
{
    std::vector<int> ids;
    PayloadText::ForEachPiece(text, u',', [&](QStringView piece) {
        if (PayloadText::IsBlank(piece))
            return;
        const int id = PayloadText::IntegerOr(piece, -1);
        if (id >= 0)
            ids.push_back(id);
    });
    return ids;
}

} // namespace

// ---- Publication

Table::LocalTableState TableAuthorityState::ToLocalTableState(const TarneebTableSnapshot* snapshot)
{
    Table::LocalTableState view;
    // Without a snapshot the view still carries a table id and an explicit "no seat", so callers
    // need no null check of their own.
    if (!snapshot)
    {
        view.tableId = TarneebTableSnapshot::UnnamedTableId();
        view.localSeatIndex = NoSeat;
        return view;
    }
    view.tableId = PayloadText::IsBlank(snapshot->tableId) ? TarneebTableSnapshot::UnnamedTableId() : snapshot->tableId;
    view.localSeatIndex = snapshot->localSeatIndex;
    view.seats = snapshot->seats;
    return view;
}

// Builds a fresh public snapshot from the present seats and the private game state, then sends it
// as an ordinary publication. The view holds its own copy of the seats, so it does not depend on
// _snapshot, which PublishSnapshot replaces.
void TableAuthorityState::Republish()
{
    if (!_snapshot)
        return;
    const Table::LocalTableState view = ToLocalTableState(&*_snapshot);
    PublishSnapshot(TarneebTableSnapshot::From(&view, _privateGameState ? &*_privateGameState : nullptr), false);
}

// Publishes the stored table again for a returning player. A standard exception on the way,
// including one thrown by a SnapshotChanged handler, is logged and goes no further, so the
// caller's seat assignment stands.
void TableAuthorityState::PublishReconnectSnapshotSafely(int seatIndex, int playerRefId, const char* reason)
{
    if (!_snapshot)
        return;
    try
    {
        PublishSnapshot(*_snapshot, true);
    }
    catch (const std::exception& error)
    {
        Runtime().GetLog().Error("[TableAuthorityState] Reconnect seat remains assigned after snapshot publish "
                                 "failure. Seat={0}, PlayerRef={1}, Reason={2}, Error={3}",
                                 seatIndex, playerRefId, reason, error.what());
    }
}

// Stores the snapshot, tells the local handlers, then sends the public text, the private hands and
// the backup in that order. A peer without state authority stores and notifies but sends nothing.
void TableAuthorityState::PublishSnapshot(TarneebTableSnapshot snapshot, bool isReconnectPublish)
{
    // The number tells nested publications apart: if this call is 5 and a handler publishes 6, the
    // check below finds 6 and this call stops.
    const int publication = ++_publicationCount;
    _snapshot = std::move(snapshot);
    // Precedes both the handlers and the sends, so that whatever it changes in the stored snapshot
    // reaches them all.
    ApplyPendingIdentities();
    SnapshotChanged(*_snapshot);
    // A handler may have published a newer table already (the table session deals from here); that
    // publication has sent it, and this older one must not go out after it.
    if (publication != _publicationCount || !_snapshot)
        return;
    if (IsReady() && HasStateAuthority())
    {
        SendSnapshotText(isReconnectPublish);
        SendPrivateHands();
        PublishMigrationBackup();
        // Sending also calls into the local session, which may publish again. The newer
        // publication then has its own pass through the deal step below.
        if (publication != _publicationCount)
            return;
    }
    // Dealing stands last because it may publish a new table; nothing of this older publication
    // can then follow it.
    if (IsWaitingBeforeDeal())
        if (OstrelTableSession* session = OstrelTableSession::Instance(Runtime()))
            session->TryDealInitialHands();
}

// Sends the full text if it fits the budget, else the compact one, else nothing. The budget is
// measured in UTF-8 bytes, not in characters, since names outside ASCII take more than one byte
// each.
void TableAuthorityState::SendSnapshotText(bool isReconnectPublish)
{
    auto& log = Runtime().GetLog();
    const TableAuthoritySnapshotDto record = TableAuthoritySnapshotDto::From(*_snapshot);
    // The text is encoded once: its size is the budget's measure, and its bytes are what is sent.
    QByteArray utf8 = record.ToPayload().toUtf8();
    const qsizetype normalBytes = utf8.size();
    bool compact = false;
    if (normalBytes > PublicSnapshotTargetBytes)
    {
        utf8 = record.ToCompactPayload(PublicSnapshotTargetBytes).toUtf8();
        compact = true;
        const qsizetype compactBytes = utf8.size();
        log.Warning("[TableAuthorityState] Snapshot exceeds safe RPC budget; using compact payload. NormalBytes={0}, "
                    "CompactBytes={1}, TargetBytes={2}, Reconnect={3}",
                    normalBytes, compactBytes, PublicSnapshotTargetBytes, isReconnectPublish);
        // Peers keep their previous table in this case, and the memory of the last reconnect text
        // stays untouched. The caller still goes on to the private hands.
        if (compactBytes > PublicSnapshotTargetBytes)
        {
            log.Error("[TableAuthorityState] Compact snapshot still exceeds safe RPC budget; RPC skipped. Bytes={0}, "
                      "TargetBytes={1}, Reconnect={2}",
                      compactBytes, PublicSnapshotTargetBytes, isReconnectPublish);
            return;
        }
    }
    // Only a reconnect publication is compared with the last one.
    const std::uint32_t hash = isReconnectPublish ? Fnv1a(utf8) : 0;
    const double now = GetAuthorityTime();
    if (!isReconnectPublish)
    {
        // What players have seen since is an ordinary snapshot: a later reconnect publication of the
        // text remembered must go out, or X, Y, X would leave them on Y.
        _hasLastReconnectSnapshotHash = false;
    }
    else if (_hasLastReconnectSnapshotHash && _lastReconnectSnapshotHash == hash)
    {
        // The elapsed time must not be negative: if the authority's clock has moved back, say from
        // 50 to 3, the difference of -47 would otherwise count as recent and hold the snapshot
        // back.
        const double elapsed = now - _lastReconnectSnapshotSentAt;
        if (elapsed >= 0 && elapsed < ReconnectSnapshotDedupSeconds)
        {
            log.Info("[TableAuthorityState] Duplicate reconnect snapshot suppressed. Hash={0:08X}, Elapsed={1:.3f}s",
                     hash, elapsed);
            return;
        }
    }
    if (!Send(Target::All, NewMessage(RPC_PublishSnapshot).Utf8Text(utf8)))
    {
        log.Warning("[TableAuthorityState] Snapshot RPC failed without cancelling table state. Bytes={0}, Compact={1}, "
                    "Reconnect={2}, Error={3}",
                    utf8.size(), compact, isReconnectPublish, "message not sent");
        return;
    }
    // The text is remembered only after it was sent, so a failed reconnect publication can be
    // repeated at once without being taken for a duplicate.
    if (isReconnectPublish)
    {
        _hasLastReconnectSnapshotHash = true;
        _lastReconnectSnapshotHash = hash;
        _lastReconnectSnapshotSentAt = now;
    }
}

// Sends each active human player the hand of that player's own seat. Seats of other kinds, and
// seats without a positive player reference, get no message.
void TableAuthorityState::SendPrivateHands()
{
    if (!IsPrivateDealt() || !_snapshot)
        return;
    auto& log = Runtime().GetLog();
    const int local = LocalPlayerId();
    // The loop runs over a copy of the seats, because applying the local hand calls into the
    // session, and a publication from there would replace _snapshot in the middle of the
    // iteration.
    for (const Table::TableSeatState& seat : std::vector<Table::TableSeatState>(_snapshot->seats))
    {
        if (seat.occupantType != TableSeatOccupantType::Human || seat.playerRefId <= 0)
            continue;
        if (!TryResolvePlayerRef(seat.playerRefId))
        {
            log.Warning("[TableAuthorityState] Private hand skipped: target not active. Seat={0}, PlayerRef={1}, "
                        "User={2}, Name={3}",
                        seat.seatIndex, seat.playerRefId, seat.userId, seat.displayName);
            continue;
        }
        const auto hand = _privateGameState->GetHandIds(seat.seatIndex);
        // The ids are copied out of the game state, so the list stays valid whatever the calls
        // below do to that state.
        const std::vector<int> ids(hand.begin(), hand.end());
        log.Info("[TableAuthorityState] Send private hand. TargetRef={0}, User={1}, Seat={2}, Count={3}, Human={4}, "
                 "Auto={5}",
                 seat.playerRefId, seat.userId, seat.seatIndex, int(ids.size()), true, seat.isAutoControlled);
        if (seat.playerRefId == local)
        {
            // This peer's own player: its hand needs no trip through the relay.
            if (OstrelTableSession* session = OstrelTableSession::Instance(Runtime()))
                session->ApplyLocalHandFromAuthority(seat.seatIndex, ids);
            continue;
        }
        // The target is given twice: as the address of the message and as its first value, which
        // ReceiveLocalHand compares with its own player id. The values must be written in the
        // order in which they are read there.
        Send(Target::Player,
             NewMessage(RPC_SendLocalHand).Int(seat.playerRefId).Int(seat.seatIndex).Text(HandText(ids)),
             Realtime::PlayerRef{seat.playerRefId});
    }
}

// Sends the whole table, private state included, so that another peer can carry on with it. It
// needs state authority and a dealt table, and does nothing in a dedicated server process or a
// dedicated free Trix Complex room.
void TableAuthorityState::PublishMigrationBackup()
{
    if (!IsReady() || !HasStateAuthority() || !_snapshot || !IsPrivateDealt() || IsDedicatedServerProcess() ||
        IsDedicatedFreeTrixComplexRoom())
        return;
    const auto backup = TableAuthorityMigrationBackupDto::From(*_snapshot, *_privateGameState);
    if (!backup)
        return;
    const QString text = backup->ToPayload();
    if (PayloadText::IsBlank(text))
        return;
    // The authority's own session gets the backup directly, since ReceiveBackupChunk ignores
    // chunks on the peer that holds state authority.
    if (OstrelTableSession* session = OstrelTableSession::Instance(Runtime()))
        session->ApplyAuthorityBackup(*_snapshot, *_privateGameState);
    // A new version for each backup lets the receiver tell its chunks from those of the one
    // before.
    const int version = ++_nextBackupVersion;
    // Rounds up, so that a remainder gets a chunk of its own: with a chunk length of 1000, a text
    // of 2500 characters makes three chunks, the last of 500. The text is not blank here, so there
    // is at least one.
    const int count = int((text.size() + BackupChunkLength - 1) / BackupChunkLength);
    for (int chunk = 0; chunk < count; ++chunk)
        Send(Target::All, NewMessage(RPC_PublishMigrationBackup)
                              .Int(version)
                              .Int(chunk)
                              .Int(count)
                              .Text(text.mid(qsizetype(chunk) * BackupChunkLength, BackupChunkLength)));
}

// ---- Receipt

void TableAuthorityState::ReceiveSnapshot(const Realtime::MessageInfo& info, Realtime::MessageReader& arguments)
{
    // The state authority's own publication comes back to it too; it holds the table already, so the
    // text is not even read.
    if ((IsReady() && HasStateAuthority()) || !info.fromStateAuthority)
        return;
    const QString text = arguments.Text();
    if (!arguments.Ok())
        return;
    const auto record = TableAuthoritySnapshotDto::FromPayload(text);
    // An unreadable payload leaves the previous snapshot in place, and no handler is told.
    if (!record)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Received snapshot payload could not be parsed.");
        return;
    }
    _snapshot = record->ToSnapshot();
    const TarneebTableSnapshot& snapshot = *_snapshot;
    const int local = LocalPlayerId();
    Runtime().GetLog().Info("[TableAuthorityState] Received public snapshot. LocalRef={0}, Phase={1}, Dealt={2}, "
                            "Counts={3}/{4}/{5}/{6}",
                            local, PhaseName(snapshot.gamePhase), snapshot.isDealt, snapshot.handCount[0],
                            snapshot.handCount[1], snapshot.handCount[2], snapshot.handCount[3]);
    Diagnostic("public_snapshot_received localRef={0} phase={1} dealt={2} counts={3}/{4}/{5}/{6}", local,
               PhaseName(snapshot.gamePhase), snapshot.isDealt, snapshot.handCount[0], snapshot.handCount[1],
               snapshot.handCount[2], snapshot.handCount[3]);
    // A received table counts as a publication too, so a PublishSnapshot call still under way on
    // this peer sees that its own table is outdated.
    ++_publicationCount;
    // With no handler attached, the session is given the snapshot directly, so that it is not
    // lost.
    if (SnapshotChanged.Count() > 0)
        SnapshotChanged(*_snapshot);
    else
        OstrelTableSession::Ensure(Runtime()).ApplySnapshot(*_snapshot);
}

// Reads the three values in the order in which SendPrivateHands writes them, and checks the reader
// once after the last. A hand addressed to another player id is dropped before its cards are
// parsed.
void TableAuthorityState::ReceiveLocalHand(Realtime::MessageReader& arguments)
{
    const int target = arguments.Int();
    const int seatIndex = arguments.Int();
    const QString text = arguments.Text();
    const int local = LocalPlayerId();
    if (!arguments.Ok() || target != local)
        return;
    std::vector<int> ids = ReadHandText(text);
    Runtime().GetLog().Info(
        "[TableAuthorityState] Received private hand. Seat={0}, Count={1}, LocalPlayerRef={2}, TargetRef={3}",
        seatIndex, int(ids.size()), local, target);
    Diagnostic("private_hand_received targetRef={0} localRef={1} seat={2} count={3}", target, local, seatIndex,
               int(ids.size()));
    OstrelTableSession::Ensure(Runtime()).ApplyLocalHandFromAuthority(seatIndex, std::move(ids));
}

// Collects the chunks of one backup by index, in whatever order they arrive, and applies the
// backup once the text is whole and can be parsed.
void TableAuthorityState::ReceiveBackupChunk(const Realtime::MessageInfo& info, Realtime::MessageReader& arguments)
{
    const int version = arguments.Int();
    const int chunkIndex = arguments.Int();
    const int chunkCount = arguments.Int();
    const QString chunk = arguments.Text();
    if (!arguments.Ok() || (IsReady() && HasStateAuthority()) || !info.fromStateAuthority)
        return;
    // A backup is a few kilobytes; a count beyond any real one is not collected.
    constexpr int MaxChunks = 64;
    if (chunkCount <= 0 || chunkCount > MaxChunks || chunkIndex < 0 || chunkIndex >= chunkCount)
        return;
    // Any other version, higher or lower, starts a new collection and discards what was gathered
    // of the last one. The chunk count is fixed by the first chunk of the version.
    if (version != _backupVersion)
    {
        _backupVersion = version;
        _backupChunkCount = chunkCount;
        _backupChunks.clear();
    }
    // Storing by index means that a repeated chunk replaces itself and is not counted twice.
    _backupChunks[chunkIndex] = chunk.isNull() ? QString("") : chunk;
    if (int(_backupChunks.size()) < _backupChunkCount)
        return;
    QString text;
    // The number of chunks alone does not prove that the indexes run without a gap, so each one is
    // looked up; a missing index ends the assembly and keeps what was gathered.
    for (int index = 0; index < _backupChunkCount; ++index)
    {
        const auto found = _backupChunks.find(index);
        if (found == _backupChunks.end())
            return;
        text += found->second;
    }
    // The count is kept for the log line, and the chunks are released before parsing, so a text
    // that cannot be parsed leaves nothing behind.
    const int chunks = _backupChunkCount;
    _backupChunks.clear();
    const auto backup = TableAuthorityMigrationBackupDto::TryFromPayload(text);
    if (!backup)
        return;
    OstrelTableSession::Ensure(Runtime()).ApplyAuthorityBackup(backup->Snapshot(), backup->PrivateGameState());
    Runtime().GetLog().Info("[TableAuthorityState] Migration backup received. Version={0}, Chunks={1}", version,
                            chunks);
}

} // namespace Velkaro::OstrelTable
