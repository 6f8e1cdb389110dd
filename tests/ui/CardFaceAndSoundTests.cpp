// Card faces and card sounds, on a headless device: what a device played is in its sound history even
// where nothing can be heard.
#include "support/device/TestDevice.h"

#include "ui/Resources.h"
#include "ui/Sound.h"
#include "ui/TableCardSfx.h"
#include "ui/TarneebCardSpriteResolver.h"

#include <gtest/gtest.h>

namespace Velkaro::UI
{
namespace
{

using OstrelTable::TarneebCard;
using OstrelTable::TarneebSuit;
using Testing::TestDevice;

// Takes a snapshot of the sound history, oldest first, so that one comparison covers clips,
// volumes and order. Later sounds do not change a copy already taken.
std::vector<PlayedSound> Played(Engine::Runtime& runtime)
{
    const auto& history = Sound::History(runtime);
    return {history.begin(), history.end()};
}

// Adds up both scenes, so that a second object shows as 2 whether it was made beside the first one
// or in the other scene.
int ObjectsNamed(Engine::Runtime& runtime, QStringView name)
{
    return int(runtime.PersistentScene().FindAll(name, Engine::NameRule::Exact).size() +
               runtime.ActiveScene().FindAll(name, Engine::NameRule::Exact).size());
}

TEST(TarneebCardSpriteResolver, FacesAreNamedBySuitAndRankAndAllFiftyTwoArePacked)
{
    // Rank 1 becomes A and rank 12 becomes Q, while rank 10 keeps its digits. The suit's name goes
    // in twice, as the folder and within the file name.
    EXPECT_EQ(TarneebCardSpriteResolver::BuildRuntimeResourcePath({TarneebSuit::Hearts, 1}),
              QStringLiteral("TarneebCards/StandardRoundedCards/Hearts/cardHearts_A"));
    EXPECT_EQ(TarneebCardSpriteResolver::BuildRuntimeResourcePath({TarneebSuit::Spades, 10}),
              QStringLiteral("TarneebCards/StandardRoundedCards/Spades/cardSpades_10"));
    EXPECT_EQ(TarneebCardSpriteResolver::BuildRuntimeResourcePath({TarneebSuit::Clubs, 12}),
              QStringLiteral("TarneebCards/StandardRoundedCards/Clubs/cardClubs_Q"));
    // Builds the path of each id from 0 up to DeckSize and looks it up among the packed pictures.
    // The id goes into the message, so a failure tells which card has no picture.
    for (int id = 0; id < OstrelTable::DeckSize; ++id)
        EXPECT_FALSE(
            Picture::PathOf(TarneebCardSpriteResolver::BuildRuntimeResourcePath(TarneebCard::FromId(id))).isEmpty())
            << id;
}

TEST(TarneebCardSpriteResolver, OneCardGivesOneFaceKeptForTheDevice)
{
    TestDevice device;
    const auto face = TarneebCardSpriteResolver::Resolve(device.Runtime(), {TarneebSuit::Diamonds, 13});
    ASSERT_TRUE(face);
    EXPECT_GT(face->NaturalSize().width(), 0);
    // The same card must give the same face again, and the next rank a different one. A cache
    // keyed by suit alone would pass the first check and fail the second.
    EXPECT_EQ(TarneebCardSpriteResolver::Resolve(device.Runtime(), {TarneebSuit::Diamonds, 13}), face);
    EXPECT_NE(TarneebCardSpriteResolver::Resolve(device.Runtime(), {TarneebSuit::Diamonds, 12}), face);
}

TEST(TarneebCardSpriteResolver, AMissingFaceWarnsOnEveryCallAndGivesNone)
{
    TestDevice device;
    QStringList warnings;
    // The sink takes each line whatever its level, so the count of 2 below also shows that nothing
    // else was logged.
    device.Runtime().GetLog().AddSink([&warnings](const Engine::LogLine& line) { warnings << line.text; });
    const TarneebCard unknown{TarneebSuit(4), 1}; // a suit that has no pictures
    EXPECT_FALSE(TarneebCardSpriteResolver::Resolve(device.Runtime(), unknown));
    EXPECT_FALSE(TarneebCardSpriteResolver::Resolve(device.Runtime(), unknown));
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QStringLiteral("[TarneebCardSpriteResolver] Missing runtime card texture: "
                                          "TarneebCards/StandardRoundedCards/?/card?_A"));
}

TEST(TableCardSfx, EachCardSoundPlaysItsClipAtItsVolume)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    TableCardSfx::PlayDeal(runtime);
    TableCardSfx::PlayCardPlay(runtime);
    TableCardSfx::PlayDrop(runtime);
    TableCardSfx::PlayCollect(runtime);
    // Volumes outside 0 to 1 are clamped: 1.7 is played at 1.0 and -0.2 at 0.0. The silent one
    // still enters the history.
    TableCardSfx::Play(runtime, QStringLiteral("card_play"), 1.7);
    TableCardSfx::Play(runtime, QStringLiteral("card_drop"), -0.2);
    const std::vector<PlayedSound> expected{
        {QStringLiteral("Audio/SFX/cards/card_deal"), 0.75}, {QStringLiteral("Audio/SFX/cards/card_play"), 0.9},
        {QStringLiteral("Audio/SFX/cards/card_drop"), 0.75}, {QStringLiteral("Audio/SFX/cards/cards_collect"), 0.9},
        {QStringLiteral("Audio/SFX/cards/card_play"), 1.0},  {QStringLiteral("Audio/SFX/cards/card_drop"), 0.0},
    };
    EXPECT_EQ(Played(runtime), expected);
}

TEST(TableCardSfx, ADealOfThirteenOverlapsOnOneSourceThatOutlivesSceneLoads)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    // No frame runs between the deals, so the history shows whether a sound that starts while
    // others play is dropped.
    for (int card = 0; card < OstrelTable::HandSize; ++card)
        TableCardSfx::PlayDeal(runtime);
    EXPECT_EQ(Played(runtime).size(), 13u);
    // A handle keeps the source's identity across the scene load. Its address is compared with
    // what EnsureSource gives afterwards.
    const Engine::Handle<SoundSource> source = &TableCardSfx::EnsureSource(runtime);

    runtime.LoadScene(QStringLiteral("Elsewhere"));
    device.Frame();
    TableCardSfx::PlayCollect(runtime);
    EXPECT_EQ(Played(runtime).size(), 14u);
    EXPECT_EQ(&TableCardSfx::EnsureSource(runtime), source.Get());
    EXPECT_EQ(ObjectsNamed(runtime, TableCardSfx::ObjectName), 1);

    // Made again once destroyed.
    runtime.Destroy(source->GetObject());
    // Lets the destruction take effect before the next sound, so that PlayDrop has to make the
    // object anew. The history runs on meanwhile: 13 deals, one collect and one drop make 15.
    device.Frame();
    TableCardSfx::PlayDrop(runtime);
    EXPECT_EQ(Played(runtime).size(), 15u);
    EXPECT_EQ(ObjectsNamed(runtime, TableCardSfx::ObjectName), 1);
}

TEST(TableCardSfx, PickingUpAndMissingClipsMakeNoSoundAndNoSoundObject)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    TableCardSfx::PlayPick(runtime);
    // Asked for twice, so that a missing clip is shown to stay silent on a repeated call as well.
    TableCardSfx::Play(runtime, QStringLiteral("card_shuffle"), 1);
    TableCardSfx::Play(runtime, QStringLiteral("card_shuffle"), 1);
    TableCardSfx::Play(runtime, QStringLiteral(" "), 1);
    EXPECT_TRUE(Played(runtime).empty());
    // The sound object is made when there is something to play, so silent calls leave no trace in
    // either scene.
    EXPECT_EQ(ObjectsNamed(runtime, TableCardSfx::ObjectName), 0);
}

} // namespace
} // namespace Velkaro::UI
