/*
 * Makes a whole object answer to presses by way of its image.
 */
#include "screens/lobby/CarouselRing.h"

#include "engine/objects/Object.h"
#include "ui/Image.h"

namespace Velkaro::UI::CarouselRing
{

void TakePressesOver(Engine::Object& area)
{
    Image* image = area.GetComponent<Image>();
    if (!image)
    {
        // Alpha 0 keeps the added picture unseen while it takes presses.
        image = &area.AddComponent<Image>();
        image->SetColor(QColor(255, 255, 255, 0));
    }
    image->SetRaycastTarget(true);
}

} // namespace Velkaro::UI::CarouselRing
