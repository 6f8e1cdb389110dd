/*
 * Maps a request method to its verb; a value outside the enum reads as GET.
 */
#include "engine/http/HttpRequest.h"

namespace Velkaro::Engine
{

std::string_view EnumName(HttpMethod method)
{
    switch (method)
    {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    }
    return "GET";
}

} // namespace Velkaro::Engine
