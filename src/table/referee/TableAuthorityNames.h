/*
 * Turns contracts, seat kinds and game modes into fixed text: the constexpr switches return views
 * of string literals, which stay valid for the whole run, and the inline helpers copy such views
 * into QStrings.
 */
#pragma once
// The member names under which the referee writes contracts and seat kinds into its log lines and
// monitor records.

#include "rules/Card.h"
#include "table/snapshot/TableSeatState.h"

#include <QString>

#include <string_view>

namespace Velkaro::OstrelTable
{

constexpr std::string_view ContractName(TrixContract contract)
{
    switch (contract)
    {
    case TrixContract::Lootosh: return "Lootosh";
    case TrixContract::Dinari: return "Dinari";
    case TrixContract::Banat: return "Banat";
    case TrixContract::SheikhKoba: return "SheikhKoba";
    case TrixContract::Trix: return "Trix";
    case TrixContract::Complex: return "Complex";
    // Any value without a case of its own ends here, so the result is never an empty view.
    default: return "None";
    }
}

constexpr std::string_view OccupantName(Table::TableSeatOccupantType occupant)
{
    switch (occupant)
    {
    case Table::TableSeatOccupantType::Human: return "Human";
    case Table::TableSeatOccupantType::Bot: return "Bot";
    case Table::TableSeatOccupantType::Disconnected: return "Disconnected";
    default: return "Empty";
    }
}

// The length is passed explicitly because a string_view need not end in a null character.
inline QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline QString Latin1Mode(TarneebGameMode mode)
{
    return Latin1(ModeName(mode));
}

} // namespace Velkaro::OstrelTable
