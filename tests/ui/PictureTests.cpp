// What the one picture item draws, read back from its pixels.
#include "ScreenFixture.h"

#include "ui/FixedAspectViewport.h"
#include "ui/Image.h"
#include "ui/PictureItem.h"
#include "ui/RectTransform.h"

namespace Velkaro::UI
{
namespace
{

struct PictureTest : ScreenFixture
{
    PictureItem& Make(QSizeF size)
    {
        Open(QStringLiteral("TestScreen"));
        Engine::Object& object = Get(u"Canvas").CreateChild(QStringLiteral("Probe"));
        RectTransform::Of(object).PlaceCentred(QPointF(0, 0), size);
        return *object.AddComponent<Image>().Item();
    }
};

bool IsClear(QColor color)
{
    return color.alpha() < 10;
}

TEST_F(PictureTest, ATintMultipliesAPicturesColoursAndKeepsItsShape)
{
    PictureItem& item = Make(QSizeF(300, 426));
    item.SetSource(QStringLiteral("TarneebCards/StandardRoundedCards/Spades/cardSpades_A"));
    const QImage plain = item.Render(QSize(300, 426));
    item.SetColor(QColor(255, 0, 0));
    const QImage tinted = item.Render(QSize(300, 426));
    const QColor ivory = plain.pixelColor(150, 60);
    const QColor reddened = tinted.pixelColor(150, 60);
    EXPECT_GT(ivory.green(), 200);
    EXPECT_GT(reddened.red(), 200);
    EXPECT_LT(reddened.green(), 20);
    EXPECT_TRUE(IsClear(tinted.pixelColor(0, 0))); // the rounded corner stays clear
}

TEST_F(PictureTest, FillsShowAShareFromTheLeftOrASweepFromTheTop)
{
    PictureItem& item = Make(QSizeF(200, 200));
    item.SetColor(QColor(20, 120, 60));
    item.SetFillMethod(PictureItem::FillHorizontal);
    item.SetFillAmount(0.25);
    QImage image = item.Render(QSize(200, 200));
    EXPECT_FALSE(IsClear(image.pixelColor(30, 100)));
    EXPECT_TRUE(IsClear(image.pixelColor(80, 100)));

    item.SetFillMethod(PictureItem::FillRadial);
    item.SetFillAmount(0.25); // clockwise from the top: the upper right quarter
    image = item.Render(QSize(200, 200));
    EXPECT_FALSE(IsClear(image.pixelColor(150, 50)));
    EXPECT_TRUE(IsClear(image.pixelColor(50, 50)));
    EXPECT_TRUE(IsClear(image.pixelColor(150, 150)));
}

TEST_F(PictureTest, RoundedOutlinedShapesAndKeptAspect)
{
    PictureItem& item = Make(QSizeF(300, 120));
    item.SetColor(QColor(212, 164, 55));
    item.SetRadius(60);
    item.SetOutlineColor(QColor(0, 0, 255));
    item.SetOutlineWidth(8);
    QImage image = item.Render(QSize(300, 120));
    EXPECT_TRUE(IsClear(image.pixelColor(2, 2)));    // outside the round end
    EXPECT_GT(image.pixelColor(150, 3).blue(), 150); // the outline along the top
    EXPECT_GT(image.pixelColor(150, 60).red(), 150); // the gold inside

    item.SetOutlineWidth(0);
    item.SetRadius(0);
    item.SetColor(Qt::white);
    item.SetSource(QStringLiteral("TarneebCards/StandardRoundedCards/Hearts/cardHearts_K"));
    item.SetPreserveAspect(true); // a tall card in a wide box keeps its shape, centred
    image = item.Render(QSize(300, 120));
    EXPECT_TRUE(IsClear(image.pixelColor(20, 60)));
    EXPECT_FALSE(IsClear(image.pixelColor(150, 60)));
}

TEST_F(PictureTest, NineSlicesKeepTheirCornersWhenStretched)
{
    PictureItem& item = Make(QSizeF(600, 200));
    item.SetSource(QStringLiteral("TarneebCards/StandardRoundedCards/Clubs/cardClubs_2"));
    item.SetSlices(QMarginsF(40, 40, 40, 40));
    const QImage image = item.Render(QSize(600, 200));
    // The rounded corner of the card is drawn at its own size in each corner of the stretched box.
    EXPECT_TRUE(IsClear(image.pixelColor(1, 1)));
    EXPECT_TRUE(IsClear(image.pixelColor(598, 198)));
    EXPECT_FALSE(IsClear(image.pixelColor(300, 100)));
}

// Panels that wait hidden, for the whole of a screen's life as often as not, hold no pictures.
TEST_F(PictureTest, APictureIsDrawnWhenFirstShownAndKeepsItsDrawingWhileHidden)
{
    PictureItem& item = Make(QSizeF(400, 568));
    item.SetSource(QStringLiteral("TarneebCards/StandardRoundedCards/Spades/cardSpades_A"));
    Engine::Object& hidden = Get(u"Canvas").CreateChild(QStringLiteral("Hidden"));
    RectTransform::Of(hidden).PlaceCentred(QPointF(0, 0), QSizeF(400, 400));
    hidden.SetActive(false);
    Engine::Object& board = hidden.CreateChild(QStringLiteral("Board"));
    RectTransform::Of(board).PlaceCentred(QPointF(0, 0), QSizeF(400, 400));
    PictureItem& waiting = *board.AddComponent<Image>().Item();
    waiting.SetColor(Qt::red);
    const QImage shown = screen.Screenshot();
    EXPECT_EQ(item.TexturePixels(), QSize(200, 284)); // at the window's half scale
    EXPECT_TRUE(waiting.TexturePixels().isEmpty());   // never shown, never drawn

    Get(u"Probe").SetActive(false);
    const QImage without = screen.Screenshot();
    EXPECT_NE(without, shown);
    EXPECT_EQ(item.TexturePixels(), QSize(200, 284)); // kept for its return
    Get(u"Probe").SetActive(true);
    EXPECT_EQ(screen.Screenshot(), shown);

    hidden.SetActive(true);
    const QImage panel = screen.Screenshot();
    EXPECT_EQ(waiting.TexturePixels(), QSize(200, 200));
    EXPECT_EQ(panel.pixelColor(270, 540), QColor(Qt::red));
}

TEST_F(PictureTest, TheMarginsAroundTheFrameShowTheScreensBackground)
{
    window.Resize(QSize(720, 1600)); // taller than 1 to 2: bands above and below
    Engine::Installer viewport{Engine::LoadPoint::AfterSceneLoad, "viewport", &FixedAspectViewport::Install};
    Open(QStringLiteral("MainMenuScene"), std::span(&viewport, 1));
    const QImage withBackground = screen.Screenshot(ShotPath(QStringLiteral("margins-lobby")));
    const QColor band = withBackground.pixelColor(360, 20);
    EXPECT_GT(band.green(), band.red()); // felt, not black

    device.Runtime().LoadScene(QStringLiteral("TestScreen")); // no designed background: black
    device.Frame();
    const QImage plain = screen.Screenshot();
    EXPECT_EQ(plain.pixelColor(360, 20), QColor(Qt::black));
}

} // namespace
} // namespace Velkaro::UI
