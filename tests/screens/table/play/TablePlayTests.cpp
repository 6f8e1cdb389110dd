// The hand and the trick on a table that a table server plays: the player's taps and drags play
// cards, the table's answer draws them into the trick, and a play the table never hears comes back.

#include "screens/table/GameTableBackgroundExtender.h"
#include "screens/table/TableHandUI.h"
#include "screens/table/TableLastTrickUI.h"
#include "screens/table/TableSceneBootstrap.h"
#include "screens/table/TableScreenFixture.h"
#include "screens/table/TableTrickUI.h"
#include "screens/table/TableTrixBoardUI.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/TarneebCardSpriteResolver.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using UI::HandCardInteraction;
using UI::TableHandUI;
using UI::TableTrickUI;

std::span<const Engine::Installer> PlayInstallers()
{
    static const std::vector<Engine::Installer> installers = [] {
        std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
        all.push_back({Engine::LoadPoint::AfterSceneLoad, "TableSceneBootstrap.InstallForCurrentScene",
                       &UI::TableSceneBootstrap::InstallForCurrentScene});
        all.push_back({Engine::LoadPoint::AfterSceneLoad, "GameTableBackgroundExtender.Install",
                       &UI::GameTableBackgroundExtender::Install});
        return all;
    }();
    return installers;
}

class TablePlayTest : public TableScreenTest
{
protected:
    void SetUp() override
    {
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(PlayInstallers(), QStringLiteral("MainMenuScene"));
        user = SignUp(Runtime(), QStringLiteral("hand-player"), QStringLiteral("عبد الرحمن بن عبد العزيز"));
        ASSERT_TRUE(SitAtFreeTable());
        ASSERT_NE(Hand(), nullptr);
        ASSERT_NE(Trick(), nullptr);
    }

    TableHandUI* Hand() { return Runtime().ActiveScene().FindComponent<TableHandUI>(); }
    TableTrickUI* Trick() { return TableTrickUI::Active(Runtime()); }

    // Turns missed while other views are not there make the table play for the player; the player
    // takes it back. Whether it had to.
    bool TakeBackAutoControl()
    {
        if (!Session().IsLocalPlayerAutoControlled())
            return false;
        Session().RequestReturnToTable();
        return true;
    }

    // The player's own turn (not played for them after missed turns) to lead or follow in a trick,
    // not on the Trix layout.
    bool RunToLocalTrickTurn()
    {
        return world.RunUntil(
            [&] {
                if (TakeBackAutoControl())
                    return false;
                const OstrelTable::TarneebGameState* game = Session().GameState();
                return game && game->IsPhase(GamePhase::Playing) && !game->IsTrixBoardContract() &&
                       Session().IsLocalPlayersTurn() && Hand()->PendingPreviewCardId() < 0 &&
                       game->GetTrickCardForSeat(Session().State()->localSeatIndex) < 0;
            },
            1800);
    }

    // The player's own turn on the Trix layout, with a card that may be laid.
    bool RunToLocalTrixBoardTurn()
    {
        return world.RunUntil(
            [&] {
                if (TakeBackAutoControl())
                    return false;
                const OstrelTable::TarneebGameState* game = Session().GameState();
                return game && game->IsTrixBoardContract() && Session().IsLocalPlayersTurn() &&
                       Hand()->PendingPreviewCardId() < 0 &&
                       std::ranges::any_of(Session().GetLocalHandCards(), [&](const OstrelTable::TarneebCard& card) {
                           return Session().CanLocalPlayCard(card.Id());
                       });
            },
            3600);
    }

    std::vector<HandCardInteraction*> ShownCards()
    {
        std::vector<HandCardInteraction*> cards;
        for (int index = 0; index < TableHandUI::HandSize; ++index)
            if (Engine::Object* slot = Hand()->SlotObject(index); slot && slot->ActiveSelf())
                cards.push_back(slot->GetComponent<HandCardInteraction>());
        return cards;
    }
    bool IsInHandRow(int cardId)
    {
        return std::ranges::any_of(ShownCards(), [&](HandCardInteraction* card) { return card->CardId() == cardId; });
    }

    // Where a card of the row shows (its left part, which the next card does not cover), and a step
    // of the given design units upwards, in window points.
    QPointF VisiblePartOf(HandCardInteraction& card)
    {
        UI::Node* node = UI::RectTransform::Of(card.GetObject()).GetNode();
        return node->mapToScene(QPointF(36, node->height() / 2));
    }
    QPointF Up(HandCardInteraction& card, double units)
    {
        UI::Node* node = UI::RectTransform::Of(card.GetObject()).GetNode();
        return node->mapToScene(QPointF(0, 0)) - node->mapToScene(QPointF(0, units));
    }

    void TapCard(HandCardInteraction& card)
    {
        const QPointF at = VisiblePartOf(card);
        screen->Press(at);
        screen->Release(at);
    }
    void DragCard(HandCardInteraction& card, double unitsUp)
    {
        const QPointF from = VisiblePartOf(card);
        const QPointF by = Up(card, unitsUp);
        screen->Press(from);
        for (int step = 1; step <= 8; ++step)
            screen->MoveTo(from + by * (step / 8.0));
        screen->Release(from + by);
    }

    HandCardInteraction* FirstCard(bool legal)
    {
        for (HandCardInteraction* card : ShownCards())
            if (Session().CanLocalPlayCard(card->CardId()) == legal)
                return card;
        return nullptr;
    }

    void Shot(const QString& name)
    {
        const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/table8"));
        QDir().mkpath(folder);
        screen->Screenshot(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(TablePlayTest, ATappedLegalCardFliesToTheTrickWhichShowsFourCardsAndIsCollected)
{
    ASSERT_TRUE(RunToLocalTrickTurn());
    world.RunFor(0.5); // the deal's cards have landed
    const auto cards = ShownCards();
    ASSERT_EQ(cards.size(), Session().GetLocalHandCards().size());

    // Only legal cards take taps; the others are dark.
    for (HandCardInteraction* card : cards)
    {
        const bool legal = Session().CanLocalPlayCard(card->CardId());
        EXPECT_EQ(card->IsSelectable(), legal);
        EXPECT_EQ(card->GetObject().GetComponent<UI::Image>()->Color(),
                  legal ? QColor(Qt::white) : QColor::fromRgbF(0.16f, 0.16f, 0.16f, 1.0f));
    }
    Shot(QStringLiteral("hand-on-turn"));
    if (HandCardInteraction* illegal = FirstCard(false))
    {
        const int before = int(ShownCards().size());
        TapCard(*illegal);
        world.RunFor(0.1);
        EXPECT_EQ(int(ShownCards().size()), before);
        EXPECT_TRUE(Session().IsLocalPlayersTurn());
    }

    HandCardInteraction* legal = FirstCard(true);
    ASSERT_NE(legal, nullptr);
    const int played = legal->CardId();
    const int held = int(cards.size());
    TapCard(*legal);
    EXPECT_FALSE(IsInHandRow(played));
    EXPECT_EQ(int(ShownCards().size()), held - 1);
    EXPECT_EQ(Trick()->ShownCardId(0), played);
    EXPECT_TRUE(Trick()->IsFlying(0));

    // The card never comes back, and the trick fills to four and is swept away.
    bool flashedBack = false;
    bool sawFour = false;
    const bool collected = world.RunUntil(
        [&] {
            flashedBack = flashedBack || IsInHandRow(played);
            bool four = true;
            for (int view = 0; view < 4; ++view)
                four = four && Trick()->ShownCardId(view) >= 0 && !Trick()->IsFlying(view);
            if (four && !sawFour)
                Shot(QStringLiteral("trick-of-four"));
            sawFour = sawFour || four;
            return sawFour && !Trick()->SlotImage(0)->GetObject().ActiveSelf();
        },
        120);
    EXPECT_TRUE(collected);
    EXPECT_TRUE(sawFour);
    EXPECT_FALSE(flashedBack);

    // The last trick holds the card on the player's side.
    UI::TableLastTrickUI* last = Runtime().ActiveScene().FindComponent<UI::TableLastTrickUI>();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return last->Panel()->ActiveSelf(); }, 5));
    EXPECT_EQ(last->CardImage(0)->Sprite(),
              UI::TarneebCardSpriteResolver::BuildRuntimeResourcePath(OstrelTable::TarneebCard::FromId(played)));
    Shot(QStringLiteral("last-trick"));
}

TEST_F(TablePlayTest, ADragUpOutOfTheRowPlaysAndAShortDragReturnsTheCard)
{
    ASSERT_TRUE(RunToLocalTrickTurn());
    world.RunFor(0.5);
    HandCardInteraction* legal = FirstCard(true);
    ASSERT_NE(legal, nullptr);
    const int cardId = legal->CardId();
    const QPointF base = legal->BasePosition();

    DragCard(*legal, 30); // not pulled far enough, and still over the hand
    world.RunFor(0.05);
    EXPECT_TRUE(IsInHandRow(cardId));
    EXPECT_EQ(UI::RectTransform::Of(legal->GetObject()).AnchoredPosition(), base);
    EXPECT_TRUE(Session().IsLocalPlayersTurn());

    DragCard(*legal, 200);
    EXPECT_FALSE(IsInHandRow(cardId));
    EXPECT_EQ(Trick()->ShownCardId(0), cardId);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return Session().GameState()->GetTrickCardForSeat(Session().State()->localSeatIndex) == cardId ||
                   Session().GameState()->lastTrickCard[Session().State()->localSeatIndex] == cardId;
        },
        5));
    EXPECT_FALSE(IsInHandRow(cardId));
}

TEST_F(TablePlayTest, APlayTheTableNeverHearsComesBackAfterOneAndAHalfSeconds)
{
    ASSERT_TRUE(RunToLocalTrickTurn());
    world.RunFor(0.5);
    HandCardInteraction* legal = FirstCard(true);
    ASSERT_NE(legal, nullptr);
    const int cardId = legal->CardId();
    int timeouts = 0;
    const int sink = Runtime().GetLog().AddSink([&](const Engine::LogLine& line) {
        timeouts += line.text.contains(u"Local play preview timed out before authority confirmation") ? 1 : 0;
    });

    world.Relay().Cut(Runtime()); // the request leaves, and nothing reaches the table
    TapCard(*legal);
    ASSERT_FALSE(IsInHandRow(cardId));
    world.RunFor(1.3);
    EXPECT_FALSE(IsInHandRow(cardId));
    EXPECT_EQ(Trick()->ShownCardId(0), cardId);
    Shot(QStringLiteral("preview-held"));

    world.RunFor(0.4);
    EXPECT_TRUE(IsInHandRow(cardId));
    EXPECT_EQ(Trick()->ShownCardId(0), -1);
    EXPECT_FALSE(Trick()->SlotImage(0)->GetObject().ActiveSelf());
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(Hand()->PendingPreviewCardId(), -1);
    Runtime().GetLog().RemoveSink(sink);
}

// On the Trix layout the card goes to the board, not the trick: one the table never hears stays on the
// board while the hand waits, and leaves it when the hand takes the card back.
TEST_F(TablePlayTest, ATrixCardTheTableNeverHearsLeavesTheBoardWhenTheHandTakesItBack)
{
    ASSERT_TRUE(RunToLocalTrixBoardTurn());
    world.RunFor(0.5);
    HandCardInteraction* legal = FirstCard(true);
    ASSERT_NE(legal, nullptr);
    const int cardId = legal->CardId();
    const OstrelTable::TarneebCard card = OstrelTable::TarneebCard::FromId(cardId);
    const QString onBoard = QStringLiteral("TrixBoard_%1_%2")
                                .arg(QString::fromLatin1(OstrelTable::SuitName(card.Suit).data()))
                                .arg(card.NormalizedRank());
    const auto shownOnBoard = [&] {
        const Engine::Object* object = Runtime().Find(onBoard, Engine::NameRule::Exact);
        return object && object->ActiveInHierarchy();
    };
    ASSERT_FALSE(shownOnBoard());

    world.Relay().Cut(Runtime());
    TapCard(*legal);
    ASSERT_FALSE(IsInHandRow(cardId));
    EXPECT_EQ(Hand()->PendingPreviewCardId(), cardId);
    EXPECT_EQ(Trick()->ShownCardId(0), -1);
    world.RunFor(1.3);
    EXPECT_TRUE(shownOnBoard());
    EXPECT_FALSE(IsInHandRow(cardId));
    Shot(QStringLiteral("trix-preview-held"));

    world.RunFor(0.4);
    EXPECT_TRUE(IsInHandRow(cardId));
    EXPECT_FALSE(shownOnBoard());
    EXPECT_EQ(Hand()->PendingPreviewCardId(), -1);
    Shot(QStringLiteral("trix-preview-withdrawn"));
}

TEST_F(TablePlayTest, EachOpponentHoldsAFanOfFaceDownCardsAndPlaysFromItsEnd)
{
    const auto fansMatchTheHands = [&] {
        const int local = std::max(Session().State()->localSeatIndex, 0);
        for (int view = 1; view < 4; ++view)
            if (Trick()->ShownBackCards(view) != Session().GetCardCountForSeat((local + view) % 4))
                return false;
        return true;
    };
    // An opponent's card on its way into the trick.
    const auto opponentThrowing = [&] {
        const OstrelTable::TarneebGameState* game = Session().GameState();
        return game && game->IsPhase(GamePhase::Playing) && !game->IsTrixBoardContract() &&
               (Trick()->IsFlying(1) || Trick()->IsFlying(2) || Trick()->IsFlying(3));
    };
    int fromFan = 0;
    Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    const int sink = Runtime().GetLog().AddSink(
        [&](const Engine::LogLine& line) { fromFan += line.text.startsWith(u"[OpponentBackCards] ") ? 1 : 0; });
    ASSERT_TRUE(world.RunUntil(opponentThrowing, 600));
    EXPECT_TRUE(fansMatchTheHands());
    EXPECT_GE(fromFan, 1);
    Shot(QStringLiteral("opponent-fans"));

    // A fan keeps following its hand through the tricks that come after.
    for (int throws = 0; throws < 6; ++throws)
    {
        ASSERT_TRUE(world.RunUntil([&] { return !opponentThrowing(); }, 5));
        ASSERT_TRUE(world.RunUntil(opponentThrowing, 120));
        EXPECT_TRUE(fansMatchTheHands());
    }
    EXPECT_GE(fromFan, 7);
    Runtime().GetLog().RemoveSink(sink);
}

TEST_F(TablePlayTest, ATableResetWithoutAGameClearsTheHandTheTrickAndTheLastTrick)
{
    ASSERT_TRUE(RunToLocalTrickTurn());
    ASSERT_FALSE(ShownCards().empty());
    const Table::LocalTableState seats = *Session().State();
    Session().ResetForFreshTable();
    // The seats are rebuilt for the next table before any game is known.
    Session().StateChanged(seats);
    EXPECT_TRUE(ShownCards().empty());
    for (int view = 0; view < 4; ++view)
        EXPECT_FALSE(Trick()->SlotImage(view)->GetObject().ActiveSelf());
    EXPECT_FALSE(Runtime().ActiveScene().FindComponent<UI::TableLastTrickUI>()->Panel()->ActiveSelf());
    for (int view = 1; view < 4; ++view)
        EXPECT_EQ(Trick()->ShownBackCards(view), 0);
}

TEST_F(TablePlayTest, AFreshHandOfThirteenIsDealtInOncePerTableSceneCardByCard)
{
    ASSERT_EQ(Session().GetLocalHandCards().size(), 13u);
    world.RunFor(1.5);
    Hand()->ShowAuthoritySnapshotHand();
    for (int index = 0; index < TableHandUI::HandSize; ++index)
        EXPECT_FALSE(Hand()->IsDealAnimating(index)) << index; // the same hand is not dealt again

    // A table scene loaded again deals the same thirteen cards in anew: each card starts 0.055 s after
    // the one before, from off to the right, and takes no taps until it lands.
    Runtime().LoadScene(QStringLiteral("GameTableScene"));
    ASSERT_TRUE(world.RunUntil([&] { return Hand() && Hand()->IsDealAnimating(12); }, 2));
    Engine::Object* last = Hand()->SlotObject(12);
    UI::Node* node = UI::RectTransform::Of(*last).GetNode();
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_FALSE(node->IsRaycastTarget());
    EXPECT_GT(UI::RectTransform::Of(*last).AnchoredPosition().x(), 900);
    ASSERT_TRUE(world.RunUntil([&] { return !Hand()->IsDealAnimating(12); }, 2));
    EXPECT_EQ(node->opacity(), 1);
    EXPECT_EQ(UI::RectTransform::Of(*last).AnchoredPosition(), QPointF(6 * 72, 0));
    EXPECT_EQ(UI::RectTransform::Of(*last).Scale(), 1);
}

TEST_F(TablePlayTest, TheTableSceneHasOneBootstrapAndOneOfTheFiveBackgrounds)
{
    EXPECT_EQ(Runtime().ActiveScene().FindComponents<UI::TableSceneBootstrap>().size(), 1u);
    const auto extenders = Runtime().ActiveScene().FindComponents<UI::GameTableBackgroundExtender>();
    ASSERT_EQ(extenders.size(), 1u);
    const QString applied = extenders.front()->Applied();
    QStringList names;
    for (int number = 1; number <= UI::GameTableBackgroundExtender::BackgroundCount; ++number)
        names << UI::GameTableBackgroundExtender::BackgroundName(number);
    EXPECT_TRUE(names.contains(applied)) << applied.toStdString();
    const Engine::Object* background = Runtime().Find(u"UI_TableBackground", Engine::NameRule::Exact);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetComponent<UI::Image>()->Sprite(), applied);
}

} // namespace
} // namespace Velkaro::Testing
