/*
 * Pins the text that publishes a table snapshot: "v2|", a list of integers known only by position,
 * "|" and the seat rows. Snapshots go through Dto::From and ToPayload to text, and Read brings
 * text back through FromPayload and ToSnapshot. The numbered helpers give each integer a value
 * that tells its position, which exposes swapped fields in either direction. Further tests cover
 * shorter integer lists, the JSON form, and the compact form that shortens names to meet a byte
 * limit.
 */
#include "SnapshotFixtures.h"

#include "backend/AvatarNetworkKey.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using Dto = TableAuthoritySnapshotDto;

// As std::string, a mismatch between two payloads is printed by GoogleTest as readable text.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

TarneebTableSnapshot MidTrickSnapshot()
{
    const auto table = Fixtures::FourSeatTable();
    const auto state = Fixtures::MidTrickState();
    return TarneebTableSnapshot::From(&table, &state);
}

// A failed read is recorded but does not stop the test, since ASSERT macros cannot be used in a
// function that returns a value. The caller goes on with an empty snapshot, so tests that index
// seats assert their number first.
TarneebTableSnapshot Read(QStringView text)
{
    QString error;
    const auto record = Dto::FromPayload(text, &error);
    EXPECT_TRUE(record) << error.toStdString();
    return record ? record->ToSnapshot() : TarneebTableSnapshot{};
}

// "v2|" and count integers: position p holds 100 + p, so that each value names its position.
QString NumberedText(int count)
{
    // A count of 3 gives "v2|100,101,102|". The closing separator leaves an empty seats part.
    QString text = QStringLiteral("v2|");
    for (int position = 0; position < count; ++position)
        text += (position ? QStringLiteral(",") : QString()) + QString::number(100 + position);
    return text + u'|';
}

// Every field holds 100 + its position in the text, so that two fields swapped or sharing a place show.
// The flags hold true and the phase code 6. Its table id and local seat are those of a read snapshot.
TarneebTableSnapshot NumberedSnapshot()
{
    TarneebTableSnapshot s;
    s.tableId = QStringLiteral("ostrel-table");
    // Mode and contract are cast from bare numbers and must survive reading, so the reader passes
    // them on without a range check. A phase cannot be numbered this way, because an unknown code
    // reads as Waiting.
    s.gameMode = TarneebGameMode(100);
    s.isDealt = true;
    s.gamePhase = GamePhase::TarneebSuitChoosing;
    s.currentTurnSeat = 103;
    s.dealerSeat = 104;
    s.trickWinnerSeat = 105;
    s.isCollectingTrick = true;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        const auto i = std::size_t(seat);
        // Seat and card alternate in the text: seat 0 of the trick is at positions 7 and 8, seat 3
        // at 13 and 14, which is why the last trick starts at 15.
        s.trick[i] = {107 + 2 * seat, 108 + 2 * seat};
        s.lastTrickCard[i] = 115 + seat;
        s.bid[i] = 119 + seat;
        s.tricksWon[i] = 123 + seat;
        s.score[i] = 127 + seat;
        s.handCount[i] = 132 + seat;
        s.trixCompletedMask[i] = 138 + seat;
        s.trixBoardMask[i] = 143 + seat;
        s.roundScore[i] = 152 + seat;
    }
    s.winningSeat = 131;
    s.trixKingSeat = 136;
    s.trixCurrentContract = TrixContract(137);
    s.trixContractProgress = 142;
    s.trixFinishMask = 147;
    s.trixFinishCount = 148;
    s.classicBidderSeat = 149;
    s.classicHighestBid = 150;
    s.selectedTrumpSuit = 151;
    return s;
}

TEST(SnapshotText, AnEmptySnapshotHasTheseExactBytes)
{
    // Seats, cards and bids that are not set are written as -1, counts and flags as 0, and the
    // trump suit as 2. A changed default or a moved field alters these bytes, which readers on
    // other devices depend on.
    EXPECT_EQ(Utf8(Dto::From(TarneebTableSnapshot::From(nullptr, nullptr)).ToPayload()),
              "v2|0,0,0,-1,-1,-1,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,0,0,0,0,0,0,-1,0,0,0,0,"
              "-1,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,2,0,0,0,0|");
}

TEST(SnapshotText, AFullSnapshotIsWrittenInTheTextsOrderWithCleanedRowsAndNoUserIds)
{
    // A row holds seat index, player ref, occupant code, auto-control flag, name and avatar key.
    // The name " |Lina|Bell, " arrives as "Lina Bell", since its own separators would otherwise
    // split the row.
    const QString expected = QStringLiteral("v2|") + QStringView(Fixtures::MidTrickIntegers).toString() + u'|' +
                             QStringView(Fixtures::FourSeatRows).toString();
    EXPECT_EQ(Utf8(Dto::From(MidTrickSnapshot()).ToPayload()), Utf8(expected));
}

TEST(SnapshotText, EveryFieldAndSeatComesBackButTheIdsAndTheLocalSeat)
{
    const auto source = MidTrickSnapshot();
    // The expected value starts as a copy of the source, and just the fields that the text drops
    // or cleans are overwritten, so a field added to the snapshot but not to the text makes this
    // test fail if the fixture gives it a value other than its default.
    auto expected = source;
    expected.tableId = QStringLiteral("ostrel-table");
    expected.localSeatIndex = -1;
    for (auto& seat : expected.seats)
    {
        seat.userId = QString();
        seat.isLocalPlayer = false;
    }
    expected.seats[2].displayName = QStringLiteral("Lina Bell");
    EXPECT_EQ(Read(Dto::From(source).ToPayload()), expected);
}

TEST(SnapshotText, EachFieldHasItsOwnPositionInTheText)
{
    // Cuts off "v2|" and the closing "|" to get the bare integers, so that the two flags and the
    // phase can be replaced by values that they can hold.
    QStringList expected = NumberedText(56).sliced(3).chopped(1).split(u',');
    expected[1] = expected[6] = QStringLiteral("1"); // d, col
    expected[2] = QStringLiteral("6");               // p
    const QString text = QStringLiteral("v2|") + expected.join(u',') + u'|';
    // Writing and reading are checked apart: a swap made in both would cancel out in a round trip.
    EXPECT_EQ(Utf8(Dto::From(NumberedSnapshot()).ToPayload()), Utf8(text));
    EXPECT_EQ(Read(text), NumberedSnapshot());
}

TEST(SnapshotText, PhasesTravelAsTheirCodesAndRoundOverReadsAsWaiting)
{
    // RoundOver shares code 0 with Waiting, so a reader cannot tell the two apart. Adding a phase
    // needs a code of its own here, or it too comes back as Waiting.
    const std::pair<GamePhase, int> phases[] = {
        {GamePhase::Waiting, 0},
        {GamePhase::Bidding, 1},
        {GamePhase::Playing, 2},
        {GamePhase::GameOver, 3},
        {GamePhase::ClassicBidding, 4},
        {GamePhase::TrixChoosing, 5},
        {GamePhase::TarneebSuitChoosing, 6},
        {GamePhase::RoundOver, 0},
    };
    for (const auto& [phase, code] : phases)
    {
        EXPECT_EQ(Dto::PhaseToCode(phase), code);
        EXPECT_EQ(Dto::PhaseFromCode(code), phase == GamePhase::RoundOver ? GamePhase::Waiting : phase);
    }
    for (const int unknown : {-1, 7, 99, std::numeric_limits<int>::min()})
        EXPECT_EQ(Dto::PhaseFromCode(unknown), GamePhase::Waiting);
}

TEST(SnapshotText, TheShortFormLacksTheLastTrickAndDefaultsWhatItDoesNotHold)
{
    // 32 integers are the least that reads.
    EXPECT_FALSE(Dto::FromPayload(NumberedText(31)));

    // Without the four last-trick cards, what follows position 14 moves up by four: bids start at
    // 15 instead of 19, and the winning seat is at 27 instead of 31. Fields past the end take
    // their defaults, such as -1 for trixKingSeat and 2 for the trump suit.
    const auto shortest = Read(NumberedText(32));
    EXPECT_EQ(shortest.currentTurnSeat, 103);
    EXPECT_EQ(shortest.trick[3].card, 114);
    EXPECT_EQ(shortest.lastTrickCard, (BySeat<int>{-1, -1, -1, -1}));
    EXPECT_EQ(shortest.bid, (BySeat<int>{115, 116, 117, 118}));
    EXPECT_EQ(shortest.winningSeat, 127);
    EXPECT_EQ(shortest.handCount, (BySeat<int>{128, 129, 130, 131}));
    EXPECT_EQ(shortest.trixKingSeat, -1);
    EXPECT_EQ(shortest.classicBidderSeat, -1);
    EXPECT_EQ(shortest.selectedTrumpSuit, 2);

    // With 35 integers the list stops inside trixCompletedMask: its first seat gets position 34
    // and the other three stay 0.
    const auto longest = Read(NumberedText(35));
    EXPECT_EQ(longest.trixKingSeat, 132);
    EXPECT_EQ(int(longest.trixCurrentContract), 133);
    EXPECT_EQ(longest.trixCompletedMask, (BySeat<int>{134, 0, 0, 0}));
    EXPECT_EQ(longest.roundScore, (BySeat<int>{0, 0, 0, 0}));
}

TEST(SnapshotText, TheFullFormTakesDefaultsOnlyFromPosition36On)
{
    // The number of integers alone picks the layout, so one more changes the meaning of earlier
    // ones: position 32 is trixKingSeat in a list of 35, but the first hand count in a list of 36.
    const auto full = Read(NumberedText(36));
    EXPECT_EQ(full.lastTrickCard, (BySeat<int>{115, 116, 117, 118}));
    EXPECT_EQ(full.handCount, (BySeat<int>{132, 133, 134, 135}));
    EXPECT_EQ(full.trixKingSeat, -1);
    EXPECT_EQ(full.classicBidderSeat, -1);
    EXPECT_EQ(full.selectedTrumpSuit, 2);
    // Integers past position 55 are ignored, so a longer list still reads.
    EXPECT_EQ(Read(NumberedText(60)).roundScore, (BySeat<int>{152, 153, 154, 155}));
}

TEST(SnapshotText, AValueThatIsNotAnIntegerReadsAsZeroEvenWhereTheDefaultDiffers)
{
    QString text = Dto::From(TarneebTableSnapshot{}).ToPayload();
    QStringList parts = text.sliced(3).chopped(1).split(u',');
    // A default stands in for a missing position only. The turn "x" and the empty trixKingSeat are
    // present but unreadable, so both become 0 and not -1.
    parts[3] = QStringLiteral("x");     // turn
    parts[36] = QStringLiteral("");     // tk
    parts[51] = QStringLiteral(" +3 "); // st: blanks and a sign are allowed
    const auto read = Read(QStringLiteral("v2|") + parts.join(u',') + u'|');
    EXPECT_EQ(read.currentTurnSeat, 0);
    EXPECT_EQ(read.trixKingSeat, 0);
    EXPECT_EQ(read.selectedTrumpSuit, 3);
}

TEST(SnapshotText, SeatRowsOfFewerThanFivePartsAreDropped)
{
    const QString integers = NumberedText(56).chopped(1);
    // The first row has four parts and the third is empty, so both go. The second has five and
    // reads with an empty avatar key, its flag 7 counting as true. Whatever follows a further "|"
    // is ignored.
    const auto read = Read(integers + QStringLiteral("|1,2,1,0;2,5,2,7,Nadia ;;3,-1,0,0,x,owl|9,9,9,9,ignored"));
    ASSERT_EQ(read.seats.size(), 2u);
    // The name is read as written, not trimmed.
    EXPECT_EQ(read.seats[0], (Table::TableSeatState{2, QStringLiteral("Nadia "), QStringLiteral(""), QStringLiteral(""),
                                                    5, Table::TableSeatOccupantType::Bot, false, true}));
    EXPECT_EQ(read.seats[1].avatarKey, u"owl");
    EXPECT_TRUE(Read(integers + QStringLiteral("| \t")).seats.empty());
}

TEST(SnapshotText, ASeatRecordKeepsTheUserIdOfPlayersOnly)
{
    using Table::TableSeatOccupantType;
    for (const auto occupant : {TableSeatOccupantType::Empty, TableSeatOccupantType::Human, TableSeatOccupantType::Bot,
                                TableSeatOccupantType::Disconnected})
    {
        // A disconnected player still counts as a player and keeps the id, while an id given to a
        // bot or a free seat is dropped.
        const bool isPlayer =
            occupant == TableSeatOccupantType::Human || occupant == TableSeatOccupantType::Disconnected;
        const auto seat = SeatDto::From({.userId = QStringLiteral("u-9"), .occupantType = occupant});
        EXPECT_EQ(seat.u, isPlayer ? u"u-9" : u"") << int(occupant);
    }
}

TEST(SnapshotText, CleaningBlanksTheSeparatorsAndTrimsTheEnds)
{
    // Separators turn into blanks before the ends are trimmed; in the other order ",|x|;" would
    // keep blanks around the x. Trimming also takes the no-break and the ideographic space.
    EXPECT_EQ(SeatDto::Clean(u" a|b;c,d \u00A0"), u"a b c d");
    EXPECT_EQ(SeatDto::Clean(u",|x|;"), u"x");
    EXPECT_EQ(SeatDto::Clean(QStringView()), u"");
    EXPECT_EQ(SeatDto::Clean(u" \u3000 "), u"");
}

TEST(SnapshotText, TheJsonFormReadsEveryKeyIntoItsField)
{
    // The keys stand in a different order from the text's positions, with cb, ch and st ahead of
    // w0, yet give the same snapshot. The keys tbc, tbd, tbh and tbs fill trixBoardMask for seats
    // 0 to 3.
    EXPECT_EQ(
        Read(uR"({"s":[],"m":100,"d":true,"p":6,"turn":103,"dealer":104,"win":105,"col":true,)"
             uR"("ts0":107,"tc0":108,"ts1":109,"tc1":110,"ts2":111,"tc2":112,"ts3":113,"tc3":114,)"
             uR"("lc0":115,"lc1":116,"lc2":117,"lc3":118,"b0":119,"b1":120,"b2":121,"b3":122,)"
             uR"("cb":149,"ch":150,"st":151,"w0":123,"w1":124,"w2":125,"w3":126,)"
             uR"("sc0":127,"sc1":128,"sc2":129,"sc3":130,"rs0":152,"rs1":153,"rs2":154,"rs3":155,)"
             uR"("ws":131,"tk":136,"tcx":137,"tm0":138,"tm1":139,"tm2":140,"tm3":141,"tp":142,)"
             uR"("tbc":143,"tbd":144,"tbh":145,"tbs":146,"tfm":147,"tfc":148,"c0":132,"c1":133,"c2":134,"c3":135})"),
        NumberedSnapshot());
}

TEST(SnapshotText, TheJsonFormKeepsUserIdsSkipsNullSeatsAndLeavesAbsentKeysAtZero)
{
    const auto read =
        Read(uR"({"s":[{"i":1,"n":"Sami","u":"u-1","av":"owl","r":4,"o":1,"a":true},null,{"i":3}],"d":1})");
    ASSERT_EQ(read.seats.size(), 2u);
    EXPECT_EQ(read.seats[0],
              (Table::TableSeatState{1, QStringLiteral("Sami"), QStringLiteral("u-1"), QStringLiteral("owl"), 4,
                                     Table::TableSeatOccupantType::Human, false, true}));
    // The null entry leaves no gap, so the second element of the list is seat 3: a place in the
    // list is not a seat index.
    EXPECT_EQ(read.seats[1].seatIndex, 3);
    EXPECT_TRUE(read.isDealt);
    EXPECT_EQ(read.trixKingSeat, 0); // not the text's -1
    EXPECT_EQ(read.selectedTrumpSuit, 0);
    EXPECT_EQ(read.bid, (BySeat<int>{0, 0, 0, 0}));
}

TEST(SnapshotText, ATextWithoutTheExactPrefixIsJsonAndFailsWithTheReadersError)
{
    // The prefix is case-sensitive; with "V2|" the whole text goes to the JSON reader, which
    // rejects it. The error argument is optional, as the last call shows.
    const QString text = QStringLiteral("V2|") + Dto::From(TarneebTableSnapshot{}).ToPayload().sliced(3);
    QString error;
    EXPECT_FALSE(Dto::FromPayload(text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Dto::FromPayload(u" \n"));
}

TEST(SnapshotText, TruncationCountsUtf8BytesAndKeepsSurrogatePairsWhole)
{
    struct Case
    {
        QString text;
        int maxBytes;
        QString kept;
    };
    // Arabic letters take 2 bytes, the euro sign 3 and the emoji 4. In a limit of 5, "سامي" keeps
    // two letters, as a third would need 6. The emoji is two UTF-16 units, and cutting between
    // them would leave half a pair, so it is kept or dropped whole.
    const Case cases[] = {
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 2, QStringLiteral("ab")},
        {QStringLiteral("abc"), 0, QStringLiteral("")},
        {QStringLiteral("abc"), -4, QStringLiteral("")},
        {QStringLiteral("سامي"), 5, QStringLiteral("سا")},
        {QStringLiteral("a\U0001F600"), 5, QStringLiteral("a\U0001F600")},
        {QStringLiteral("a\U0001F600"), 4, QStringLiteral("a")},
        {QStringLiteral("a\U0001F600"), 2, QStringLiteral("a")},
        {QStringLiteral("ب€"), 4, QStringLiteral("ب")},
    };
    for (const auto& [text, maxBytes, kept] : cases)
    {
        const QString result = SeatDto::TruncateUtf8(text, maxBytes);
        EXPECT_EQ(result, kept) << Utf8(text) << " within " << maxBytes;
        EXPECT_TRUE(result.isValidUtf16());
    }
}

TEST(SnapshotText, TheCompactFormFitsFourLongArabicNamesIntoTheBudgetAsValidUtf8)
{
    const QString longName =
        QStringLiteral("عبدالرحمن بن محمد الهاشمي القرشي المكي\U0001F0A1"); // 34 letters, then a card
    const QString longAvatar = QStringLiteral("avatar_portrait_of_the_golden_desert_falcon_3");
    auto snapshot = MidTrickSnapshot();
    for (auto& seat : snapshot.seats)
    {
        seat.displayName = longName;
        seat.avatarKey = longAvatar;
    }
    const Dto record = Dto::From(snapshot);
    // Guards the test itself: if the plain text already fitted into 440 bytes, the compact form
    // would have nothing to shorten.
    ASSERT_GT(record.ToPayload().toUtf8().size(), 440);

    const QString compact = record.ToCompactPayload(440);
    const QByteArray bytes = compact.toUtf8();
    EXPECT_LE(bytes.size(), 440);
    EXPECT_TRUE(compact.isValidUtf16());
    EXPECT_EQ(QString::fromUtf8(bytes), compact);
    const auto read = Read(compact);
    ASSERT_EQ(read.seats.size(), 4u);
    for (const auto& seat : read.seats)
    {
        EXPECT_FALSE(seat.displayName.isEmpty());
        // Names may only lose their end, avatars travel as network keys, and the integers must
        // stay complete, which the scores stand for.
        EXPECT_TRUE(longName.startsWith(seat.displayName));
        EXPECT_EQ(seat.avatarKey, Backend::AvatarNetworkKey::ToNetworkKey(longAvatar));
    }
    EXPECT_EQ(read.score, snapshot.score);
}

TEST(SnapshotText, AGenerousLimitStillCutsNamesTo64BytesAndKeysTheAvatars)
{
    auto snapshot = MidTrickSnapshot();
    snapshot.seats[0].displayName = QString(40, QChar(u'م')); // 80 bytes
    snapshot.seats[0].avatarKey = QString(37, QChar(u'x'));
    const auto read = Read(Dto::From(snapshot).ToCompactPayload(100000));
    // 32 letters of 2 bytes each make exactly 64 bytes, so the cap on names applies even when the
    // limit leaves ample room.
    EXPECT_EQ(read.seats[0].displayName, QString(32, QChar(u'م')));
    EXPECT_EQ(read.seats[0].avatarKey, Backend::AvatarNetworkKey::ToNetworkKey(QString(37, QChar(u'x'))));
    EXPECT_EQ(read.seats[1].avatarKey, u"owl");
}

TEST(SnapshotText, ALimitThatNothingMeetsGivesEmptyNamesAndNoAvatars)
{
    const auto record = Dto::From(MidTrickSnapshot());
    const QString compact = record.ToCompactPayload(10);
    // The integers alone exceed 10 bytes and are never cut, so the text comes back over the limit.
    // A caller with a hard limit has to check the size itself.
    EXPECT_GT(compact.size(), 10);
    for (const auto& seat : Read(compact).seats)
        EXPECT_TRUE(seat.displayName.isEmpty() && seat.avatarKey.isEmpty());
}

} // namespace
} // namespace Velkaro::OstrelTable
