#pragma once
// One benchmark player's copy of the table's referee: the networked behaviour that the peer registers
// under the referee's template name, so that the copy which the table server spawns on this device
// is this one. It plays as a steady, unhurried human would: it announces its identity until it holds
// its seat, keeps the last snapshot and its own hand, and on its turn, after a pause, plays a legal
// card, or, as the king of a Trix kingdom, chooses the contract. Everything else of the referee's
// wire it reads and ignores.

#include "engine/core/Random.h"
#include "peer/PlayClock.h"
#include "realtime/NetworkObject.h"
#include "table/referee/TableAuthorityState.h"
#include "table/snapshot/TarneebTableSnapshot.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Velkaro::Bench
{

// Who the player is and what it reports to; owned by the peer, it outlives the player's device.
struct PlayerSeat
{
    QString userId;
    QString displayName;
    int rosterSeat = -1; // the seat the backend gave: 0 to 3, also the player's index at the table
    PlayClock* clock = nullptr;
    std::function<void()> onSeated; // the first snapshot that seats this player
    std::function<void()> onPlayed; // each card it sends
};

class TablePlayer final : public Realtime::NetworkBehaviour
{
public:
    static constexpr const char* TemplateName = OstrelTable::TableAuthorityState::TemplateName;
    // The human-like pause before each card and choice, drawn evenly from this range: well inside the
    // referee's ten seconds of turn time, and slow enough that a table plays as people do.
    static constexpr double PauseMinSeconds = 0.8;
    static constexpr double PauseMaxSeconds = 1.6;
    // How often the identity is announced again until the referee seats the player.
    static constexpr double IdentityRetrySeconds = 1.0;

    // The referee's messages, of which this player speaks the identity, the card, the contract, and
    // hears the snapshot and its hand.
    using Message = OstrelTable::TableAuthorityState::Message;

    void Bind(PlayerSeat& seat, std::uint64_t seed);

    bool OnMessage(int index, const Realtime::MessageInfo& info, Realtime::MessageReader& arguments) override;

    // Announces the identity; true once seated.
    bool AnnounceUnlessSeated();
    // Plays or chooses when it is still this player's turn; called after the pause.
    void Act();

protected:
    void Start() override;

private:
    int LocalId() const;
    int OwnSeat() const;
    void TakeSnapshot(const QString& text, PlayClock::Clock::time_point at);
    void TakeHand(const QString& cardIdsCsv);
    // Schedules the pause when the turn is this player's and nothing is on its way.
    void ConsiderTurn();
    std::optional<OstrelTable::TarneebGameState> OwnState() const;

    PlayerSeat* _seat = nullptr;
    Engine::Random _random{std::uint64_t(1)};
    std::optional<OstrelTable::TarneebTableSnapshot> _snapshot;
    std::vector<int> _hand;
    bool _seated = false;
    bool _pausing = false;
    // A card or choice sent whose answer has not come: nothing more is sent until a snapshot shows the
    // card or moves the turn on.
    bool _awaitingAnswer = false;
    int _sentCard = -1; // -1 for a contract choice
    int _sentHandCount = 0;
};

} // namespace Velkaro::Bench
