#pragma once

#include <optional>
#include <string_view>

namespace Velkaro::OstrelTable
{

// The phases of a deal, in the order a deal passes through them. Their names are written exactly so
// and read ignoring case.
enum class GamePhase
{
    Waiting,             // no deal yet
    Bidding,             // Tarneeb 41: all four seats bid, in any order
    ClassicBidding,      // Classic and Concan: bidding in turn
    TarneebSuitChoosing, // Classic: the winning bidder names trump
    TrixChoosing,        // Trix: the king chooses a contract
    Playing,             // tricks, or the Trix layout board
    RoundOver,           // the deal is scored and the game goes on
    GameOver,            // the game has a winner
};

std::string_view PhaseName(GamePhase phase);
// Reads a phase name ignoring case; "Dealt" is another name of "Playing".
std::optional<GamePhase> ParsePhase(std::string_view text);

} // namespace Velkaro::OstrelTable
