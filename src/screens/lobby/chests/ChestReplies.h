#pragma once
// What the lobby's two chests share: their replies read field by field, so that a reply applies only
// what it carries (an error body carries no state and changes none), the backend's clock as the last
// reply heard tells it, and the device's lasting routine host that every chest request runs on, so a
// chest hidden or left while it waits still gets its answer and clears its flags.

#include "backend/records/AccountRecords.h"
#include "engine/core/Runtime.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace Velkaro::UI
{

// What every chest's state and claim replies carry: the reward of a claim, the chests' times and the
// wallet balance.
template <class Reward>
struct ChestReplyCommon
{
    bool ok = false;
    QString error;
    std::optional<Reward> reward;
    std::optional<QString> server_now;
    std::optional<QString> weekly_chest_next_at;
    std::optional<int> balance;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("reward", self.reward);
        v("server_now", self.server_now);
        v("weekly_chest_next_at", self.weekly_chest_next_at);
        v("balance", self.balance);
    }
};

// The weekly chest's state and claim replies.
struct WeeklyChestReply : ChestReplyCommon<Backend::WeeklyChestRewardDto>
{
    static constexpr const char* Kind = "weekly";
};

// The elite chest's state and claim replies, with the chest's progress.
struct EliteChestReply : ChestReplyCommon<Backend::EliteChestRewardDto>
{
    static constexpr const char* Kind = "elite";

    std::optional<int> elite_chest_win_progress;
    std::optional<int> elite_chest_progress;
    std::optional<double> elite_chest_star_progress;
    std::optional<int> elite_chest_required_wins;
    std::optional<int> elite_chest_ready_count;
    std::optional<bool> elite_chest_ready;

    // Whether the reply says anything of the chest's progress.
    bool CarriesEliteState() const
    {
        return elite_chest_progress || elite_chest_win_progress || elite_chest_star_progress ||
               elite_chest_required_wins || elite_chest_ready_count || elite_chest_ready;
    }

    static void Fields(auto& self, auto& v)
    {
        ChestReplyCommon::Fields(self, v);
        v("elite_chest_win_progress", self.elite_chest_win_progress);
        v("elite_chest_progress", self.elite_chest_progress);
        v("elite_chest_star_progress", self.elite_chest_star_progress);
        v("elite_chest_required_wins", self.elite_chest_required_wins);
        v("elite_chest_ready_count", self.elite_chest_ready_count);
        v("elite_chest_ready", self.elite_chest_ready);
    }
};

template <class T>
using OnChestReply = std::function<void(T)>;
using OnChestError = std::function<void(QString)>;

// The chests' requests, each run on the device's lasting routine host (see RunChestRequest), for the
// chest of the reply's kind.
// GET "/chests/<kind>/state": a reply with an error status is an error.
template <class Reply>
void RequestChestState(Engine::Runtime& runtime, const QString& accessToken, OnChestReply<Reply> onReply,
                       OnChestError onError);
// POST "/chests/<kind>/claim" with an empty JSON object: a reply text is read whatever the status, so
// a refusal arrives as a reply.
template <class Reply>
void RequestChestClaim(Engine::Runtime& runtime, const QString& accessToken, OnChestReply<Reply> onReply,
                       OnChestError onError);

// Stores the chests' times that a reply carries: both or neither. The backend's clock offset is taken
// from the reply's server time alone (it has just arrived); the stored server time never moves it.
void StoreWeeklyChestTimes(Engine::Runtime& runtime, const std::optional<QString>& serverNow,
                           const std::optional<QString>& weeklyChestNextAt);
// Stores the wallet balance a reply carries; an absent one changes nothing.
void StoreBalance(Engine::Runtime& runtime, const std::optional<int>& balance);

class ChestClock
{
public:
    // A date-time text in ISO 8601; one without an offset is UTC. Invalid when unreadable.
    static QDateTime Parse(const QString& text);
    // The backend's current time has just been heard: the clock offset follows it.
    static void Heard(Engine::Runtime& runtime, const QDateTime& serverNow);
    // Backend clock minus device clock in seconds, from the last reply heard on this device; 0 before one.
    static double OffsetSeconds(Engine::Runtime& runtime);
    // The device's UTC clock corrected by the offset.
    static QDateTime BackendNow(Engine::Runtime& runtime);
};

// Runs a chest request on the device's lasting routine host: a chest hidden or left while it waits
// still gets its answer.
void RunChestRequest(Engine::Runtime& runtime, Engine::Routine request);

} // namespace Velkaro::UI
