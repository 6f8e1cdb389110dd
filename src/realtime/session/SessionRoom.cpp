// What the relay says to a running session: players coming and going, the state authority moving,
// objects spawned and despawned, and deliveries of messages.

#include "realtime/session/SessionState.h"

#include "engine/json/Json.h"
#include "realtime/session/DeviceRealtime.h"

#include <utility>

namespace Velkaro::Realtime
{

namespace
{

// Keeps what follows the last slash: "props/Crate" gives "Crate", and a name without a slash stays
// whole.
QString ObjectNameOf(const QString& templateName)
{
    return templateName.section(QLatin1Char('/'), -1);
}

} // namespace

// Every frame, even one that is then ignored, first tells the watch that the relay is alive. The
// welcome is handled before the check of the welcomed flag because it is what sets that flag.
void NetworkSession::State::ReceivedText(const QByteArray& frame)
{
    watch.Received();
    const QString type = ControlType(frame);
    if (type == u"heartbeat")
        return;
    if (type == u"welcome")
    {
        if (const auto welcome = Engine::ReadJson<WelcomeRecord>(frame))
            Welcomed(*welcome);
        return;
    }
    if (!welcomed || (phase != SessionPhase::Running && phase != SessionPhase::ShuttingDown))
        return;
    if (sceneLoading)
    {
        // Text and binary frames wait in the same list, so a spawn record still comes before the
        // messages to its object.
        inbox.push_back({false, frame});
        return;
    }
    HandleRecord(type, frame);
    FlushOutgoing(); // what the callbacks answered goes out at once
}

// Unlike control records, deliveries are dropped once the session is shutting down.
void NetworkSession::State::ReceivedBinary(const QByteArray& frame)
{
    watch.Received();
    if (!welcomed || phase != SessionPhase::Running)
        return;
    if (sceneLoading)
        inbox.push_back({true, frame});
    else
        HandleDelivery(frame);
}

// FinishStart lowers the loading flag before this runs, so the frames go to the handlers and not
// back into the list. If a handler ends the session, the rest of the frames are dropped.
void NetworkSession::State::ReplayInbox()
{
    for (const Inbound& inbound : std::exchange(inbox, {}))
    {
        if (phase != SessionPhase::Running)
            return;
        if (inbound.binary)
            HandleDelivery(inbound.frame);
        else
            HandleRecord(ControlType(inbound.frame), inbound.frame);
    }
}

// A record of an unknown type, or one that cannot be read, changes nothing. So does a despawn for
// an object that is not here.
void NetworkSession::State::HandleRecord(const QString& type, const QByteArray& frame)
{
    if (type == u"joined" || type == u"left")
    {
        const auto record = Engine::ReadJson<PlayerEventRecord>(frame);
        if (!record)
            return;
        if (type == u"joined")
            PlayerJoined(record->player, record->user);
        else
            PlayerLeft(record->player);
    }
    else if (type == u"authority")
    {
        if (const auto record = Engine::ReadJson<AuthorityRecord>(frame))
            AuthorityMoved(record->player);
    }
    else if (type == u"spawn")
    {
        if (const auto record = Engine::ReadJson<ObjectEventRecord>(frame))
            SpawnRemote({record->object, record->templateName});
    }
    else if (type == u"despawn")
    {
        if (const auto record = Engine::ReadJson<ObjectEventRecord>(frame))
            if (NetworkObject* object = objects.Find(record->object))
                DespawnLocal(*object);
    }
}

// Raises the callback once per player: the local player and one already in the table are skipped.
// Reopened relies on this as well when it passes in the relay's whole player list.
void NetworkSession::State::PlayerJoined(int player, const QString& user)
{
    if (player == localPlayer || !players.Add(player, user))
        return;
    Log().Info("[NetworkSession] Player joined. Player={0}, Room={1}", player, roomName);
    Raise([this, player](NetworkCallbacks& callbacks) { callbacks.OnPlayerJoined(self, {player}); });
}

// A second notice for the same player finds no entry and raises nothing.
void NetworkSession::State::PlayerLeft(int player)
{
    if (!players.Remove(player))
        return;
    Log().Info("[NetworkSession] Player left. Player={0}, Room={1}", player, roomName);
    Raise([this, player](NetworkCallbacks& callbacks) { callbacks.OnPlayerLeft(self, {player}); });
}

void NetworkSession::State::AuthorityMoved(int player)
{
    if (player == authority)
        return;
    // Stored before the callback, so in shared mode HasStateAuthority already answers for the new
    // holder when the callbacks ask.
    authority = player;
    Log().Info("[NetworkSession] State authority moved. Authority={0}, LocalPlayer={1}, Room={2}", player, localPlayer,
               roomName);
    Raise([this](NetworkCallbacks& callbacks) { callbacks.OnHostMigration(self); });
}

// Hands each payload of one frame to its object, in order, and holds back what the handlers send
// until the last one is done. The replies then leave together, unless the bundle fills up earlier.
void NetworkSession::State::HandleDelivery(const QByteArray& frame)
{
    const auto delivery = ReadDelivery(frame);
    if (!delivery)
    {
        if (!std::exchange(deliveryWarned, true))
            Log().Warning("[NetworkSession] A delivery from the relay could not be read; dropped. Room={0}", roomName);
        return;
    }
    // The sender is compared with the authority as it stands now, once for the whole frame.
    const MessageInfo info{
        .source = PlayerRef{delivery->sender}, .fromStateAuthority = delivery->sender == authority, .local = false};
    // The former value is put back at the end instead of false, so a delivery handled inside
    // another would not end the outer one's hold on flushing.
    const bool outer = std::exchange(flushAfterDelivery, true);
    bool whole = true;
    for (const QByteArrayView payload : delivery->payloads)
    {
        // A handler may have ended the session; the payloads after it are then skipped.
        if (phase != SessionPhase::Running)
        {
            whole = false;
            break;
        }
        const MessageReader header(payload);
        // A payload without a header takes the same path as one for an object that does not exist:
        // it is dropped and the loop goes on.
        NetworkObject* object = header.HasHeader() ? objects.Find(header.Object()) : nullptr;
        if (!object)
        {
            // Warns once per id, so a stream of messages to a despawned object does not fill the
            // log. Make takes the id out again when an object gets it.
            if (!unknownObjectsWarned.contains(header.Object()))
            {
                unknownObjectsWarned.insert(header.Object());
                Log().Warning("[NetworkSession] Message for an unknown object dropped. Object={0}, Sender={1}",
                              header.Object(), delivery->sender);
            }
            continue;
        }
        Dispatch(*object, payload, info);
    }
    flushAfterDelivery = outer;
    // What the handlers answered goes out together; a session that stopped running meanwhile sends
    // what they queued on the next frame, as any message outside a delivery.
    if (whole)
        FlushOutgoing();
    else if (!outgoing.IsEmpty())
        FlushNextFrame();
}

// Builds the object for both local and remote spawns but does not raise its spawned event; the
// callers do, because a local spawn must reach the relay first.
NetworkObject& NetworkSession::State::Make(const QString& templateName, int id, const TemplateBuilder& builder)
{
    Engine::Object& made = runtime.CreateObject(ObjectNameOf(templateName));
    NetworkObject& object = made.AddComponent<NetworkObject>();
    // Bound before the builder runs, so the components it adds find an object that already has its
    // session, id and template name.
    object.Bind(self, id, templateName);
    builder(made);
    objects.Add(object);
    unknownObjectsWarned.remove(id);
    return object;
}

// The first check that fails gives the reason, and null is returned. A server that has lost its
// relay may still spawn: nothing is sent then, and Reopened reports the object when the room is
// back.
NetworkObject* NetworkSession::State::Spawn(const QString& templateName, QString* failure)
{
    const auto& templates = DeviceRealtime::Of(runtime).templates;
    QString why;
    if (phase != SessionPhase::Running)
        why = QStringLiteral("the session does not run");
    else if (!HasStateAuthority())
        why = QStringLiteral("this peer has no state authority");
    else if (sceneLoading)
        why = QStringLiteral("the session's scene is still loading");
    else if (!templates.contains(templateName))
        why = QStringLiteral("no such template");
    else if (int(objects.Live().size()) >= MaxObjectsPerRoom)
        why = QStringLiteral("the room holds its most objects");
    if (!why.isEmpty())
    {
        Log().Warning("[NetworkSession] Spawn refused: {0}. Template={1}, Room={2}", why, templateName, roomName);
        if (failure)
            *failure = why;
        return nullptr;
    }
    // Taken after the checks, so a refused spawn uses up no id.
    const int id = objects.NextId();
    NetworkObject& object = Make(templateName, id, templates.value(templateName));
    // The spawned event may despawn the object again, so the result is read from a handle
    // afterwards and not from the reference.
    Engine::Handle<NetworkObject> spawned(&object);
    // The spawn goes out before anything the object says when it wakes.
    if (IsLinked())
        SendControl(Engine::WriteJson(ObjectEventRecord{QStringLiteral("spawn"), id, templateName}));
    object.RaiseSpawned();
    return spawned.Get();
}

// Makes an object that the relay announced, under the relay's id, and sends nothing back. An id
// that is already here is ignored, so a repeated announcement makes no second object.
void NetworkSession::State::SpawnRemote(const ObjectRecord& record)
{
    if (objects.Find(record.object))
        return;
    const auto& templates = DeviceRealtime::Of(runtime).templates;
    if (!templates.contains(record.templateName))
    {
        Log().Warning("[NetworkSession] Object of an unknown template ignored. Template={0}, Object={1}",
                      record.templateName, record.object);
        return;
    }
    Make(record.templateName, record.object, templates.value(record.templateName)).RaiseSpawned();
}

void NetworkSession::State::DespawnLocal(NetworkObject& object)
{
    // Raised before the destruction, so the handlers can still use the object. The relay is not
    // told here.
    object.RaiseDespawned();
    runtime.Destroy(object.GetObject());
}

void NetworkSession::State::DespawnAll()
{
    // Live() returns its own list, so objects that leave the registry during the loop do not
    // disturb it.
    for (NetworkObject* object : objects.Live())
        DespawnLocal(*object);
}

void NetworkSession::State::RunQueuedSpawns()
{
    if (sceneLoading)
        return;
    // The queue is emptied first: a spawn asked for while these run goes into the new queue and
    // waits for the next tick.
    for (const QueuedSpawn& queued : std::exchange(spawnQueue, {}))
    {
        QString failure;
        NetworkObject* object = Spawn(queued.templateName, &failure);
        // A refused spawn gives null here, which leaves the operation with an empty handle, the
        // failed status and the reason.
        queued.operation->object = Engine::Handle<NetworkObject>(object);
        queued.operation->status = object ? SpawnStatus::Spawned : SpawnStatus::Failed;
        queued.operation->failure = failure;
    }
}

} // namespace Velkaro::Realtime
