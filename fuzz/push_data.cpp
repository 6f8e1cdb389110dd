// The data of a tapped notification as the program receives it ("key=value&..." escaped as in a URL),
// and the push data of a message by key. Every question the router asks of the data is asked; a
// key is found whatever its case.

#include "Fuzz.h"

#include "screens/notices/PushNotificationManager.h"
#include "screens/notices/PushRouteData.h"

using namespace Velkaro;
using namespace Velkaro::UI;
using Fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString raw = Fuzz::Utf8(data, size);
    const PushRouteData route = PushNotificationManager::ParseIntentData(raw);
    for (const QString& key : route.Keys())
    {
        if (key.toUpper().toLower() != key)
            continue; // a letter whose capital is another letter's too ("ß", "ı")
        Check(route.Has(key) && route.Has(key.toUpper()), "a key is found whatever its case");
        Check(route.Value(key.toUpper()) == route.Value(key), "a key's value is the same whatever its case");
    }
    PushNotificationManager::LaunchRouteSignature(route);
    PushNotificationManager::IsTableFinishedNotification(route);
    PushNotificationManager::IsTableStarted(route);
    PushNotificationManager::IsPaidTableOffer(route);
    PushNotificationManager::InferGameModeFromTableKey(PushNotificationManager::ReadTableKey(route));
    PushNotificationManager::InferGameModeFromTableKey(raw);
    return 0;
}
