#include "engine/http/UrlEscape.h"

#include <QUrl>

namespace Velkaro::Engine
{

QString EscapeUrlValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace Velkaro::Engine
