/*
 * Packs messages into one growing frame and hands it to the caller's send function when the next
 * message does not fit or a flush is asked for.
 */
#include "realtime/session/OutgoingBundle.h"

namespace Velkaro::Realtime
{

void OutgoingBundle::Add(SendTarget target, int player, QByteArrayView payload, const Send& send)
{
    if (AppendMessage(_bundle, target, player, payload))
        return;
    Flush(send);
    AppendMessage(_bundle, target, player, payload); // a payload within MaxMessageBytes fits an empty bundle
}

void OutgoingBundle::Flush(const Send& send)
{
    if (_bundle.isEmpty())
        return;
    // Emptied before the call, so a send that queues again starts a new bundle.
    const QByteArray frame = std::exchange(_bundle, QByteArray());
    send(frame);
}

} // namespace Velkaro::Realtime
