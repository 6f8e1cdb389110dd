/*
 * Describes each JSON body as a plain struct whose static Fields hands a visitor pairs of wire key
 * and member. Because self and the visitor are deduced, one list can serve a const record being
 * written as well as one being filled. Records that extend another call its Fields with the same
 * self and visitor, so inherited keys lie flat beside their own. Where a value has two spellings
 * both are kept, and FirstOfPair picks between two texts. The structs check nothing, so judging a
 * reply is up to its user.
 */
#pragma once
// The wire records of accounts, the version check, the wallet, the chests, deposits and withdrawals.
// Several replies carry one value under a snake_case and a camelCase key; both are fields. Amounts
// that a reply echoes may come as decimals or as texts, so they read into text fields: a number reads
// into a text as its decimal text, and money never passes through a binary float.

#include <QString>

#include <optional>
#include <vector>

namespace Velkaro::Backend
{

// The account as the replies of "/me", login, registration and the avatar upload nest it under
// "user". The role is kept as plain text, so a role unknown to the launcher still reads.
struct AuthUserDto
{
    QString id;
    QString username;
    QString displayName;
    QString role;

    // The quoted name is the key on the wire, and the member beside it holds the value. A member
    // added to a record has to be listed in its Fields as well, or the visitor never sees it;
    // renaming the member alone leaves the wire unchanged.
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("username", self.username);
        v("displayName", self.displayName);
        v("role", self.role);
    }
};

// The written body contains the password as given, so that text is as private as the record
// itself.
struct LoginRequestDto
{
    QString username;
    QString password;

    static void Fields(auto& self, auto& v)
    {
        v("username", self.username);
        v("password", self.password);
    }
};

// Adds the name to show, a token and the details of the device to what a login sends. Like the
// login body, its written form contains the password.
struct RegisterRequestDto
{
    QString username;
    QString displayName;
    QString password;
    QString pvnToken;
    QString platform;
    QString appVersion;
    QString deviceId;

    static void Fields(auto& self, auto& v)
    {
        v("username", self.username);
        v("displayName", self.displayName);
        v("password", self.password);
        v("pvnToken", self.pvnToken);
        v("platform", self.platform);
        v("appVersion", self.appVersion);
        v("deviceId", self.deviceId);
    }
};

// The elite chest's counts, as "/me", the chest's state and its claim carry them.
struct EliteChestCountsDto
{
    int elite_chest_progress = 0;
    // A double, unlike the whole counts beside it, so that it can hold a part of a star such as
    // 0.5.
    double elite_chest_star_progress = 0;
    int elite_chest_required_wins = 0;
    int elite_chest_ready_count = 0;

    static void Fields(auto& self, auto& v)
    {
        v("elite_chest_progress", self.elite_chest_progress);
        v("elite_chest_star_progress", self.elite_chest_star_progress);
        v("elite_chest_required_wins", self.elite_chest_required_wins);
        v("elite_chest_ready_count", self.elite_chest_ready_count);
    }
};

// Extends the chest counts because the reply carries them at its top level, not in an object of
// their own.
struct MeResponseDto : EliteChestCountsDto
{
    // Absent and empty are different here: no value means the reply held no user, while a user
    // with blank texts is still a user.
    std::optional<AuthUserDto> user;
    QString server_now;
    QString weekly_chest_next_at;

    static void Fields(auto& self, auto& v)
    {
        v("user", self.user);
        v("server_now", self.server_now);
        v("weekly_chest_next_at", self.weekly_chest_next_at);
        // This Fields hides the one of the base, so the base has to be called by name. Without
        // this line the four chest counts would keep their zeros whatever the reply says.
        EliteChestCountsDto::Fields(self, v);
    }
};

// The reply of login and registration: the new session's token, then what "/me" tells.
struct LoginResponseDto : MeResponseDto
{
    QString accessToken;

    static void Fields(auto& self, auto& v)
    {
        v("accessToken", self.accessToken);
        // One call is enough for both levels, since MeResponseDto passes the visitor on to the
        // chest counts.
        MeResponseDto::Fields(self, v);
    }
};

// The address of the picture stands beside the user because AuthUserDto has no field for it. The
// user is optional, so the address can be used without one.
struct AvatarUploadResponseDto
{
    bool ok = false;
    QString avatarUrl;
    std::optional<AuthUserDto> user;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("avatarUrl", self.avatarUrl);
        v("user", self.user);
    }
};

// The codes are whole numbers fit for comparing, while the version name is a text to show.
// force_update is a flag of its own and is not derived here from min_version_code, so a caller
// that wants both rules applies both.
struct AppVersionResponseDto
{
    bool ok = false;
    int latest_version_code = 0;
    int min_version_code = 0;
    QString latest_version_name;
    QString update_url;
    QString message;
    bool force_update = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("latest_version_code", self.latest_version_code);
        v("min_version_code", self.min_version_code);
        v("latest_version_name", self.latest_version_name);
        v("update_url", self.update_url);
        v("message", self.message);
        v("force_update", self.force_update);
    }
};

struct WalletDto
{
    QString id;
    QString userId;
    // Optional so that a wallet sent without a balance is not shown as one holding 0.
    std::optional<int> balance;
    QString withdrawableBalance; // US dollars, a decimal
    int version = 0;
    QString createdAt;
    QString updatedAt;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("userId", self.userId);
        v("balance", self.balance);
        v("withdrawableBalance", self.withdrawableBalance);
        v("version", self.version);
        v("createdAt", self.createdAt);
        v("updatedAt", self.updatedAt);
    }
};

// Both times stay texts as they came; nothing here parses them. server_now comes with the next
// opening so that the wait can be measured on the server's clock: from 12:00 to 12:30 it is 30
// minutes, however wrong the device's clock is. The ready flag is read separately and not worked
// out from the times.
struct WeeklyChestStateResponseDto
{
    bool ok = false;
    QString error;
    QString server_now;
    QString weekly_chest_next_at;
    bool weekly_chest_ready = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("server_now", self.server_now);
        v("weekly_chest_next_at", self.weekly_chest_next_at);
        v("weekly_chest_ready", self.weekly_chest_ready);
    }
};

// The numbers start at 0, so a missing percent or total looks the same as one sent as 0. The type
// text is what tells one kind of reward from another.
struct WeeklyChestRewardDto
{
    QString type;
    int amount = 0;
    int percent = 0;
    int weeklyRechargeTotal = 0;

    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("amount", self.amount);
        v("percent", self.percent);
        v("weeklyRechargeTotal", self.weeklyRechargeTotal);
    }
};

// Has no ready flag, unlike the state reply; the new opening time is what a claim brings back.
struct WeeklyChestClaimResponseDto
{
    bool ok = false;
    QString error;
    // Optional so that a refused claim, which has an error and no reward, is not taken for a
    // reward of amount 0.
    std::optional<WeeklyChestRewardDto> reward;
    QString server_now;
    QString weekly_chest_next_at;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("reward", self.reward);
        v("server_now", self.server_now);
        v("weekly_chest_next_at", self.weekly_chest_next_at);
    }
};

// The win progress and the ready flag are read here because the shared counts lack them.
// elite_chest_win_progress and the inherited elite_chest_progress are separate keys, and neither
// fills the other.
struct EliteChestStateResponseDto : EliteChestCountsDto
{
    bool ok = false;
    QString error;
    QString server_now;
    int elite_chest_win_progress = 0;
    bool elite_chest_ready = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("server_now", self.server_now);
        v("elite_chest_win_progress", self.elite_chest_win_progress);
        // The place of this call decides only where the shared keys come in the order the visitor
        // sees; each key is matched by its name.
        EliteChestCountsDto::Fields(self, v);
        v("elite_chest_ready", self.elite_chest_ready);
    }
};

// Differs from the weekly reward in its fields, so the two types cannot stand in for each other:
// this one has the guaranteed flag, the weekly one a percent and a recharge total.
struct EliteChestRewardDto
{
    QString type;
    int amount = 0;
    bool guaranteed = false;

    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("amount", self.amount);
        v("guaranteed", self.guaranteed);
    }
};

// Brings the chest counts along with the reward, so a caller can refresh its display from this one
// reply instead of asking for the state again. It also carries the weekly chest's next opening,
// which the elite state reply does not.
struct EliteChestClaimResponseDto : EliteChestCountsDto
{
    bool ok = false;
    QString error;
    std::optional<EliteChestRewardDto> reward;
    QString server_now;
    QString weekly_chest_next_at;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("reward", self.reward);
        v("server_now", self.server_now);
        v("weekly_chest_next_at", self.weekly_chest_next_at);
        EliteChestCountsDto::Fields(self, v);
    }
};

// The snake_case value when it is not blank, else the camelCase one as it came.
QString FirstOfPair(const QString& snakeCase, const QString& camelCase);

// Read the paired texts through the methods, not the fields, since either spelling may be the
// blank one. With method_key blank and methodKey "bank", MethodKey() gives "bank"; with "a" and
// "b" it gives "a". If both are blank the result is the camelCase text as it came.
struct RechargeMethodDto
{
    int id = 0;
    QString method_key;
    QString methodKey;
    QString display_name;
    QString displayName;
    QString qr_image_url;
    QString qrImageUrl;
    QString wallet_link;
    QString walletLink;
    QString wallet_code;
    QString walletCode;
    QString wallet_address;
    QString walletAddress;
    QString external_account_ref;
    QString externalAccountRef;
    // The two flags have no method that joins them. A false may mean "no" or just that this
    // spelling was absent, so a caller has to look at both: a reply with only isActive true leaves
    // is_active false.
    bool is_active = false;
    bool isActive = false;

    // Each of these methods returns a text of its own and works the choice out anew on each call,
    // so it follows later changes to the fields.
    QString MethodKey() const { return FirstOfPair(method_key, methodKey); }
    QString DisplayName() const { return FirstOfPair(display_name, displayName); }
    QString QrImageUrl() const { return FirstOfPair(qr_image_url, qrImageUrl); }
    QString WalletLink() const { return FirstOfPair(wallet_link, walletLink); }
    QString WalletCode() const { return FirstOfPair(wallet_code, walletCode); }
    QString WalletAddress() const { return FirstOfPair(wallet_address, walletAddress); }
    QString ExternalAccountRef() const { return FirstOfPair(external_account_ref, externalAccountRef); }

    // Both spellings are listed because the visitor treats them as unrelated keys; dropping one
    // would lose the value from replies that use it.
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("method_key", self.method_key);
        v("methodKey", self.methodKey);
        v("display_name", self.display_name);
        v("displayName", self.displayName);
        v("qr_image_url", self.qr_image_url);
        v("qrImageUrl", self.qrImageUrl);
        v("wallet_link", self.wallet_link);
        v("walletLink", self.walletLink);
        v("wallet_code", self.wallet_code);
        v("walletCode", self.walletCode);
        v("wallet_address", self.wallet_address);
        v("walletAddress", self.walletAddress);
        v("external_account_ref", self.external_account_ref);
        v("externalAccountRef", self.externalAccountRef);
        v("is_active", self.is_active);
        v("isActive", self.isActive);
    }
};

// The rate and the list of methods may each come under more than one key, and no method here
// chooses among them. That choice is left to the caller.
struct RechargeMethodsResponseDto
{
    bool ok = false;
    QString error;
    QString message;
    // The rates start at 0, which therefore also stands for a key that was not sent. A caller must
    // find one above 0 before it divides by it.
    int rechargeSypPerCredit = 0;
    int RECHARGE_SYP_PER_CREDIT = 0;
    int exchangeRateSypPerUsd = 0;
    int syp_per_credit = 0;
    // An empty list does not tell whether the key was absent or came with no entries, so look at
    // both lists before concluding that there are no methods.
    std::vector<RechargeMethodDto> methods;
    std::vector<RechargeMethodDto> data;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("rechargeSypPerCredit", self.rechargeSypPerCredit);
        v("RECHARGE_SYP_PER_CREDIT", self.RECHARGE_SYP_PER_CREDIT);
        v("exchangeRateSypPerUsd", self.exchangeRateSypPerUsd);
        v("syp_per_credit", self.syp_per_credit);
        v("methods", self.methods);
        v("data", self.data);
    }
};

// Uses just the snake_case keys, as a request needs one spelling only.
struct RechargeSubmitRequestDto
{
    QString method_key;
    QString transaction_number;
    QString transaction_hash;
    // A text, so the digits go out as they were entered: "12.10" stays "12.10" and is not rounded
    // or shortened to 12.1.
    QString amount;
    QString currency;

    static void Fields(auto& self, auto& v)
    {
        v("method_key", self.method_key);
        v("transaction_number", self.transaction_number);
        v("transaction_hash", self.transaction_hash);
        v("amount", self.amount);
        v("currency", self.currency);
    }
};

// The recharge as the backend echoes it. It has paired keys like RechargeMethodDto but no methods
// to pick from them, so its users call FirstOfPair themselves, for example with created_at and
// createdAt.
struct RechargeRequestDto
{
    int id = 0;
    QString method_key;
    QString methodKey;
    QString transaction_number;
    QString transactionNumber;
    QString transaction_hash;
    QString transactionHash;
    QString provider_transaction_id;
    QString providerTransactionId;
    QString amount; // a decimal or a text, as the backend echoes it
    QString currency;
    QString status;
    QString admin_note;
    QString adminNote;
    QString created_at;
    QString createdAt;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("method_key", self.method_key);
        v("methodKey", self.methodKey);
        v("transaction_number", self.transaction_number);
        v("transactionNumber", self.transactionNumber);
        v("transaction_hash", self.transaction_hash);
        v("transactionHash", self.transactionHash);
        v("provider_transaction_id", self.provider_transaction_id);
        v("providerTransactionId", self.providerTransactionId);
        v("amount", self.amount);
        v("currency", self.currency);
        v("status", self.status);
        v("admin_note", self.admin_note);
        v("adminNote", self.adminNote);
        v("created_at", self.created_at);
        v("createdAt", self.createdAt);
    }
};

// The echoed recharge may stand under "request" or under "data"; both have the same type, and a
// caller takes whichever holds a value. Both can be absent, as in a refusal that has only an error
// and a message.
struct RechargeSubmitResponseDto
{
    bool ok = false;
    QString error;
    QString message;
    QString status;
    bool auto_verified = false;
    // No value means that the reply did not tell the balance, so the one already shown should
    // stay; a 0 is a real balance.
    std::optional<int> balance;
    std::optional<RechargeRequestDto> request;
    std::optional<RechargeRequestDto> data;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("status", self.status);
        v("auto_verified", self.auto_verified);
        v("balance", self.balance);
        v("request", self.request);
        v("data", self.data);
    }
};

// The amount is a text for the same reason as in RechargeSubmitRequestDto: a decimal such as
// "0.10" has no exact binary float and must arrive digit for digit.
struct WithdrawalSubmitRequestDto
{
    QString method;
    QString destination;
    QString amount_usd;

    static void Fields(auto& self, auto& v)
    {
        v("method", self.method);
        v("destination", self.destination);
        v("amount_usd", self.amount_usd);
    }
};

// Besides the pairs there is a plain method key, which is a field of its own and not a third
// spelling that FirstOfPair would consider. The user's id and names are part of the record, so an
// entry can be shown without a separate AuthUserDto.
struct WithdrawalRequestDto
{
    int id = 0;
    QString user_id;
    QString userId;
    QString username;
    QString display_name;
    QString displayName;
    QString method;
    QString method_key;
    QString methodKey;
    QString destination;
    QString amount_usd; // a decimal or a text, as the backend echoes it
    // The camelCase partner of amount_usd, a text as well, so that FirstOfPair can choose between
    // the two without any number conversion.
    QString amountUsd;
    QString status;
    QString admin_note;
    QString adminNote;
    QString created_at;
    QString createdAt;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("user_id", self.user_id);
        v("userId", self.userId);
        v("username", self.username);
        v("display_name", self.display_name);
        v("displayName", self.displayName);
        v("method", self.method);
        v("method_key", self.method_key);
        v("methodKey", self.methodKey);
        v("destination", self.destination);
        v("amount_usd", self.amount_usd);
        v("amountUsd", self.amountUsd);
        v("status", self.status);
        v("admin_note", self.admin_note);
        v("adminNote", self.adminNote);
        v("created_at", self.created_at);
        v("createdAt", self.createdAt);
    }
};

// Built like RechargeSubmitResponseDto, without the auto_verified flag and with the withdrawal as
// the echoed record. Here too the record may be under either key, and a missing balance is not a
// balance of 0.
struct WithdrawalSubmitResponseDto
{
    bool ok = false;
    QString error;
    QString message;
    QString status;
    std::optional<int> balance;
    std::optional<WithdrawalRequestDto> request;
    std::optional<WithdrawalRequestDto> data;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("status", self.status);
        v("balance", self.balance);
        v("request", self.request);
        v("data", self.data);
    }
};

} // namespace Velkaro::Backend
