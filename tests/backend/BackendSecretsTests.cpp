/*
 * Runs the calls that carry passwords, tokens or deposit references, answers each one, and then
 * searches the whole log for those texts. Replies matter as much as requests, because some of them
 * repeat a secret or issue a new one. Each secret has a distinctive value, so finding it in the
 * log can only mean that it was copied there.
 */
#include "BackendFixture.h"

namespace Velkaro::Backend
{
namespace
{

class BackendSecrets : public BackendFixture
{
};

TEST_F(BackendSecrets, NoPasswordTokenOrDepositReferenceReachesTheLog)
{
    const QString password = "pw-Zq81";
    const QString issued = "issued-7c1d";
    const QString reference = "TX-55190";
    const QString pushToken = "push-0b3e";

    Start(client->Login("amal", password, {}, {}));
    // Builds {"accessToken":"issued-7c1d"}: the raw string ends with the opening quote of the
    // value, and the last piece closes it.
    AnswerOk(R"({"accessToken":")" + issued.toUtf8() + "\"}");
    Start(client->Register("amal", "Amal", password, pushToken, "android", "1", "dev", {}, {}));
    AnswerOk(R"({"accessToken":")" + issued.toUtf8() + "\"}");
    // The reference is passed both as transaction number and as hash, so a log line that left out
    // only one of the two fields would still be caught.
    Start(client->SubmitRechargeRequest(PlayerToken, "syriatel", reference, reference, "100", {}, {}));
    AnswerOk(R"({"ok":true,"request":{"transaction_number":")" + reference.toUtf8() + "\"}}");
    Start(client->RegisterPushToken(PlayerToken, pushToken, "android", "1", "dev", {}, {}));
    AnswerOk(R"({"ok":true})");
    Start(client->UnregisterPushToken(PlayerToken, pushToken, {}, {}));
    AnswerOk(R"({"ok":true})");
    Start(client->GetWallet(PlayerToken, {}, {}));
    AnswerOk(R"({"balance":5})");

    const QString log = AllLog();
    // Makes sure that these calls did write their request lines; with an empty log the search
    // below would pass without proving anything.
    ASSERT_TRUE(log.contains("/auth/login token=False timeout=20")) << log.toStdString();
    ASSERT_TRUE(log.contains("/api/recharge/submit token=True timeout=20")) << log.toStdString();
    for (const QString& secret : {password, issued, reference, pushToken, PlayerToken})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString() << " in\n" << log.toStdString();
}

} // namespace
} // namespace Velkaro::Backend
