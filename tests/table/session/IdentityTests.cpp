// The backend's official roster, and the requests that need a referee before they send anything.
#include "table/session/TableSessionFixture.h"

namespace Velkaro::Testing
{
namespace
{

class IdentityTest : public TableSessionTest
{
};

TEST_F(IdentityTest, TheOfficialRosterKeepsOnlySeatedHumansWithAUserId)
{
    // No network is started here: the roster is kept per runtime and filled by a static call.
    TableDevice& phone = AddDevice();
    Engine::Runtime& runtime = phone.Runtime();
    Backend::GameTableJoinResponseDto reply;
    reply.data = Backend::GameTableDto{};
    // Each rejected row breaks one rule: u1 is flagged as a bot, u2 is not human, the third id is
    // blank, and seat 4 lies outside 0 to 3. The blank row also names seat 3 ahead of U3, and must
    // not keep U3 from it. An empty display name, as on u0, is no reason to drop a player.
    reply.data->players = {
        {.userId = "u0", .username = "samir", .displayName = "", .seatIndex = 0, .isHuman = true},
        {.userId = "u1", .displayName = "Bot", .seatIndex = 1, .isHuman = true, .isBot = true},
        {.userId = "u2", .displayName = "Not human", .seatIndex = 2, .isHuman = false},
        {.userId = "  ", .displayName = "Blank", .seatIndex = 3, .isHuman = true},
        {.userId = "u4", .displayName = "Far", .seatIndex = 4, .isHuman = true},
        {.userId = "U3", .displayName = "Nour", .seatIndex = 3, .isHuman = true},
    };
    OstrelTableSession::PrimeBackendRoster(runtime, reply);

    // -1 means no official seat. Ids are compared with their case, so "U3" finds seat 3 while "u3"
    // finds nothing.
    const std::vector<std::pair<QString, int>> expected = {{"u0", 0},  {"u1", -1}, {"u2", -1}, {"  ", -1},
                                                           {"u4", -1}, {"U3", 3},  {"u3", -1}, {"", -1}};
    for (const auto& [user, seat] : expected)
        EXPECT_EQ(OstrelTableSession::ResolveOfficialSeatForUser(runtime, user), seat) << user.toStdString();

    // A reply with a table but no players empties the roster; one with neither record leaves it.
    OstrelTableSession::PrimeBackendRoster(runtime, Backend::GameTableJoinResponseDto{});
    EXPECT_EQ(OstrelTableSession::ResolveOfficialSeatForUser(runtime, "u0"), 0);
    Backend::GameTableJoinResponseDto empty;
    // The first reply carried its players in data and this one uses table; the roster is read from
    // either.
    empty.table = Backend::GameTableDto{};
    OstrelTableSession::PrimeBackendRoster(runtime, empty);
    EXPECT_EQ(OstrelTableSession::ResolveOfficialSeatForUser(runtime, "u0"), -1);
}

TEST_F(IdentityTest, TheOfficialRosterSurvivesATableReset)
{
    TableDevice& phone = AddDevice();
    Backend::GameTableJoinResponseDto reply;
    reply.table = Backend::GameTableDto{};
    reply.table->players = {{.userId = "u1", .displayName = "Nour", .seatIndex = 1, .isHuman = true}};
    OstrelTableSession::PrimeBackendRoster(phone.Runtime(), reply);
    // The reset clears the session's table, but the roster came from the backend and must still
    // answer afterwards.
    phone.Session().ResetForFreshTable();
    EXPECT_EQ(OstrelTableSession::ResolveOfficialSeatForUser(phone.Runtime(), "u1"), 1);
}

TEST_F(IdentityTest, WithoutARefereeNoRequestIsSentAndACardPlayIsBlocked)
{
    TableDevice& phone = AddDevice();
    phone.SignIn(QStringLiteral("u0"));
    OstrelTableSession& session = phone.Session();
    // The network is bound but no table object is spawned, so the referee is the one thing
    // missing.
    session.BindRunner(&phone.Network());
    // A dealt table in the playing phase, so that the card play is not refused merely for want of
    // a game.
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH"), OstrelTable::GamePhase::Playing));
    // With no referee to take them, these calls must simply return.
    session.RequestBid(7);
    session.RequestTarneebSuit(OstrelTable::TarneebSuit::Spades);
    session.RequestTrixContract(OstrelTable::TrixContract::Trix);
    session.RequestReturnToTable();
    session.CancelLocalWaiting();
    EXPECT_FALSE(session.RequestPlayCard(0));
    // The log line tells the two cases apart: the runner is there, the authority is not.
    EXPECT_TRUE(phone.Logged(QStringLiteral("[OstrelTableSession] Play request blocked. HasRunner=True, "
                                            "HasAuthority=False, IsAuthorityReady=False")));
}

} // namespace
} // namespace Velkaro::Testing
