#pragma once
// The texts the table session writes into its log lines, events and monitor reports.

#include "engine/text/Blank.h"
#include "rules/Card.h"
#include "rules/GamePhase.h"
#include "table/snapshot/TableSeatState.h"

#include <QString>
#include <QStringList>

namespace Velkaro::OstrelTable::SessionText
{

inline QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline QString Phase(GamePhase phase)
{
    return FromView(PhaseName(phase));
}
inline QString Mode(TarneebGameMode mode)
{
    return FromView(ModeName(mode));
}
inline QString Occupant(Table::TableSeatOccupantType type)
{
    switch (type)
    {
    case Table::TableSeatOccupantType::Human: return QStringLiteral("Human");
    case Table::TableSeatOccupantType::Bot: return QStringLiteral("Bot");
    case Table::TableSeatOccupantType::Disconnected: return QStringLiteral("Disconnected");
    case Table::TableSeatOccupantType::Empty: break;
    }
    return QStringLiteral("Empty");
}
using Engine::IsBlank;
inline QString OrEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
// "a/b/c/d" of four hand counts, as the log lines show them.
template <class Counts>
QString Counts4(const Counts& counts)
{
    return QStringLiteral("%1/%2/%3/%4").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]);
}

} // namespace Velkaro::OstrelTable::SessionText
