/*
 * Turns a recharge reply, or the raw text of a failed request, into an outcome and a sentence for
 * the player. Known error codes map to fixed texts, messages with Arabic in them can pass through
 * unchanged, and the rest falls back to general wording. OutcomeOf sorts a reply first and
 * OutcomeText chooses the words from that result.
 */
#include "screens/wallet/RechargeMessages.h"

#include "engine/json/Json.h"

namespace Velkaro::UI::RechargeText
{

// One character from these Unicode blocks is enough, so a message that mixes Latin and Arabic
// counts too.
bool HasArabic(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
               (code >= 0x08A0 && code <= 0x08FF);
    });
}

// Codes match anywhere in the input and the first row that fits wins: "Invalid token" gives
// SignInFirst, while "invalid_amount, token" gives InvalidAmount. An empty result tells the
// callers to try their next source.
QString ErrorCodeText(const QString& input)
{
    struct Row
    {
        std::initializer_list<const char*> codes;
        // Held by reference, so each text has to outlive the table.
        const QString& text;
    };
    static const QString Duplicate = QStringLiteral("رقم العملية مستخدم سابقاً");
    static const QString Unavailable = QStringLiteral("طريقة الشحن غير متاحة حالياً");
    const Row rows[] = {
        {{"duplicate_transaction"}, Duplicate},
        {{"invalid_amount"}, InvalidAmount},
        {{"missing_transaction", "transaction_required"}, MissingReference},
        {{"method_not_found", "method_disabled"}, Unavailable},
        {{"unauthorized", "token"}, SignInFirst},
    };
    if (input.trimmed().isEmpty())
        return {};
    for (const Row& row : rows)
        for (const char* code : row.codes)
            if (input.contains(QLatin1String(code), Qt::CaseInsensitive))
                return row.text;
    return {};
}

QString RefusalText(const QString& message)
{
    if (message.trimmed().isEmpty())
        return SendFailed;
    if (HasArabic(message))
        return message;
    if (QString text = ErrorCodeText(message); !text.isEmpty())
        return text;
    // Tested after the codes, so that "invalid_amount" keeps its more specific text.
    if (message.contains(QLatin1String("invalid"), Qt::CaseInsensitive))
        return QStringLiteral("البيانات غير صحيحة");
    return SendFailed;
}

QString SubmitErrorText(const std::optional<Backend::RechargeSubmitResponseDto>& reply)
{
    if (!reply)
        return SendFailed;
    if (QString text = ErrorCodeText(reply->error); !text.isEmpty())
        return text;
    return RefusalText(reply->message);
}

QString SubmitErrorText(const QString& rawError)
{
    if (rawError.trimmed().isEmpty())
        return SendFailed;
    // SendFailed here means that the record gave no specific reason. The search then goes on over
    // the raw text, where a code in some other field can still match.
    if (const auto record = Engine::ReadJson<Backend::RechargeSubmitResponseDto>(rawError.toUtf8()))
        if (QString text = SubmitErrorText(record); text != SendFailed)
            return text;
    const QString text = ErrorCodeText(rawError);
    return text.isEmpty() ? SendFailed : text;
}

// The top-level status comes first, then the request's, then the data's. A request that is present
// ends the search even if its own status is blank.
QString StatusOf(const Backend::RechargeSubmitResponseDto& reply)
{
    if (!reply.status.trimmed().isEmpty())
        return reply.status.trimmed();
    if (reply.request)
        return reply.request->status.trimmed();
    return reply.data ? reply.data->status.trimmed() : QString();
}

RechargeOutcome OutcomeOf(const Backend::RechargeSubmitResponseDto& reply)
{
    const QString status = StatusOf(reply);
    const auto is = [&status](const char* word) {
        return status.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // Refusal is tested first, so a reply with ok false is Refused even when its status is
    // "approved". With ok true, an empty or unknown status counts as Waiting, and only "approved"
    // gives Credited.
    if (!reply.ok || is("rejected") || is("failed"))
        return RechargeOutcome::Refused;
    return is("approved") ? RechargeOutcome::Credited : RechargeOutcome::Waiting;
}

QString OutcomeText(const Backend::RechargeSubmitResponseDto& reply)
{
    switch (OutcomeOf(reply))
    {
    case RechargeOutcome::Credited: return Credited;
    case RechargeOutcome::Waiting: return HasArabic(reply.message) ? reply.message : Waiting;
    case RechargeOutcome::Refused: break;
    }
    if (!reply.ok)
        return SubmitErrorText(std::optional(reply));
    // A verified refusal: the backend's reason when it gives one we can read, else the plain refusal.
    if (QString text = ErrorCodeText(reply.error); !text.isEmpty())
        return text;
    return HasArabic(reply.message) ? reply.message : Refused;
}

} // namespace Velkaro::UI::RechargeText
