/*
 * Percent-encodes through QUrl and decodes through QByteArray; encoded text is pure ASCII, so
 * reading it as Latin-1 loses nothing.
 */
#include "engine/http/UrlEscape.h"

#include <QUrl>

namespace Velkaro::Engine
{

QString EscapeUrlValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString UnescapeUrlValue(QStringView value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
}

} // namespace Velkaro::Engine
