/*
 * Checks what a caller hears after the server has answered, or failed to. The first group starts
 * client calls, answers them by hand and looks at which callback ran and with what. The second
 * group reads JSON straight into the records, to fix how absent, null and wrongly typed fields
 * come out. A few calls have rules of their own, such as the avatar upload and the chest claims,
 * and these are tested apart from the common path.
 */
#include "BackendFixture.h"

#include "engine/json/Json.h"

#include <stdexcept>

namespace Velkaro::Backend
{
namespace
{

class BackendReplies : public BackendFixture
{
};

struct ErrorCase
{
    const char* situation;
    Engine::HttpReply reply;
    // A trailing "*" is used where the rest of the text comes from the JSON reader and is not
    // fixed here.
    QString expected; // the whole text, or its beginning when it ends with "*"
};

// For an error status the body itself is the error text. Without a body the text is built from
// status and error, as in "Request failed: 500 Internal Server Error", and status 0 stands where
// no reply came. A successful status still fails if its body is empty or cannot be read as JSON.
TEST_F(BackendReplies, EachFailureReachesTheErrorCallbackWithItsText)
{
    Engine::HttpReply noConnection;
    noConnection.error = "Connection refused";
    const ErrorCase cases[] = {
        {"an error status with a body", Status(404, R"({"error":"not_found"})"), R"({"error":"not_found"})"},
        {"an error status without a body", Status(500, "", "Internal Server Error"),
         "Request failed: 500 Internal Server Error"},
        {"no reply at all", noConnection, "Request failed: 0 Connection refused"},
        {"an empty successful reply", Status(204, ""), "Invalid server response: empty or unparsable JSON. body="},
        {"a reply that is not JSON", Status(200, "<html>tok-3f9a</html>"), "Invalid server response: *"},
    };
    for (const ErrorCase& failure : cases)
    {
        SCOPED_TRACE(failure.situation);
        // The fixture's error lasts for the whole test, so a text left from the previous case
        // would hide a callback that did not run.
        error.reset();
        std::optional<WalletDto> wallet;
        Start(client->GetWallet(PlayerToken, Keep(wallet), KeepError()));
        Answer(failure.reply);
        EXPECT_FALSE(wallet);
        ASSERT_TRUE(error);
        if (failure.expected.endsWith('*'))
        {
            EXPECT_TRUE(error->startsWith(failure.expected.chopped(1))) << error->toStdString();
            // The page in the last case contains the token's text, which shows whether the message
            // copies any of the reply.
            EXPECT_FALSE(error->contains(PlayerToken)) << "the reader's message quotes the reply";
        }
        else
        {
            EXPECT_EQ(*error, failure.expected);
        }
    }
}

// The exception is caught inside the routine and its what() text goes to the error callback, so a
// caller can get both callbacks for one reply: first the success that throws, then the error.
TEST_F(BackendReplies, ASuccessCallbackThatFailsIsReportedAsAnInvalidResponse)
{
    Start(client->GetMe(
        PlayerToken, [](MeResponseDto) { throw std::runtime_error("no seat"); }, KeepError()));
    AnswerOk("{}");
    EXPECT_EQ(error, "Invalid server response: no seat");
}

TEST_F(BackendReplies, ACallerThatEndsFirstHearsNothing)
{
    bool heard = false;
    Start(client->GetWeeklyChestState(
        PlayerToken, [&](WeeklyChestStateResponseDto) { heard = true; }, [&](QString) { heard = true; }));
    device.Runtime().Destroy(*callerObject);
    // The request is checked after a frame has run, once the destroyed object's routine has been
    // given up.
    device.Frame();
    EXPECT_TRUE(held->held.back()->cancelled);
    // Plays a reply that arrives after cancelling. The callbacks refer to the caller's data, so
    // running one now would touch things that may be gone.
    held->held.back()->done(Testing::HeldTransport::Ok("{}"));
    device.Frame();
    EXPECT_FALSE(heard);
}

// These calls hand no record to the success callback, and "ok":false still counts as done. Only a
// reply that is not JSON turns into an error, which is why done stays at 1 after the second call.
TEST_F(BackendReplies, ReportsWithoutARecordStillNeedAJsonReply)
{
    int done = 0;
    Start(client->RegisterPushToken(
        PlayerToken, "push", "android", "1", "d", [&] { ++done; }, KeepError()));
    AnswerOk(R"({"ok":false})");
    EXPECT_EQ(done, 1);
    Start(client->UpsertTableMonitor(
        PlayerToken, {}, [&] { ++done; }, KeepError()));
    AnswerOk("");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(error, "Invalid server response: empty or unparsable JSON. body=");
}

TEST_F(BackendReplies, AnAvatarUploadWritesNoLogAndTakesABlankReplyAsDefaults)
{
    // Drops the lines written while the client was made, so that the check below sees only those
    // of the upload.
    logLines.clear();
    std::optional<AvatarUploadResponseDto> reply;
    Start(client->UploadAvatar(PlayerToken, "png", Keep(reply), KeepError()));
    // An empty body is an error for GetWallet, but here it gives a record with all its defaults
    // and no user.
    AnswerOk("");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->user);
    EXPECT_FALSE(error);
    EXPECT_TRUE(logLines.isEmpty()) << AllLog().toStdString();
}

struct ClaimCase
{
    const char* situation;
    Engine::HttpReply reply;
    bool reachesSuccess;
    QString errorText;
};

// The body decides before the status does: a 409 with JSON goes to the success callback, where the
// caller reads the reason from the record's error field. Only an empty body leads to the error
// callback, with one text for an error status and another for a successful one.
TEST_F(BackendReplies, AChestClaimReadsARefusalAsARecordWhateverItsStatus)
{
    const ClaimCase cases[] = {
        {"a refusal with a body", Status(409, R"({"ok":false,"error":"not_ready"})"), true, {}},
        {"a refusal without a body", Status(409, "", "Conflict"), false, "Request failed: 409 Conflict"},
        {"a success without a body", Status(200, ""), false, "Empty server response."},
    };
    for (const ClaimCase& claim : cases)
    {
        SCOPED_TRACE(claim.situation);
        error.reset();
        std::optional<WeeklyChestClaimResponseDto> reply;
        Start(client->ClaimWeeklyChest(PlayerToken, Keep(reply), KeepError()));
        Answer(claim.reply);
        EXPECT_EQ(reply.has_value(), claim.reachesSuccess);
        if (reply)
        {
            EXPECT_EQ(reply->error, "not_ready");
        }
        // When the success callback ran, error is unset and becomes an empty text, which equals
        // the empty errorText of the first case.
        EXPECT_EQ(error.value_or(QString()), claim.errorText);
    }
    EXPECT_TRUE(logLines.filter("/chests/").isEmpty()) << "a claim writes no log lines";
}

// The server may send the amount as a number or as a text. Both must be read, since a reading
// error would report an accepted deposit as failed.
TEST_F(BackendReplies, AnAcceptedDepositWithADecimalOrTextAmountIsASuccess)
{
    for (const QByteArray& amount : {QByteArray("25000.5"), QByteArray("\"25000.50\"")})
    {
        SCOPED_TRACE(amount.toStdString());
        std::optional<RechargeSubmitResponseDto> reply;
        error.reset();
        Start(client->SubmitRechargeRequest(PlayerToken, "syriatel", "TX-1", "", "25000", Keep(reply), KeepError()));
        AnswerOk(R"({"ok":true,"auto_verified":true,"balance":0,"request":{"id":4,"amount":)" + amount + "}}");
        ASSERT_TRUE(reply) << error.value_or("").toStdString();
        EXPECT_TRUE(reply->ok);
        EXPECT_EQ(reply->balance, 0);
        // The amount is kept as text with its digits as sent: the number gives "25000.5" and the
        // quoted form keeps its last zero.
        EXPECT_EQ(reply->request->amount, amount.startsWith('"') ? "25000.50" : "25000.5");
        EXPECT_FALSE(reply->data);
    }
}

// ---- The reading rules of the records

TEST(BackendRecords, AnAbsentNestedRecordReadsAsNone)
{
    const auto login = Engine::ReadJson<LoginResponseDto>(R"({"accessToken":"t"})");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->user);
    const auto state = Engine::ReadJson<TournamentStateResponseDto>(R"({"ok":true,"match":{"stage":2}})");
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->tournament);
    ASSERT_TRUE(state->match);
    EXPECT_TRUE(state->match->IsFinal());
}

// One bad field does not spoil the whole record. The number 42 is accepted for a text id, but the
// text "3" is not accepted for a number, so the progress stays 0.
TEST(BackendRecords, NullOrAWrongTypeKeepsTheDefaultAndANumberReadsIntoAText)
{
    const auto user = Engine::ReadJson<LoginResponseDto>(
        R"({"accessToken":null,"user":{"id":42,"username":["x"]},"elite_chest_progress":"3"})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->accessToken, "");
    ASSERT_TRUE(user->user);
    EXPECT_EQ(user->user->id, "42");
    EXPECT_EQ(user->user->username, "");
    EXPECT_EQ(user->elite_chest_progress, 0);
    const auto commands = Engine::ReadJson<TableCommandListResponseDto>(R"({"commands":[{"id":17}]})");
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->commands.size(), 1u);
    // The default seat is -1 rather than 0, so a command that names no seat differs from one that
    // names seat 0.
    EXPECT_EQ(commands->commands[0].targetSeatIndex, -1);
    EXPECT_TRUE(Engine::ReadJson<TableCommandListResponseDto>("{}")->commands.empty());
}

// The balance is optional; a caller that treated an absent one as 0 would show an empty wallet for
// a reply that said nothing about it.
TEST(BackendRecords, ABalanceTellsAbsentFromZero)
{
    EXPECT_EQ(Engine::ReadJson<WalletDto>(R"({"balance":0})")->balance, 0);
    EXPECT_FALSE(Engine::ReadJson<WalletDto>(R"({"id":"w"})")->balance);
    EXPECT_FALSE(Engine::ReadJson<WithdrawalSubmitResponseDto>(R"({"ok":true})")->balance);
}

TEST(BackendRecords, WithdrawalAmountsReadAsDecimalsOrTexts)
{
    const auto reply =
        Engine::ReadJson<WithdrawalSubmitResponseDto>(R"({"ok":true,"data":{"amount_usd":12.75,"amountUsd":"12.75"}})");
    ASSERT_TRUE(reply && reply->data);
    EXPECT_EQ(reply->data->amount_usd, "12.75");
    EXPECT_EQ(reply->data->amountUsd, "12.75");
    // Reading the number as text avoids a trip through floating point that could print 3.1 with
    // extra digits.
    EXPECT_EQ(Engine::ReadJson<WalletDto>(R"({"withdrawableBalance":3.1})")->withdrawableBalance, "3.1");
}

// Only method_key is tested for being blank. The fallback is returned as it stands, so the result
// can itself be blank, as the second check shows.
TEST(BackendRecords, AMethodsKeyIsItsSnakeCaseValueUnlessThatIsBlank)
{
    RechargeMethodDto method{.method_key = " \t", .methodKey = "mtn"};
    EXPECT_EQ(method.MethodKey(), "mtn");
    method.methodKey = " ";
    EXPECT_EQ(method.MethodKey(), " ");
    method.method_key = "syriatel";
    EXPECT_EQ(method.MethodKey(), "syriatel");
}

} // namespace
} // namespace Velkaro::Backend
