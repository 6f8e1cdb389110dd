#pragma once
// Escaping of a value put into a URL path segment or query: its UTF-8 bytes percent-encoded, all but
// the unreserved characters (ASCII letters, digits, "-", ".", "_", "~"). A blank is "%20", never "+".

#include <QString>

namespace Velkaro::Engine
{

QString EscapeUrlValue(const QString& value);
// The reverse: every "%XX" becomes its byte and the bytes are read as UTF-8; a "+" stays a "+".
QString UnescapeUrlValue(QStringView value);

} // namespace Velkaro::Engine
