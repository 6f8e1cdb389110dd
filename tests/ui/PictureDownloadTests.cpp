/*
 * Runs a download coroutine on a test device whose HTTP transport holds each exchange until the
 * test answers it. One test takes a good picture, a repeat of its address and an unreadable body
 * in turn, all over the same transport, so the number of held exchanges tells whether the network
 * was asked.
 */
#include "support/device/HeldTransport.h"
#include "support/device/TestDevice.h"

#include "ui/PictureDownload.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace Velkaro::UI
{
namespace
{

class Shower : public Engine::Component
{
};

Engine::Routine Fetch(Engine::Runtime* runtime, QString url, std::shared_ptr<const Picture>* result, bool* done)
{
    *result = co_await DownloadPicture(*runtime, url);
    *done = true;
}

QByteArray PngOf(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PictureDownload, APictureComesFromItsBytesOnceAndGarbageGivesNone)
{
    Testing::TestDevice device;
    auto transport = std::make_unique<Testing::HeldTransport>();
    // Taken before the move below empties the pointer, because the test still has to answer the
    // exchanges.
    Testing::HeldTransport& held = *transport;
    device.Runtime().SetHttp(std::move(transport));
    Shower& shower = device.Runtime().CreateObject("Method").AddComponent<Shower>();

    std::shared_ptr<const Picture> picture;
    bool done = false;
    const QString url = QStringLiteral("http://127.0.0.1/logo.png");
    shower.StartRoutine(Fetch(&device.Runtime(), url, &picture, &done));
    ASSERT_EQ(held.held.size(), 1u);
    held.held[0]->done(Testing::HeldTransport::Ok(PngOf(QSize(64, 32))));
    device.Frame();
    ASSERT_TRUE(done);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->NaturalSize(), QSizeF(64, 32));

    // The same address again is kept: no second exchange.
    done = false;
    // No frame runs before the check, so a kept picture must finish the coroutine inside
    // StartRoutine.
    shower.StartRoutine(Fetch(&device.Runtime(), url, &picture, &done));
    EXPECT_TRUE(done);
    EXPECT_EQ(held.held.size(), 1u);

    done = false;
    // The earlier picture is still set here, so the last check also shows that a failure
    // overwrites it with null.
    shower.StartRoutine(Fetch(&device.Runtime(), QStringLiteral("http://127.0.0.1/broken"), &picture, &done));
    held.held[1]->done(Testing::HeldTransport::Ok("not a picture"));
    device.Frame();
    EXPECT_TRUE(done);
    EXPECT_FALSE(picture);
}

} // namespace
} // namespace Velkaro::UI
