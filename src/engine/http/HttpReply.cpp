/*
 * Turns the raw parts of a reply into text for callers; a header that isn't there gives an empty
 * string, not an error.
 */
#include "engine/http/HttpReply.h"

namespace Velkaro::Engine
{

std::string_view EnumName(HttpOutcome outcome)
{
    switch (outcome)
    {
    case HttpOutcome::Success: return "Success";
    case HttpOutcome::ConnectionError: return "ConnectionError";
    case HttpOutcome::ProtocolError: return "ProtocolError";
    case HttpOutcome::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the enum.
    return "ConnectionError";
}

QString HttpReply::Text() const
{
    constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";
    const QByteArrayView bytes(body);
    return QString::fromUtf8(bytes.startsWith(byteOrderMark) ? bytes.sliced(byteOrderMark.size()) : bytes);
}

QString HttpReply::Header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers)
    {
        // Latin-1 maps each byte to one character, so no header value fails to decode.
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return {};
}

} // namespace Velkaro::Engine
