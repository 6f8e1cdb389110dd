#pragma once
// The tournament match that the player was last sent into, and the stage of any table key: a
// preliminary match (stage 1) or the final (stage 2). The backend names tournament tables
// "tournament-<words>-<number>-<stage>-<table>-<8 hex digits>"; such a key carries its own stage.
// A tournament key of another shape is known only when it is the one last recorded. The record lasts
// for the device's life, across scene loads.

#include <QString>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::UI
{

class TournamentClientContext
{
public:
    // Records the match when the stage is 1 or 2 and the key is a tournament key (not blank, beginning
    // with "tournament-" in any case); the key is kept exactly as given. Anything else is ignored.
    static void SetMatch(Engine::Runtime& runtime, const QString& tableKey, int stage);
    static bool IsPreliminary(Engine::Runtime& runtime, const QString& tableKey);
    static bool IsFinal(Engine::Runtime& runtime, const QString& tableKey);
    static void Clear(Engine::Runtime& runtime);

    static QString TableKey(Engine::Runtime& runtime);
    // 0 while no match is recorded.
    static int Stage(Engine::Runtime& runtime);

    // The key of the running table: the table session's network session name when it has one, else the
    // last room name of the game session; empty when neither exists.
    static QString RunningTableKey(Engine::Runtime& runtime);

private:
    static int ResolveStage(Engine::Runtime& runtime, const QString& tableKey);
};

} // namespace Velkaro::UI
