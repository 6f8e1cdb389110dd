#pragma once
// The deposit panel's texts for what the backend answers: its error codes, its refusals and the
// outcome of a request. Success and waiting are never read from a reply's words: only the reply's
// `ok` with the status "approved" is a credited deposit (RechargeOutcome).

#include "backend/records/AccountRecords.h"

#include <QString>

#include <optional>

namespace Velkaro::UI::RechargeText
{

inline const QString Credited = QStringLiteral("تم الشحن بنجاح");
inline const QString Waiting = QStringLiteral("تم إرسال طلب الشحن وهو بانتظار التحقق");
inline const QString Refused = QStringLiteral("تم رفض طلب الشحن");
inline const QString SendFailed = QStringLiteral("فشل إرسال الطلب");
inline const QString Sending = QStringLiteral("جاري إرسال الطلب...");
inline const QString SignInFirst = QStringLiteral("سجل الدخول أولاً");
inline const QString MethodOff = QStringLiteral("طريقة الشحن غير مفعلة حالياً");
inline const QString MethodNotEnabled = QStringLiteral("طريقة الشحن هذه غير مفعلة حالياً");
inline const QString InvalidAmount = QStringLiteral("اكتب مبلغاً صحيحاً");
inline const QString MissingReference = QStringLiteral("اكتب رقم العملية");
inline const QString MethodsFailed = QStringLiteral("تعذر تحميل طرق الشحن");
inline const QString NothingToCopy = QStringLiteral("لا يوجد نص للنسخ");
inline const QString Copied = QStringLiteral("تم النسخ");

// Whether the text holds an Arabic letter.
bool HasArabic(const QString& text);
// The text of a backend error code found in the input, ignoring case; empty when none is.
QString ErrorCodeText(const QString& input);
// A refusal as the player reads it: Arabic stays, a known code gets its text, anything else the
// generic failure. Never the success or the waiting text.
QString RefusalText(const QString& message);
// The refusal of a reply record, and of a raw error body (JSON or not).
QString SubmitErrorText(const std::optional<Backend::RechargeSubmitResponseDto>& reply);
QString SubmitErrorText(const QString& rawError);

enum class RechargeOutcome
{
    Refused,  // ok false, or the status "rejected" or "failed": the form stays as typed
    Credited, // ok and "approved"
    Waiting,  // ok and any other status: the backend verifies later
};
// The status of the reply: its own when not blank, else its stored request's.
QString StatusOf(const Backend::RechargeSubmitResponseDto& reply);
RechargeOutcome OutcomeOf(const Backend::RechargeSubmitResponseDto& reply);
// What the player reads for the reply.
QString OutcomeText(const Backend::RechargeSubmitResponseDto& reply);

} // namespace Velkaro::UI::RechargeText
