#pragma once
// The messages that a session has queued for the relay: one bundle, sent as one binary frame, so
// that what the state authority sends together is handled together by every receiver.

#include "realtime/wire/RelayWire.h"

#include <QByteArray>

#include <functional>

namespace Velkaro::Realtime
{

class OutgoingBundle
{
public:
    using Send = std::function<void(const QByteArray& frame)>;

    // Queues the message; a bundle that has no room for it is sent first.
    void Add(SendTarget target, int player, QByteArrayView payload, const Send& send);
    // Sends what is queued, if anything.
    void Flush(const Send& send);
    void Clear() { _bundle.clear(); }
    bool IsEmpty() const { return _bundle.isEmpty(); }

private:
    QByteArray _bundle;
};

} // namespace Velkaro::Realtime
