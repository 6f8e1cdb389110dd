#pragma once
// One player of the simulated world: a headless device of the real client (the program's installers,
// its launcher, table session and table screen's controllers) with a stored settings file and protected
// store of its own, signed in to the world's backend, and a person at the table who plays each deal.
// The run tells it what to do next (take a free or paid table, enter the tournament, leave, cancel a
// search, pause, cheat),
// and it can be restarted: a new device on the same stored data, as a program started again.

#include "rules/Card.h"
#include "support/realtime/World.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace Velkaro::Testing
{

class TablePerson;
class SimScreens;

// What the relay sent one of the player's devices, with the user it was signed in as.
struct ReceivedFrames
{
    QString userId;
    std::vector<QByteArray> frames;
};

class SimPlayer
{
public:
    SimPlayer(World& world, QString name, std::uint64_t seed);
    ~SimPlayer();

    const QString& Name() const { return _name; }
    const QString& UserId() const { return _userId; }
    Engine::Runtime& Runtime() const { return _device->Runtime(); }

    // Its devices log from now on to the standard error, information lines included.
    void LogToStandardError();
    // Registers the account through the device's own client; false when the backend never answered.
    bool Register();
    // The program starts on this device: its installers and the lobby.
    void StartProgram();
    // The program is killed and started again on a new device with the same stored data.
    void RestartProgram();

    // ---- What the player does
    void TakeFreeTable(OstrelTable::TarneebGameMode mode);
    void TakePaidTable(OstrelTable::TarneebGameMode mode, int fee);
    void CancelSearch();
    // The leave button of the table screen, answered yes.
    bool LeaveTable();
    void ReturnToSavedTable();
    void ForgetSavedTable();
    // The lobby's tournament: registration, and leaving it before the start; false without a lobby.
    bool EnterTournament();
    bool LeaveTournament();
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    // A request that our client never sends; a description of it, empty when there was nothing to send.
    QString Cheat(int kind);
    // It asked the referee to let another player leave, or to seat it as someone else, which the referee
    // reads as its own leave or return (a request acts for its sender): it may then sit at its table
    // without a seat, by its own doing.
    bool LeftItsSeatByCheating() const { return _leftByCheating; }

    // ---- What it shows
    QString Scene() const;
    bool IsSearching() const;
    bool IsSearchingPanelShown() const;
    bool HasSavedTable() const;
    QString SavedTable() const;
    // The room of its running table session, empty when none runs.
    QString RunningRoom() const;
    bool HasSeat() const;
    // It won a preliminary, and waits at that table for the final.
    bool WaitsForTheFinal() const;
    QString Describe() const;

    // Every device it ran on, with what the relay sent each (the current one up to now).
    std::vector<ReceivedFrames> Received() const;

private:
    void MakeDevice();

    World& _world;
    QString _name;
    std::uint64_t _seed;
    QTemporaryDir _folder; // its stored settings and protected store
    TestDevice* _device = nullptr;
    SimScreens* _screens = nullptr;
    TablePerson* _person = nullptr;
    QString _userId;
    bool _paused = false;
    bool _leftByCheating = false;
    bool _logged = false;
    int _devices = 0;
    std::vector<ReceivedFrames> _earlier; // what the relay sent the devices that were restarted away
};

} // namespace Velkaro::Testing
