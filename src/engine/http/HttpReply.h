#pragma once
// What came of one HTTP exchange.
//   Success: a reply with a status below 400.
//   ConnectionError: no usable reply: no connection, a failed name lookup or TLS handshake, a refused
//     redirect, the time-out. The status is 0 unless a redirect was refused.
//   ProtocolError: a reply with a status of 400 or more; its body and headers are kept.
//   DataProcessingError: a reply arrived but its body could not be taken (too large, corrupt).

#include "engine/http/HttpRequest.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace Velkaro::Engine
{

enum class HttpOutcome
{
    Success,
    ConnectionError,
    ProtocolError,
    DataProcessingError,
};

std::string_view EnumName(HttpOutcome outcome);

struct HttpReply
{
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    int status = 0;
    QByteArray body;
    HttpHeaders headers;
    // Why the exchange failed, for the log and for error texts; empty on success.
    QString error;

    bool IsSuccess() const { return outcome == HttpOutcome::Success; }
    // The body as UTF-8 text, without a leading byte-order mark.
    QString Text() const;
    // The value of the first header of that name, ignoring case; empty when there is none.
    QString Header(QByteArrayView name) const;
    // The "Date" header as the server wrote it.
    QString Date() const { return Header("Date"); }
};

} // namespace Velkaro::Engine
