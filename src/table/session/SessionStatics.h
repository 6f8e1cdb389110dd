#pragma once
// What the table session keeps for the whole device rather than for one table: the live session, the
// game mode and entry fee chosen for the next or current table, and the backend's official roster of
// the table being joined. A table reset leaves all of it.

#include "engine/core/Handle.h"
#include "rules/Card.h"
#include "table/session/OstrelTableSession.h"

#include <QString>

#include <map>

namespace Velkaro::OstrelTable
{

struct OstrelTableSession::Statics
{
    Engine::Handle<OstrelTableSession> instance;
    TarneebGameMode selectedGameMode = TarneebGameMode::FortyOne;
    int selectedEntryFee = 0;
    // Keys are compared exactly: the backend's user ids are case-sensitive.
    std::map<QString, int> officialSeatByUserId;
    std::map<QString, QString> officialNameByUserId;
};

} // namespace Velkaro::OstrelTable
