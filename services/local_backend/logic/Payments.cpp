/*
 * Checks each request in full, then moves coins with one two-entry ledger transfer and writes a
 * request row that points to that transfer. A refusal comes back as a reply before anything is
 * written, while a broken store throws StoreError. No transaction is opened here: the caller must
 * hold one, because the duplicate check, the next id, the transfer, the row and the notice have to
 * stand or fall together. The deposit methods on offer are rows of the store, and their currencies
 * are added from the table in the code.
 */
#include "local_backend/logic/Payments.h"

#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/Notices.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"
#include "local_backend/logic/WalletRecords.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <array>
#include <optional>
#include <string_view>

namespace Velkaro::LocalBackend
{

namespace
{

// Counted in UTF-16 units after trimming, as is the destination's limit below.
constexpr qsizetype MaxReferenceLength = 128;
constexpr qsizetype MaxDestinationLength = 200;
// Bounds deposits and withdrawals alike. The amount's pattern alone would let through 999,999,999
// dollars, so this is the limit that holds.
constexpr qint64 MaxCoinsPerRequest = 1'000'000;

struct Method
{
    // The same word is the wire's key and the stored method_key. The CHECK on recharge_methods
    // lists these words too, so a new method needs a migration as well as a row here.
    const char* key;
    // A null second entry means that the method takes one currency only; readers test for it
    // before making a string of it.
    std::array<const char*, 2> currencies; // the first is the one a blank currency stands for
};

// The methods a deposit may name; which of them are listed, and their pay-to details, are the store's.
constexpr Method Known[] = {
    {"sham_cash", {"SYP", "USD"}},
    {"syriatel_cash", {"SYP", nullptr}},
    {"usdt", {"USD", nullptr}},
};

// The match is exact, case included, so callers trim the key first. The pointer leads into the
// constant table and stays valid for the whole run; an unknown key gives null.
const Method* FindMethod(const QString& key)
{
    for (const Method& method : Known)
        if (key == QLatin1String(method.key))
            return &method;
    return nullptr;
}

// The wire's amount: ASCII digits with at most two decimals after a ".", in hundredths; none for any
// other text (a sign, a group separator, a comma for the decimal mark, an exponent, white space inside).
std::optional<qint64> Hundredths(const QString& text)
{
    // The nine-digit limit keeps the sum below far inside 64 bits: 999999999.99 becomes
    // 99,999,999,999 hundredths.
    static const QRegularExpression Amount(QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = Amount.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Padding before the cut makes one decimal count as tenths: "12.5" captures "5", which becomes
    // "500" and then "50", so the result is 1250. With no decimals the capture is empty and gives
    // "00".
    const QString cents = (match.captured(2) + QStringLiteral("00")).left(2);
    return match.captured(1).toLongLong() * 100 + cents.toLongLong();
}

// Throws rather than refuses, since a user without a wallet is a fault of the store and not of the
// request.
qint64 WalletOf(Ledger& ledger, qint64 userId)
{
    const auto wallet = ledger.Wallet(userId);
    if (!wallet)
        throw StoreError("A user has no wallet.");
    return wallet->id;
}

} // namespace

// Joins the stored pay-to details with the currencies, which the table does not hold. The row's
// position serves as the id, so a method's id changes when the operator reorders the list.
std::vector<RechargeMethodDto> Payments::ListedMethods()
{
    QSqlQuery query = _store.Run(QStringLiteral("SELECT position, method_key, display_name, qr_image_url, wallet_link, "
                                                "wallet_code, wallet_address, external_account_ref FROM "
                                                "recharge_methods ORDER BY position"));
    std::vector<RechargeMethodDto> methods;
    while (query.next())
    {
        RechargeMethodDto record{.id = query.value(0).toInt(),
                                 .methodKey = query.value(1).toString(),
                                 .displayName = query.value(2).toString(),
                                 .qrImageUrl = query.value(3).toString(),
                                 .walletLink = query.value(4).toString(),
                                 .walletCode = query.value(5).toString(),
                                 .walletAddress = query.value(6).toString(),
                                 .externalAccountRef = query.value(7).toString()};
        // An unknown key would still be listed, only without currencies.
        if (const Method* method = FindMethod(record.methodKey))
            for (const char* currency : method->currencies)
                if (currency)
                    record.currencies.push_back(QString::fromLatin1(currency));
        methods.push_back(record);
    }
    return methods;
}

Reply Payments::Methods()
{
    return Json(RechargeMethodsResponseDto{.sypPerCredit = SypPerCoin, .methods = ListedMethods()});
}

// Replaces the whole list. The first loop checks every method before the second writes, so a
// refused request leaves the old list as it was; an empty list removes every method and with that
// stops deposits.
Reply Payments::SetMethods(const QByteArray& body)
{
    const auto request = Engine::ReadJson<RechargeMethodsSetDto>(body);
    if (!request)
        return BadJson();
    std::vector<QString> keys;
    for (const RechargeMethodDto& method : request->methods)
    {
        // The key is trimmed here and again at the insert, so that the stored word is the one that
        // was checked and a later lookup by trimmed key finds it.
        const QString key = method.methodKey.trimmed();
        if (!FindMethod(key) || std::ranges::find(keys, key) != keys.end())
            return Error(400, "invalid_method",
                         QStringLiteral("Each method is sham_cash, syriatel_cash or usdt, once."));
        for (const QString& text : {method.displayName, method.qrImageUrl, method.walletLink, method.walletCode,
                                    method.walletAddress, method.externalAccountRef})
            if (text.size() > 500 || HasControl(text))
                return Error(400, "invalid_method", QStringLiteral("A detail has at most 500 characters."));
        keys.push_back(key);
    }
    // The old rows must go first: position is the primary key and method_key is unique, so new
    // rows would collide with them.
    _store.Run(QStringLiteral("DELETE FROM recharge_methods"));
    // Positions start at 1 in the order of the request, which is the order ListedMethods reads
    // them back in.
    int position = 0;
    for (const RechargeMethodDto& method : request->methods)
        _store.Run(QStringLiteral("INSERT INTO recharge_methods VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++position, method.methodKey.trimmed(), Text(method.displayName), Text(method.qrImageUrl),
                    Text(method.walletLink), Text(method.walletCode), Text(method.walletAddress),
                    Text(method.externalAccountRef)});
    // Answers with what the store now holds, not with an echo of the request.
    return Methods();
}

// Refuses in a fixed order: method, currency, amount, reference, duplicate. Past those checks the
// deposit is credited at once, in the order id, transfer, row, notice.
Reply Payments::SubmitRecharge(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<RechargeSubmitRequestDto>(body);
    if (!request)
        return BadJson();
    // Known to the code and listed by the operator are two separate questions. They get different
    // machine words, though the player reads the same sentence.
    const Method* method = FindMethod(request->method_key.trimmed());
    if (!method)
        return Error(400, "method_not_found", QStringLiteral("طريقة الشحن غير متاحة حالياً"));
    if (!_store
             .Value(QStringLiteral("SELECT 1 FROM recharge_methods WHERE method_key = ?"),
                    {request->method_key.trimmed()})
             .isValid())
        return Error(400, "method_disabled", QStringLiteral("طريقة الشحن غير متاحة حالياً"));
    // Upper-casing accepts "usd" as USD; a blank currency becomes SYP for sham_cash and USD for
    // usdt.
    const QString currency = request->currency.trimmed().isEmpty() ? QString::fromLatin1(method->currencies[0])
                                                                   : request->currency.trimmed().toUpper();
    if (currency != QLatin1String(method->currencies[0]) &&
        (!method->currencies[1] || currency != QLatin1String(method->currencies[1])))
        return Error(400, "invalid_currency", QStringLiteral("هذه العملة غير مقبولة لطريقة الشحن هذه"));
    // Division drops the remainder: 12.75 USD is 1275 hundredths and gives 12 coins, and 1000.50
    // SYP is 100050 / 13500, which gives 7.
    const std::optional<qint64> hundredths = Hundredths(request->amount);
    // A coin is a dollar, or SypPerCoin pounds; only whole coins are credited.
    const qint64 coins =
        !hundredths ? 0 : (currency == u"USD" ? *hundredths / 100 : *hundredths / (qint64(SypPerCoin) * 100));
    // An unreadable amount has become 0 coins, so this one test refuses it along with amounts too
    // small or too large. Below this point hundredths is known to hold a value.
    if (coins < 1 || coins > MaxCoinsPerRequest)
        return Error(400, "invalid_amount", QStringLiteral("اكتب مبلغاً صحيحاً"));
    // The string_view makes this a comparison of text; two plain char pointers would compare
    // addresses.
    const bool usesHash = method->key == std::string_view("usdt");
    const QString reference = (usesHash ? request->transaction_hash : request->transaction_number).trimmed();
    if (reference.isEmpty())
        return Error(400, "transaction_required", QStringLiteral("اكتب رقم العملية"));
    if (reference.size() > MaxReferenceLength || HasControl(reference))
        return Error(400, "invalid_transaction", QStringLiteral("رقم العملية غير صحيح"));
    // Folding the case makes "AB12" and "ab12" one reference, so a change of case cannot credit
    // the same payment twice. The reference as typed is stored beside it.
    const QString referenceKey = reference.toCaseFolded();
    // The table's UNIQUE (method_key, reference_key) guards the same rule, but breaking it would
    // throw; asking first gives the player a proper 409.
    if (_store
            .Value(QStringLiteral("SELECT 1 FROM recharge_requests WHERE method_key = ? AND reference_key = ?"),
                   {QString::fromLatin1(method->key), referenceKey})
            .isValid())
        return Error(409, "duplicate_transaction", QStringLiteral("رقم العملية مستخدم سابقاً"));

    // The stand-in checks no payment service: an unused reference is the payment.
    const QString amountText =
        QStringLiteral("%1.%2").arg(*hundredths / 100).arg(*hundredths % 100, 2, 10, QChar(u'0'));
    // The two amounts cancel out, as the ledger requires: a deposit of 12 coins takes 12 from the
    // house account and puts 12 in the wallet.
    const LedgerEntry entries[] = {{_ledger.HouseAccount(QString::fromLatin1(DepositsAccount), now), -coins},
                                   {WalletOf(_ledger, userId), coins}};
    // The id is chosen ahead because the transfer's reference names it, as in "recharge:7", while
    // the row needs the transfer's id. Two requests must not read the same maximum, which is one
    // reason for the caller's transaction.
    const qint64 requestId =
        _store.Value(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM recharge_requests")).toLongLong();
    const qint64 transfer = _ledger.Transfer(QStringLiteral("recharge_approved"),
                                             QStringLiteral("recharge:%1").arg(requestId), entries, now);
    // Comes after the transfer, since transfer_id is a foreign key. The amount is kept as
    // normalised text, "12.50" for "12.5", so the part that bought no coin stays on record.
    _store.Run(
        QStringLiteral("INSERT INTO recharge_requests (id, user_id, method_key, reference, reference_key, amount, "
                       "currency, coins, status, transfer_id, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'approved', ?, ?)"),
        {requestId, userId, QString::fromLatin1(method->key), reference, referenceKey, amountText, currency, coins,
         transfer, now});
    _notices.PostRechargeApproved(userId, coins, now);
    // The wallet is read again after the transfer, so the balance includes the new coins. It can
    // be dereferenced because WalletOf has already thrown if there were none.
    return Json(RechargeSubmitResponseDto{.message = QStringLiteral("The deposit was approved and credited."),
                                          .status = QStringLiteral("approved"),
                                          .autoVerified = true,
                                          .balance = _ledger.Wallet(userId)->balance,
                                          .request = {.id = requestId,
                                                      .methodKey = QString::fromLatin1(method->key),
                                                      .transactionNumber = usesHash ? QStringLiteral("") : reference,
                                                      .transactionHash = usesHash ? reference : QStringLiteral(""),
                                                      .amount = amountText,
                                                      .currency = currency,
                                                      .coins = coins,
                                                      .status = QStringLiteral("approved"),
                                                      .adminNote = QStringLiteral(""),
                                                      .createdAt = now}});
}

// A user without a wallet gets 0 here, not an exception.
qint64 Payments::WithdrawableCoins(qint64 userId)
{
    const auto wallet = _ledger.Wallet(userId);
    if (!wallet)
        return 0;
    // Sums the gifts over the wallet's whole life, whether or not they were played since. A new
    // kind of gift must be added to this list, or its coins become withdrawable.
    const qint64 given =
        _store
            .Value(QStringLiteral("SELECT COALESCE(SUM(e.amount), 0) FROM ledger_entries e JOIN ledger_transfers t ON "
                                  "t.id = e.transfer_id WHERE e.account_id = ? AND t.kind IN ('starting_coins', "
                                  "'weekly_chest_reward', 'elite_chest_reward')"),
                   {wallet->id})
            .toLongLong();
    // With 100 coins given and a balance of 120, 20 may be withdrawn; with a balance of 40 the
    // difference is negative and becomes 0.
    return std::max<qint64>(0, wallet->balance - given);
}

// Takes the coins out of the wallet at once, so that they can be neither played nor requested
// again while the row is pending.
Reply Payments::SubmitWithdrawal(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<WithdrawalSubmitRequestDto>(body);
    if (!request)
        return BadJson();
    // Withdrawals have their own words, matched exactly: "shamcash" has no underscore here, unlike
    // the deposit key "sham_cash", and the operator's method list plays no part.
    const QString method = request->method.trimmed();
    if (method != u"shamcash" && method != u"syriatel_cash")
        return Error(400, "invalid_method", QStringLiteral("طريقة السحب غير صحيحة"));
    const QString destination = request->destination.trimmed();
    if (destination.isEmpty())
        return Error(400, "missing_destination", QStringLiteral("اكتب رابط المحفظة أو رقم الهاتف"));
    if (destination.size() > MaxDestinationLength || HasControl(destination))
        return Error(400, "invalid_destination", QStringLiteral("رابط المحفظة أو رقم الهاتف غير صحيح"));
    // The wallet holds whole coins, so a withdrawal is of whole dollars.
    const std::optional<qint64> hundredths = Hundredths(request->amount_usd);
    // "25" and "25.00" both give 2500 hundredths and pass as 25 dollars; "25.50" leaves a
    // remainder of 50 and is refused rather than rounded.
    if (!hundredths || *hundredths == 0 || *hundredths % 100 != 0 || *hundredths / 100 > MaxCoinsPerRequest)
        return Error(400, "invalid_amount", QStringLiteral("اكتب مبلغاً صحيحاً بالدولار، دون كسور"));
    const qint64 amount = *hundredths / 100;
    if (amount < MinimumWithdrawalUsd)
        return Error(400, "minimum_withdrawal", QStringLiteral("أقل مبلغ للسحب هو %1 دولار").arg(MinimumWithdrawalUsd));
    const qint64 wallet = WalletOf(_ledger, userId);
    // Tested before the withdrawable part so that the two shortages get different words. With 120
    // coins, 100 of them given, a request for 130 fails here and one for 30 fails below, where the
    // player is told that 20 may be withdrawn.
    if (_ledger.Balance(wallet) < amount)
        return Error(402, "insufficient_balance", QStringLiteral("الرصيد غير كاف"));
    const qint64 withdrawable = WithdrawableCoins(userId);
    if (withdrawable < amount)
        return Error(402, "insufficient_withdrawable_balance",
                     QStringLiteral("رصيدك القابل للسحب %1 $ فقط").arg(withdrawable));

    const qint64 requestId =
        _store.Value(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM withdrawal_requests")).toLongLong();
    // The coins move to the payouts account instead of vanishing, so the entries still sum to
    // zero.
    const LedgerEntry entries[] = {{wallet, -amount},
                                   {_ledger.HouseAccount(QString::fromLatin1(PayoutsAccount), now), amount}};
    const qint64 transfer = _ledger.Transfer(QStringLiteral("withdrawal_requested"),
                                             QStringLiteral("withdrawal:%1").arg(requestId), entries, now);
    _store.Run(QStringLiteral("INSERT INTO withdrawal_requests (id, user_id, method, destination, amount_usd, status, "
                              "transfer_id, created_at) VALUES (?, ?, ?, ?, ?, 'pending', ?, ?)"),
               {requestId, userId, method, destination, amount, transfer, now});
    // Both balances are worked out after the transfer. Its kind is not one of the gifts, so both
    // fall by the amount: 120 held and 20 withdrawable become 100 and 0 after a withdrawal of 20.
    return Json(WithdrawalSubmitResponseDto{.message = QStringLiteral("The withdrawal waits for approval."),
                                            .status = QStringLiteral("pending"),
                                            .balance = _ledger.Balance(wallet),
                                            .withdrawableBalance = double(WithdrawableCoins(userId)),
                                            .request = {.id = requestId,
                                                        .userId = QString::number(userId),
                                                        .method = method,
                                                        .destination = destination,
                                                        .amountUsd = amount,
                                                        .status = QStringLiteral("pending"),
                                                        .adminNote = QStringLiteral(""),
                                                        .createdAt = now}});
}

} // namespace Velkaro::LocalBackend
