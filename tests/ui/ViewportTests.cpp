#include "ui/FixedAspectViewport.h"

#include <gtest/gtest.h>

namespace Velkaro::UI
{
namespace
{

TEST(FixedAspectViewport, FitsTheLargestOneToTwoFrameIntoTheSafeAreaCentred)
{
    struct Case
    {
        QSizeF screen;
        QRectF safe;
        QRectF viewport;
    };
    const Case cases[] = {
        // a tall phone: bands of 120 pixels above and below
        {{1080, 2400}, {0, 0, 1080, 2400}, {0, 0.05, 1, 0.9}},
        // a wide one: 1280 by 2560 centred, 80 pixels either side
        {{1440, 2560}, {0, 0, 1440, 2560}, {80.0 / 1440, 0, 1280.0 / 1440, 1}},
        // an empty safe area counts as the whole screen
        {{1080, 2400}, {0, 0, 0, 2400}, {0, 0.05, 1, 0.9}},
        // a notch of 100 pixels at the top: the frame fits below it
        {{1080, 2260}, {0, 100, 1080, 2160}, {0, 100.0 / 2260, 1, 2160.0 / 2260}},
    };
    for (const Case& c : cases)
    {
        const QRectF viewport = FixedAspectViewport::CalculateViewport(c.screen, c.safe);
        EXPECT_NEAR(viewport.x(), c.viewport.x(), 1e-9);
        EXPECT_NEAR(viewport.y(), c.viewport.y(), 1e-9);
        EXPECT_NEAR(viewport.width(), c.viewport.width(), 1e-9);
        EXPECT_NEAR(viewport.height(), c.viewport.height(), 1e-9);
    }
}

} // namespace
} // namespace Velkaro::UI

#include "ui/Canvas.h"

namespace Velkaro::UI
{
namespace
{

TEST(CanvasScaler, FitsAReferenceResolutionByWidthHeightOrABlend)
{
    const QSizeF frame(1080, 2160);
    EXPECT_DOUBLE_EQ(CanvasScaler::ScaleFor(frame, QSizeF(1080, 2160), 0.5), 1);
    EXPECT_DOUBLE_EQ(CanvasScaler::ScaleFor(frame, QSizeF(540, 1920), 0), 2);         // width: 1080 / 540
    EXPECT_DOUBLE_EQ(CanvasScaler::ScaleFor(frame, QSizeF(540, 1920), 1), 1.125);     // height: 2160 / 1920
    EXPECT_NEAR(CanvasScaler::ScaleFor(frame, QSizeF(540, 1080 * 4), 0.5), 1, 1e-12); // 2 and 1/2 blend to 1
}

} // namespace
} // namespace Velkaro::UI
