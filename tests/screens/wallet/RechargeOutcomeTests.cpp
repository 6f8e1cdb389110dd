// What a deposit reply means to the player: success needs `ok` and the status "approved", and a
// refusal never reads as success or as waiting, whatever words it carries.

#include "screens/wallet/RechargeMessages.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

namespace Say = UI::RechargeText;
using Say::RechargeOutcome;

// Fields not named here, such as `request` and `balance`, keep their defaults. The texts go
// through fromUtf8 because some cases hold Arabic.
Backend::RechargeSubmitResponseDto Reply(bool ok, const char* status, const char* message, const char* error = "")
{
    Backend::RechargeSubmitResponseDto reply;
    reply.ok = ok;
    reply.status = QString::fromUtf8(status);
    reply.message = QString::fromUtf8(message);
    reply.error = QString::fromUtf8(error);
    return reply;
}

TEST(RechargeOutcome, OnlyAnApprovedOkReplyIsCreditedAndNoRefusalReadsAsSuccessOrWaiting)
{
    struct Case
    {
        Backend::RechargeSubmitResponseDto reply;
        RechargeOutcome outcome;
        QString text;
    };
    // The reply's own status is empty here, so "pending" can only be found in the nested request.
    // This case fails if OutcomeOf stops looking there.
    Backend::RechargeSubmitResponseDto storedPending = Reply(true, "", "");
    storedPending.request = Backend::RechargeRequestDto{.status = QStringLiteral("pending")};
    // Most rows set one part of a reply against another. With ok true and status "submitted", the
    // words "Payment approved soon" must still give Waiting; with ok false, even status "approved"
    // gives Refused. The last rows fix the shown text: a rejection's English message is replaced
    // by Say::Refused, while its Arabic message is shown unchanged.
    const Case cases[] = {
        {Reply(true, "APPROVED", "ok"), RechargeOutcome::Credited, Say::Credited},
        {storedPending, RechargeOutcome::Waiting, Say::Waiting},
        {Reply(true, "submitted", "Payment approved soon"), RechargeOutcome::Waiting, Say::Waiting},
        {Reply(false, "", "Payment not approved"), RechargeOutcome::Refused, Say::SendFailed},
        {Reply(false, "approved", "success"), RechargeOutcome::Refused, Say::SendFailed},
        {Reply(false, "", "", "duplicate_transaction"), RechargeOutcome::Refused,
         QStringLiteral("رقم العملية مستخدم سابقاً")},
        {Reply(true, "rejected", "Payment approved? No: pending review failed"), RechargeOutcome::Refused,
         Say::Refused},
        {Reply(true, "Failed", "verification success"), RechargeOutcome::Refused, Say::Refused},
        {Reply(true, "rejected", "المبلغ لا يطابق التحويل"), RechargeOutcome::Refused,
         QStringLiteral("المبلغ لا يطابق التحويل")},
    };
    for (const Case& c : cases)
    {
        // All rows share the two checks below, so the trace is what ties a failure to its reply.
        SCOPED_TRACE(c.reply.message.toStdString() + " / " + c.reply.status.toStdString());
        EXPECT_EQ(Say::OutcomeOf(c.reply), c.outcome);
        EXPECT_EQ(Say::OutcomeText(c.reply), c.text);
    }
}

TEST(RechargeOutcome, ErrorBodiesAndTextsGetTheirArabicMessages)
{
    // The code inside the JSON body picks the Arabic text.
    EXPECT_EQ(Say::SubmitErrorText(QStringLiteral(R"({"ok":false,"error":"method_disabled"})")),
              QStringLiteral("طريقة الشحن غير متاحة حالياً"));
    EXPECT_EQ(Say::SubmitErrorText(QStringLiteral("401 UNAUTHORIZED")), Say::SignInFirst);
    EXPECT_EQ(Say::SubmitErrorText(QStringLiteral("Request failed: 0 Connection refused")), Say::SendFailed);
    // A body without an error code falls back to SendFailed; its "Approved!" must not reach the
    // player.
    EXPECT_EQ(Say::SubmitErrorText(QStringLiteral(R"({"ok":false,"message":"Approved!"})")), Say::SendFailed);
}

} // namespace
} // namespace Velkaro::Testing
